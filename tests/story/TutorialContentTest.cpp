#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "story/ZIntroDialog.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroManager.h"
#include "story/ZIntroMask.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/framework/UiTemplates.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// The shipped tutorial: its groups load from the built content and every step finishes on a tap.
class TutorialContent : public testing::Test {
protected:
    TutorialContent() { EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())); }

    void Start(int level) {
        userData.Level(level);
        logic = SceneObject::Create("intro")->AddComponent<ZIntroLogic>();
        events->Send<GameEvents::UserDataLoaded>();
        events->Listen<GameEvents::IntroTrigger>({Unowned, [this](GameEvents::IntroTrigger* e) {
                                                      if (e->trigger == GameEvents::IntroTrigger::Trigger::StepFinished)
                                                          finished.push_back(e->info);
                                                  }});
    }

    // A tap on the shade, as the layer reports it, once the guide's line is typed out, and the frame the step takes
    // to finish.
    void TapMask() {
        RunSeconds(2);
        events->Send(GameEvents::IntroClickTarget::Create({logic->GetRunningStepName()}, true));
        RunFrames(2);
    }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZUIManager> ui = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    Handle<ZIntroLogic> logic;
    std::vector<std::string> finished;
};

TEST_F(TutorialContent, TheMaskLayerHasItsThreeBubblesAndTheHandsClips) {
    LogCapture log;
    const Handle<SceneObject> layer = ui->CreateIntroMaskLayer();
    ASSERT_TRUE(layer);
    const Handle<ZIntroDialog> dialog = layer->GetComponent<ZIntroDialog>();
    ASSERT_TRUE(dialog && layer->GetComponent<ZIntroMask>());
    ASSERT_EQ(dialog->themeUIs.size(), 3u);
    for (const ZIntroDialog::ThemeUI& theme : dialog->themeUIs)
        EXPECT_TRUE(theme.root && theme.msg && theme.msgOther && theme.tapContinue && theme.arrow);
    EXPECT_TRUE(dialog->hand && dialog->handRoot && dialog->guideNode && dialog->guideContent);
    EXPECT_TRUE(log.errors.empty());
}

TEST_F(TutorialContent, TheFirstLossOfLevelTwoWaitsForItsSecondStep) {
    Start(2);
    events->Send(GameEvents::FteTriggerNextOne::Create("intro_level_2_fail"));
    ASSERT_EQ(logic->GetRunningStepName(), "intro_level_2_fail_1");
    TapMask();
    EXPECT_EQ(logic->GetRunningStepName(), "intro_level_2_fail_2");
    TapMask();
    EXPECT_THAT(finished, ElementsAre("intro_level_2_fail_1", "intro_level_2_fail_2"));
    EXPECT_FALSE(logic->IsIntroRunning());
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(ZIntroManager::Group::IntroLevel2Fail)));
}

TEST_F(TutorialContent, TheFirstLevelTeachesInThreeTapsAndTheOpeningBridgesToThePlayButton) {
    Start(1);
    events->Send(
        GameEvents::IntroTrigger::Create(GameEvents::IntroTrigger::Trigger::Direct, "intro_level_1_1", nullptr));
    // The first step waits for a tile of the level taken into the tray, not for a tap on the shade.
    TapMask();
    ASSERT_EQ(logic->GetRunningStepName(), "intro_level_1_1");
    bool allowed = false;
    events->Send(GameEvents::IsCoordValidInFTE::Create(1004, {Unowned, [&](bool valid) { allowed = valid; }}));
    EXPECT_TRUE(allowed);
    RunFrames(2);
    for (int tap = 0; tap < 2; ++tap)
        TapMask();
    EXPECT_THAT(finished, ElementsAre("intro_level_1_1", "intro_level_1_2", "intro_level_1_3"));
    events->Send(GameEvents::FteTriggerNextOne::Create("intro_first_play_level"));
    EXPECT_EQ(logic->GetRunningStepName(), "intro_first_play_level_1");
    TapMask();
    // The second step points at the play button and ends with its press; taps beside it do not.
    ASSERT_EQ(logic->GetRunningStepName(), "intro_first_play_level_2");
    TapMask();
    EXPECT_EQ(logic->GetRunningStepName(), "intro_first_play_level_2");
    events->Send(
        GameEvents::IntroClickTarget::Create({"intro_first_play_level_2", "intro_first_play_level2_1"}, false));
    EXPECT_FALSE(logic->IsIntroRunning());
    // Going back to the home after a restart does not bring it back.
    events->Send(GameEvents::FteTriggerNextOne::Create("intro_first_play_level"));
    EXPECT_FALSE(logic->IsIntroRunning());
}

// Each step of the first furniture waits for the press of what it points at, in the room and then in the windows.
TEST_F(TutorialContent, TheFirstFurnitureIsBoughtStepByStepAndComesBackAfterARestart) {
    userData.SetStoryPassed("new_room_1_2", 0);
    Start(1);
    const auto press = [this](const std::string& step) {
        RunSeconds(1);
        ASSERT_EQ(logic->GetRunningStepName(), step);
        events->Send(GameEvents::IntroClickTarget::Create({step}, false));
    };
    // Left in the middle: on entering the home again the tutorial starts over.
    events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    press("intro_first_sofa_buy_1");
    press("intro_first_sofa_buy_2");
    logic->GetObject()->Destroy();
    RunFrames(1);
    Start(1);
    events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    for (const char* step :
         {"intro_first_sofa_buy_1", "intro_first_sofa_buy_2", "intro_first_sofa_buy_3", "intro_first_sofa_buy_4"})
        press(step);
    RunFrames(2);
    EXPECT_FALSE(logic->IsIntroRunning());
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(ZIntroManager::Group::IntroFirstSofaBuy)));
    // Once bought, neither the home nor the story's bridge brings it back.
    events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home));
    events->Send(GameEvents::FteTriggerNextOne::Create("intro_first_sofa_buy_trigger"));
    RunFrames(2);
    EXPECT_FALSE(logic->IsIntroRunning());
}

// The end of the first room: a word from the guide over the room switch, then its entrance, which only its press
// finishes.
TEST_F(TutorialContent, TheFirstRoomsEndLeadsThroughTheRoomSwitchsEntrance) {
    Start(5);
    events->Send(GameEvents::FteTriggerNextOne::Create("intro_room1_over"));
    ASSERT_EQ(logic->GetRunningStepName(), "intro_room1_over_1");
    TapMask();
    ASSERT_EQ(logic->GetRunningStepName(), "intro_room1_over_2");
    TapMask();
    EXPECT_EQ(logic->GetRunningStepName(), "intro_room1_over_2");
    events->Send(GameEvents::IntroClickTarget::Create({"intro_room1_over_1", "intro_room1_over_2"}, false));
    EXPECT_FALSE(logic->IsIntroRunning());
    EXPECT_THAT(finished, ElementsAre("intro_room1_over_1", "intro_room1_over_2"));
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(ZIntroManager::Group::introRoom1Over)));
}

} // namespace
