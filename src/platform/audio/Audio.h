#pragma once

#include "platform/content/Assets.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

struct Mix_Chunk;
template <class T>
class Description;

// The sound output. A service, opened on first use. Without a sound device it opens a silent one, and everything
// that plays sound works the same and is heard by no one.
class AudioDevice {
public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    bool IsSilent() const { return silent; }
    int SampleRate() const { return rate; }

private:
    friend class AudioSource;

    // Which source plays on each mixer channel, so that a source does not stop a channel handed on to another.
    std::vector<const void*> channelOwners;
    bool silent = false;
    bool opened = false;
    int rate = 0;
    int channels = 0;
    unsigned short format = 0;

    friend class SoundClip;
};

// A decoded sound, loaded from an .ogg or .wav file through Assets.
class SoundClip : public Asset {
public:
    explicit SoundClip(Mix_Chunk* chunk);
    ~SoundClip() override;

    // Seconds.
    float Length() const { return length; }
    Mix_Chunk* Chunk() const { return chunk; }

private:
    Mix_Chunk* chunk;
    float length = 0;
};

// Plays a clip from a scene object.
class AudioSource : public Component {
public:
    static void Describe(Description<AudioSource>& type);

    void SetClip(Ref<SoundClip> value);
    const Ref<SoundClip>& Clip() const { return clip; }
    // 0 to 1; applies at once to a clip that is playing.
    void SetVolume(float value);
    float Volume() const { return volume; }
    void SetLoop(bool value) { loop = value; }
    bool Loop() const { return loop; }

    // Plays the clip from its start.
    void Play();
    void Pause();
    // Goes on after a pause.
    void UnPause();
    void Stop();
    bool IsPlaying() const;
    bool IsPaused() const;
    // The clip's length in seconds; 0 without a clip.
    float Length() const;

protected:
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    bool OwnsChannel() const;

    Ref<SoundClip> clip;
    float volume = 1;
    bool loop = false;
    int channel = -1;
};
