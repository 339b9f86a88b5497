/*
 * Checks which level InGameLevelSubSystem offers next and what it writes into the player's jump
 * record. The fixture serves three level groups, and Play runs one level from the choice through
 * start to win or loss; the tests then read the outcome back through Record. The level choice and
 * LevelDataModel are single instances that outlive a test, while the player document comes from
 * the fixture's world, so several tests check that the two are joined anew when the document or
 * the scene changes. The last tests cover how failures lower a level's difficulty.
 */
#include "tile/InGameLevelSubSystem.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Store.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZJumpGroupData.h"
#include "playerdata/ZM3UserData.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Store.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TileTables.h"
#include "tile/ZTileLogic.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

// Group 1 holds levels 1..5 in order, group 2 (easier, after failures) 101..103, group 3 (after wins) 201..204.
class LevelChoice : public testing::Test {
protected:
    LevelChoice() {
        // The second field holds the reasons for a jump, divided by "#", with the number of levels
        // to stay after the comma: "3501,2" sends the player into group 2 for two levels.
        ServeLevelGroups({{1, "2301", 1, 5}, {2, "3501,2#3301", 101, 103}, {3, "4301,1#4302,1", 201, 204}});
        ServeLevelCounts(10, 1, {2, 3}, 8);
    }

    // Makes a new facade over the current document at each call, so it shows what was really
    // stored; a value kept on another facade object alone is not visible here.
    ZJumpGroupData Record() { return ZJumpGroupData(*world.userData); }

    // Builds and ends the level that the choice gives now.
    int32_t Play(bool win) {
        LevelDataModel& model = LevelDataModel::Instance();
        InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
        // The level id has to be set first, because BeginPlayLevel is given the model's current
        // one. Once the limit is reached, the loop level takes the place of the next unlocked one.
        model.CurrLevelID(levels.ReachMaxLimit() ? levels.GetMaxLimitLevel() : model.MaxUnlockedLevelId());
        levels.BeginPlayLevel(model.CurrLevelID());
        model.GameStart(false);
        if (win)
            levels.LevelComplete();
        else
            levels.LevelFail();
        return model.CurrLevelID();
    }

    // The level groups that the purchase tests jump into: 2 for the big spenders, 3 for the small ones.
    static void ServePayersGroups() {
        ServeLevelGroups({{1, "2301", 1, 5}, {2, "1301", 101, 103}, {3, "1501", 201, 204}});
    }

    // Purchases of 9.99, 0.99 and 0.98 dollars of the store row 8, each made by `purchase`, propose the paying
    // players' groups 2 and 3, and none.
    void ExpectJumpsByPrice(const std::function<void()>& purchase) {
        // The cases sit on the borders: 9.99 still counts as a big purchase, 0.99 as a small one,
        // and 0.98 falls below both. ServePayersGroups must have run, or the groups would not
        // answer to these reasons.
        const struct {
            float dollars;
            int32_t group;
        } cases[] = {{9.99f, 2}, {0.99f, 3}, {0.98f, 0}};
        for (const auto& price : cases) {
            // Clears the pending jump of the case before. A weaker reason does not replace a
            // stronger one, so group 2 would otherwise remain for the cheaper prices.
            Record().JumpInLevelGroup(0);
            // Row id and product id are both set, because one test pays by row id and the other by
            // the product id of an event.
            ServeRows<Config::IapStoreConfig>(1, [&](auto& row, int) {
                row.Id = 8;
                row.ProductIdentifierAndroid = productId;
                row.PurchaseDollar = price.dollars;
            });
            purchase();
            EXPECT_EQ(Record().JumpInLevelGroup(), price.group) << price.dollars;
        }
    }

    static constexpr const char* productId = "com.dovecroft.pack";

    PlayerDataWorld world;
};

TEST_F(LevelChoice, NewbieLevelsComeInOrderThenTheLoopGroupAfterTheLimit) {
    std::vector<int32_t> played;
    for (int i = 0; i < 11; ++i)
        played.push_back(Play(true));
    // The wins in a row propose jumps into group 3, which interrupt the order.
    EXPECT_EQ(played.front(), 1);
    EXPECT_EQ(Record().PlayedLevelCount(), 8);
    EXPECT_TRUE(InGameLevelSubSystem::Instance().ReachMaxLimit());
    // Positions count from 0, so 3 stands for level 4 of the group's levels 1 to 5.
    EXPECT_EQ(Record().MaxLevelGroupIndex(), 3);
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetMaxLimitLevel(), 4);
}

TEST_F(LevelChoice, AnOldSaveCountsFromThePlayerLevel) {
    // No played count is stored in such a save, so it is derived from the level: 12 means 11
    // levels played and the twelfth at hand.
    world.userData->GetData()->userBase->level = 12;
    EXPECT_EQ(Record().PlayedLevelCount(), 11);
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetCurLevelCount(), 12);
}

TEST_F(LevelChoice, AGroupPositionWrapsWithoutChangingTheStoredOne) {
    // Group 2 has three levels: 7 modulo 3 is 1, counted from 0, which gives 102. An unknown
    // group, such as 9 below, yields 0.
    Record().LevelGroupIndex()[2] = 7;
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetCurLevelInLevelGroup(2), 102);
    EXPECT_EQ(Record().LevelGroupIndex().at(2), 7);
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetCurLevelInLevelGroup(9), 0);
}

TEST_F(LevelChoice, AnEmptyGroupIsLoggedAndGivesNoLevel) {
    // The range runs from 5 down to 1 and so holds no level; there is no size by which a position
    // could be wrapped.
    ServeLevelGroups({{1, "2301", 5, 1}, {2, "3501", 101, 103}});
    ServeLevelCounts(3, 1, {}, 2);
    LogCapture log;
    // Five played levels lie beyond the limit of 2 served here, so the loop group is the one
    // asked.
    Record().PlayedLevelCount(5);
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetMaxLimitLevel(), 0);
    EXPECT_EQ(InGameLevelSubSystem::Instance().GetCurLevelInLevelGroup(1), 0);
    ASSERT_FALSE(log.errors.empty());
    EXPECT_THAT(log.errors.front(), HasSubstr("1"));
}

TEST_F(LevelChoice, RepeatedFailuresJumpIntoTheEasierGroupForItsCount) {
    Play(true);
    Play(true);
    EXPECT_EQ(Play(false), 3);
    EXPECT_EQ(Play(false), 3);
    // Losses in a row count downwards, so two of them read -2 and meet the reason that leads into
    // group 2.
    EXPECT_EQ(Record().LastLevelRet(), -2);
    EXPECT_EQ(Record().JumpInLevelGroup(), 2);
    EXPECT_EQ(Record().LeftLevelCount4Jump(), 2);
    // The jump is only proposed so far. The player has to win level 3 first, and then 101 and 102
    // follow; the second win uses up the count and clears the record.
    EXPECT_FALSE(Record().UseJumpGroup());

    EXPECT_EQ(Play(true), 3);
    EXPECT_TRUE(Record().UseJumpGroup());
    EXPECT_EQ(Play(true), 101);
    EXPECT_EQ(Play(true), 102);
    EXPECT_FALSE(Record().UseJumpGroup());
    EXPECT_EQ(Record().JumpInLevelGroup(), 0);
    // Count 6 lies past the five newbie levels: the group's own position (three wins in it) chooses.
    EXPECT_EQ(Play(true), 4);
    // Entries read level#result. The last one belongs to the level 4 just won, so the one before
    // it is the last level of the jump.
    EXPECT_EQ(Record().SavedLevelRets().at(Record().SavedLevelRets().size() - 2), "102#2");
}

TEST_F(LevelChoice, OnlyAStrongerReasonReplacesAPendingJump) {
    InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
    levels.InsertLevelGroup(LevelGroupType::WinContinueThreeTimes);
    EXPECT_EQ(Record().JumpInLevelGroup(), 3);
    // The weaker reason must leave the recorded condition alone, not just the group, since both
    // can change together as the next call shows.
    levels.InsertLevelGroup(LevelGroupType::PlayIntervalMoreThan72Hours);
    EXPECT_EQ(Record().JumpCond4CurLevelGroup(), 4301);
    levels.InsertLevelGroup(LevelGroupType::FailContinueTwice);
    EXPECT_EQ(Record().JumpInLevelGroup(), 2);
    EXPECT_EQ(Record().JumpCond4CurLevelGroup(), 3501);
}

TEST_F(LevelChoice, PurchasesProposeJumpsByTheirPrice) {
    ServePayersGroups();
    ExpectJumpsByPrice([] { InGameLevelSubSystem::Instance().OnIapPaid(8); });
}

// A logout to the preloader builds the scene again, its bus and the game's logics with it; the level choice outlives
// them and hears the purchases verified on the new bus.
TEST_F(LevelChoice, PurchasesOnTheBusOfARebuiltSceneStillProposeJumps) {
    ServePayersGroups();
    Handle<ZEventManager> bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Handle<ZTileGameLogic> logic = SceneObject::Create("ZTileGameLogic")->AddComponent<ZTileGameLogic>();
    // Makes sure that the level choice exists while the first bus is alive, so that it really goes
    // through the loss of that bus.
    InGameLevelSubSystem::Instance();
    bus->GetObject()->Destroy();
    logic->GetObject()->Destroy();
    // Destroy takes effect with a frame, so one has to pass before the new bus and logic are made.
    RunFrames(1);
    bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    logic = SceneObject::Create("ZTileGameLogic")->AddComponent<ZTileGameLogic>();
    // The handle is captured by reference and names the rebuilt bus by now, so the purchase is
    // heard there or not at all.
    ExpectJumpsByPrice([&bus] {
        auto verified = GameEvents::IAP_PurchaseVerified::Create();
        verified->productId = productId;
        bus->Send(std::move(verified));
    });
}

// The first-failure mark lives on the record's facade only, which the level choice keeps while the player document
// stays; a reconnect's new document starts without it.
TEST_F(LevelChoice, OnlyTheFirstFailureOfTheDocumentInUseIsMarkedFirst) {
    InGameLevelSubSystem& levels = InGameLevelSubSystem::Instance();
    std::vector<bool> first;
    for (int fail = 0; fail < 3; ++fail) {
        levels.PlayerFail();
        first.push_back(levels.IsFirstFailed);
    }
    EXPECT_THAT(first, ElementsAre(true, false, false));
    levels.SkipLevelFailOnce(true);
    levels.PlayerFail();
    EXPECT_FALSE(levels.SkipLevelFailOnce()) << "the skip was used up";
    world.userData->Load(MakeRef<Data::UserData>());
    levels.PlayerFail();
    EXPECT_TRUE(levels.IsFirstFailed);
}

TEST_F(LevelChoice, SavedResultsKeepTheLastTen) {
    // Odd levels are won and even ones lost. The eleventh result pushes out level 1, which leaves
    // the lost level 2, stored as "2#0", at the front.
    for (int level = 1; level <= 11; ++level)
        InGameLevelSubSystem::Instance().SaveLevelRet(level, level % 2 == 1);
    ASSERT_EQ(Record().SavedLevelRets().size(), 10u);
    EXPECT_EQ(Record().SavedLevelRets().front(), "2#0");
    // The newest result is a win and the one before it a loss, so a run of one holds and a run of
    // two does not. A run of 11 is longer than the ten kept and must simply be false.
    EXPECT_TRUE(InGameLevelSubSystem::Instance().CheckContinueLevelRet(1, true));
    EXPECT_FALSE(InGameLevelSubSystem::Instance().CheckContinueLevelRet(2, true));
    EXPECT_FALSE(InGameLevelSubSystem::Instance().CheckContinueLevelRet(11, true));
}

TEST_F(LevelChoice, ProgressGoesToThePlayerDocumentInUse) {
    Play(true);
    // A reconnect loads a new document into the facade.
    auto document = MakeRef<Data::UserData>();
    // The new document starts at level 1 again, so the next play must count 1 there and not go on
    // from the play stored in the old one.
    document->userBase->level = 1;
    world.userData->Load(document);
    Play(true);
    EXPECT_EQ(Record().PlayedLevelCount(), 1);
    EXPECT_THAT(document->jumpGroupData->playedLevelIds, ElementsAre(1));
}

TEST_F(LevelChoice, DifficultyEasesOneStepPerEarlierTriesDownToTheFloor) {
    ServeRows<Config::LevelConfigConfig>(2, [](auto& row, int i) {
        row.Id = i + 1;
        row.Difficulty = 10;
        // Level 1 loses 1 point for every 2 earlier tries. Level 2 has the same rule without its
        // third number, and is never lowered.
        row.DifficultyLow = i == 0 ? std::vector<int32_t>{2, 1, 3} : std::vector<int32_t>{2, 1};
    });
    ServeRows<Config::LevelGlobalConfig>(1, [](auto& row, int) {
        row.Id = 1;
        row.LevelDiff_Lowest = 8;
        row.Max_Level_Limit = 8;
    });
    const Ref<ZM3UserData> record = world.userData->m3UserData;
    record->StartLevel(1);
    // The current try does not count: at the third, (3 - 1) / 2 is one step, giving 9. At the
    // seventh, three steps would give 7, which is raised to the floor of 8.
    const int32_t expected[] = {10, 10, 9, 9, 8, 8, 8, 8};
    for (int tries = 1; tries <= 8; ++tries) {
        record->IncreaseLevelFail(1);
        EXPECT_EQ(LevelDataModel::Instance().AdjustLevelDifficulty(1), expected[tries - 1]) << tries;
        EXPECT_EQ(LevelDataModel::Instance().AdjustLevelDifficulty(2), 10) << tries;
    }
}

TEST_F(LevelChoice, ADifficultyRuleWithoutAPositiveTryCountOrAllItsNumbersLowersNothing) {
    // A try count of 0 would be a division by zero and a negative one makes no sense as a step, so
    // both are reported and ignored. The third rule is too short.
    const std::vector<std::vector<int32_t>> rules = {{0, 1, 3}, {-2, 1, 3}, {2, 1}};
    ServeRows<Config::LevelConfigConfig>(3, [&](auto& row, int i) {
        row.Id = i + 1;
        row.Difficulty = 10;
        row.DifficultyLow = rules.at(static_cast<size_t>(i));
    });
    ServeRows<Config::LevelGlobalConfig>(1, [](auto& row, int) {
        row.Id = 1;
        row.LevelDiff_Lowest = 1;
        row.Max_Level_Limit = 8;
    });
    const Ref<ZM3UserData> record = world.userData->m3UserData;
    record->StartLevel(1);
    // After five failures a working rule of 2 tries and 1 point would take off 2, and the floor of
    // 1 leaves room for it, so an unchanged 10 proves that the rule was ignored.
    for (int tries = 0; tries < 5; ++tries)
        record->IncreaseLevelFail(1);
    for (int32_t level = 1; level <= 3; ++level) {
        LogCapture log;
        EXPECT_EQ(LevelDataModel::Instance().AdjustLevelDifficulty(level), 10) << level;
        EXPECT_NO_THROW(EXPECT_FALSE(InGameLevelSubSystem::Instance().GetLowParam(3))) << level;
        if (level < 3)
            EXPECT_THAT(log.errors, testing::Contains(HasSubstr("not positive"))) << level;
    }
}

} // namespace
