/*
 * Runs the ZStableUtil checks that follow a move or a drop on small boards built from text rows. A
 * test builds a page, makes a map and flow from it, describes the player's hit as a message
 * response, calls the check, and then counts pieces on the map. Rows are listed from the top down
 * while y counts from the bottom, so the last row is y = 0. Config rows and the random generator
 * are shared state, which the fixture sets anew before each test.
 */
#include "match3/rules/ZStableUtil.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "platform/script/ScriptEnvironment.h"
#include "schema/tables/Game.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

namespace {

class Stabilising : public testing::Test {
protected:
    // Reseeding gives each test the same random sequence, whichever tests ran before it.
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        ZEraseRandom::Reseed(31);
    }

    // Keeps the flow together with the map it works on, so that a test can run a check on one and
    // read the result from the other.
    struct Setup {
        Ref<ZEraseMap> map;
        Ref<ZEraseFlow> flow;
    };

    // The map comes first because the flow is built on it. Calling this twice with one page gives
    // two boards with separate maps, so a test can try two moves from the same start.
    static Setup Board(const Ref<ZEraseMapData>& page) {
        Setup s;
        s.map = MakeRef<ZEraseMap>(page, nullptr, true);
        s.flow = MakeRef<ZEraseFlow>(s.map);
        return s;
    }

    // What the move hit, as one message over the given cells.
    static ZEraseMsgResponse Hit(const std::string& msg, std::vector<ZCoordinate> cells) {
        ZEraseMsgResponse rsp;
        // The checks read the hit cells from the response's patterns, so nothing is really erased
        // on the map here.
        rsp.Pattern(ZPatternHelper::CreateEraseMsg(msg, cells, 0, 0));
        return rsp;
    }

    static int Count(const ZEraseMap& map, ZElementName name, ZElementLayer layer) {
        return map.CountElementOfName(name, layer);
    }
};

TEST_F(Stabilising, SpreadSandGrowsByOneUnlessTheMoveTouchedIt) {
    auto page = PageFromRows({"A B C", "B C A", "A C B"});
    AddLayer(*page, "SAND", {". . .", ". SPREAD_SAND .", ". . ."});
    const Setup touched = Board(page);
    // The cell (1, 1) is the one that holds the sand, so the sand counts as touched and must not
    // grow.
    auto onSand = Hit("three", {{1, 1}});
    EXPECT_FALSE(ZStableUtil::CheckSpreadSand(onSand, *touched.flow));
    EXPECT_EQ(Count(*touched.map, ZElementName::SPREAD_SAND, ZElementLayer::SAND), 1);

    const Setup elsewhere = Board(page);
    // These are three of the four neighbours of the sand at (1, 1). The fourth, (1, 0), is where
    // the new sand is expected, so the result doesn't hang on the seed.
    auto away = Hit("three", {{0, 1}, {1, 2}, {2, 1}});
    EXPECT_TRUE(ZStableUtil::CheckSpreadSand(away, *elsewhere.flow));
    EXPECT_EQ(Count(*elsewhere.map, ZElementName::SPREAD_SAND, ZElementLayer::SAND), 2);
    EXPECT_TRUE(elsewhere.map->GetElement({1, 0}, ZElementLayer::SAND, ZCellShape::CENTER));
}

TEST_F(Stabilising, AnIcebergFreezesANeighbourUnlessJellyNextToItWasHit) {
    // The top row leaves a move, so that the board is not shuffled as it is built.
    auto page = PageFromRows({"A A B A", "B . . B", "C ICEBERG . C", "A B C A"});
    AddLayer(*page, "JELLY", {". . . .", ". . . .", ". . . .", "JELLY_L1 . . ."});
    const Setup hit = Board(page);
    // The iceberg stands at (1, 1) and the jelly at (0, 0), so they touch at a corner. Hitting the
    // jelly's own cell is enough to hold the iceberg back.
    auto nearJelly = Hit("line_erase", {{0, 0}});

    EXPECT_FALSE(ZStableUtil::CheckIceBergs(nearJelly, *hit.flow));
    EXPECT_EQ(Count(*hit.map, ZElementName::JELLY_L1, ZElementLayer::JELLY), 1);

    const Setup quiet = Board(page);
    auto far = Hit("line_erase", {{3, 0}});
    EXPECT_TRUE(ZStableUtil::CheckIceBergs(far, *quiet.flow));
    // One jelly was on the page and the iceberg adds one, which makes two.
    EXPECT_EQ(Count(*quiet.map, ZElementName::JELLY_L1, ZElementLayer::JELLY), 2);
}

TEST_F(Stabilising, NoIcebergNeedsNoIcebergRow) {
    UseRows<Config::M3ElementConfig>({});
    ZEraseMsgResponse none;
    // Without rows no board can be built, so the check must not look at the table before the board.
    UseShippedElementRows();
    const Setup s = Board(PageFromRows({"A B", "B A"}));
    // The table is emptied after the board is built, so a check that looked up the iceberg's row
    // first would find nothing. The answer has to come from the board, which holds no iceberg.
    UseRows<Config::M3ElementConfig>({});
    EXPECT_FALSE(ZStableUtil::CheckIceBergs(none, *s.flow));
    UseShippedElementRows();
}

TEST_F(Stabilising, JewelryBoxesLeftAloneChange) {
    struct Case {
        const char* what;
        std::string msg;
        ZCoordinate cell;
        // True when the box at (1, 1) is expected to have become JEWELRY_BOX2 after the check.
        bool changes;
    };
    // The cell (0, 1) lies directly left of the box. It appears with two message names and
    // opposite results, so the name of the message decides whether a hit beside the box counts.
    const std::vector<Case> cases = {
        {"its own cell was hit", "line_erase", {1, 1}, false},
        {"a neighbour was hit by a match that notifies neighbours", "three", {0, 1}, false},
        {"a neighbour was hit by a line, which notifies nobody", "line_erase", {0, 1}, true},
        {"nothing near it was hit", "three", {3, 3}, true},
    };
    for (const Case& c : cases) {
        // Each case gets a new board, as a box changed by one case would spoil the next.
        const Setup s = Board(PageFromRows({"A B C A", "B C A B", "C JEWELRY_BOX1 B C", "A B C A"}));
        auto rsp = Hit(c.msg, {c.cell});
        const auto box = s.map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
        ZStableUtil::CheckJewelryBoxs(rsp, *s.flow);
        // The cell is read again after the check, so the test holds whether the box is altered in
        // place or another element takes its cell.
        const auto after = s.map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
        EXPECT_EQ(after->name() == ZElementName::JEWELRY_BOX2, c.changes) << c.what;
    }
}

// After a move each rule acts on a board that holds its kind of piece alone, and a board without any of them is left
// as it is.
TEST_F(Stabilising, AfterAMoveEachRuleActsOnABoardThatHoldsOnlyItsPieces) {
    auto sand = PageFromRows({"A B C", "B C A", "A C B"});
    AddLayer(*sand, "SAND", {". . .", ". SPREAD_SAND .", ". . ."});
    const Setup sandBoard = Board(sand);
    auto away = Hit("three", {{0, 1}, {1, 2}, {2, 1}});
    EXPECT_TRUE(ZStableUtil::StablizeMoveDone(away, *sandBoard.flow));
    EXPECT_EQ(Count(*sandBoard.map, ZElementName::SPREAD_SAND, ZElementLayer::SAND), 2);

    const Setup icebergBoard = Board(PageFromRows({"A A B A", "B . . B", "C ICEBERG . C", "A B C A"}));
    auto far = Hit("line_erase", {{3, 0}});
    EXPECT_TRUE(ZStableUtil::StablizeMoveDone(far, *icebergBoard.flow));
    // This page has no jelly at the start, so the one found is the iceberg's work.
    EXPECT_EQ(Count(*icebergBoard.map, ZElementName::JELLY_L1, ZElementLayer::JELLY), 1);

    const Setup boxBoard = Board(PageFromRows({"A B C A", "B C A B", "C JEWELRY_BOX1 B C", "A B C A"}));
    auto elsewhere = Hit("three", {{3, 3}});
    EXPECT_TRUE(ZStableUtil::StablizeMoveDone(elsewhere, *boxBoard.flow));
    EXPECT_EQ(Count(*boxBoard.map, ZElementName::JEWELRY_BOX2, ZElementLayer::OBJECT), 1);

    const Setup plain = Board(PageFromRows({"A B C", "B C A", "A C B"}));
    auto any = Hit("three", {{0, 0}});
    EXPECT_FALSE(ZStableUtil::StablizeMoveDone(any, *plain.flow));
    // The false result alone would not show that the pieces stayed, so the rows are compared with
    // those the page was built from.
    EXPECT_EQ(BoardRows(*plain.map), (std::vector<std::string>{"A B C", "B C A", "A C B"}));
}

// While a script has patched a method, the rules after a move ask for their pieces on every board.
TEST_F(Stabilising, APatchedPickerIsAskedAfterEveryMove) {
    // The hook counts its calls and passes them on to the original, so the result of the picker
    // stays the same. The environment has to live until the last assert, which reads the counter
    // from it.
    script::Environment env;
    env.DoString(R"(
        asked = 0
        local sands = game.original('ZMapPickeUtil', 'GetSpreadSands')
        game.hook('ZMapPickeUtil', 'GetSpreadSands', function(map)
            asked = asked + 1
            return sands(map)
        end)
    )",
                 "=test");
    // There is no sand on this board. A count of 1 therefore shows that the shortcut for boards
    // without such pieces is not taken while the hook is in place.
    const Setup plain = Board(PageFromRows({"A B C", "B C A", "A C B"}));
    auto any = Hit("three", {{0, 0}});
    EXPECT_FALSE(ZStableUtil::StablizeMoveDone(any, *plain.flow));
    env.DoString("assert(asked == 1, 'GetSpreadSands was asked ' .. asked .. ' times')", "=test");
}

TEST_F(Stabilising, ItemsLeaveAtCollectPointsAndDiamondsUnlessFrozenOrFalling) {
    auto page = PageFromRows({"A B C", "B C A", "COLLECTION1 DIAMOND DIAMOND"});
    AddLayer(*page, "ICE", {". . .", ". . .", ". . ICE_1"});
    // The collect point lies under COLLECTION1 at (0, 0). The diamonds at (1, 0) and (2, 0) have
    // no such point and must leave all the same.
    page->collectionTarget.collectPos->push_back({0, 0});
    const Setup s = Board(page);
    ZEraseMsgResponse rsp;
    EXPECT_TRUE(ZStableUtil::StablizeDropDone(rsp, *s.flow));
    // Whether ICE_1 freezes is asked of the cell, not assumed. If it does, the diamond at (2, 0)
    // stays and two pieces leave; if not, all three do.
    const bool iceFreezes = s.map->GetCell(2, 0)->isFrozen();
    EXPECT_EQ(rsp.erases().size(), iceFreezes ? 2u : 3u);

    // The second board starts from the same page, with the whole bottom row marked as falling.
    // That alone must keep the pieces that left the first board.
    const Setup falling = Board(page);
    for (int x = 0; x < 3; ++x)
        falling.map->GetElement({x, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER)
            ->SetCommonValue(CommonIntKey::FALLING, 1);
    ZEraseMsgResponse none;
    EXPECT_FALSE(ZStableUtil::StablizeDropDone(none, *falling.flow));
}

// The look for pieces that leave is skipped while no cell holds one; a piece that turns into one in its cell counts.
TEST_F(Stabilising, APieceThatTurnsIntoADiamondInPlaceLeaves) {
    const Setup s = Board(PageFromRows({"A B C", "B C A", "C A B"}));
    // The census is a static counter and not part of one map, so the test compares against its
    // value at this point and not against fixed numbers.
    const int64_t before = ZBoardCensus::leavingPieces;
    ZEraseMsgResponse none;
    EXPECT_FALSE(ZStableUtil::StablizeDropDone(none, *s.flow));

    // The piece changes its kind inside its cell and is not put there anew. The counter has to
    // follow this path too, or the check below would be skipped and the diamond would stay.
    s.map->GetElement({1, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER)->ReplaceElement(ZElementName::DIAMOND);
    EXPECT_EQ(ZBoardCensus::leavingPieces, before + 1);
    ZEraseMsgResponse rsp;
    EXPECT_TRUE(ZStableUtil::StablizeDropDone(rsp, *s.flow));
    EXPECT_EQ(rsp.erases().size(), 1u);

    s.map->RemoveElement({1, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    // Taking the diamond off brings the counter back to where it began; a count left behind would
    // keep the search running on boards without such pieces.
    EXPECT_EQ(ZBoardCensus::leavingPieces, before);
}

TEST_F(Stabilising, AFullEnergyBarWithNoTargetIsSpentAndFiresNothing) {
    auto game = MakeRef<Config::GameConfig::Row>();
    game->Id = 1;
    game->M3MaxEnergy = 10;
    game->M3EnergyNum = 3;
    UseRows<Config::GameConfig>({game});
    auto page = PageFromRows({"A B", "B A"});
    page->cellWeightConfig = {0, 0, 0, {}, {}};
    const Setup s = Board(page);
    // With a maximum of 10, a score of 9 is not full, and one more point makes it exactly 10,
    // which is.
    s.flow->runtime()->IncreaseScore(9);
    EXPECT_FALSE(ZStableUtil::IsEnergyFull(*s.flow));
    s.flow->runtime()->IncreaseScore(1);
    EXPECT_TRUE(ZStableUtil::IsEnergyFull(*s.flow));
    // False means that no item fired. The energy is still set back to 0, so a full bar without a
    // target does not trigger again on the next look.
    EXPECT_FALSE(ZStableUtil::TriggerEnergyItem(*s.flow));
    EXPECT_EQ(s.flow->runtime()->energyScore(), 0);
}

} // namespace
