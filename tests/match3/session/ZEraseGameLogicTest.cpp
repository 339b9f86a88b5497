/*
 * Checks the match-3 game logic from the outside: most tests serve small config tables, send an
 * event on the bus, and then read the player's record or the events that come back. The fixture
 * creates the bus and then the logic component, so the logic is there by the time a test body
 * runs. Sessions are built by hand and handed over in events or calls, so no board has to be
 * played. Functions for unlocks, booster lists, ability and ratings are also called directly.
 */
#include "match3/session/ZEraseGameLogic.h"

#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Store.h"
#include "events/Tile.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "support/Match3Boards.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"

#include <gmock/gmock.h>

namespace {

using Logic = ZEraseGameLogic;
using P = ZEraseGameLogic::M3Performence;
using testing::ElementsAre;

// Holds the player data, the bus, the logic and a record of continue purchases. A test that needs
// other settings serves its own rows or edits the row in place.
class ZEraseGameLogicTest : public testing::Test {
protected:
    ZEraseGameLogicTest() {
        ServeRows<Config::GameConfig>(1, [](auto& row, int) {
            row.Id = 1;
            // These two amounts come back as the 5 and 15 that the purchase test expects: one for
            // a move page, the other for a time page.
            row.M3BuyStepNum = 5;
            row.M3BuyTimeNum = 15;
            row.ItemRandomNum = 1;
        });
        // The unlock levels 7, 3 and 12 are not in ascending order, and the amounts are 1, 2 and
        // 3, so a count shows which row was granted.
        ServeRows<Config::BoosterConfig>(3, [](auto& row, int i) {
            static const char* ids[] = {"in_shuffle", "pre_line_erase", "auto_match"};
            static const int levels[] = {7, 3, 12};
            row.Id = ids[i];
            row.UnlockLevel = levels[i];
            row.UnlockNum = i + 1;
        });
        bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        logic = SceneObject::Create("ZEraseGameLogic")->AddComponent<ZEraseGameLogic>();
        // The amounts pile up in sending order, while boosters and beside are overwritten, so
        // after several purchases they describe the last one that raised this event.
        bus->Listen<GameEvents::EraseIncreaseMove>({Unowned, [this](GameEvents::EraseIncreaseMove* event) {
                                                        increases.push_back(event->move);
                                                        boosters = event->booster;
                                                        beside = event->boosterBeside;
                                                    }});
    }

    // Sends the event of a paid continue without a shop or dialog. ids and counts are parallel
    // lists, matched by index. adjacent is an integer in the price row and arrives at the listener
    // as the boolean beside.
    void Purchase(ZMapMode mode, std::vector<std::string> ids, std::vector<int32_t> counts, int32_t adjacent) {
        auto entry = MakeRef<Config::M3TimesPriceConfig::Row>();
        entry->ExtraBooster = std::move(ids);
        entry->ExtraBoosterNum = std::move(counts);
        entry->IsAdjacent = adjacent;
        auto event = GameEvents::PurchaseContinue::Create();
        event->entry = entry;
        event->mode = mode;
        bus->Send(std::move(event));
    }

    ZM3UserData& Record() { return *ZM3UserData::Current(); }

    // Declared first, so the player data is built before the other members and destroyed after
    // them.
    PlayerDataWorld world;
    Handle<ZEventManager> bus;
    Handle<ZEraseGameLogic> logic;
    std::vector<int32_t> increases;
    std::vector<std::string> boosters;
    bool beside = false;
};

// Level 7 meets the rows for 7 and 3 but not the one for 12: the level itself counts as reached.
// The first check is a direct call, the second goes through the event for returning home.
TEST_F(ZEraseGameLogicTest, UnlocksEachBoosterOnceWhenThePlayerReachesItsLevel) {
    world.userData->SetLevel(7);
    Logic::CheckBoosterUnlock();
    EXPECT_TRUE(Record().IsBoosterUnlocked("in_shuffle"));
    EXPECT_TRUE(Record().IsBoosterUnlocked("pre_line_erase"));
    EXPECT_FALSE(Record().IsBoosterUnlocked("auto_match"));
    EXPECT_EQ(Record().GetBoosterCount("in_shuffle"), 1);
    EXPECT_EQ(Record().GetBoosterCount("pre_line_erase"), 2);

    // Going home again hands out nothing twice; a higher level unlocks the rest.
    Record().CostBooster("in_shuffle", 1);
    // Level 12 now meets the last row, whose grant is 3. in_shuffle was spent down to 0 just
    // before, so its count can show whether an unlock is granted a second time.
    world.userData->SetLevel(12);
    bus->Send<GameEvents::GameToHome>();
    // Still 0: the unlock is remembered apart from the stock, so an empty stock is not taken for a
    // booster that has yet to be unlocked.
    EXPECT_EQ(Record().GetBoosterCount("in_shuffle"), 0);
    EXPECT_EQ(Record().GetBoosterCount("pre_line_erase"), 2);
    EXPECT_EQ(Record().GetBoosterCount("auto_match"), 3);
}

// The cost follows the reported result of the use: a failure leaves the stock at 2, a success
// takes one and leaves 1.
TEST_F(ZEraseGameLogicTest, PaysForAUsedBoosterOnlyWhenItWorked) {
    Record().AddBoosterCount("in_bomb_set", 2);
    bus->Send(GameEvents::UseBoosterItemDone::Create(false, "in_bomb_set"));
    EXPECT_EQ(Record().GetBoosterCount("in_bomb_set"), 2);
    bus->Send(GameEvents::UseBoosterItemDone::Create(true, "in_bomb_set"));
    EXPECT_EQ(Record().GetBoosterCount("in_bomb_set"), 1);
}

TEST_F(ZEraseGameLogicTest, SellsMovesOrTimeWithTheirBoostersAndNothingForOtherModes) {
    // Two of these three purchases raise the increase event. The third is for a tile page and
    // raises none, so boosters and beside still hold what the time purchase set: nine entries and
    // false.
    Purchase(ZMapMode::MOVE, {"pre_line_erase", "", "in_bomb_set"}, {2, 5, 1}, 1);
    Purchase(ZMapMode::TIME, {"in_bomb_set"}, {9}, 0);
    Purchase(ZMapMode::TILE, {"in_bomb_set"}, {1}, 1);
    EXPECT_THAT(increases, ElementsAre(5, 15)) << "a tile page buys nothing";
    EXPECT_EQ(boosters, std::vector<std::string>(9, "in_bomb_set")) << "each booster as often as its count says";
    EXPECT_FALSE(beside);
    // The expansion keeps the order of the ids and puts the copies of one id side by side: two ids
    // with a count of 3 give six entries.
    EXPECT_THAT(Logic::ContinueBoosters({"in_a", "in_b"}, {3, 3}),
                ElementsAre("in_a", "in_a", "in_a", "in_b", "in_b", "in_b"));

    increases.clear();
    // Replaces the settings row with one that has just its Id, so the number of moves to sell is
    // left unset. The purchase then raises no event at all, rather than one with an amount of
    // zero.
    ServeRows<Config::GameConfig>(1, [](auto& row, int) { row.Id = 1; });
    Purchase(ZMapMode::MOVE, {}, {}, 0);
    EXPECT_THAT(increases, testing::IsEmpty()) << "no moves to sell";
}

TEST_F(ZEraseGameLogicTest, AWinPaysItsCoinsButAnEditorPlayTestPaysNothing) {
    std::vector<int32_t> coins;
    bus->Listen<GameEvents::UserAddItem>(
        {Unowned, [&coins](GameEvents::UserAddItem* event) { coins.push_back(event->count); }});
    // A coin reward of 50 times the session's multiplier of 2 gives the expected 100.
    ServeRows<Config::M3LevelConfig>(1, [](auto& row, int) {
        row.Id = 4;
        row.RewardBasicCoin = 50;
    });
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    // Level 0 without extra data is the editor's play test, level 4 with extra data a regular
    // level. Both get the same coin multiplier, so an unpaid result does not come from a missing
    // multiplier.
    const auto session = [&](int32_t level, bool extra) {
        auto runtime =
            MakeRef<ZEraseRuntimeData>(level, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                       extra ? MakeRef<ZEraseMapExtraData>(page) : nullptr, ZGameMode::NORMAL);
        runtime->SetGlodMultiply(2);
        return runtime;
    };
    bus->Send(GameEvents::EraseGameFinish::Create(session(0, false), true));
    bus->Send(GameEvents::EraseGameFinish::Create(session(0, false), false));
    EXPECT_THAT(coins, testing::IsEmpty());
    bus->Send(GameEvents::EraseGameFinish::Create(session(4, true), true));
    EXPECT_THAT(coins, ElementsAre(100));
}

TEST_F(ZEraseGameLogicTest, AWinGrantsTheFestivalCurrencyItCollected) {
    constexpr int32_t currency = 90001;
    std::vector<std::pair<int32_t, int32_t>> grants;
    bus->Listen<GameEvents::UserAddItem>({Unowned, [&grants](GameEvents::UserAddItem* event) {
                                              // A win can grant other items through the same
                                              // event, coins for example, so the list keeps
                                              // entries with this item id alone.
                                              if (event->itemId == currency)
                                                  grants.emplace_back(event->count, event->delayed);
                                          }});
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    // The two runs differ in how much was collected. The run with 0 must send no grant, not a
    // grant of zero, so a single entry of 3 remains, with its delayed value at 0.
    for (const int collected : {0, 3}) {
        auto extra = MakeRef<ZEraseMapExtraData>(page);
        extra->SetCurrencyId(currency);
        auto runtime = MakeRef<ZEraseRuntimeData>(4, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                                  extra, ZGameMode::NORMAL);
        for (int i = 0; i < collected; ++i)
            runtime->increaseFestivalCurrency();
        bus->Send(GameEvents::EraseGameFinish::Create(runtime, true));
    }
    EXPECT_THAT(grants, ElementsAre(std::pair{3, 0})) << "nothing collected, nothing granted";
}

TEST_F(ZEraseGameLogicTest, TheEndOfALevelIsReportedWithWhatItPaidAndWhatWasLeft) {
    UseShippedElementRows();
    UseShippedRuleRows();
    struct Report {
        bool success;
        int32_t coinAward, moveLeft, levelStartTime;
        int64_t coinAfter;
        std::string flag;
        bool easyMode;
    };
    std::vector<Report> reports;
    bus->Listen<GameEvents::ZGB_SendSettleLevelBi>(
        {Unowned, [&reports](GameEvents::ZGB_SendSettleLevelBi* event) {
             reports.push_back({event->success, event->coinAward, event->moveLeft, event->levelStartTime,
                                event->coinAfter, event->flag, event->easyMode});
         }});
    ServeRows<Config::M3LevelConfig>(1, [](auto& row, int) {
        row.Id = 4;
        row.RewardBasicCoin = 50;
    });
    auto page = PageFromRows({"B C A C", "A A B A"});
    page->mode = ZMapMode::MOVE;
    page->limit = 5;
    page->targets = {{"NORMAL_A", 3}};
    // Opening the protect on the extra data is what the report shows as easyMode: true for the won
    // session, false for the lost one.
    const auto session = [&page](int32_t level, bool protect) {
        auto extra = MakeRef<ZEraseMapExtraData>(page);
        if (protect)
            extra->OpenProtect();
        auto runtime = MakeRef<ZEraseRuntimeData>(level, std::vector<Ref<ZEraseMapData>>{page},
                                                  std::vector<std::string>{}, extra, ZGameMode::NORMAL);
        runtime->Start();
        return runtime;
    };

    const auto won = session(4, true);
    won->SetGlodMultiply(2);
    bus->Send(GameEvents::EraseGameFinish::Create(won, true));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_TRUE(reports[0].success);
    EXPECT_EQ(reports[0].coinAward, 100);
    EXPECT_EQ(reports[0].coinAfter, world.userData->GetCoins());
    EXPECT_EQ(reports[0].flag, won->UUID());
    EXPECT_EQ(reports[0].levelStartTime, won->startTime());
    EXPECT_TRUE(reports[0].easyMode);

    // A level given up from its menu is reported with the moves it had left.
    const auto lost = session(6, false);
    const auto controller = MakeRef<ZEraseMapController>(lost, nullptr, false);
    controller->Start();
    // The failure event carries the level id and the manual flag but no runtime. The report's flag
    // and moves left have to come from the controller registered with the manager, so it is set
    // before the send.
    ZEraseManager::Instance()->SetEraseController(controller);
    bus->Send(GameEvents::EraseGameFailed::Create(6, true));
    // Cleared before the assertions, because the ASSERT below returns early on failure and would
    // otherwise leave the controller registered.
    ZEraseManager::Instance()->SetEraseController(nullptr);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_FALSE(reports[1].success);
    EXPECT_EQ(reports[1].coinAward, 0);
    EXPECT_EQ(reports[1].moveLeft, 5);
    EXPECT_EQ(reports[1].flag, lost->UUID());
    EXPECT_FALSE(reports[1].easyMode);
}

TEST_F(ZEraseGameLogicTest, AWonLevelIsReportedWithTheMovesOrWholeSecondsItHadLeft) {
    UseShippedElementRows();
    UseShippedRuleRows();
    std::vector<int32_t> reported;
    bus->Listen<GameEvents::ZGB_SendSettleLevelBi>(
        {Unowned, [&reported](GameEvents::ZGB_SendSettleLevelBi* event) { reported.push_back(event->moveLeft); }});
    ServeRows<Config::M3LevelConfig>(1, [](auto& row, int) { row.Id = 4; });
    struct Case {
        ZMapMode mode;
        int32_t moves, seconds;
    };
    // On the move page, 5 minus two moves leaves 3. On the time page, 30 minus 12.5 leaves 17.5
    // seconds, reported as 17: the fraction is dropped.
    for (const Case& c : {Case{ZMapMode::MOVE, 3, 0}, Case{ZMapMode::TIME, 0, 17}}) {
        auto page = PageFromRows({"B C A C", "A A B A"});
        page->mode = c.mode;
        page->limit = c.mode == ZMapMode::MOVE ? 5 : 30;
        page->targets = {{"NORMAL_A", 3}};
        auto runtime = MakeRef<ZEraseRuntimeData>(4, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                                  MakeRef<ZEraseMapExtraData>(page), ZGameMode::NORMAL);
        runtime->Start();
        // Both pages get the same two moves and the same time step. The value that does not belong
        // to the page's mode still has to read 0.
        runtime->DoMove();
        runtime->DoMove();
        runtime->DecreaseTime(12.5f);
        const auto controller = MakeRef<ZEraseMapController>(runtime, nullptr, false);
        controller->Start();
        controller->EraseEnd(EraseEndType::SUCCESS);
        EXPECT_EQ(runtime->successMoveLeft(), c.moves);
        EXPECT_EQ(runtime->successTimeLeft(), c.seconds);
    }
    // The controller hands the won level on, whose report carries what was left.
    EXPECT_THAT(reported, ElementsAre(3, 17));
}

TEST_F(ZEraseGameLogicTest, LeavesAWonLevelForHomeUnderTheFadeAndOpensThePassPopUps) {
    std::vector<std::string> sent;
    Callback<void(Action)> covered;
    Action finished;
    // The fade's two callbacks are stored, not run, so the test decides when the screen counts as
    // covered and when the fade is over.
    bus->Listen<GameEvents::ScreenFade>({Unowned, [&](GameEvents::ScreenFade* event) {
                                             sent.push_back(event->fadeType == ScreenFadeType::M3_BG ? "fade" : "?");
                                             covered = event->onFadeInFinish;
                                             finished = event->onFadeOutFinish;
                                         }});
    bus->Listen<GameEvents::EraseEndGame>({Unowned, [&] { sent.push_back("end"); }});
    bus->Listen<GameEvents::GameToHome>({Unowned, [&](GameEvents::GameToHome* event) {
                                             // The trip home must ask for no fade or waiting
                                             // screen of its own, since it happens under the fade
                                             // already running. Any other setting is recorded as
                                             // home? and breaks the order check.
                                             const bool plain = !event->showFade && !event->showWaiting &&
                                                                event->toHomeType == ToHomeType::None;
                                             sent.push_back(plain ? "home" : "home?");
                                         }});
    bus->Listen<GameEvents::PopConditionEv>({Unowned, [&](GameEvents::PopConditionEv* event) {
                                                 const bool pass = event->condition == Common::PopCondition::m3_pass;
                                                 sent.push_back(pass ? "pass" : "fail");
                                             }});
    logic->OnLevelCompleteClosed();
    ASSERT_TRUE(covered && finished);
    EXPECT_THAT(sent, ElementsAre("fade")) << "nothing leaves before the screen is covered";
    bool resumed = false;
    // The covered callback is handed an action and must run it; resumed shows that it did.
    covered(Action(Unowned, [&resumed] { resumed = true; }));
    EXPECT_TRUE(resumed);
    finished();
    EXPECT_THAT(sent, ElementsAre("fade", "end", "home", "pass"));
}

TEST_F(ZEraseGameLogicTest, ADeclinedContinueFailsTheLevelAndATakenOneDoesNot) {
    std::vector<int32_t> failed;
    bus->Listen<GameEvents::EraseGameFailed>({Unowned, [&failed](GameEvents::EraseGameFailed* event) {
                                                  // This check runs inside the listener, so it says
                                                  // something only if the event arrives; the list of
                                                  // level ids proves that it did.
                                                  EXPECT_FALSE(event->exitManually);
                                                  failed.push_back(event->levelId);
                                              }});
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    page->limit = 10;
    auto runtime = MakeRef<ZEraseRuntimeData>(6, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                              nullptr, ZGameMode::NORMAL);
    // Calls the answer handler directly. The second argument says whether the player took the
    // offer, and false has to raise the failure event for level 6.
    logic->OnContinueAnswered(runtime, true);
    EXPECT_THAT(failed, testing::IsEmpty()) << "moves were bought";
    logic->OnContinueAnswered(runtime, false);
    EXPECT_THAT(failed, ElementsAre(6));
}

TEST_F(ZEraseGameLogicTest, TellsEveryNewListenerWhetherEnergyIsUnlimited) {
    std::vector<bool> heard;
    const auto listen = [&] {
        bus->Listen<GameEvents::EraseGameEnergyStatus>(
            {Unowned, [&heard](GameEvents::EraseGameEnergyStatus* event) { heard.push_back(event->isUnlimited); }});
    };
    listen();
    logic->isUnlimitEnergy = true;
    // Drops what was heard so far. The first listener stays subscribed, yet the second
    // subscription adds one entry, not two: the answer goes to the newcomer alone.
    heard.clear();
    listen();
    EXPECT_THAT(heard, ElementsAre(true));
}

TEST_F(ZEraseGameLogicTest, TheEndOfContentMessageWaitsForTheTryThatFinishesTheLastLevel) {
    // Two rows make level 2 the last one, so a finished level of 2 means that the content is used
    // up.
    ServeRows<Config::M3LevelConfig>(2, [](auto& row, int i) { row.Id = i + 1; });
    int triggered = 0;
    const auto ask = [&](Common::PopEvent type) {
        bus->Send(GameEvents::TryPopDialog::Create(Common::PopCondition::m3_pass, type, 0,
                                                   {Unowned, [&triggered](Handle<ZGameDialogBase>) { ++triggered; }}));
    };
    world.userData->SetLevel(2);
    world.userData->SetFinishedLevel(2);
    ask(Common::PopEvent::monthly_signin);
    EXPECT_EQ(triggered, 0) << "another pop-up's question is not ours";
    // Marks the levels as already cleared when this try began, which separates a replay from the
    // try that finishes the last level.
    logic->isM3ClearedWhenEnter = true;
    ask(Common::PopEvent::m3_clear);
    EXPECT_EQ(triggered, 1) << "cleared before this try: the queue goes on without a message";
    EXPECT_TRUE(Logic::IsM3Finished());
}

TEST_F(ZEraseGameLogicTest, AWinsAbilityChangeIsReportedWithTheDifficultyStepAndARateOfZeroOnlyLogs) {
    struct Report {
        int32_t difficulty, challengeTimes;
        float changeAbility, afterAbility;
    };
    std::vector<Report> reports;
    std::vector<std::string> debugLines;
    bus->Listen<GameEvents::ZGB_SendM3DifficultyBi>(
        {Unowned, [&reports](GameEvents::ZGB_SendM3DifficultyBi* event) {
             reports.push_back({event->difficulty, event->challengeTimes, event->changeAbility, event->afterAbility});
         }});
    bus->Listen<GameEvents::DebugSetValue>({Unowned, [&debugLines](GameEvents::DebugSetValue* event) {
                                                debugLines.push_back(event->key + ": " + event->value);
                                            }});
    ServeRows<Config::M3LevelConfig>(2, [](auto& row, int i) {
        row.Id = 4 + i;
        row.ConstantFailTimes = 5;
        row.StandardPassRate = i == 0 ? 0.2f : 0.0f;
    });
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    // Counts a try on the record before the runtime is built: start the level, then add one fail.
    // That fail is the challengeTimes of 1 in the report and the PlayCount of 1 in the debug line,
    // even though the level is won.
    const auto won = [&](int32_t level) {
        auto extra = MakeRef<ZEraseMapExtraData>(page);
        extra->SetDifficulty(2);
        Record().StartLevel(level);
        Record().IncreaseLevelFail(level);
        return ZEraseRuntimeData(level, {page}, {}, extra, ZGameMode::NORMAL);
    };
    Record().SetAbility(1.0f);

    // The first try at a level expected to pass one time in five is excellent: +0.2.
    Logic::UpdateUserAbility(won(4));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].difficulty, 2);
    EXPECT_EQ(reports[0].challengeTimes, 1);
    EXPECT_FLOAT_EQ(reports[0].changeAbility, 0.2f);
    EXPECT_FLOAT_EQ(reports[0].afterAbility, 1.2f);
    EXPECT_FLOAT_EQ(Record().GetAbility(), 1.2f);
    EXPECT_THAT(debugLines, ElementsAre("ability: PlayCount: 1 Performence: EXCELLENT(0) Ability: 1->1.2"));

    debugLines.clear();
    Logic::UpdateUserAbility(won(5));
    // Still the one report from level 4: with a rate of 0 the update stops after its debug line
    // and leaves the ability at 1.2.
    EXPECT_EQ(reports.size(), 1u) << "a level without a pass rate moves nothing and reports nothing";
    EXPECT_FLOAT_EQ(Record().GetAbility(), 1.2f);
    EXPECT_THAT(debugLines, ElementsAre("ability: pass rate is 0, no need to update!"));
}

TEST_F(ZEraseGameLogicTest, StartingALevelShowsItsDifficultyStepOrWhyThereIsNone) {
    std::vector<std::string> debugLines;
    std::vector<int32_t> difficulties;
    bus->Listen<GameEvents::DebugSetValue>({Unowned, [&debugLines](GameEvents::DebugSetValue* event) {
                                                if (event->key == "m3difficulity")
                                                    debugLines.push_back(event->key + ": " + event->value);
                                            }});
    bus->Listen<GameEvents::EraseStartGame>({Unowned, [&difficulties](GameEvents::EraseStartGame* event) {
                                                 difficulties.push_back(event->extraData->difficulty());
                                             }});
    // Edits the served row in place and keeps the fixture's other settings. Level 2 lies below the
    // opening level of 3, level 4 above it.
    Config::Table<Config::GameConfig>::FindBy_Id(1)->M3DifficultyOpenLevel = 3;
    ServeRows<Config::M3LevelConfig>(2, [](auto& row, int i) {
        row.Id = 2 + 2 * i;
        // One entry per difficulty step, counted from 1: step 2 takes the second entry, 4, so 25
        // moves become 21. Step 0 means no reduction.
        row.DifficultyMoveReduce = {2, 4};
    });
    Record().SetAbility(1.6f);
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    page->limit = 25;
    bus->Send(GameEvents::ErasePlayLevel::Create(2, {page}, {}));
    bus->Send(GameEvents::ErasePlayLevel::Create(4, {page}, {}));
    EXPECT_THAT(debugLines,
                ElementsAre("m3difficulity: Open At: 3", "m3difficulity: ability: 1.6 level: 2 move: 25 -> 21"));
    EXPECT_THAT(difficulties, ElementsAre(0, 2));
}

// The debug panel shows, for each try, whether the level protect opened and what it changed, the win streak against the
// tries, and the tries that count towards the protect.
TEST_F(ZEraseGameLogicTest, EachTryShowsTheProtectAndTheStreakOnTheDebugPanel) {
    std::vector<std::string> debugLines;
    bus->Listen<GameEvents::DebugSetValue>({Unowned, [&debugLines](GameEvents::DebugSetValue* event) {
                                                if (event->key.starts_with("m3(") || event->key == "m3protect")
                                                    debugLines.push_back(event->key + ": " + event->value);
                                            }});
    const auto settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    settings->M34ElementsChange = 1;
    settings->M3DropWeightRatio = 1;
    ServeRows<Config::M3LevelConfig>(1, [](auto& row, int) {
        row.Id = 5;
        // With a value of 2, the protect stays shut after 0 or 1 earlier tries and opens after 2.
        row.ConstantFailTimes = 2;
    });
    auto page = MakeRef<ZEraseMapData>();
    page->mode = ZMapMode::MOVE;
    page->limit = 20;
    // NORMAL_B is the goal, and its weight is the one the protect raises, from 20 to 40. The four
    // weights differ, so the debug line shows which entry was changed.
    page->targets = {{"NORMAL_B", 10}};
    page->creators.push_back(Creator({{"NORMAL_A", 10}, {"NORMAL_B", 20}, {"NORMAL_C", 30}, {"NORMAL_D", 40}}));
    // Each play counts its try before it is played: the third play has two tries before it.
    for (int i = 0; i < 3; ++i)
        bus->Send(GameEvents::ErasePlayLevel::Create(5, {page}, {}));
    EXPECT_THAT(debugLines,
                ElementsAre("m3protect: no protect!", "m3(win,fail): 0,0", "m3(failForProtect): 0",
                            "m3protect: no protect!", "m3(win,fail): 0,1", "m3(failForProtect): 1",
                            "m3protect: has protect: NORMAL_B: 20->40 ", "m3(win,fail): 0,2", "m3(failForProtect): 2"));

    // A win puts the streak against no fails; a fail restarts the streak.
    debugLines.clear();
    auto runtime = MakeRef<ZEraseRuntimeData>(5, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                              MakeRef<ZEraseMapExtraData>(page), ZGameMode::NORMAL);
    bus->Send(GameEvents::EraseGameFinish::Create(runtime, true));
    EXPECT_THAT(debugLines, ElementsAre("m3(win,fail): 1,0"));
}

// Needs no fixture: both functions are static and are called here without an event bus or config
// rows.
TEST(ZEraseGameLogicRating, RatesATryAndChangesTheAbility) {
    struct Case {
        int32_t failTimes;
        float passRate;
        int32_t count;
        P performance;
        float change;
    };
    // The same rating can give different amounts: EXCELLENT gives 0.2 at a pass rate of 0.2 but
    // 0.25 at 0.05. The name does not fix the sign either, as BAD adds 0.03 where SOSO takes 0.3.
    // The count matters too: at 2 and 0.3, a count of 3 is BAD and 5 is TERRIBLE.
    const Case cases[] = {
        {5, 0.2f, 1, P::EXCELLENT, 0.2f},   {5, 0.5f, 2, P::NORMAL, 0.0f},     {2, 0.3f, 5, P::TERRIBLE, -0.2f},
        {2, 0.3f, 3, P::BAD, 0.03f},        {9, 0.5f, 4, P::SOSO, -0.3f},      {9, 0.4f, 1, P::GOOD, 0.15f},
        {9, 0.05f, 1, P::EXCELLENT, 0.25f}, {2, 0.1f, 20, P::TERRIBLE, -0.4f},
    };
    for (const Case& c : cases) {
        const P per = Logic::GetPerformence(c.failTimes, c.passRate, c.count);
        EXPECT_EQ(per, c.performance) << c.failTimes << " " << c.passRate << " " << c.count;
        // The change is computed from the rating just returned, so a wrong rating can fail both
        // checks of a case.
        EXPECT_NEAR(Logic::GetAbilityDt(per, c.passRate, c.count), c.change, 1e-5)
            << c.failTimes << " " << c.passRate << " " << c.count;
    }
}

} // namespace
