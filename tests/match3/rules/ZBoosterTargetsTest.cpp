/*
 * Checks which cells of a board a spade item's effect picks, through
 * ZMapPickeUtil::GetCellsAffectedByItemSpade. A test builds a page from rows of text, puts goals
 * and cell weights on it, and only then makes the map and, where goals matter, the runtime from
 * that page. The call reads pieces and weights by way of the map and goals by way of the runtime.
 * Rows are written from the top down, so the last string is y = 0 and x counts from the left.
 */
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Holds what the tests share: a page with goals, a runtime that has it loaded, and a way to reduce
// targets to coordinates so that a matcher can compare their order.
class BoosterTargets : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        // A fixed seed makes choices drawn from ZEraseRandom repeat from run to run, whichever
        // tests ran before.
        ZEraseRandom::Reseed(21);
    }

    static Ref<ZEraseMapData> Page(const std::vector<std::string>& rows, std::vector<ZEraseMapData::Target> targets) {
        auto page = PageFromRows(rows);
        page->mode = ZMapMode::MOVE;
        page->targets = std::move(targets);
        return page;
    }

    static Ref<ZEraseRuntimeData> Runtime(const Ref<ZEraseMapData>& page) {
        auto runtime = MakeRef<ZEraseRuntimeData>(1, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                                  nullptr, ZGameMode::NORMAL);
        // The runtime gets a list of one page, so 0 is the only index that can be loaded here.
        runtime->LoadPage(0);
        return runtime;
    }

    static std::vector<ZCoordinate> Cells(const std::vector<ItemSpadeTarget>& targets) {
        std::vector<ZCoordinate> cells;
        for (const ItemSpadeTarget& t : targets)
            cells.push_back(t.co);
        return cells;
    }
};

TEST_F(BoosterTargets, GoalCellsComeByWeightWithTheBestLast) {
    auto page = Page({"B C B B"}, {{"NORMAL_B", 9}});
    // The first number is the weight of an unlisted cell, the second that of the first list, the
    // third that of the second list. Here (3,0) weighs 9, (2,0) weighs 7 and (0,0) weighs 5, which
    // gives the rising order expected below. The C at (1,0) serves no goal and stays out.
    page->cellWeightConfig = {9, 7, 5, {{2, 0}}, {{0, 0}}};
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto runtime = Runtime(page);
    const auto targets = ZMapPickeUtil::GetCellsAffectedByItemSpade(runtime.get(), *map, 3, nullptr, nullptr, false);
    EXPECT_THAT(Cells(targets), ElementsAre(ZCoordinate(0, 0), ZCoordinate(2, 0), ZCoordinate(3, 0)));
    EXPECT_EQ(targets.back().tt, ZLvTarget::NORMAL_B);
}

TEST_F(BoosterTargets, AJamEffectPicksTheBestCellThatMayTakeJam) {
    auto page = Page({"A B A A"}, {{"JAM", 4}});
    // Cell (1,0) weighs 9, the unlisted cells 5 and (3,0) nothing, so the single pick has one
    // clear winner.
    page->cellWeightConfig = {5, 9, 0, {{1, 0}}, {{3, 0}}};
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto targets =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(Runtime(page).get(), *map, 1, nullptr, nullptr, true);
    EXPECT_THAT(Cells(targets), ElementsAre(ZCoordinate(1, 0)));
}

TEST_F(BoosterTargets, WithoutGoalsObstaclesComeBeforePiecesAndWeightZeroIsNeverChosen) {
    auto page = Page({"A S B A"}, {});
    // The pieces at (0,0), (2,0) and (3,0) weigh 3, 10 and 0. The obstacle at (1,0) leads, then
    // the pieces follow from heavy to light, the opposite of the order for goal cells. Four cells
    // are asked for and three come back, because weight 0 shuts (3,0) out even when the request is
    // left short.
    page->cellWeightConfig = {10, 3, 0, {{0, 0}}, {{3, 0}}};
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto targets = ZMapPickeUtil::GetCellsAffectedByItemSpade(nullptr, *map, 4, nullptr, nullptr, false);
    EXPECT_THAT(Cells(targets), ElementsAre(ZCoordinate(1, 0), ZCoordinate(2, 0), ZCoordinate(0, 0)));
    for (const ItemSpadeTarget& t : targets)
        EXPECT_EQ(t.tt, ZLvTarget::Null);
}

TEST_F(BoosterTargets, CellsTakenThisTickAreAvoidedAndJoinTheCallersSet) {
    const auto map = MakeRef<ZEraseMap>(Page({"A B A A"}, {}), nullptr, true);
    ZEraseFlow flow(map);
    // The flow bars (0,0) and (1,0) and the caller's set bars (2,0), so one cell of the four is
    // left although four are wanted.
    flow.spadeTarget = {{0, 0}, {1, 0}};
    ZCoordinateSet avoid{{2, 0}};
    const auto targets = ZMapPickeUtil::GetCellsAffectedByItemSpade(nullptr, *map, 4, &flow, &avoid, false);
    EXPECT_THAT(Cells(targets), ElementsAre(ZCoordinate(3, 0)));
    // One cell of the caller's own plus two from the flow make 3. The picked cell (3,0) is not
    // added, or the size would be 4.
    EXPECT_EQ(avoid.size(), 3u);
}

TEST_F(BoosterTargets, CollectionItemsAreFreedFromBelow) {
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        std::vector<ZCoordinate> expected;
    };
    // The item stands at (0,2) with (0,1) and (0,0) below it. The first two cases expect cells
    // under the item, while the generator case expects the item's own cell.
    const std::vector<Case> cases = {
        {"an uncovered item: the pieces below it", {"COLLECTION1 C", "A C", "B A"}, {{0, 0}, {0, 1}}},
        {"a fixed obstacle below: the obstacle alone", {"COLLECTION1 C", "S C", "B A"}, {{0, 1}}},
        {"a generator counts and the column goes on", {"COLLECTION1_GEN1 C", "A C", "B A"}, {{0, 2}}},
    };
    for (const Case& c : cases) {
        const auto page = Page(c.rows, {{"COLLECTION", 1}});
        const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
        // The temporary runtime lives until the end of this full expression, so the raw pointer
        // stays valid for the whole call.
        const auto targets =
            ZMapPickeUtil::GetCellsAffectedByItemSpade(Runtime(page).get(), *map, 2, nullptr, nullptr, false);
        // Two cells are asked for but a case may have one goal cell, so targets of another type
        // are filtered out before comparing.
        std::vector<ZCoordinate> goal;
        for (const ItemSpadeTarget& t : targets)
            if (t.tt == ZLvTarget::COLLECTION)
                goal.push_back(t.co);
        EXPECT_THAT(goal, testing::UnorderedElementsAreArray(c.expected)) << c.what;
    }
}

// The walk below an uncovered item goes on past a fixed obstacle to the bottom, so every fixed obstacle under the
// item is a candidate and the weightiest comes first.
TEST_F(BoosterTargets, EveryFixedObstacleBelowACollectionItemIsACandidate) {
    auto page = Page({"COLLECTION1 C", "S C", "A B", "S C"}, {{"COLLECTION", 1}});
    // The obstacle at (0,2) weighs 2 and the one at (0,0) weighs 9. A request for one cell
    // therefore takes the lower obstacle, and a larger request lists it last.
    page->cellWeightConfig = {1, 2, 9, {{0, 2}}, {{0, 0}}};
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto goalCells = [&](int32_t cellNum) {
        std::vector<ZCoordinate> goal;
        for (const ItemSpadeTarget& t :
             ZMapPickeUtil::GetCellsAffectedByItemSpade(Runtime(page).get(), *map, cellNum, nullptr, nullptr, false))
            if (t.tt == ZLvTarget::COLLECTION)
                goal.push_back(t.co);
        return goal;
    };
    EXPECT_THAT(goalCells(1), ElementsAre(ZCoordinate(0, 0)));
    EXPECT_THAT(goalCells(3), ElementsAre(ZCoordinate(0, 2), ZCoordinate(0, 0)));
}

TEST_F(BoosterTargets, AWormholeLeadingBackUpDoesNotTrapTheWalk) {
    auto page = Page({"COLLECTION1 C", "A C", "B A"}, {{"COLLECTION", 1}});
    // The hole joins the bottom cell (0,0) to the item's own cell (0,2), so a walk that follows it
    // comes back to where it began. The call has to return, and still with both cells asked for.
    page->wormHole = {{{0, 0}, {0, 2}}};
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto targets =
        ZMapPickeUtil::GetCellsAffectedByItemSpade(Runtime(page).get(), *map, 2, nullptr, nullptr, false);
    EXPECT_EQ(targets.size(), 2u);
}

// The cells come out the same with and without a patched method, which has every look asked as the rules read: on
// boards of random pieces with specials, wood, sand, blocked cells and weights, for goals of pieces and of sand.
TEST_F(BoosterTargets, APatchedBoardGivesTheSameCells) {
    const auto picks = [] {
        std::vector<std::vector<ZCoordinate>> cells;
        for (int32_t seed = 1; seed <= 30; ++seed) {
            // Reseeding for each board lets the second pass draw the same random numbers as the
            // first. Without it the two results could differ for reasons unrelated to the hook.
            ZEraseRandom::Reseed(seed);
            auto page =
                Page({"? ? ? ? ?", "? LINE_H ? ? ?", "? ? ? BOMB ?", "? ? ? ? ?"}, {{"NORMAL_A", 30}, {"SAND", 5}});
            AddLayer(*page, "WOOD", {". . . . .", ". . WOOD_1 . .", ". . . . .", "WOOD_1 . . . ."});
            AddLayer(*page, "SAND", {"SAND_L1 . . . .", ". . . . SAND_L1", ". SAND_L1 . . .", ". . . . ."});
            page->creators.push_back(Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 10}}));
            page->cellWeightConfig = {3, 9, 0, {{seed % 5, seed % 4}, {(seed + 2) % 5, 1}}, {{1, 1}}};
            const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
            map->GetCell(seed % 5, (seed + 1) % 4)->SetBlockCount(1);
            const auto runtime = Runtime(page);
            // The counts are 1, 4, 7 and 10, so 30 seeds give 120 lists in each pass. For seed 1
            // and count 1 the avoided cell is (2,1).
            for (int32_t count = 1; count <= 12; count += 3) {
                ZCoordinateSet avoid = {{(seed + count) % 5, count % 4}};
                cells.push_back(Cells(
                    ZMapPickeUtil::GetCellsAffectedByItemSpade(runtime.get(), *map, count, nullptr, &avoid, false)));
            }
        }
        return cells;
    };
    // This pass must finish before the script environment is made, since it is the result without
    // a hook. The hook below hands back the original weight, so a difference could come only from
    // the way the weight is asked for.
    const auto plain = picks();
    script::Environment env;
    env.DoString(R"(
        local weight = game.original('ZEraseMap', 'GetAutoSelectWeight')
        game.hook('ZEraseMap', 'GetAutoSelectWeight', function(self, x, y) return weight(self, x, y) end)
    )",
                 "=test");
    EXPECT_EQ(picks(), plain);
}

} // namespace
