#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "platform/widgets/WidgetPanel.h"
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
#include "uibindings/Common.h"
#include "uibindings/Main.h"

#include <gmock/gmock.h>

#include <array>
#include <vector>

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

// The guide's bubble over the home screen, placed as the first sofa's step places it, stands as far below the HUD's
// top bar, in the HUD's own units, as it does at the design size: on smaller, squarer and wider screens it neither
// grows over the bar nor leaves the screen.
TEST(TutorialGuideOverTheHome, TheBubbleKeepsClearOfTheHudOnEveryScreenShape) {
    EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    Main::MainBinder::BindAll();
    Common::CommonBinder::BindAll();
    for (const char* package : {"Common", "Main"})
        Service<Packages>().AddPackage(package);
    const Handle<SceneObject> scene = UiTemplates::Instantiate("scenes/Main_UI");
    ASSERT_TRUE(scene);
    RunFrames(1);
    const Handle<Canvas> canvas = scene->Find("IntroCanvas")->GetComponent<Canvas>();
    const Handle<Canvas> dialogs = scene->Find("Canvas")->GetComponent<Canvas>();
    ASSERT_TRUE(canvas && dialogs);
    Stage& stage = CurrentStage();
    stage.SetDesignSize({1280, 720});

    struct Case {
        Vec2 size;
        // Stage units between the bottom of the HUD's decorate button and the top of the bubble, beyond what there
        // is at the design size; the bubble may stand lower on a squarer screen, never higher.
        float atLeast;
        float atMost;
    };
    // The layer is made on the first screen, a wide one as a player's may be, and kept for the others.
    const std::vector<Case> cases{Case{{1680, 720}, 0, 0}, Case{{960, 540}, 0, 0}, Case{{1440, 1080}, 0, 200},
                                  Case{{1024, 768}, 0, 200}, Case{{1280, 720}, 0, 0}};
    std::vector<float> gaps;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.x << "x" << c.size.y);
        stage.SetScreenSize(c.size);
        std::unique_ptr<Container> made = Service<Packages>().Create("Main", "MainDialog");
        ASSERT_TRUE(made);
        WidgetPanel::PlaceOnStage(*made, stage.Root().Size(), stage.DesignSize());
        Container& hud = stage.Root().AddChild(std::move(made)).Cast<Container>();
        const Widget* decorate = hud.GetChild("Decorate");
        ASSERT_TRUE(decorate);
        const float hudBottom = stage.StageToScreen(decorate->StageBounds().Max()).y;

        // The canvases are laid out for the screen before a step takes the layer, which is made on the first.
        for (const Handle<Canvas>& each : {dialogs, canvas})
            each->SetScreenSize(c.size);
        const Handle<SceneObject> layer = ZUIManager::Instance()->CreateIntroMaskLayer();
        ASSERT_TRUE(layer);
        const Handle<ZIntroDialog> dialog = layer->GetComponent<ZIntroDialog>();
        canvas->Layout();
        dialog->SetGuideTheme(ZIntroBase::GuideTheme::WHITE);
        dialog->SetGuideSideAndPovit(ZIntroBase::GuideSide::LEFT, {0.5f, 0.5f});
        dialog->SetGuideOffset({0, 0.22f});
        canvas->Layout();
        const std::array<Vec3, 4> corners = RectOf(*dialog->themeUIs[1].root).WorldCorners();
        const float scale = stage.ContentScale();
        gaps.push_back((hudBottom - corners[2].y) / scale);
        // As large against the HUD as at the design size, and whole on the screen.
        EXPECT_NEAR((corners[2].x - corners[0].x) / scale, 560, 0.5f);
        EXPECT_GE(corners[0].x, 0);
        EXPECT_LE(corners[2].x, c.size.x);
        EXPECT_GE(corners[0].y, 0);
        hud.Dispose();
        RunFrames(1);
    }
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(testing::Message() << cases[i].size.x << "x" << cases[i].size.y);
        EXPECT_GE(gaps[i] - gaps.back(), cases[i].atLeast - 1);
        EXPECT_LE(gaps[i] - gaps.back(), cases[i].atMost + 1);
    }
}

// A step that runs in the frame the tutorial's layer is made, before the canvas has laid the layer out, as the first
// step after a launch does, points with the hand at the centre of what it highlights, on every screen shape, and its
// offset from there is in the units of the canvas, which is scaled as the windows it points into are.
TEST(TutorialGuideOverTheHome, TheHandPointsAtItsHighlightOnALayerMadeThatFrame) {
    EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    Stage& stage = CurrentStage();
    stage.SetDesignSize({1280, 720});
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{960, 540}, Vec2{1680, 720}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        stage.SetScreenSize(size);
        const Handle<SceneObject> scene = UiTemplates::Instantiate("scenes/Main_UI");
        ASSERT_TRUE(scene);
        const Handle<Canvas> canvas = scene->Find("IntroCanvas")->GetComponent<Canvas>();
        for (const char* name : {"Canvas", "IntroCanvas"})
            scene->Find(name)->GetComponent<Canvas>()->SetScreenSize(size);
        // What the step points at: a button of the toolkit near the top right, as the wall's spot lies.
        auto made = std::make_unique<Graph>();
        made->SetPosition({900, 80});
        made->SetSize({120, 60});
        Graph& target = stage.Root().AddChild(std::move(made)).Cast<Graph>();
        ZIntroHighlight::OnWidget(target, {"step"});

        const Handle<SceneObject> layer = ZUIManager::Instance()->CreateIntroMaskLayer();
        ASSERT_TRUE(layer);
        const Handle<ZIntroMask> mask = layer->GetComponent<ZIntroMask>();
        const Handle<ZIntroDialog> dialog = layer->GetComponent<ZIntroDialog>();
        mask->MaskMarker(target.Carrier().GetComponent<ZIntroHighlight>());
        const Vec2 offset{-82, 84};
        dialog->UpdateHand(true, 0, offset, {}, ZIntroBase::HandAnim::Point);
        canvas->Layout();
        const Rect lit = mask->MaskRectValue();
        ASSERT_GT(lit.width, 0);
        const float scale = canvas->GetObject()->localScale.x;
        const Vec2 pointed = lit.Min() + lit.Size() / 2.f + offset * scale;
        EXPECT_LT(glm::distance(Vec2(dialog->handRoot->Position()), pointed), 0.01f);
        target.Dispose();
        scene->Destroy();
        RunFrames(1);
    }
}

} // namespace
