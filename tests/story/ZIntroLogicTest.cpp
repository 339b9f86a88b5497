/*
 * Drives the tutorial through the events the game would send and checks which step runs, which
 * groups stay loaded and what the player's record says afterwards. Groups are built as templates
 * of steps before the logic is started, then triggers and clicks move it from one step to the
 * next. Later tests leave the groups aside and check the shade alone: the rectangles it opens, the
 * touches it lets through and the hand that follows a highlight. The template library, the stage
 * and the shade's two static hooks are shared state, so templates must be added before the load
 * that needs them and the hooks cleared after use.
 */
#include "story/ZIntroLogic.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/HomeScreen.h"
#include "events/PlayerData.h"
#include "events/Story.h"
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "story/ZIntroBase.h"
#include "story/ZIntroDialog.h"
#include "story/ZIntroManager.h"
#include "story/ZIntroMask.h"
#include "support/Drawing.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using Group = ZIntroManager::Group;
using testing::ElementsAre;

// The step's name goes in twice, as the name of the scene object and as the component's stepName
// field. A stepName already present in the fields is overwritten.
Json Step(const std::string& name, Json fields) {
    fields["stepName"] = name;
    return Json{{"name", name}, {"components", {{"ZIntroBase", fields}}}};
}

// Tutorial groups as templates of steps, over a UI manager that carries the shared mask layer.
class Tutorial : public testing::Test {
protected:
    // The event manager and the UI manager are member initialisers, so both exist before this body
    // runs. The layer registered here has its two components and no child objects, so a test that
    // needs the hand has to register a fuller template under the same path.
    Tutorial() {
        Service<TemplateLibrary>().Add(
            "Prefabs/Intro/IntroMaskLayer",
            Json{{"name", "IntroMaskLayer"},
                 {"components", {{"ZIntroMask", Json::object()}, {"ZIntroDialog", Json::object()}}}});
        // The callback keeps a bare pointer to the fixture, so it may run only while the fixture
        // lives. It records the ends in order, which lets a test check both how many groups ended
        // and which.
        events->Listen<GameEvents::FteEnd>({Unowned, [this](GameEvents::FteEnd* e) { ended.push_back(e->fteId); }});
    }

    // The template's path comes from the group's number, so a test can't misspell it. The steps
    // become children in the order given. A group defined after Start is picked up only by a later
    // load, such as the one a level event sets off.
    void Define(Group group, std::vector<Json> steps) {
        Service<TemplateLibrary>().Add("Prefabs/Intro/" + ZIntroManager::IntroPrefabByGroup(static_cast<int>(group)),
                                       Json{{"name", "group"}, {"children", steps}});
    }

    // The component has to exist before the event is sent, as the event is what makes it load its
    // groups. Whatever decides the loading, such as the level or the templates, must therefore be
    // set before this call.
    void Start() {
        logic = SceneObject::Create("intro")->AddComponent<ZIntroLogic>();
        events->Send<GameEvents::UserDataLoaded>();
    }

    void EnterHome() { events->Send(GameEvents::PopConditionEv::Create(Common::PopCondition::enter_home)); }
    // With mask false this is a press on what the step points at, which finishes the step. With
    // mask true it is a tap on the shade beside it, which counts toward giving up a stuck step.
    void Click(const std::string& step, bool mask = false) {
        events->Send(GameEvents::IntroClickTarget::Create({step}, mask));
    }
    // An idle tutorial gives an empty string, so one comparison covers both which step runs and
    // whether one runs at all.
    std::string Running() const { return logic->IsIntroRunning() ? logic->GetRunningStepName() : ""; }
    bool Loaded(Group group) const {
        const std::vector<int> groups = logic->LoadedGroups();
        return std::ranges::find(groups, static_cast<int>(group)) != groups.end();
    }

    // Members are built in the order declared, and userData is a reference into world, so world
    // has to stay first. The two managers must likewise come before the constructor's body, which
    // listens on events.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    Handle<ZEventManager> events = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZUIManager> ui = SceneObject::Create("UIManager")->AddComponent<ZUIManager>();
    Handle<ZIntroLogic> logic;
    std::vector<std::string> ended;
};

// Follows a group from its trigger to its record. Finishing the last step marks the group as
// passed, sends the end event and unloads the group together with its co-group, whose own step
// never ran.
TEST_F(Tutorial, GroupsRunTheirStepsInOrderAndFinishWithTheirCoGroups) {
    // The second step names its predecessor in capitals while the first step's name is in lower
    // case, so the chain holds only if names are compared without regard to case.
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}}),
            Step("intro_first_sofa_buy_2", {{"stepFinish", true}, {"param", "INTRO_FIRST_SOFA_BUY_1"}})});
    Define(Group::IntroFirstPlayLevel, {Step("intro_first_play_level_1", {{"roomDialogLoaded", true}})});
    Define(Group::IntroFirstSofaBuyTrigger, {Step("intro_first_sofa_buy_trigger_1", {{"homeAnimDone", true}})});
    Start();
    ASSERT_TRUE(Loaded(Group::IntroFirstSofaBuy) && Loaded(Group::IntroFirstSofaBuyTrigger));

    // Both normal groups take the trigger; the one loaded first runs.
    EnterHome();
    EXPECT_EQ(Running(), "intro_first_sofa_buy_1");
    EXPECT_TRUE(Service<ZIntroManager>().IsIntroRunning());
    Click("intro_first_sofa_buy_1");
    // The finished step's own trigger starts the next one.
    EXPECT_EQ(Running(), "intro_first_sofa_buy_2");
    Click("intro_first_sofa_buy_2");
    EXPECT_EQ(Running(), "");
    EXPECT_FALSE(Service<ZIntroManager>().IsIntroRunning());
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(Group::IntroFirstSofaBuy)));
    // The list is matched exactly: one end event for the sofa group and none for the co-group that
    // was unloaded with it.
    EXPECT_THAT(ended, ElementsAre("intro_first_sofa_buy"));
    EXPECT_FALSE(Loaded(Group::IntroFirstSofaBuy));
    EXPECT_FALSE(Loaded(Group::IntroFirstSofaBuyTrigger));
    EXPECT_TRUE(logic->IsStepFinished("Intro_First_Sofa_Buy_1"));

    // The play group's step also matched the first arrival at home but was not queued behind the
    // sofa group, as nothing ran once that group ended. It takes a new trigger to start it.
    EnterHome();
    EXPECT_EQ(Running(), "intro_first_play_level_1");
}

// The two flags wait for different events. With dialogPush the step starts at DialogPushFinish for
// the dialog named in param, so neither the start of that push nor the end of another dialog's
// push will do. With dialogPushBegin the DialogPush event is enough.
TEST_F(Tutorial, AStepOnADialogWaitsForItToAppearUnlessItBeginsWithThePush) {
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"dialogPush", true}, {"param", "Main_Dialog"}})});
    Define(Group::IntroFirstPlayLevel,
           {Step("intro_first_play_level_1", {{"dialogPushBegin", true}, {"param", "Game_Dialog"}})});
    Start();
    events->Send(ZUIEvents::DialogPush::Create("Main_Dialog"));
    EXPECT_EQ(Running(), "");
    events->Send(ZUIEvents::DialogPushFinish::Create("Other_Dialog"));
    EXPECT_EQ(Running(), "");
    events->Send(ZUIEvents::DialogPushFinish::Create("Main_Dialog"));
    EXPECT_EQ(Running(), "intro_first_sofa_buy_1");
    // The first group has to be finished here, or its running step would keep the second group
    // from starting.
    Click("intro_first_sofa_buy_1");

    events->Send(ZUIEvents::DialogPush::Create("Game_Dialog"));
    EXPECT_EQ(Running(), "intro_first_play_level_1");
}

TEST_F(Tutorial, AStuckStepIsGivenUpOnTheFourthMaskTapAndFreesTheTutorial) {
    // Nothing in this test provides a button for the first step although it asks for one, so the
    // step can't be completed by pressing its target and only taps on the shade are left.
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}, {"needIntroButton", true}, {"theme", 3}}),
            Step("intro_first_sofa_buy_2", {{"stepFinish", true}, {"param", "intro_first_sofa_buy_1"}})});
    Define(Group::IntroFirstPlayLevel, {Step("intro_first_play_level_1", {{"homeAnimDone", true}})});
    Start();
    EnterHome();
    ASSERT_EQ(Running(), "intro_first_sofa_buy_1");
    // Taps one to three leave the step running and the fourth ends it. The tap number is printed
    // on failure to show where the count went off.
    for (int tap = 1; tap <= 3; ++tap) {
        Click("intro_first_sofa_buy_1", true);
        EXPECT_EQ(Running(), "intro_first_sofa_buy_1") << tap;
    }
    Click("intro_first_sofa_buy_1", true);
    EXPECT_EQ(Running(), "");
    EXPECT_FALSE(Service<ZIntroManager>().IsIntroRunning());
    // Giving up ends the whole group, not just the step: the second step waits for the first one's
    // finish, yet it doesn't start, and the group is recorded as passed and unloaded so that it
    // can't block the others again.
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(Group::IntroFirstSofaBuy)));
    EXPECT_FALSE(Loaded(Group::IntroFirstSofaBuy));
    // The rest of the tutorial goes on.
    events->Send<GameEvents::ZGH_AllMainDialogUiElementAnimationCompleted>();
    EXPECT_EQ(Running(), "intro_first_play_level_1");
}

// The window a step waits on is looked for on the toolkit's stack, where its gate found it, so taps beside a step
// over the home screen do not give it up; once that window has gone, they do.
TEST_F(Tutorial, AStepOnAWindowIsKeptWhileTheWindowIsOnTop) {
    Service<TemplateLibrary>().Add("FUIDialogs/Main_Dialog",
                                   {{"name", "Main_Dialog"}, {"components", {{"ZViewDialog", Json::object()}}}});
    const Handle<ZFUIManager> toolkit = SceneObject::Create("FUIManager")->AddComponent<ZFUIManager>();
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}, {"topDialogName", "Main_Dialog"}})});
    // The window is pushed before the trigger because the step's gate looks for topDialogName on
    // the stack at the moment the trigger arrives.
    toolkit->PushDialog("Main_Dialog");
    Start();
    EnterHome();
    ASSERT_EQ(Running(), "intro_first_sofa_buy_1");
    // Five taps are one more than the four that give up a stuck step, so the step survives only
    // because its window is still on top.
    for (int tap = 1; tap <= 5; ++tap)
        Click("intro_first_sofa_buy_1", true);
    EXPECT_EQ(Running(), "intro_first_sofa_buy_1");
    toolkit->PopDialog("Main_Dialog");
    // After the window has gone a single tap gives the step up; it doesn't take another four.
    Click("intro_first_sofa_buy_1", true);
    EXPECT_EQ(Running(), "");
    EXPECT_TRUE(userData.IsFTEPassed(static_cast<int>(Group::IntroFirstSofaBuy)));
}

// A popup over a running step has the shade step aside, unless it holds what the step points at: its highlight or
// the button that it waits for, as the room switch's entrance is for the guide's first word there.
TEST_F(Tutorial, APopupSendsTheShadeAsideUnlessItHoldsWhatTheStepPointsAt) {
    const SmallScreen screen;
    auto made = std::make_unique<Container>();
    made->SetSize({100, 50});
    Container& popup = CurrentStage().Root().AddChild(std::move(made)).Cast<Container>();
    auto button = std::make_unique<Graph>();
    button->SetSize({20, 10});
    ZIntroTargetButton::OnWidget(popup.AddChild(std::move(button)), {"intro_first_sofa_buy_2"});
    // The hook gets the widget the step points at and answers whether the popup is in its way. It
    // walks up the parents and says no on meeting the popup itself. With no widget at all the loop
    // is skipped and the answer is yes, which is the first step's case, as it has no target here.
    ZIntroMask::PopupOver() = [&popup](const Widget* pointed) {
        for (const Widget* widget = pointed; widget; widget = widget->Parent().Get())
            if (widget == &popup)
                return false;
        return true;
    };
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}}),
            Step("intro_first_sofa_buy_2", {{"stepFinish", true}, {"param", "intro_first_sofa_buy_1"}})});
    Start();
    EnterHome();
    RunFrames(1);
    // The call hands back the layer that the running step already uses, so the test looks at the
    // live shade and not at a fresh one.
    const Handle<ZIntroMask> mask = ui->CreateIntroMaskLayer()->GetComponent<ZIntroMask>();
    ASSERT_EQ(Running(), "intro_first_sofa_buy_1");
    EXPECT_TRUE(mask->IsSteppedAside());
    Click("intro_first_sofa_buy_1");
    RunFrames(1);
    ASSERT_EQ(Running(), "intro_first_sofa_buy_2");
    EXPECT_FALSE(mask->IsSteppedAside());
    // The hook is static and its function refers to the local popup, so it must be cleared before
    // the popup's reference goes out of scope, or a later test's shade would call into it.
    ZIntroMask::PopupOver() = nullptr;
}

// Only a step with a guide's bubble points with the hand; one without shows neither, whatever its hand says, on
// every road that lays the hands out: as the bubble shows, when the highlight comes a frame late, when the bubble
// stops taking touches and when the step finishes. Each step follows one that pointed, so the hand was out before.
struct HandRoad {
    // The test body compares this text to choose its road, so a changed name has to be changed
    // there as well. "bubble shown" matches no branch: it checks the hand just as the second step
    // starts.
    const char* name;
    int theme;
    bool pointed;
    // The test framework finds this by its name and prints the parameter with it in failure
    // messages.
    friend void PrintTo(const HandRoad& road, std::ostream* out) { *out << road.name << ", theme " << road.theme; }
};

class TutorialHand : public Tutorial, public testing::WithParamInterface<HandRoad> {};

TEST_P(TutorialHand, OnlyAStepWithABubblePointsWithTheHand) {
    const HandRoad& road = GetParam();
    const std::string way = road.name;
    // The layer is a canvas rectangle from the start, as it is once the bubble has stretched it over its parent.
    Service<TemplateLibrary>().Add(
        "Prefabs/Intro/IntroMaskLayer",
        Json{{"name", "IntroMaskLayer"},
             {"components",
              {{"RectTransform", Json::object()},
               {"ZIntroMask", Json::object()},
               {"ZIntroDialog", {{"handRoot", "handRoot"}, {"hand", "handRoot/hand"}}}}},
             {"children", {Json{{"name", "handRoot"}, {"children", {Json{{"name", "hand"}}}}}}}});
    // Both steps ask for the hand, so only the theme can make the difference. The first has a
    // bubble and puts the hand out, so a hand still showing in the second would be caught.
    Define(Group::IntroFirstSofaBuy,
           {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}, {"theme", 1}, {"showHand", true}}),
            Step("intro_first_sofa_buy_2", {{"stepFinish", true},
                                            {"param", "intro_first_sofa_buy_1"},
                                            {"theme", road.theme},
                                            {"showHand", true},
                                            {"handPosition", {5, -5}}})});
    // What the second step points at: a frame of the canvas, there from the start or only a frame after it runs.
    const Handle<SceneObject> target = SceneObject::Create("target");
    RectTransform& frame = RectOf(*target);
    // With anchors and pivot at zero the frame's position is its lower left corner. At (200, 100)
    // with a size of 40 by 20 its centre is (220, 110).
    frame.anchorMin = frame.anchorMax = frame.pivot = Vec2{0};
    frame.sizeDelta = {40, 20};
    target->SetPosition({200, 100, 0});
    const auto mark = [&target] {
        target->AddComponent<ZIntroHighlight>()->bindIntroSteps = {"intro_first_sofa_buy_2"};
    };
    // On the late road the highlight is left out until the second step is already running, and one
    // frame then lets the layer find it and lay the hand out.
    if (way != "late highlight")
        mark();
    Start();
    EnterHome();
    const Handle<ZIntroDialog> dialog = ui->CreateIntroMaskLayer()->GetComponent<ZIntroDialog>();
    ASSERT_TRUE(dialog && dialog->handRoot && dialog->hand);
    ASSERT_EQ(Running(), "intro_first_sofa_buy_1");
    ASSERT_TRUE(dialog->handRoot->IsActiveSelf());
    Click("intro_first_sofa_buy_1");
    ASSERT_EQ(Running(), "intro_first_sofa_buy_2");
    if (way == "late highlight") {
        mark();
        RunFrames(1);
    } else if (way == "bubble lets touches through") {
        // Blocking first makes the second call a real change from taking touches to letting them
        // through, which is the moment at which the hands are laid out anew.
        dialog->BlockTouch(true);
        dialog->BlockTouch(false);
    } else if (way == "step finished") {
        Click("intro_first_sofa_buy_2");
        ASSERT_EQ(Running(), "");
    }
    EXPECT_EQ(dialog->handRoot->IsActiveSelf(), road.pointed);
    // The hand stands at the centre of the frame plus the step's handPosition: (220, 110) + (5,
    // -5) = (225, 105).
    if (road.pointed)
        EXPECT_EQ(RectOf(*dialog->handRoot).anchoredPosition, Vec2(225, 105));
}

// Theme 3 is the one without a bubble; themes 0 and 1 have one. A finished step is tried only with
// theme 3.
INSTANTIATE_TEST_SUITE_P(Roads, TutorialHand,
                         testing::Values(HandRoad{"bubble shown", 1, true}, HandRoad{"bubble shown", 3, false},
                                         HandRoad{"late highlight", 1, true}, HandRoad{"late highlight", 3, false},
                                         HandRoad{"bubble lets touches through", 0, true},
                                         HandRoad{"bubble lets touches through", 3, false},
                                         HandRoad{"step finished", 3, false}),
                         [](const testing::TestParamInfo<HandRoad>& info) {
                             // Test names may not contain spaces and must be unique, so the road
                             // and the theme are joined with underscores, as in
                             // "late_highlight_none". Themes 0 and 1 share the ending "bubble", so
                             // listing one road with both would give two equal names.
                             std::string name =
                                 std::string(info.param.name) + (info.param.theme == 3 ? " none" : " bubble");
                             std::ranges::replace(name, ' ', '_');
                             return name;
                         });

// Asks a step directly whether a trigger would start it, without the logic in between. The
// requirements are read from JSON onto a fresh component for each case, so what a case doesn't
// mention keeps its default.
TEST_F(Tutorial, AGateTestsItsTriggerAndTheRecords) {
    struct Case {
        const char* name;
        Json fields;
        GameEvents::IntroTrigger::Trigger kind;
        std::string info;
        bool passes;
    };
    using T = GameEvents::IntroTrigger::Trigger;
    const std::vector<Case> cases = {
        {"no requirement takes any trigger", Json::object(), T::PhotoButtonShown, "", true},
        {"a listed group name, any case", {{"groupFinished", true}, {"param", "a,b"}}, T::GroupFinished, "B", true},
        {"an unlisted group name", {{"groupFinished", true}, {"param", "a,b"}}, T::GroupFinished, "c", false},
        {"a direct trigger for another step", {{"direct", true}}, T::Direct, "intro_level_3_1", false},
        {"a direct trigger for this step", {{"direct", true}}, T::Direct, "step", true},
        {"a passed group it waits not to see", {{"fteNotPassed", {"intro_first_wall_buy"}}}, T::RoomLoaded, "", false},
        {"a level it is not for", {{"progressLevel", 2}}, T::RoomLoaded, "", false},
    };
    // Without this record the case with fteNotPassed would pass its gate, since the group it names
    // would not yet be passed.
    userData.SetFTEPassed(static_cast<int>(Group::IntroFirstWallBuy));
    for (const Case& c : cases) {
        const Handle<SceneObject> object = SceneObject::Create("step");
        const Handle<ZIntroBase> step = object->AddComponent<ZIntroBase>();
        Description<ZIntroBase>::Get().Read(FieldValue(c.fields), step.Get());
        // Set after the fields are read, as the direct cases depend on it: a direct trigger passes
        // only when its info is the step's own name.
        step->stepName = "step";
        EventPtr<GameEvents::IntroTrigger> trigger = GameEvents::IntroTrigger::Create(c.kind, c.info, nullptr);
        EXPECT_EQ(step->ShouldExec(trigger.get()), c.passes) << c.name;
        object->DestroyImmediately();
    }
}

// The guide for level 3 is still loaded at level 13, ten levels on, and dropped at 14. It leaves
// without being recorded as passed, unlike a group that was finished or given up.
TEST_F(Tutorial, LevelGroupsLoadWithinTenLevelsAndLeaveWithoutARecord) {
    Define(Group::IntroLevel3, {Step("intro_level_3_1", {{"direct", true}})});
    userData.Level(13);
    Start();
    EXPECT_TRUE(Loaded(Group::IntroLevel3));
    userData.Level(14);
    events->Send(UserDataProps::Level::Create(14));
    EXPECT_FALSE(Loaded(Group::IntroLevel3));
    EXPECT_FALSE(userData.IsFTEPassed(static_cast<int>(Group::IntroLevel3)));
}

// A level left in the middle of its guide: back home the guide goes, and the level's next board shows it again.
TEST_F(Tutorial, ALevelsStepLeftForTheHomeGoesAndComesBackWithTheBoard) {
    Define(Group::IntroLevel1, {Step("intro_level_1_1", {{"direct", true}, {"tapToContinue", true}})});
    Start();
    const auto board = [&] {
        events->Send(
            GameEvents::IntroTrigger::Create(GameEvents::IntroTrigger::Trigger::Direct, "intro_level_1_1", nullptr));
    };
    board();
    ASSERT_EQ(Running(), "intro_level_1_1");
    // The layer is fetched once and its active flag is followed through the test, as the same
    // object is hidden when the guide goes and shown again when it returns.
    const Handle<SceneObject> layer = ui->CreateIntroMaskLayer();
    EXPECT_TRUE(layer->IsActiveSelf());
    EnterHome();
    EXPECT_EQ(Running(), "");
    EXPECT_FALSE(Service<ZIntroManager>().IsIntroRunning());
    EXPECT_FALSE(layer->IsActiveSelf());
    EXPECT_FALSE(userData.IsFTEPassed(static_cast<int>(Group::IntroLevel1)));
    // The group was neither recorded as passed nor lost on the way home, so the same direct
    // trigger starts its step from the beginning.
    board();
    EXPECT_EQ(Running(), "intro_level_1_1");
    EXPECT_TRUE(layer->IsActiveSelf());
}

TEST_F(Tutorial, GroupsWithoutStepsArePassedOverQuietlyUntilTheirTemplateComes) {
    // The capture has to begin before Start to take in the lines logged during the first load.
    LogCapture log;
    Start();
    events->Send(UserDataProps::Level::Create(1));
    EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("failed"))));
    EXPECT_FALSE(Loaded(Group::IntroFirstSofaBuy));
    Define(Group::IntroFirstSofaBuy, {Step("intro_first_sofa_buy_1", {{"roomDialogLoaded", true}})});
    // A level event makes the logic try its groups again, so a template that came late is found
    // without a restart.
    events->Send(UserDataProps::Level::Create(1));
    EXPECT_TRUE(Loaded(Group::IntroFirstSofaBuy));
}

TEST(TutorialGroups, NamesClassesAndLevels) {
    EXPECT_EQ(ZIntroManager::PfbNameToType(""), Group::None);
    EXPECT_EQ(ZIntroManager::PfbNameToType("intro_level_2_fail"), Group::IntroLevel2Fail);
    EXPECT_EQ(ZIntroManager::GetLevelFTELevel(static_cast<int>(Group::IntroLevel9)), 9);
    EXPECT_EQ(ZIntroManager::GetLevelFTELevel(static_cast<int>(Group::IntroLevel2Fail)), 0);
    // A group's class follows from its number, and 1016 and 1017 sit on either side of a limit:
    // the first is a trigger group, the second is not.
    EXPECT_TRUE(ZIntroManager::IsGroupTriggerGroup(1016));
    EXPECT_FALSE(ZIntroManager::IsGroupTriggerGroup(1017));
    EXPECT_TRUE(ZIntroManager::IsGroupNormalGroup(1002));
    EXPECT_TRUE(ZIntroManager::IsGroupLevelFTE(2000));
    ZIntroManager manager;
    // Fills the table that CoGroups reads. This manager is a local one, so nothing done here
    // reaches the service the logic uses.
    manager.InitCoGroup();
    EXPECT_TRUE(manager.CoGroups(static_cast<int>(Group::IntroFirstPlayLevel)).empty());
    EXPECT_THAT(manager.CoGroups(static_cast<int>(Group::IntroFirstSofaBuy)), ElementsAre(1, 1004));
}

TEST(TutorialMask, HolesAndTouches) {
    const Handle<SceneObject> object = SceneObject::Create("mask");
    const Handle<ZIntroMask> mask = object->AddComponent<ZIntroMask>();
    // The shade takes new unclickable areas only while this hook reports an open board, so it must
    // be set before the areas are.
    ZIntroMask::BoardOpen() = [] { return true; };
    mask->MaskRect(Rect{10, 10, 100, 50});
    mask->InclickableCoordAreas(std::vector<Vec4>(12, Vec4{500, 500, 40, 40}));
    mask->SetMask();
    EXPECT_EQ(mask->RectArr()[0], Vec4(10, 10, 100, 50));
    // An area is given as centre and half size, and the opening as corner and full size: 500 - 40
    // = 460 and 2 * 40 = 80. The highlight keeps slot 0, so the areas start at slot 1.
    EXPECT_EQ(mask->RectArr()[1], Vec4(460, 460, 80, 80));
    EXPECT_EQ(mask->RectArr()[9], Vec4(460, 460, 80, 80));

    mask->TouchableRect = Rect{0, 0, 20, 20};
    mask->TouchableWorldRects = {Rect{100, 100, 10, 10}};
    // A valid location means that the shade takes the touch; false lets it through to what lies
    // beneath. (5, 5) is inside the touchable rectangle, while (105, 105), inside a world
    // rectangle only, is still the shade's.
    EXPECT_FALSE(mask->IsRaycastLocationValid({5, 5}));
    EXPECT_TRUE(mask->IsRaycastLocationValid({105, 105}));
    // With blocking off the shade lets through even a touch that lies in no opening.
    mask->IsBlockTouch = false;
    EXPECT_FALSE(mask->IsRaycastLocationValid({300, 300}));
    ZIntroMask::BoardOpen() = nullptr;
    mask->InclickableCoordAreas({Vec4{1, 1, 1, 1}});
    // With the hook cleared the setter changes nothing: the twelve earlier areas stay and the
    // single new one is dropped.
    EXPECT_EQ(mask->InclickableCoordAreas().size(), 12u);
}

// A highlight on a widget follows it as it slides in, and only the widget's rectangle lets touches through.
TEST(TutorialMask, FollowsTheWidgetItHighlights) {
    const SmallScreen screen;
    Stage& stage = CurrentStage();
    stage.SetScreenSize({SmallScreen::width, SmallScreen::height});
    stage.SetDesignSize({SmallScreen::width, SmallScreen::height});
    auto made = std::make_unique<Graph>();
    made->SetPosition({10, 5});
    made->SetSize({20, 10});
    Graph& button = stage.Root().AddChild(std::move(made)).Cast<Graph>();
    ZIntroHighlight::OnWidget(button, {"step"});
    const Handle<ZIntroHighlight> marker = button.Carrier().GetComponent<ZIntroHighlight>();
    ASSERT_TRUE(marker);
    // Widgets count y from the top and the shade from the bottom. On this screen, 60 high, a
    // widget at y 5 with height 10 has its lower edge at 60 - 5 - 10 = 45.
    EXPECT_EQ(marker->CanvasRect(), Rect(10, 45, 20, 10));

    const Handle<ZIntroMask> mask = SceneObject::Create("mask")->AddComponent<ZIntroMask>();
    mask->MaskMarker(marker);
    // This copies the rectangle as it is now. The flag set next keeps the copy in step with the
    // highlight; without it the opening for touches would stay where the button first was.
    mask->TouchableRect = mask->MaskRectValue();
    mask->TouchableFollowsHighlight = true;
    button.SetPosition({40, 30});
    RunFrames(1);
    EXPECT_EQ(mask->MaskRectValue(), Rect(40, 20, 20, 10));
    // After the move to y 30 the rectangle starts at 60 - 30 - 10 = 20, so (50, 25) is inside it.
    // (15, 50) was inside the old one and is blocked again.
    EXPECT_FALSE(mask->IsRaycastLocationValid({50, 25}));
    EXPECT_TRUE(mask->IsRaycastLocationValid({15, 50}));
    mask->SetMask();
    EXPECT_EQ(mask->RectArr()[0], Vec4(40, 20, 20, 10));

    // Hidden, it cuts no hole and lets nothing through.
    button.SetVisible(false);
    RunFrames(1);
    EXPECT_EQ(mask->MaskRectValue(), Rect{});
    EXPECT_TRUE(mask->IsRaycastLocationValid({50, 25}));
}

// On a canvas scaled to the screen the hand stays on the highlight it points at as that moves, at any screen size.
TEST(TutorialMask, TheHandFollowsItsHighlightOnAScaledCanvas) {
    Stage& stage = CurrentStage();
    stage.SetScreenSize({SmallScreen::width, SmallScreen::height});
    stage.SetDesignSize({SmallScreen::width, SmallScreen::height});
    auto made = std::make_unique<Graph>();
    made->SetSize({20, 10});
    Graph& button = stage.Root().AddChild(std::move(made)).Cast<Graph>();
    ZIntroHighlight::OnWidget(button, {"step"});
    for (const Vec2 size : {Vec2{1280, 720}, Vec2{960, 540}, Vec2{1680, 720}}) {
        SCOPED_TRACE(testing::Message() << size.x << "x" << size.y);
        // The button outlives the loop and was moved by the previous pass, so it is put back
        // first.
        button.SetPosition({10, 5});
        const Handle<SceneObject> hud = SceneObject::Create("hud");
        const Handle<Canvas> canvas = hud->AddComponent<Canvas>();
        canvas->SetScreenSize(size);
        const Handle<SceneObject> layer = SceneObject::Create("layer", hud.Get());
        RectOf(*layer).Stretch(0);
        const Handle<ZIntroDialog> dialog = layer->AddComponent<ZIntroDialog>();
        const Handle<ZIntroMask> mask = layer->AddComponent<ZIntroMask>();
        dialog->handRoot = SceneObject::Create("handRoot", layer.Get());
        dialog->hand = SceneObject::Create("hand", dialog->handRoot.Get());
        // Gives the stretched layer its size and scale before the hand is placed on it.
        canvas->Layout();
        mask->MaskMarker(button.Carrier().GetComponent<ZIntroHighlight>());
        dialog->UpdateHand(true, 0, {0, 0}, {}, ZIntroBase::HandAnim::Point);
        // Where the hand is drawn, in screen points as the highlight is, from the centre of the highlight.
        const auto off = [&] {
            // The hand's world position is current only after a layout, so one is run before each
            // measurement.
            canvas->Layout();
            const Rect lit = mask->MaskRectValue();
            return glm::distance(Vec2(dialog->handRoot->Position()), lit.Min() + lit.Size() / 2.f);
        };
        EXPECT_LT(off(), 0.01f);
        button.SetPosition({40, 30});
        RunFrames(1);
        EXPECT_EQ(mask->MaskRectValue(), Rect(40, 20, 20, 10));
        EXPECT_LT(off(), 0.01f);
        hud->Destroy();
    }
}

// Where the touchable area is the highlight, a touch in the opening reaches only the highlighted widget or what lies
// inside it: a counter drawn over the opening does not take it, nor any widget over a highlight that is no widget.
TEST(TutorialMask, PassesTouchesOnlyToWhatItHighlights) {
    const SmallScreen screen;
    Stage& stage = CurrentStage();
    stage.SetScreenSize({SmallScreen::width, SmallScreen::height});
    stage.SetDesignSize({SmallScreen::width, SmallScreen::height});
    // Positions are relative to the parent, and a child added later lies over the earlier ones.
    // The parent owns the widget, so the returned reference lasts only as long as the widget stays
    // there.
    const auto add = [](Container& parent, Vec2 at, Vec2 size) -> Widget& {
        auto made = std::make_unique<Graph>();
        made->SetPosition(at);
        made->SetSize(size);
        return parent.AddChild(std::move(made));
    };
    auto made = std::make_unique<Container>();
    made->SetPosition({10, 5});
    made->SetSize({30, 20});
    Container& button = stage.Root().AddChild(std::move(made)).Cast<Container>();
    add(button, {2, 2}, {10, 10});
    add(stage.Root(), {30, 5}, {20, 10});
    ZIntroHighlight::OnWidget(button, {"step"});

    const Handle<ZIntroMask> mask = SceneObject::Create("mask")->AddComponent<ZIntroMask>();
    mask->MaskMarker(button.Carrier().GetComponent<ZIntroHighlight>());
    mask->TouchableRect = mask->MaskRectValue();
    mask->TouchableIsHighlight = true;
    // Screen points, y up: the button's icon, its empty corner, the counter over its right part, beside the opening.
    const Vec2 icon{13, 50}, empty{20, 38}, counter{35, 50}, beside{60, 20};
    EXPECT_FALSE(mask->IsRaycastLocationValid(icon));
    EXPECT_FALSE(mask->IsRaycastLocationValid(empty));
    EXPECT_TRUE(mask->IsRaycastLocationValid(counter));
    EXPECT_TRUE(mask->IsRaycastLocationValid(beside));

    // A spot of the world behind the same opening.
    mask->MaskRect(Rect{10, 35, 30, 20});
    mask->TouchableRect = mask->MaskRectValue();
    EXPECT_TRUE(mask->IsRaycastLocationValid(icon));
    EXPECT_TRUE(mask->IsRaycastLocationValid(counter));
    EXPECT_FALSE(mask->IsRaycastLocationValid(empty));

    // A touchable area of its own, beside the highlight, lets the toolkit have what lies in it.
    mask->TouchableIsHighlight = false;
    EXPECT_FALSE(mask->IsRaycastLocationValid(counter));

    // A bare guidance frame laid under a button of its size lights that button, which takes the touch; a counter
    // that only overlaps the frame still does not.
    Widget& frame = add(stage.Root(), {52, 5}, {24, 20});
    add(stage.Root(), {52, 5}, {24, 20});
    add(stage.Root(), {70, 15}, {10, 10});
    ZIntroHighlight::OnWidget(frame, {"framed"});
    mask->MaskMarker(frame.Carrier().GetComponent<ZIntroHighlight>());
    mask->TouchableRect = mask->MaskRectValue();
    mask->TouchableIsHighlight = true;
    EXPECT_FALSE(mask->IsRaycastLocationValid({58, 50}));
    EXPECT_TRUE(mask->IsRaycastLocationValid({74, 38}));
}

} // namespace
