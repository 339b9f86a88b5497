#pragma once

#include "core/ZSingleton.h"
#include "platform/audio/Audio.h"
#include "platform/base/Callback.h"
#include "platform/base/Routine.h"
#include "schema/tables/Client.h"

#include <deque>
#include <functional>
#include <map>
#include <string>

enum class AudioType { None = -1, Music = 0, Sound = 1 };
// The scene group with which an entry of the audio table is preloaded.
enum class WhereAudioPlay { Commom = 0, Lobby = 1, Game = 2 };

// Owns every audio source of the game: a fixed pool of sources per entry of the audio table, preloaded by scene group
// and handed out as sounds start, plus one looping source for the music of the current room. It applies the music and
// sound switches, the music pause and the master volumes.
class ZAudioManager : public ZSingleton<ZAudioManager> {
public:
    using AudioRow = Config::AudioConfig::Row;
    // Loads a clip by path and answers once, later or at once, with the clip or nothing. Replaceable for tests.
    using ClipLoader = std::function<void(const std::string& path, Callback<void(Ref<SoundClip>)> done)>;

    static constexpr int FADE_IN_AUDIO_ID = 1000;
    static constexpr const char* AUDIO_TEMPLATE = "Assets/Arts/prefabs/audio/BaseAudio";

    // A hook for scripts; does nothing.
    virtual void Init();

    // Preloading and unloading.
    void PreloadAudio(WhereAudioPlay type);
    void PreloadAudio(int32_t audioId);
    // Records the entry's row; true when nothing more is to be done (recorded already, or no row).
    virtual bool PreloadAudioData(int32_t audioId);
    void SetAudioClip(int32_t audioId, Handle<AudioSource> audioSource, Ref<SoundClip> audioClip,
                      const std::string& audioName);
    void LoadAudio(int32_t id, Callback<void(Ref<SoundClip>)> callback);
    void PreloadAudioWhenLanguageChange();
    void UnLoadAudio(WhereAudioPlay type);
    void RelaseAllAudios();

    // Playing and stopping. A start that cannot sound gives nothing.
    Handle<AudioSource> PlayAudio(int32_t audioId, float volume, Action callback, bool loop);
    void StopAudio(int32_t audioId);
    void StopAudios();
    void StopAudios(AudioType type);
    void StopAudios(WhereAudioPlay type);

    // Switches, pause and volumes.
    void MusicSetting(bool isPlaying);
    void MusicPause(bool isPause);
    void SoundSetting(bool isPlaying);
    void PauseAndUnPauseAudios(bool isPause);
    void AddOrSubAudiosVolume(AudioType type, float volume);
    void SettingMusicAudioVolume(float volume);
    void FadeOutAudioVolume(float time);
    Routine FadeOutAudioVolume(Handle<AudioSource> audioSource, float time);

    // The room music.
    void LoadRoomAudioAndPlay(const std::string& name, const std::string& audioPath);
    Handle<AudioSource> PlayRoomAudio(float volume);
    void StopRoomAudio();

    // Lookups on the recorded row of an entry.
    Ref<AudioRow> GetAudioData(int32_t audioId);
    virtual bool IsAudioLoad(int32_t audioId);
    virtual std::string GetAudioName(int32_t audioId);
    virtual bool GetAudioIsLocalization(int32_t audioId);
    virtual int32_t GetAudioCacheNum(int32_t audioId);
    virtual AudioType GetAudioType(int32_t audioId);
    virtual bool IsAudioLoop(int32_t audioId);
    virtual float GetAudioDelay(int32_t audioId);
    virtual WhereAudioPlay GetAutioScenes(int32_t audioId);
    static std::string GetAudioPath(const std::string& audioName);
    std::string GetSuffix(int32_t id);

    // Pool steps.
    Handle<AudioSource> GetReadyPlayAudio(int32_t audioId, AudioType type);
    void Cache2PlayingAudios(int32_t audioId, Handle<AudioSource> source);
    void Recycle2CacheAudios(int32_t audioId, Handle<AudioSource> source);
    Handle<AudioSource> GetPlayingAudio(int32_t audioId);
    bool CheckPlayDelay(int32_t audioId);
    void checkPlayLoadMusic(int32_t audioId);

    // State, as tests and the debug panel see it.
    bool IsPlayMusic() const;
    bool IsMusicPaused() const;
    bool IsPlaySound() const;
    int32_t LoadingMusicId() const;
    size_t IdleCount(int32_t audioId) const;
    size_t PlayingCount(int32_t audioId) const;
    Handle<AudioSource> RoomAudio() const;

    static void SetClipLoader(ClipLoader loader);

protected:
    void OnFrame() override;

private:
    using SourceQueue = std::deque<Handle<AudioSource>>;

    Handle<AudioSource> MakeSource(SceneObject& parent);
    void LoadClip(const std::string& path, Callback<void(Ref<SoundClip>)> done);
    void LoadSourceClip(int32_t audioId, Handle<AudioSource> source, bool secondTry);
    void StopAll(const SourceQueue& playing, int32_t audioId);
    void StopWhere(const std::function<bool(int32_t)>& matches);
    bool AnyMusicPlaying();

    std::map<int32_t, SourceQueue> cacheAudios;
    std::map<int32_t, SourceQueue> playingAudios;
    std::map<int32_t, Ref<AudioRow>> audioDatas;
    std::map<int32_t, float> audioPlayTimestamps;
    Handle<SceneObject> curRoomObj;
    Handle<AudioSource> curRoomAudio;
    bool isMusicPaused = false;
    bool isPlayMusic = true;
    bool isPlaySound = true;
    int32_t lastPlayAudioId = -1;
    int32_t loadingMusicId = -1;
    float musicVolume = 1.0f;
    float soundVolume = 1.0f;
};
