/*
 * Runs match-3 sessions through events: a start event makes the logic build a controller, action
 * events play gestures on it, and the test advances time by calling the controller's update
 * functions itself. Outcomes are read from finish, exit and booster events and from the controller
 * that the logic and the manager both hold. The last two tests cover starts that must end with no
 * session and a trip home. A board has to be settled before a first gesture is expected to play.
 */
#include "match3/session/ZEraseLogic.h"

#include "core/ZEventManager.h"
#include "events/Match3.h"
#include "events/Tile.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/session/IEraseHud.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/scene/SceneObject.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "ui/components/ZUICamera.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <optional>

namespace {

using State = ZEraseMapController::State;

// A two-row page: swapping the bottom right pair makes a row of A.
Ref<ZEraseMapData> Page(ZMapMode mode, std::vector<ZEraseMapData::Target> targets, int32_t limit = 5) {
    // The first string is the top row, and coordinates count columns from the left and rows from
    // the bottom: dragging {2, 0} to the right turns A A B A into A A A B.
    auto page = PageFromRows({"B C A C", "A A B A"});
    page->mode = mode;
    page->limit = limit;
    page->targets = std::move(targets);
    return page;
}

// Gives each test a logic component and a bus, and collects the finishes, exits and booster
// reports that come over it.
class ZEraseLogicTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        logic = SceneObject::Create("ZEraseLogic")->AddComponent<ZEraseLogic>();
        bus->Listen<GameEvents::EraseGameFinish>(
            {Unowned, [this](GameEvents::EraseGameFinish* event) { finishes.push_back(event->success); }});
        bus->Listen<GameEvents::EraseExitGame>({Unowned, [this]() { ++exits; }});
        bus->Listen<GameEvents::UseBoosterItemDone>({Unowned, [this]() { ++boosterReports; }});
    }

    void Start(Ref<ZEraseMapData> page, std::vector<std::string> items = {}) {
        // A fixed seed makes the random draws repeat, so a chain does not end differently from one
        // run to the next.
        ZEraseRandom::Reseed(1);
        bus->Send(GameEvents::EraseStartGame::Create(3, {std::move(page)}, nullptr, std::move(items)));
    }
    // Needs a running session: after the end event or a failed start there is no controller to
    // refer to.
    ZEraseMapController& Session() { return *logic->eraseController(); }
    // Fixed steps until the board waits or the session has ended.
    void Settle() {
        // The cap of 600 steps turns a board that does not settle into a failed expectation
        // instead of an endless loop.
        for (int i = 0; i < 600 && !Session().isWaitingForInput() && Session().state() != State::ENDED; ++i)
            Session().FixedUpdate();
    }
    void Act(ZEraseActionType type, ZCoordinate co, ZDirection dir = ZDirection::NONE) {
        bus->Send(GameEvents::EraseAction::Create(type, MakeRef<ZCoordinate>(co), dir));
    }

    Handle<ZEventManager> bus;
    Handle<ZEraseLogic> logic;
    std::vector<bool> finishes;
    int exits = 0;
    int boosterReports = 0;
};

TEST_F(ZEraseLogicTest, PlaysADraggedMoveToTheWonEndOfTheLevel) {
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    ASSERT_TRUE(logic->eraseController());
    EXPECT_EQ(ZEraseManager::Instance()->eraseController(), logic->eraseController());
    Settle();
    EXPECT_EQ(Session().state(), State::INIT);
    Act(ZEraseActionType::DRAG, {2, 0}, ZDirection::RIGHT);
    EXPECT_EQ(Session().state(), State::RUNNING);
    Settle();
    EXPECT_EQ(Session().state(), State::ENDED);
    EXPECT_THAT(finishes, testing::ElementsAre(true));

    // A new start replaces the session and reports the old one's exit.
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    // The old session counts as left even though it had already ended with a win.
    EXPECT_EQ(exits, 1);
    bus->Send<GameEvents::EraseEndGame>();
    EXPECT_EQ(exits, 2);
    EXPECT_FALSE(logic->eraseController());
    EXPECT_FALSE(ZEraseManager::Instance()->eraseController());
}

TEST_F(ZEraseLogicTest, TheActionMaskBlocksGesturesUntilTheLevelIsLeft) {
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    Settle();
    // The list names what stays allowed, so a drag and a double tap are refused here.
    bus->Send(GameEvents::EraseSetActionAllowed::Create({ZEraseActionType::TAP}));
    LogCapture log;
    Act(ZEraseActionType::DRAG, {2, 0}, ZDirection::RIGHT);
    Act(ZEraseActionType::DOUBLE_TAP, {0, 0});
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("DRAG is blocked by action mask!")));
    EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("DOUBLE_TAP is blocked by action mask!")));
    EXPECT_EQ(Session().state(), State::INIT) << "nothing was played";
    bus->Send<GameEvents::EraseEndGame>();
    EXPECT_EQ(logic->eraseActionMask, static_cast<uint32_t>(ZEraseActionType::ALL));
}

TEST_F(ZEraseLogicTest, ReportsPreBoostersAndArmedBoosterUsesOnce) {
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}, 5), {"pre_line_erase", "pre_line_erase"});
    EXPECT_EQ(boosterReports, 2) << "each pre-game pick on the main page";
    Settle();
    // Arms the booster; the tap then spends it on a cell and disarms it, which adds one report to
    // the two from the start.
    Session().OnBooster("in_one_erase", 0);
    Act(ZEraseActionType::TAP, {0, 1});
    EXPECT_EQ(boosterReports, 3);
    EXPECT_FALSE(Session().boosterButtonPressed());
    Act(ZEraseActionType::TAP, {0, 1});
    EXPECT_EQ(boosterReports, 3) << "a tap without an armed booster does nothing";
}

TEST_F(ZEraseLogicTest, ACoinPageThatRunsOutWhileWaitingEndsOnce) {
    Start(Page(ZMapMode::TIME, {{"COIN", 0}}, 2));
    Settle();
    Act(ZEraseActionType::DRAG, {0, 1}, ZDirection::RIGHT);
    Act(ZEraseActionType::DRAG, {2, 0}, ZDirection::RIGHT);
    // 400 frames of 0.02 seconds give the clock 8 seconds against a limit of 2. FixedUpdate
    // advances the board and Update the clock, so both are called.
    for (int frame = 0; frame < 400; ++frame) {
        Session().FixedUpdate();
        Session().Update(0.02f);
    }
    EXPECT_TRUE(Session().isEndPending()) << "the add-time dialog waits";
    EXPECT_TRUE(finishes.empty());
    Session().OnAddTimeClosed(false);
    EXPECT_THAT(finishes, testing::SizeIs(1));
    // Another 2 seconds on the clock must not bring a second finish.
    for (int frame = 0; frame < 100; ++frame)
        Session().Update(0.02f);
    EXPECT_THAT(finishes, testing::SizeIs(1));
}

TEST_F(ZEraseLogicTest, LeavingALevelStopsItsChain) {
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    Settle();
    Act(ZEraseActionType::DRAG, {2, 0}, ZDirection::RIGHT);
    // A single step, so the level is left while the chain is still running.
    Session().FixedUpdate();
    Session().EndGame();
    for (int i = 0; i < 600; ++i)
        Session().FixedUpdate();
    EXPECT_TRUE(finishes.empty()) << "no end after the level was left";
    EXPECT_FALSE(Session().eraseFlow()->timeline().started());
}

} // namespace

TEST_F(ZEraseLogicTest, ALevelWhoseBoardCannotBeBuiltEndsAndGoesHome) {
    int homes = 0;
    bus->Listen<GameEvents::GameToHome>({Unowned, [&] { ++homes; }});
    struct Case {
        const char* name;
        std::function<void(ZEraseMapData&)> spoil;
    };
    const std::vector<Case> cases = {
        {"a short layer", [](ZEraseMapData& page) { page.layers.at(0).elements.resize(3); }},
        {"an unknown goal", [](ZEraseMapData& page) { page.targets = {{"NORMAL_Z", 3}}; }},
    };
    for (const Case& c : cases) {
        // Each case damages one thing on a fresh page, and the count starts from 0 again, so one
        // trip home is expected per case.
        homes = 0;
        auto page = Page(ZMapMode::MOVE, {{"NORMAL_A", 3}});
        c.spoil(*page);
        LogCapture log;
        EXPECT_NO_THROW(Start(page)) << c.name;
        EXPECT_FALSE(logic->eraseController()) << c.name;
        EXPECT_FALSE(ZEraseManager::Instance()->eraseController()) << c.name;
        EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("the classic level 3 cannot be built"))) << c.name;
        EXPECT_EQ(homes, 1) << c.name;
    }
}

TEST_F(ZEraseLogicTest, ABoardViewThatCannotBeLoadedBuildsNoSession) {
    int homes = 0;
    bus->Listen<GameEvents::GameToHome>({Unowned, [&] { ++homes; }});
    // The camera that shows boards is up, but the board's template cannot be found.
    SceneObject::Create("UICamera")->AddComponent<ZUICamera>();
    // Redirects the board's path alone to a place that cannot be loaded; other paths get no
    // replacement.
    Service<Assets>().SetCustomLoadPath([](const std::string& path) -> std::optional<std::string> {
        std::string lower = path;
        // The parameter is unsigned char because tolower is undefined for negative char values.
        std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower.find("game_map_board") != std::string::npos ? std::optional<std::string>("gone/board")
                                                                 : std::nullopt;
    });
    LogCapture log;
    Start(Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("Load map Game_Map_Board failed!")));
    EXPECT_FALSE(logic->eraseController()) << "no session runs without its board";
    EXPECT_EQ(homes, 1);
}
