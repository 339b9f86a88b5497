/*
 * Checks how sounds and music are preloaded, started, stopped and recycled, and how game events
 * and player settings steer them. The fixture fills the audio table with a few rows, takes one
 * real clip from the built content and replaces the clip loader, so tests decide whether and when
 * a clip arrives. Preloading creates idle sources for an entry; a start hands one out, and
 * stopping or finishing returns it. The last tests go through events and settings instead of
 * calling the manager's play methods.
 */
#include "ui/audio/ZAudioManager.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "platform/base/Service.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZGameSettings.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "tables/Table.h"
#include "ui/audio/ZAudioLogic.h"
#include "ui/framework/UiTemplates.h"
#include "ui/localization/ZLocalizationManager.h"

#include <gmock/gmock.h>

namespace {

using Row = Config::AudioConfig::Row;

constexpr int32_t clickId = 10;
constexpr int32_t dropId = 11;
constexpr int32_t throttledId = 12;
constexpr int32_t musicId = 20;
constexpr int32_t missingId = 30;

// Type is 1 for the sounds and 0 for the music entry. MaxCount is the number of sources,
// MinInterval the least time between starts, and Overrun 0 takes over a busy source where 1 drops
// the start.
Ref<Row> Audio(int32_t id, int32_t type, std::string resource, int32_t maxCount, int32_t minInterval = 0,
               int32_t overrun = 0, int32_t scenes = 0) {
    auto row = MakeRef<Row>();
    row->Id = id;
    row->Type = type;
    row->Resource = std::move(resource);
    row->MaxCount = maxCount;
    row->MinInterval = minInterval;
    row->Overrun = overrun;
    row->Scenes = scenes;
    return row;
}

// Clips come from the built content; a path listed in `missing` loads nothing, and while `hold` is set the answers
// wait until `Release`.
class AudioFixture : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        const AssetHandle load = Service<Assets>().Load<SoundClip>("assets/arts/sound/click_tile");
        ASSERT_TRUE(load->Succeeded()) << load->Error();
        clip = load->Get<SoundClip>();
        auto table = MakeRef<Config::AudioConfig>();
        // click_drop and click_throttled need no clips of their own, because the loader below
        // answers any path without not_there with the same clip. Entry 99 shares its name with
        // clickId to test the lookup by name.
        table->rows = {Audio(clickId, 1, "click_tile", 3),
                       Audio(dropId, 1, "click_drop", 2, 0, 1),
                       Audio(throttledId, 1, "click_throttled", 1, 200),
                       Audio(musicId, 0, "music_match", 1, 0, 0, 2),
                       Audio(missingId, 1, "not_there", 2),
                       Audio(99, 1, "click_tile", 1)};
        Config::Table<Config::AudioConfig>(table).Init(false);
        // The loader must be in place before a test preloads anything. It captures the fixture, so
        // TearDown has to take it out before the fixture dies.
        ZAudioManager::SetClipLoader([this](const std::string& path, Callback<void(Ref<SoundClip>)> done) {
            const bool found = path.find("not_there") == std::string::npos;
            if (hold)
                waiting.emplace_back(std::move(done), found);
            else
                done(found ? clip : nullptr);
        });
        manager = ZAudioManager::Instance();
    }
    void TearDown() override { ZAudioManager::SetClipLoader(nullptr); }

    void Release() {
        // Cleared first, so a load begun inside one of the callbacks is answered at once rather
        // than added to the vector being looped over.
        hold = false;
        for (auto& [done, found] : waiting)
            done(found ? clip : nullptr);
        waiting.clear();
    }

    Ref<SoundClip> clip;
    Handle<ZAudioManager> manager;
    bool hold = false;
    std::vector<std::pair<Callback<void(Ref<SoundClip>)>, bool>> waiting;
};

TEST_F(AudioFixture, BusySoundsAreTakenOverOrDroppedByTheirOverrunRule) {
    manager->PreloadAudio(WhereAudioPlay::Commom);
    ASSERT_EQ(manager->IdleCount(clickId), 3u);
    std::vector<Handle<AudioSource>> copies;
    // Looping copies cannot finish on their own, so all three sources are still busy at the fourth
    // start.
    for (int copy = 0; copy < 3; ++copy)
        copies.push_back(manager->PlayAudio(clickId, 1, nullptr, true));
    EXPECT_EQ(manager->IdleCount(clickId), 0u);
    const Handle<AudioSource> fourth = manager->PlayAudio(clickId, 0.5f, nullptr, false);
    EXPECT_EQ(fourth, copies[0]) << "the oldest copy starts again";
    EXPECT_FALSE(fourth->Loop());
    EXPECT_FLOAT_EQ(fourth->Volume(), 0.5f);
    EXPECT_EQ(manager->PlayingCount(clickId), 3u);

    manager->PlayAudio(dropId, 1, nullptr, true);
    manager->PlayAudio(dropId, 1, nullptr, true);
    EXPECT_FALSE(manager->PlayAudio(dropId, 1, nullptr, true)) << "Overrun 1 drops the start";

    manager->StopAudio(clickId);
    EXPECT_EQ(manager->IdleCount(clickId), 3u);
    EXPECT_EQ(manager->PlayingCount(clickId), 0u);
}

TEST_F(AudioFixture, AStartTooSoonAfterTheLastIsDropped) {
    manager->PreloadAudio(throttledId);
    RunSeconds(0.3);
    ASSERT_TRUE(manager->PlayAudio(throttledId, 1, nullptr, false));
    RunFrames(1);
    // The interval of 200 acts as milliseconds: one frame after a start is too soon, 0.25 s is
    // late enough. With one source and Overrun 0 a busy source would simply be taken over, so this
    // refusal comes from the interval.
    EXPECT_FALSE(manager->PlayAudio(throttledId, 1, nullptr, false));
    RunSeconds(0.25);
    EXPECT_TRUE(manager->PlayAudio(throttledId, 1, nullptr, false));
}

TEST_F(AudioFixture, FinishedSoundsReturnToTheirPoolAndCallBack) {
    manager->PreloadAudio(clickId);
    int called = 0;
    const Handle<AudioSource> source = manager->PlayAudio(clickId, 1, {manager, [&called] { ++called; }}, false);
    ASSERT_TRUE(source);
    RunSeconds(clip->Length() + 0.1);
    EXPECT_EQ(called, 1);
    // Stopping the source directly bypasses the manager, which gets it back as a frame runs.
    source->Stop();
    RunFrames(1);
    EXPECT_EQ(manager->IdleCount(clickId), 3u) << "a source that no longer plays goes back";
    manager->PlayAudio(clickId, 1, {manager, [&called] { ++called; }}, true);
    RunSeconds(clip->Length() + 0.1);
    EXPECT_EQ(called, 1) << "a looping start never calls back";
}

// The older dialogs' buttons click: each press plays the button entry of the audio table.
TEST_F(AudioFixture, TheOlderDialogsButtonsPlayTheButtonSoundOnEachPress) {
    auto table = MakeRef<Config::AudioConfig>();
    table->rows = {Audio(static_cast<int32_t>(ButtonSound::Button), 1, "click_tile", 2)};
    Config::Table<Config::AudioConfig>(table).Init(false);
    manager->PreloadAudio(static_cast<int32_t>(ButtonSound::Button));
    const Handle<SceneObject> dialog = UiTemplates::Instantiate("Dialogs/Common_Message_text_Dialog");
    ASSERT_TRUE(dialog);
    for (const char* path : {"panel/buttonOne", "panel/buttonTwo/left", "panel/buttonTwo/right"}) {
        SCOPED_TRACE(path);
        const Handle<SceneObject> button = dialog->Find(path);
        ASSERT_TRUE(button);
        // Sounds of the previous press are stopped, so a count of 1 comes from this button alone.
        manager->StopAudios();
        button->GetComponent<UiButton>()->onClick.Dispatch();
        EXPECT_EQ(manager->PlayingCount(static_cast<int32_t>(ButtonSound::Button)), 1u);
    }
}

TEST_F(AudioFixture, MusicWaitsForTheSwitchThePauseAndItsClip) {
    hold = true;
    manager->PreloadAudio(musicId);
    // The clip is still held back, so no source can start yet; the manager keeps the id in
    // LoadingMusicId and starts the music when Release delivers the clip.
    EXPECT_FALSE(manager->PlayAudio(musicId, 1, nullptr, false));
    EXPECT_EQ(manager->LoadingMusicId(), musicId);
    Release();
    ASSERT_EQ(manager->PlayingCount(musicId), 1u) << "music asked for early starts as its clip arrives";
    manager->StopAudio(musicId);

    manager->MusicSetting(false);
    // PlayingCount counts sources handed out, not ones that are heard: with music off the call
    // returns nothing, yet one source is taken and waits.
    EXPECT_FALSE(manager->PlayAudio(musicId, 1, nullptr, false));
    ASSERT_EQ(manager->PlayingCount(musicId), 1u) << "one source is parked";
    // The switch goes on while the pause holds, then the pause ends; one source stays taken
    // through both steps.
    manager->MusicPause(true);
    manager->MusicSetting(true);
    EXPECT_EQ(manager->PlayingCount(musicId), 1u);
    manager->MusicPause(false);
    RunFrames(1);
    EXPECT_EQ(manager->PlayingCount(musicId), 1u) << "a looping music source stays handed out";
}

TEST_F(AudioFixture, SoundSwitchStopsLaterStartsOnly) {
    manager->PreloadAudio(clickId);
    const Handle<AudioSource> playing = manager->PlayAudio(clickId, 1, nullptr, true);
    manager->SoundSetting(false);
    EXPECT_TRUE(playing->IsPlaying());
    EXPECT_FALSE(manager->PlayAudio(clickId, 1, nullptr, false));
}

TEST_F(AudioFixture, AClipThatCannotBeLoadedIsAskedForTwiceAndItsSourceGoes) {
    LogCapture log;
    manager->PreloadAudio(missingId);
    RunFrames(1);
    EXPECT_EQ(manager->IdleCount(missingId), 0u);
    // IsAudioLoad stays true although no source is left, so it does not tell whether a start can
    // succeed.
    EXPECT_TRUE(manager->IsAudioLoad(missingId));
    EXPECT_FALSE(manager->PlayAudio(missingId, 1, nullptr, false));
    manager->PreloadAudio(404);
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("Preload audio error! Sound data not find. id==404")));
}

TEST_F(AudioFixture, UnloadingAGroupForgetsOnlyItsEntries) {
    manager->PreloadAudio(WhereAudioPlay::Game);
    // Both groups bring the common entries along; creating their sources again would give 6 idle
    // ones instead of 3.
    manager->PreloadAudio(WhereAudioPlay::Lobby);
    EXPECT_EQ(manager->IdleCount(clickId), 3u) << "group 0 is loaded once";
    // musicId has Scenes 2 and leaves with Game; clickId has Scenes 0 and stays.
    manager->UnLoadAudio(WhereAudioPlay::Game);
    EXPECT_FALSE(manager->IsAudioLoad(musicId));
    EXPECT_TRUE(manager->IsAudioLoad(clickId));
}

class AudioLogicFixture : public AudioFixture {
protected:
    void SetUp() override {
        // The test framework calls only the most derived SetUp, so the base has to be run here; it
        // installs the table and the manager that the logic works with.
        AudioFixture::SetUp();
        SceneObject::Create("events")->AddComponent<ZEventManager>();
        ZGameSettings::Instance()->Init();
        logic = SceneObject::Create("audio")->AddComponent<ZAudioLogic>();
    }
    void Send(auto event) { ZEventManager::Instance()->Send(std::move(event)); }

    Handle<ZAudioLogic> logic;
};

TEST_F(AudioLogicFixture, PlaysByNameAndFollowsThePlayersSwitches) {
    LogCapture log;
    Send(GameEvents::PlaySound::Create("click_tile", 1, nullptr, true));
    EXPECT_EQ(manager->PlayingCount(clickId), 1u) << "the first row of a name wins";
    EXPECT_EQ(manager->PlayingCount(99), 0u);
    Send(GameEvents::StopSound::Create("click_tile"));
    EXPECT_EQ(manager->PlayingCount(clickId), 0u);
    Send(GameEvents::PlaySound::Create("no_such_sound", 1, nullptr, false));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("Audio named no_such_sound is not in audio table")));

    ZGameSettings::Instance()->soundEnabled(false);
    EXPECT_FALSE(manager->IsPlaySound());
    ZGameSettings::Instance()->musicEnabled(false);
    EXPECT_FALSE(manager->IsPlayMusic());
    ZGameSettings::Instance()->musicEnabled(true);
    EXPECT_TRUE(manager->IsPlayMusic());
}

TEST_F(AudioLogicFixture, EveryOriginMustAllowTheMusic) {
    // Pauses are kept per origin: ad pauses, a release by game changes nothing, and the music is
    // free only once ad releases it too.
    Send(GameEvents::PauseMusic::Create(true, WhereSwitchMusic::ad));
    EXPECT_TRUE(manager->IsMusicPaused());
    Send(GameEvents::PauseMusic::Create(false, WhereSwitchMusic::game));
    EXPECT_TRUE(manager->IsMusicPaused()) << "the advert still holds it";
    Send(GameEvents::PauseMusic::Create(false, WhereSwitchMusic::ad));
    EXPECT_FALSE(manager->IsMusicPaused());
}

} // namespace
