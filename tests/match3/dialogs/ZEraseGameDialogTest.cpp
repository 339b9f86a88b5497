/*
 * Runs the in-level HUD with a live session and checks what it counts, sells, arms and puts back.
 * The first fixture starts pages in a dialog world, drives the HUD through bus events and changes
 * of the runtime data, and lets frames or fixed steps pass before it looks. The second lays the
 * dialog stack on a canvas at several screen sizes and compares the board, the goal icons and the
 * flying coins in pixels. Tests that click a booster button first settle the board and report an
 * operation to the controller.
 */
#include "match3/dialogs/ZEraseGameDialog.h"

#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/dialogs/ZM3BoosterBtn.h"
#include "match3/dialogs/ZM3BuyBoosterDialog.h"
#include "match3/dialogs/ZM3EndGameDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/dialogs/ZM3GameSettingsDialog.h"
#include "match3/dialogs/ZM3GameTargetDisplayDialog.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/Settings.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "story/ZIntroMask.h"
#include "support/ClassicDialogWorld.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"
#include "tables/Table.h"
#include "ui/components/ZUICamera.h"

#include <fmt/format.h>
#include <optional>

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// Null counts as not shown, so a missing object fails an expectation of visible but passes one of
// hidden. The whole hierarchy is asked, so an active child of a hidden parent is not shown either.
bool Shown(const SceneObject* object) {
    return object && object->IsActiveInHierarchy();
}

// Only the object behind the component is looked at; whether the component itself is enabled plays
// no part.
bool Shown(const Component* component) {
    return component && Shown(component->GetObject());
}

class ZEraseGameDialogTest : public testing::Test {
protected:
    ZEraseGameDialogTest() {
        // The listener is in place before a test calls Start, so sounds sent while the session
        // opens are recorded too. The list is not cleared within a test, which lets a test count a
        // sound over several pages.
        world.bus->Listen<GameEvents::PlaySound>(
            {Unowned, [this](GameEvents::PlaySound* sound) { sounds.push_back(sound->audioName); }});
    }

    // The reference stays good only as long as the HUD's window does. A test that destroys the
    // window must not use it afterwards.
    ZEraseGameDialog& Start(std::vector<Ref<ZEraseMapData>> pages, int32_t levelId = 20) {
        return world.StartSession(std::move(pages), levelId);
    }
    // Fixed steps until the board waits for the player.
    void Settle() {
        // The controller is stepped directly, without running frames. After 600 steps the loop
        // gives up quietly, so a board that does not come to rest shows only in the expectations
        // that follow.
        for (int step = 0; step < 600 && !world.controller->isWaitingForInput(); ++step)
            world.controller->FixedUpdate();
    }
    // Stands for one piece reaching its goal on the screen. Only the display is told, the goal
    // data stays as it was, so a test can let the two run apart.
    void Arrive(ZLvTarget target) { world.bus->Send(GameEvents::EraseIncreaseTargetDisplay::Create(target)); }
    // Puts the dialog stack on a canvas of the UI layer, as the game's interface holds it beside the windows of home.
    Handle<Canvas> HoldStackInCanvas() {
        // Called before Start in the tests that use it, so the HUD opens with its stack already on
        // this canvas. The UI layer is the one that the canvas must return to once no booster is
        // armed.
        const Handle<Canvas> canvas = SceneObject::Create("Canvas")->AddComponent<Canvas>();
        canvas->sortingLayer = SortingLayer::UI;
        world.ui->GetObject()->SetParent(canvas->GetObject(), Keep::World);
        return canvas;
    }
    // The checked access throws for a slot that the HUD does not have, so a wrong index fails the
    // test instead of reading past the list.
    static std::string Count(const ZEraseGameDialog& hud, size_t slot) {
        return hud.targetsRealTime.at(slot).num->text;
    }

    ClassicDialogWorld world;
    std::vector<std::string> sounds;
};

TEST_F(ZEraseGameDialogTest, ABoughtContinueCountsTheMovesUpStepByStep) {
    // The page allows 2 moves and 5 are added, so the label has to pass through 3, 4, 5 and 6 on
    // its way to 7. A label that jumps to 7 would fail.
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}}, 2)});
    EXPECT_EQ(hud.limitLabelMove->text, "2");
    // The event goes out before the number changes, so the HUD has heard of the bought moves by
    // the time AddMove reports the new limit.
    world.bus->Send<GameEvents::AddMoveOrTime>();
    world.runtime->AddMove(5);
    std::vector<std::string> shown{hud.limitLabelMove->text};
    for (int frame = 0; frame < 90; ++frame) {
        RunFrames(1);
        // Only changes are kept, so the list holds the order of the texts, however many frames
        // each of them stays.
        if (hud.limitLabelMove->text != shown.back())
            shown.push_back(hud.limitLabelMove->text);
    }
    EXPECT_THAT(shown, ElementsAre("2", "3", "4", "5", "6", "7"));
    // One sound for each added move: from 2 to 7 makes five.
    EXPECT_EQ(std::ranges::count(sounds, "m_add_steps"), 5);
}

TEST_F(ZEraseGameDialogTest, ShowsTimeAsMinutesAndTwoDigitSeconds) {
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::TIME, {{"NORMAL_A", 30}}, 60)});
    EXPECT_EQ(hud.limitLabelTime->text, "1 : 00");
    EXPECT_TRUE(Shown(hud.limitLabelTime.Get()));
    EXPECT_FALSE(Shown(hud.limitLabelMove.Get()));
    // 75 seconds split into 1 minute and 15 seconds, while 9 seconds need the leading zero.
    for (const auto& [seconds, text] : std::vector<std::pair<int, std::string>>{{75, "1 : 15"}, {9, "0 : 09"}}) {
        hud.SetMoveText(seconds);
        EXPECT_EQ(hud.limitLabelTime->text, text) << seconds;
    }
}

TEST_F(ZEraseGameDialogTest, AGrowingSpreadGoalRaisesItsCountInsteadOfRunningOut) {
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"SPREAD_SAND", 3}, {"NORMAL_A", 2}})});
    EXPECT_EQ(Count(hud, 0), "3");
    Arrive(ZLvTarget::SPREAD_SAND);
    Arrive(ZLvTarget::SPREAD_SAND);
    EXPECT_EQ(Count(hud, 0), "1");
    // The sand spreads twice: two more to clear, which the goal data knows as well.
    for (int grown = 0; grown < 2; ++grown) {
        // The need is raised in the goal data and announced to the display in two separate steps.
        // The event alone would change the shown number and leave the data wanting 3.
        world.runtime->goal().IncreaseTargetNeed(ZLvTarget::SPREAD_SAND, 1);
        world.bus->Send(GameEvents::EraseIncreaseTargetNeedDisplay::Create(ZLvTarget::SPREAD_SAND));
    }
    // 3 wanted, less two arrivals, plus two grown cells gives 3 again.
    EXPECT_EQ(Count(hud, 0), "3");
    // Even more arrivals than it wants never show the unfinished goal as done.
    for (int piece = 0; piece < 5; ++piece)
        Arrive(ZLvTarget::SPREAD_SAND);
    // Five arrivals against a count of 3 would run below zero. No cleared sand was ever recorded
    // in the goal data, so the goal is still open and the number stops at 1.
    EXPECT_EQ(Count(hud, 0), "1");
    EXPECT_FALSE(Shown(hud.targetsRealTime[0].reach.Get()));
    EXPECT_FALSE(hud.IsTargetDisplayFinished(ZLvTarget::SPREAD_SAND));
}

// The finish sound of a goal kind plays once for the whole level, even when a later page has the same goal.
TEST_F(ZEraseGameDialogTest, AFinishedGoalShowsItsMarkAndSoundsOnce) {
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 2}}),
                                   ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 2}})});
    for (int page = 0; page < 2; ++page) {
        if (page > 0) {
            // The second of run time lets the change of page finish before its counters are read.
            world.controller->NextPage();
            RunSeconds(1);
            ASSERT_EQ(Count(hud, 0), "2") << "the next page shows its own goal";
        }
        // The data reaches 2 of 2 first, which allows the display to finish. Three arrivals then
        // go one past the goal, and the extra one must neither bring back a number nor repeat the
        // sound.
        world.runtime->goal().IncreaseTarget(ZLvTarget::NORMAL_A, 2);
        for (int piece = 0; piece < 3; ++piece)
            Arrive(ZLvTarget::NORMAL_A);
        EXPECT_EQ(Count(hud, 0), "") << page;
        EXPECT_TRUE(Shown(hud.targetsRealTime[0].reach.Get())) << page;
        EXPECT_TRUE(hud.IsTargetDisplayFinished(ZLvTarget::NORMAL_A)) << page;
        // The sounds of both pages are in the list, so a count of 1 on the second page means that
        // this page added none.
        EXPECT_EQ(std::ranges::count(sounds, "m_goal_finish"), 1) << page;
    }
}

// A tap elsewhere or a leaving player can take the HUD's window away while a chain still resolves on the board: the
// session and its effects then go on without it.
TEST_F(ZEraseGameDialogTest, TheSessionGoesOnWithoutTheHudOnceItsWindowIsGone) {
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 2}})});
    // The reference watches the HUD without keeping it alive: it gives the pointer while the
    // window stands, and null and false once the window is destroyed.
    const EraseHudRef held(&hud);
    ASSERT_EQ(held.Get(), &hud);
    hud.GetObject()->DestroyImmediately();
    EXPECT_EQ(held.Get(), nullptr);
    EXPECT_FALSE(held);
    // There is nothing to compare here. Both kinds of update run ten times with the HUD gone, and
    // getting through them is the check.
    for (int step = 0; step < 10; ++step) {
        world.controller->Update(0.1f);
        world.controller->FixedUpdate();
    }
}

TEST_F(ZEraseGameDialogTest, EachPageChoosesItsOwnCounters) {
    // The first page names no limit, so the "10" expected of it is the default of the Page helper;
    // the others give 30 seconds and 12 moves.
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 3}}),
                                   ClassicDialogWorld::Page(ZMapMode::TIME, {{"COIN", 0}}, 30),
                                   ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_B", 4}}, 12)});
    struct Expected {
        bool moves, coins;
        std::string limit;
    };
    // The coin page stands between two move pages, so the HUD has to switch its counters over and
    // back again.
    const std::vector<Expected> pages = {{true, false, "10"}, {false, true, "0 : 30"}, {true, false, "12"}};
    for (size_t page = 0; page < pages.size(); ++page) {
        if (page > 0) {
            world.controller->NextPage();
            RunSeconds(1);
        }
        const Expected& expected = pages[page];
        EXPECT_EQ(Shown(hud.limitLabelMove.Get()), expected.moves) << page;
        EXPECT_EQ(Shown(hud.moveFlag.Get()), expected.moves) << page;
        EXPECT_EQ(Shown(hud.limitLabelTime.Get()), !expected.moves) << page;
        EXPECT_EQ(Shown(hud.coinTarget.Get()), expected.coins) << page;
        // The goal grid and the coin counter exclude each other: a page shows one of the two.
        EXPECT_EQ(Shown(hud.targetGrid.Get()), !expected.coins) << page;
        EXPECT_EQ((expected.moves ? hud.limitLabelMove : hud.limitLabelTime)->text, expected.limit) << page;
    }
    // The last page's goal takes slot 0 again after the coin page had hidden the grid.
    EXPECT_EQ(Count(hud, 0), "4");
}

TEST_F(ZEraseGameDialogTest, GoalsBeyondTheSlotsCountWithoutAPlaceOnScreen) {
    // Five goals for four slots: the fifth, NORMAL_E, is the one without a place.
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(
        ZMapMode::MOVE, {{"NORMAL_A", 1}, {"NORMAL_B", 2}, {"NORMAL_C", 3}, {"NORMAL_D", 4}, {"NORMAL_E", 5}})});
    ASSERT_EQ(hud.targetsRealTime.size(), 4u);
    std::vector<std::string> counts;
    for (size_t slot = 0; slot < 4; ++slot) {
        EXPECT_TRUE(Shown(hud.targetsRealTime[slot].root.Get()));
        counts.push_back(Count(hud, slot));
    }
    EXPECT_THAT(counts, ElementsAre("1", "2", "3", "4"));
    Arrive(ZLvTarget::NORMAL_E);
    // A single arrival out of five wanted is enough to read as finished, so whatever waits for the
    // display is not held up by a goal that cannot be seen.
    EXPECT_TRUE(hud.IsTargetDisplayFinished(ZLvTarget::NORMAL_E)) << "nothing flies to a goal that has no slot";
    // The index is the place among the goals, so 4 lies past the end of the four slots. Code that
    // uses it on targetsRealTime must check the range first; the position falls back to that of
    // the first goal.
    EXPECT_EQ(hud.GetTargetIndex(ZLvTarget::NORMAL_E), 4);
    EXPECT_EQ(hud.GetTargetPosition(ZLvTarget::NORMAL_E), hud.GetTargetPosition(ZLvTarget::NORMAL_A));
}

TEST_F(ZEraseGameDialogTest, ACoinLevelSellsItsMultiplierBeforeTheBoardStarts) {
    int started = 0;
    // Registered before Start, so that a display closing while the session opens would be counted
    // as well.
    world.bus->Listen<GameEvents::GameTargetDisplayDialogClosed>({Unowned, [&] { ++started; }});
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::TIME, {{"COIN", 0}}, 30)}, 12);
    const auto display = world.ui->GetTop().As<ZM3GameTargetDisplayDialog>();
    ASSERT_TRUE(display) << "from level 10 on the display waits for a choice";
    EXPECT_EQ(started, 0);
    // The prices stand in the order of the offers: entry 0 belongs to the double at 10 gems, entry
    // 1 to the triple at 20.
    EXPECT_EQ(display->gemText[0]->text, "10");
    EXPECT_EQ(display->gemText[1]->text, "20");
    world.gemsGranted = false;
    // The refused request is recorded like a granted one, which is why the triple is later found
    // at index 1 of two requests.
    ClassicDialogWorld::Press(*display, "panel/coin/x2");
    EXPECT_EQ(world.ui->GetTop().Get(), display.Get()) << "a refused purchase leaves the choice open";
    world.gemsGranted = true;
    ClassicDialogWorld::Press(*display, "panel/coin/x3");
    RunSeconds(1);
    ASSERT_EQ(world.gemRequests.size(), 2u);
    EXPECT_EQ(world.gemRequests[1].slot, "coin_level_x3");
    EXPECT_EQ(world.gemRequests[1].count, 20);
    EXPECT_EQ(world.runtime->glodMultiply(), 3);
    // Entry 2 is the mark for a multiplier of 3, so the index is one less than the multiplier.
    // Entry 0, the mark for 1, must be off at the same time.
    EXPECT_TRUE(Shown(hud.goldMuls[2].Get()));
    EXPECT_FALSE(Shown(hud.goldMuls[0].Get()));
    EXPECT_EQ(started, 1);
    EXPECT_THAT(sounds, testing::Contains("ui_purchase"));
}

TEST_F(ZEraseGameDialogTest, ANormalLevelsTargetDisplayClosesByItself) {
    int started = 0;
    world.bus->Listen<GameEvents::GameTargetDisplayDialogClosed>({Unowned, [&] { ++started; }});
    Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 3}})});
    // No frames are run here, so the display has to be closed, and its event sent, by the time
    // Start returns.
    EXPECT_EQ(started, 1);
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Erase_Dialog"));
}

TEST_F(ZEraseGameDialogTest, ABoosterIsBoughtArmedAndDisarmedFromItsButton) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    // The booster is unlocked but gets no stock, which is the state in which its button leads to
    // the shop.
    record->UnlockBooster("in_one_erase");
    const Handle<Canvas> canvas = HoldStackInCanvas();
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    Settle();
    world.controller->OnOperate();
    const Handle<ZM3BoosterBtn> mallet = hud.GetBoosterBtnById("in_one_erase");
    ASSERT_TRUE(mallet);
    EXPECT_EQ(hud.boosterButtons().size(), 4u);
    EXPECT_TRUE(Shown(mallet->buy.Get())) << "no stock: the button offers to buy";
    ASSERT_TRUE(world.controller->CanUserBooster());
    mallet->OnClick();
    const auto shop = world.ui->GetTop().As<ZM3BuyBooster2TypeDialog>();
    ASSERT_TRUE(shop);
    EXPECT_EQ(shop->boosterNum->text, "x3");
    EXPECT_EQ(shop->onePrice->text, "12");
    EXPECT_EQ(shop->originalPrice->text, "36") << "three single pieces at 12";
    ClassicDialogWorld::Press(*shop, "panel/buy");
    RunSeconds(1);
    EXPECT_EQ(record->GetBoosterCount("in_one_erase"), 3);
    // The pack is charged at 30 gems, not at the 36 shown as its original price. The stock stands
    // at the full 3 above although the booster is already armed: arming spends nothing.
    EXPECT_EQ(world.runtime->gemCost(), 30);
    EXPECT_TRUE(mallet->isArmed()) << "a bought booster is armed at once";
    EXPECT_EQ(hud.boosterId(), "in_one_erase");
    EXPECT_TRUE(world.controller->boosterButtonPressed());
    EXPECT_TRUE(Shown(hud.mask.Get()));
    // Another booster's button is covered while this one waits for its cell.
    EXPECT_TRUE(Shown(hud.GetBoosterBtnById("in_shuffle")->mask.Get()));
    EXPECT_EQ(canvas->sortingLayer, SortingLayer::Default) << "the armed booster lowers the HUD under the board";
    // Putting the booster down has to undo the button, the controller's flag, the mask, the
    // remembered id and the canvas layer together. One of them left behind would keep the HUD or
    // the board in the armed state.
    hud.OnMask();
    EXPECT_FALSE(mallet->isArmed());
    EXPECT_FALSE(world.controller->boosterButtonPressed());
    EXPECT_FALSE(Shown(hud.mask.Get()));
    EXPECT_EQ(hud.boosterId(), "");
    EXPECT_EQ(canvas->sortingLayer, SortingLayer::UI) << "the canvas holds the windows of home too";
}

// A level left while a booster waits for its cell gives the shared canvas back on its own layer, so that the windows
// of home lie over the home screen again.
TEST_F(ZEraseGameDialogTest, LeavingWithABoosterArmedPutsTheCanvasBack) {
    const Handle<Canvas> canvas = HoldStackInCanvas();
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    hud.SetBoosterMask();
    // The second call finds the canvas already lowered to Default. It must not take that for the
    // layer to return to, or destroying the HUD would leave the canvas under the board.
    hud.SetBoosterMask();
    ASSERT_EQ(canvas->sortingLayer, SortingLayer::Default);
    hud.GetObject()->DestroyImmediately();
    EXPECT_EQ(canvas->sortingLayer, SortingLayer::UI);
}

// However a booster is bought, chosen and put down, its button and count come back to their resting size.
TEST_F(ZEraseGameDialogTest, ABoosterButtonRestsAtItsOwnSizeAfterUse) {
    struct Case {
        std::string id;
        bool bought;
    };
    // The line booster is used from a stock of 2, the bomb starts without stock and goes through
    // the shop, so both ways to an armed button are covered.
    const std::vector<Case> cases{{"in_line_erase", false}, {"in_bomb_set", true}};
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    for (const Case& c : cases) {
        record->UnlockBooster(c.id);
        if (!c.bought)
            record->AddBoosterCount(c.id, 2);
    }
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    // The stocked booster shows its unlock first.
    RunSeconds(2);
    Settle();
    world.controller->OnOperate();
    for (const Case& c : cases) {
        const Handle<ZM3BoosterBtn> booster = hud.GetBoosterBtnById(c.id);
        ASSERT_TRUE(booster);
        booster->OnClick();
        if (c.bought) {
            // Without stock the click opens the shop on top of the stack; buying there arms the
            // booster without a second click.
            const auto shop = world.ui->GetTop().As<ZM3BuyBooster2TypeDialog>();
            ASSERT_TRUE(shop) << c.id;
            ClassicDialogWorld::Press(*shop, "panel/buy");
        }
        RunSeconds(1);
        // A booster that offers a choice is not armed by the click alone, so its first choice is
        // taken here. A bought one that is already armed skips this.
        if (!booster->isArmed())
            booster->OnExpandButtonClick(0);
        RunSeconds(0.5f);
        EXPECT_TRUE(booster->isArmed()) << c.id;
        hud.OnMask();
        // The clips that put the button back need time to end before the sizes are read.
        RunSeconds(1);
        EXPECT_FALSE(booster->isArmed()) << c.id;
        // The scale is compared with exactly 1, so a clip that is cut off short of its end would
        // be noticed.
        EXPECT_EQ(booster->button->GetObject()->localScale, Vec3(1)) << c.id << (c.bought ? " bought" : "");
        EXPECT_EQ(booster->num->GetObject()->localScale, Vec3(1)) << c.id << (c.bought ? " bought" : "");
        EXPECT_FALSE(Shown(booster->expand.Get())) << c.id;
    }
}

// A booster shown for the first time keeps its lock until the goal window has closed, then unlocks with its count in
// view; one shown before shows its count at once, a locked one its lock and no count, and an empty one the offer.
TEST_F(ZEraseGameDialogTest, AFirstShownBoosterShowsItsCountOnceItUnlocks) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    // The shuffle booster is missing from this list and so stays locked, although it is given
    // stock below.
    for (const char* id : {"in_bomb_set", "in_line_erase", "in_one_erase"})
        record->UnlockBooster(id);
    record->AddBoosterCount("in_bomb_set", 3);
    record->AddBoosterCount("in_line_erase", 2);
    // Stock alone does not open a booster: with 2 in hand this one must still show its lock and no
    // count.
    record->AddBoosterCount("in_shuffle", 2);
    // The key joins "booster", the user's id and the booster's id, and 1 marks the booster as
    // shown before. It has to be set before Start; the bomb gets no such entry and therefore plays
    // its unlock.
    Service<Settings>().SetInt("booster" + ZGameRuntime::UserData()->GetUserId() + "in_line_erase", 1);
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    const Handle<ZM3BoosterBtn> bomb = hud.GetBoosterBtnById("in_bomb_set");
    ASSERT_TRUE(bomb);
    // Half a second in, the lock is still there; after two more seconds the unlock is over and the
    // table below holds.
    RunSeconds(0.5);
    EXPECT_TRUE(Shown(bomb->locked.Get())) << "still unlocking";
    RunSeconds(2);
    struct Case {
        const char* id;
        const char* count;
        bool locked;
        bool buy;
    };
    // A null count means that the number is hidden, not that it is empty. At most one of lock and
    // offer shows, and an unlocked booster without stock shows the offer in place of a count.
    const Case cases[] = {
        {"in_bomb_set", "3", false, false},
        {"in_line_erase", "2", false, false},
        {"in_shuffle", nullptr, true, false},
        {"in_one_erase", nullptr, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        const Handle<ZM3BoosterBtn> booster = hud.GetBoosterBtnById(c.id);
        ASSERT_TRUE(booster);
        EXPECT_EQ(Shown(booster->num.Get()), c.count != nullptr);
        if (c.count)
            EXPECT_EQ(booster->num->text, c.count);
        EXPECT_EQ(Shown(booster->locked.Get()), c.locked);
        EXPECT_EQ(Shown(booster->buy.Get()), c.buy);
    }
}

TEST_F(ZEraseGameDialogTest, EachArmedBoosterShowsItsGuideAtItsSize) {
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    // Both boosters use this one object, so putting the guide away for the first must not leave it
    // shrunk when the second shows it.
    SceneObject& guide = *hud.guidPage->GetObject();
    for (const char* booster : {"in_one_erase", "in_line_erase"}) {
        SCOPED_TRACE(booster);
        const auto row = Config::Table<Config::BoosterConfig>::FindBy_Id(booster);
        ASSERT_TRUE(row);
        hud.SetBoosterGuidPage(row, true);
        RunFrames(1);
        EXPECT_TRUE(Shown(&guide));
        EXPECT_EQ(guide.localScale, Vec3(1));
        // Put away as a used booster puts it away: it shrinks and goes.
        hud.SetBoosterGuidPage(row, false);
        // Hiding is a clip, so the object is still active right after the call and is checked only
        // when the clip has had time to end.
        RunSeconds(1);
        EXPECT_FALSE(Shown(&guide));
    }
}

TEST_F(ZEraseGameDialogTest, AFailedBoosterTapExplainsItself) {
    std::vector<std::string> tips;
    world.bus->Listen<GameEvents::PromptShowTip>(
        {Unowned, [&](GameEvents::PromptShowTip* tip) { tips.push_back(tip->text); }});
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    // The call that reports a success must add no tip, so the list ends with just the sentence for
    // the bomb.
    hud.FinishBooster("in_bomb_set", false);
    hud.FinishBooster("in_one_erase", true);
    EXPECT_THAT(tips, ElementsAre("The bomb needs a cell with a piece in it."));
}

// The back key on the board presses its settings button, which pauses the level; pressed again it closes the settings
// onto the running board. With a booster waiting for its cell it puts the booster down, as a tap beside the board
// does, and opens nothing under the board that the armed booster lifts over the HUD.
TEST_F(ZEraseGameDialogTest, TheBackKeyPausesTheLevelAndPutsAnArmedBoosterDown) {
    const Ref<ZM3UserData> record = ZM3UserData::Current();
    record->UnlockBooster("in_one_erase");
    record->AddBoosterCount("in_one_erase", 2);
    const Handle<Canvas> canvas = HoldStackInCanvas();
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 30}})});
    // The stocked booster has not been shown before, so its unlock plays first and has to be over
    // before the button is used.
    RunSeconds(2.5);
    Settle();
    world.controller->OnOperate();
    world.ui->OnBackKey();
    RunSeconds(1);
    // The stack is listed from the top, so the settings lie over the HUD.
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Settings_Dialog", "Game_Erase_Dialog"));
    EXPECT_EQ(world.controller->state(), ZEraseMapController::State::PAUSED);
    world.ui->OnBackKey();
    RunSeconds(1);
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Erase_Dialog"));
    // Closing the settings uncovers the HUD, and that has to set the board running again without a
    // further press.
    EXPECT_EQ(world.controller->state(), ZEraseMapController::State::RUNNING);

    const Handle<ZM3BoosterBtn> mallet = hud.GetBoosterBtnById("in_one_erase");
    ASSERT_TRUE(mallet);
    // With 2 in stock the click arms the mallet directly and no shop opens.
    mallet->OnClick();
    ASSERT_TRUE(mallet->isArmed());
    world.ui->OnBackKey();
    RunSeconds(1);
    EXPECT_FALSE(mallet->isArmed());
    EXPECT_FALSE(Shown(hud.mask.Get()));
    EXPECT_THAT(world.Stack(), ElementsAre("Game_Erase_Dialog"));
    EXPECT_EQ(canvas->sortingLayer, SortingLayer::UI);
    EXPECT_EQ(record->GetBoosterCount("in_one_erase"), 2) << "a booster put down is not spent";
}

TEST_F(ZEraseGameDialogTest, SettingsLeadToTheLeaveConfirmation) {
    std::vector<std::pair<int, bool>> failed;
    // Each failure is kept with its level and whether the player left by hand, so a second report
    // would show as a second entry.
    world.bus->Listen<GameEvents::EraseGameFailed>({Unowned, [&](GameEvents::EraseGameFailed* event) {
                                                        failed.emplace_back(event->levelId, event->exitManually);
                                                    }});
    ZEraseGameDialog& hud = Start({ClassicDialogWorld::Page(ZMapMode::MOVE, {{"NORMAL_A", 3}})}, 15);
    Settle();
    world.controller->OnOperate();
    hud.OnSetting();
    RunSeconds(1);
    const auto settings = world.ui->GetTop().As<ZM3GameSettingsDialog>();
    ASSERT_TRUE(settings);
    EXPECT_EQ(world.controller->state(), ZEraseMapController::State::PAUSED) << "the covered HUD pauses the board";
    ClassicDialogWorld::Press(*settings, "panel/music/enabled");
    EXPECT_FALSE(Shown(settings->musicOn.Get()));
    EXPECT_TRUE(Shown(settings->musicOff.Get()));
    // The home button does not end the level: it leads to a window that asks first.
    ClassicDialogWorld::Press(*settings, "panel/home");
    RunSeconds(1);
    const auto confirm = world.ui->GetTop().As<ZM3EndGameDialog>();
    ASSERT_TRUE(confirm);
    EXPECT_EQ(confirm->_energy->text, "-1");
    // Collected over wanted: nothing of the 3 pieces has been cleared yet.
    EXPECT_EQ(confirm->targets[0].num->text, "0/3");
    ClassicDialogWorld::Press(*confirm, "panel/end");
    // The second press comes before any time has passed, while the first is still being carried
    // out. The failure must be sent once all the same, with level 15 and the mark for leaving by
    // hand.
    ClassicDialogWorld::Press(*confirm, "panel/end");
    RunSeconds(1);
    EXPECT_THAT(failed, ElementsAre(std::pair{15, true}));
}

// The board is fitted into the HUD's board area on every screen shape: wholly inside it, and filling it along one side.
class ZEraseGameDialogBoard : public testing::TestWithParam<IntVec2> {
protected:
    ZEraseGameDialogBoard() {
        // The resize comes before the world is built, so everything in it is laid out for the
        // tested size. This order is why the world is an optional and not a plain member.
        Service<Screen>().Resize(GetParam());
        world.emplace();
        SceneObject::Create("UICamera")->AddComponent<ZUICamera>();
        // The dialog stack lies on the main canvas, as in the game's scene.
        const Handle<SceneObject> canvas = SceneObject::Create("Canvas");
        world->ui->canvas = canvas->AddComponent<Canvas>();
        SceneObject& stack = *world->ui->GetObject();
        // The stack is stretched first and then put below the canvas with its local values kept,
        // so it fills the canvas. Keeping the world placement instead would hold it at its old
        // rectangle.
        RectOf(stack).Stretch();
        stack.SetParent(canvas.Get(), Keep::Local);
    }
    ~ZEraseGameDialogBoard() override {
        // The controller is released while the world it belongs to still stands, then the world
        // goes, and the old screen size comes back last for the next test. A test that started no
        // session has no controller.
        if (world->controller)
            world->controller->Release();
        world.reset();
        Service<Screen>().Resize(before);
    }

    // Initialised before the constructor's body runs, so it holds the size from before the resize.
    IntVec2 before = Service<Screen>().Size();
    std::optional<ClassicDialogWorld> world;
};

TEST_P(ZEraseGameDialogBoard, FitsInsideTheHudsArea) {
    const IntVec2 size = GetParam();
    ZEraseGameDialog& hud = world->StartSession({LoadShippedPage("levels/m3/level_1")});
    const Rect area = hud.BoardScreenArea();
    ASSERT_GT(area.width, 0);
    ASSERT_GT(area.height, 0);
    // Where the HUD's board area lies: the canvas covers the screen, so its space, y up, is the screen's.
    const auto corners = hud.mapArea->WorldCorners();
    EXPECT_NEAR(area.y, corners[0].y, 0.5f);
    EXPECT_NEAR(area.Max().y, corners[2].y, 0.5f);
    // Inside the screen.
    EXPECT_GT(area.y, 0);
    EXPECT_LT(area.Max().y, static_cast<float>(size.y));
    const Handle<ZEraseMapBoard>& board = world->controller->eraseMapBoard();
    ASSERT_TRUE(board);
    const Handle<Camera> camera = ZUICamera::Instance()->UICamera();
    // The bounds start inside out, so the first corner sets both, and the order in which the board
    // lists its corners does not matter.
    Vec2 low{1e9f}, high{-1e9f};
    for (const Vec3& corner : board->GetMapBoardRect()) {
        low = glm::min(low, camera->WorldToScreen(corner));
        high = glm::max(high, camera->WorldToScreen(corner));
    }
    // One pixel of room for rounding between the camera's projection and the canvas layout.
    constexpr float slack = 1;
    EXPECT_GE(low.x, area.x - slack);
    EXPECT_GE(low.y, area.y - slack);
    EXPECT_LE(high.x, area.Max().x + slack);
    EXPECT_LE(high.y, area.Max().y + slack);
    // Between the side columns: clear of every panel of the HUD on the left and on the right.
    for (const char* panel : {"topLeft/left", "topLeft/goals", "topLeft/coins", "bottomLeft/guide"})
        EXPECT_GE(area.x, RectOf(*hud.GetObject()->Find(panel)).WorldCorners()[2].x - slack) << panel;
    // Corner 0 is the lower left and corner 2 the upper right. Panels on the left are therefore
    // measured by their right edge, and those on the right by their left edge.
    for (const char* panel : {"topRight/settings", "topRight/energy", "bottomRight/bottom"})
        EXPECT_LE(area.Max().x, RectOf(*hud.GetObject()->Find(panel)).WorldCorners()[0].x + slack) << panel;
    // The board's frame of the default size fills the area's width or its height.
    const float cell = std::abs(camera->WorldToScreen(board->Coordinate2WordPos(1, 0)).x -
                                camera->WorldToScreen(board->Coordinate2WordPos(0, 0)).x);
    // The distance between two neighbouring columns gives one cell in pixels, and the cell is
    // taken as square. Multiplied by the default map it gives the full frame, even when the loaded
    // page uses fewer cells.
    const Vec2 fitted(cell * ZEraseDefine::DEFAULT_MAP_W, cell * ZEraseDefine::DEFAULT_MAP_H);
    // The tighter side decides the fit, so only one of the two has to match, within 2 pixels; the
    // other may fall short.
    EXPECT_TRUE(std::abs(fitted.x - area.width) < 2 || std::abs(fitted.y - area.height) < 2)
        << fitted.x << "x" << fitted.y << " in " << area.width << "x" << area.height;
    // On a squarer screen the columns give up width, so that the board still takes most of the screen's height.
    constexpr float leastShareOfHeight = 0.55f;
    // At 1024x768, for example, the frame must be at least 0.55 * 768 = 422.4 pixels high.
    EXPECT_GE(fitted.y, leastShareOfHeight * static_cast<float>(size.y)) << fitted.x << "x" << fitted.y;
}

// Pieces fly to the goals in the board's world: where and how big a goal's icon is there must be where and how big
// the HUD shows it on the screen.
TEST_P(ZEraseGameDialogBoard, TellsTheBoardWhereAndHowBigAGoalShows) {
    ZEraseGameDialog& hud = world->StartSession({LoadShippedPage("levels/m3/level_1")});
    ASSERT_FALSE(hud.targetsRealTime.empty());
    const int32_t index = hud.GetTargetIndex(ZLvTarget::NORMAL_A);
    // A negative index means that the page has no such goal. Slot 0 is taken then, as the HUD
    // gives the first goal's position for a goal it cannot place.
    const Handle<UiImage>& icon = hud.targetsRealTime.at(index < 0 ? 0 : static_cast<size_t>(index)).icon;
    ASSERT_TRUE(icon);
    // The canvas covers the screen, so its space, y up, is the screen's.
    const auto corners = RectOf(*icon->GetObject()).WorldCorners();
    const Vec2 shownLow(corners[0]);
    const Vec2 shownHigh(corners[2]);
    const Handle<Camera> camera = ZUICamera::Instance()->UICamera();
    const Vec3 at = hud.GetTargetPosition(ZLvTarget::NORMAL_A);
    const Vec2 size = hud.GetTargetSize(ZLvTarget::NORMAL_A);
    const Vec2 centre = camera->WorldToScreen(at);
    // The size is in units of the board's world. It is added to the centre, both points are
    // projected and the difference is the size in pixels; projecting the size by itself would mix
    // in where the camera stands.
    const Vec2 pixels = camera->WorldToScreen(at + Vec3(size, 0)) - centre;
    EXPECT_NEAR(centre.x, (shownLow.x + shownHigh.x) / 2, 1);
    EXPECT_NEAR(centre.y, (shownLow.y + shownHigh.y) / 2, 1);
    EXPECT_NEAR(pixels.x, shownHigh.x - shownLow.x, 1);
    EXPECT_NEAR(pixels.y, shownHigh.y - shownLow.y, 1);
}

// Coins taken once a level is won, and the coins that its specials left on the board turn into, fly from their cells
// to the success dialog's counter, which counts them as they arrive.
TEST_P(ZEraseGameDialogBoard, TheSuccessCountFliesCoinsFromTheBoardToItsCounter) {
    world->StartSession({LoadShippedPage("levels/m3/level_1")});
    const auto success = world->Push<ZM3GameSuccessDialog>(ZM3GameSuccessDialog::dialogName);
    ASSERT_TRUE(success);
    success->Init(world->controller.get());
    RunSeconds(1);
    // Read after the opening has had a second to play, so that the sums below measure only what
    // the flights add.
    const int32_t base = success->totalCoin();
    // Finds the coins in flight by name among the direct children of the panel. An empty list thus
    // also says that landed coins have been removed.
    const auto flying = [&success] {
        std::vector<Handle<SceneObject>> coins;
        const Handle<SceneObject> panel = success->GetObject()->Find("panel");
        for (int i = 0; i < panel->ChildCount(); ++i)
            if (const Handle<SceneObject> child = panel->Child(i); child && child->name == "flyingCoin")
                coins.push_back(child);
        return coins;
    };
    // The piece is never placed on the board; the event alone carries it, with its name and its
    // cell.
    const auto piece = [](ZElementName name, ZCoordinate co) {
        auto element = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::OBJECT);
        element->SetCoordinate(co);
        return element;
    };

    // Two pieces go off in the same way, a line special and a plain one, and only the special may
    // send a coin.
    world->bus->Send(GameEvents::EraseMagicExplore::Create(piece(ZElementName::LINE_H, {2, 3})));
    world->bus->Send(GameEvents::EraseMagicExplore::Create(piece(ZElementName::NORMAL_A, {4, 4})));
    RunFrames(1);
    // Nothing is drawn in a test, so the layout is asked for by hand before positions are read.
    world->ui->canvas->Layout();
    const auto coins = flying();
    ASSERT_EQ(coins.size(), 1u) << "a plain piece turns into no coins";
    // It leaves from the special's cell: the canvas covers the screen, so its space is the screen's.
    const Handle<Camera> camera = ZUICamera::Instance()->UICamera();
    const Vec2 cell = camera->WorldToScreen(world->controller->eraseMapBoard()->Coordinate2WordPos(2, 3));
    EXPECT_NEAR(coins[0]->Position().x, cell.x, 2);
    EXPECT_NEAR(coins[0]->Position().y, cell.y, 2);
    EXPECT_EQ(success->totalCoin(), base) << "counted when it arrives";

    // Sent while the first coin is still on its way, so two are in flight one frame later.
    world->bus->Send(GameEvents::EraseCoinExplore::Create(piece(ZElementName::COIN, {5, 1})));
    RunFrames(1);
    EXPECT_EQ(flying().size(), 2u);
    RunSeconds(1);
    EXPECT_TRUE(flying().empty());
    const int32_t lineCoins = ZEraseDefine::MagicToCoin(ZElementName::LINE_H);
    ASSERT_GT(lineCoins, 0);
    // The one coin that flew for the special brings its whole worth, whatever MagicToCoin gives.
    // The flight of the coin piece adds nothing to the sum by itself.
    EXPECT_EQ(success->totalCoin(), base + lineCoins);
    EXPECT_EQ(success->coinLabel->text, std::to_string(base + lineCoins));
    // A later count from the goals keeps them.
    world->bus->Send(GameEvents::EraseIncreaseTargetDisplay::Create(ZLvTarget::COIN));
    // A count from the goals must not replace the sum with one that lacks the special's coins.
    EXPECT_EQ(success->totalCoin(), base + lineCoins);
}

// Width over height is about 1.78, 1.33, 2.33 and 2.37. The last two are close in shape but far
// apart in pixels, so a measure that wrongly stays fixed in pixels would show between them.
INSTANTIATE_TEST_SUITE_P(ScreenShapes, ZEraseGameDialogBoard,
                         testing::Values(IntVec2(1280, 720), IntVec2(1024, 768), IntVec2(1680, 720),
                                         IntVec2(2560, 1080)));

} // namespace
