#pragma once

#include "app/runtime/ZLogicBase.h"
#include "events/Framework.h"

#include <map>
#include <string>

// Turns the bus's sound requests into playback and chooses the music: the room's at home, the match music in tile
// levels. It preloads the whole audio table when it is set up and follows the player's sound and music switches.
class ZAudioLogic : public ZLogicBase {
public:
    using WhereSwitchMusic = ::WhereSwitchMusic;

    void registerEvents() override;
    void Init();
    void PreloadAllAudio();
    void PlayHomeMusic();
    void PlayMatchMusic();
    void PlayOrStopSound(const std::string& name, bool isPlay, float volume, Action callback, bool loop);
    void PauseOrResumeMusic(bool pause, WhereSwitchMusic where);
    // False while some origin holds the music paused.
    bool CanPlayMusic();
    void OnLanguageChange(std::string lang);

protected:
    void OnAppFocus(bool focused) override;

private:
    // The id of the current room of the current house; 1 before the home has set one up.
    static int32_t CurrentRoomId();

    bool isEnterRoom = true;
    std::map<std::string, int32_t> audioNameToId;
    std::map<WhereSwitchMusic, bool> whereSwitchMusic;
};

// Plays one entry of the audio table whenever the button on its object is clicked.
class ZPlaySound : public Component {
public:
    static void Describe(Description<ZPlaySound>& type);

    void PlaySound();

    // The audio table id to play.
    int32_t type = 3;

protected:
    void OnCreated() override;
};
