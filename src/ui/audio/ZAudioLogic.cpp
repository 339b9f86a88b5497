/*
 * Links the event bus to the audio manager: sounds are requested by name, looked up in a
 * name-to-id map and played or stopped by id. The map has to be filled before the first request,
 * which is why registerEvents starts with it. Home music and match music take turns, and the
 * isEnterRoom flag records whether the room's music is due to start again. Pauses are kept per
 * origin and reduced to one yes or no for the manager. A small component at the end plays a table
 * id directly on a button click.
 */
#include "ui/audio/ZAudioLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Settings.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "tables/Table.h"
#include "ui/audio/ZAudioManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

namespace {

// Has to equal a Resource in the audio table, since PlayOrStopSound finds the id by this name.
constexpr const char* matchMusic = "music_match";
constexpr int32_t defaultRoomId = 1;

bool MusicEnabledInSettings() {
    const Handle<ZGameSettings> settings = ZGameSettings::Instance();
    return settings && settings->musicEnabled();
}

} // namespace

void ZAudioLogic::registerEvents() {
    Init();
    PreloadAllAudio();
    ZLocalizationManager::Instance()->LanguangeChangeEvent().AddListener({this, &ZAudioLogic::OnLanguageChange});
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<ZSettingEvents::SoundEnabled>(
        {this, [](ZSettingEvents::SoundEnabled* event) { ZAudioManager::Instance()->SoundSetting(event->enabled); }});
    events->Listen<ZSettingEvents::MusicEnabled>(
        {this, [](ZSettingEvents::MusicEnabled* event) { ZAudioManager::Instance()->MusicSetting(event->enabled); }});
    events->Listen<GameEvents::GameStart>({this, [this]() { PlayHomeMusic(); }});
    events->Listen<GameEvents::GameToHome>({this, [this]() {
                                                PlayHomeMusic();
                                                // Raised after the call, so a GameToHome that finds
                                                // the flag false starts nothing itself but lets the
                                                // next home request through.
                                                isEnterRoom = true;
                                            }});
    events->Listen<GameEvents::Tile::TileStartGame>({this, [this]() { PlayMatchMusic(); }});
    events->Listen<GameEvents::PlaySound>({this, [this](GameEvents::PlaySound* event) {
                                               PlayOrStopSound(event->audioName, true, event->volum, event->callback,
                                                               event->loop);
                                           }});
    events->Listen<GameEvents::StopSound>(
        {this, [this](GameEvents::StopSound* event) { PlayOrStopSound(event->audioName, false, 1, nullptr, false); }});
    events->Listen<GameEvents::PauseMusic>(
        {this, [this](GameEvents::PauseMusic* event) { PauseOrResumeMusic(event->pause, event->where); }});
    // The switches as they stand now; the settings announce every later change.
    if (const Handle<ZGameSettings> settings = ZGameSettings::Instance()) {
        ZAudioManager::Instance()->SoundSetting(settings->soundEnabled());
        ZAudioManager::Instance()->MusicSetting(settings->musicEnabled());
    }
}

void ZAudioLogic::Init() {
    // If two rows share a Resource, try_emplace keeps the first row's id.
    for (const auto& row : Config::Table<Config::AudioConfig>::Rows())
        audioNameToId.try_emplace(row->Resource, row->Id);
}

void ZAudioLogic::PreloadAllAudio() {
    const Handle<ZAudioManager> manager = ZAudioManager::Instance();
    manager->PreloadAudio(WhereAudioPlay::Commom);
    manager->PreloadAudio(WhereAudioPlay::Lobby);
    manager->PreloadAudio(WhereAudioPlay::Game);
}

void ZAudioLogic::PlayHomeMusic() {
    // With music switched off the flag stays up, so a later home request can still start the
    // room's music.
    if (!MusicEnabledInSettings() || !isEnterRoom)
        return;
    const Handle<ZAudioManager> manager = ZAudioManager::Instance();
    manager->StopAudios();
    // Room 1 gives the name "room1" and the path "Assets/Arts/rooms/room1/sound/room1.ogg".
    const std::string room = std::to_string(CurrentRoomId());
    manager->LoadRoomAudioAndPlay("room" + room, "Assets/Arts/rooms/room" + room + "/sound/room" + room + ".ogg");
    isEnterRoom = false;
}

// Follows the saved house index, then that house's room index. A missing object, an index out of
// range or a null entry at either step gives the default room, and each range is tested before the
// element is read.
int32_t ZAudioLogic::CurrentRoomId() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!userData || !userData->GetData() || !userData->GetData()->ownedHouses)
        return defaultRoomId;
    const auto& houses = *userData->GetData()->ownedHouses;
    const int32_t houseIndex = houses.houseIndex;
    if (houseIndex < 0 || houseIndex >= static_cast<int32_t>(houses.houses.size()) || !houses.houses[houseIndex])
        return defaultRoomId;
    const auto& house = *houses.houses[houseIndex];
    if (house.roomIndex < 0 || house.roomIndex >= static_cast<int32_t>(house.rooms.size()) ||
        !house.rooms[house.roomIndex])
        return defaultRoomId;
    return house.rooms[house.roomIndex]->roomId;
}

void ZAudioLogic::PlayMatchMusic() {
    const Handle<ZAudioManager> manager = ZAudioManager::Instance();
    // The room's source is kept apart from the manager's queues, so StopAudios alone would leave
    // it playing under the match music.
    manager->StopRoomAudio();
    manager->StopAudios();
    // Does nothing for ids already registered; it brings back those that UnLoadAudio has dropped.
    manager->PreloadAudio(WhereAudioPlay::Game);
    // Passing false for loop does not matter if the table types this entry as music, because
    // PlayAudio makes music loop.
    PlayOrStopSound(matchMusic, true, 1, nullptr, false);
    isEnterRoom = true;
}

void ZAudioLogic::PlayOrStopSound(const std::string& name, bool isPlay, float volume, Action callback, bool loop) {
    Log::Info(
        fmt::format("Audio PlayOrStopSound audioName:{} isPlay{} volume:{}", name, isPlay ? "True" : "False", volume));
    const auto found = audioNameToId.find(name);
    // An unknown name ends here, and its callback is not run.
    if (found == audioNameToId.end()) {
        Log::Warning("Audio named " + name + " is not in audio table");
        return;
    }
    if (isPlay)
        ZAudioManager::Instance()->PlayAudio(found->second, volume, std::move(callback), loop);
    else
        ZAudioManager::Instance()->StopAudio(found->second);
}

void ZAudioLogic::PauseOrResumeMusic(bool pause, WhereSwitchMusic where) {
    // Stores whether the origin allows music, the reverse of the argument. If game and ad both
    // pause and ad then resumes, game still holds false and the music stays paused.
    whereSwitchMusic[where] = !pause;
    ZAudioManager::Instance()->MusicPause(!CanPlayMusic());
}

bool ZAudioLogic::CanPlayMusic() {
    for (const WhereSwitchMusic where : {WhereSwitchMusic::game, WhereSwitchMusic::ad}) {
        // An origin that has not reported yet counts as allowing music.
        const auto found = whereSwitchMusic.find(where);
        if (found != whereSwitchMusic.end() && !found->second)
            return false;
    }
    return true;
}

void ZAudioLogic::OnLanguageChange(std::string lang) {
    ZAudioManager::Instance()->PreloadAudioWhenLanguageChange();
}

void ZAudioLogic::OnAppFocus(bool focused) {
    // Tested first because MusicSetting(true) on regaining focus would otherwise turn on music the
    // player has switched off.
    if (MusicEnabledInSettings())
        ZAudioManager::Instance()->MusicSetting(focused);
}

void ZPlaySound::Describe(Description<ZPlaySound>& type) {
    type.Field("type", &ZPlaySound::type);
}

void ZPlaySound::OnCreated() {
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, &ZPlaySound::PlaySound});
}

void ZPlaySound::PlaySound() {
    // Uses the id as it is, without the name map. PlayAudio ignores an id that has not been
    // preloaded.
    ZAudioManager::Instance()->PlayAudio(type, 1, nullptr, false);
}
REGISTER_COMPONENT(ZPlaySound);
