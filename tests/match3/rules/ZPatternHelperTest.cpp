/*
 * Checks the erase messages ZPatternHelper builds: which cells a match, line, bomb or colour ray
 * touches and in which segment each is due. A test lays out a small board from rows of names,
 * calls the builders on it and compares their lists with expected cells and with delays taken from
 * the segment config. Rows are written from the top down while y counts upwards, so the last
 * string is y = 0. The builders share a random source and a group id counter; SetUp resets both,
 * so a result does not depend on the tests that ran before.
 */
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "schema/tables/Match3.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using testing::ElementsAre;

class Builders : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(3);
        ZPatternHelper::Reset();
        // Two shapes are routed here: three goes to "default", which gives one message per cell,
        // and l_style to "genBomb", which gives one message holding the whole shape.
        auto normal = MakeRef<Config::M3MsgConfig::Row>();
        normal->Id = "normal";
        normal->three = "default";
        normal->l_style = "genBomb";
        UseRows<Config::M3MsgConfig>({normal});
    }

    // One string is one row, with names split by spaces. The second list fills the SAND layer,
    // which is also where the tests put jam; a dot leaves a cell without a layer piece.
    static Ref<ZEraseMap> Board(const std::vector<std::string>& rows, const std::vector<std::string>& sand = {}) {
        auto page = PageFromRows(rows);
        if (!sand.empty())
            AddLayer(*page, "SAND", sand);
        return MakeRef<ZEraseMap>(page, nullptr, true);
    }

    // Expected delays are computed from this config rather than written as numbers, so they follow
    // a change of its values.
    static const ZSegmentConfig& Seg() { return ZEraseConfig::segConfig(); }

    static std::vector<std::string> Names(const ZEraseMsgList& msgs) {
        std::vector<std::string> names;
        for (const auto& m : msgs)
            names.push_back(m->msg);
        return names;
    }

    // Joins the cells of all messages with that name in message order, so a test can check the
    // order of spreading as well as the set. No such message gives an empty list.
    static std::vector<ZCoordinate> CellsOf(const ZEraseMsgList& msgs, const std::string& name) {
        std::vector<ZCoordinate> cells;
        for (const auto& m : msgs)
            if (m->msg == name)
                cells.insert(cells.end(), m->elements.begin(), m->elements.end());
        return cells;
    }
};

TEST_F(Builders, ThreesVanishOneByOneAndBiggerMatchesCombine) {
    // The top row holds a three of A at y = 4. The five C's at (0,2), (0,1), (0,0), (1,0) and
    // (2,0) form an L in the lower left corner.
    const auto map = Board({"A A A B", "D C D C", "C B B A", "C D B D", "C C C E"});
    const auto patterns = ZPatternUtil::FindErasePatterns(*map, nullptr);
    const auto msgs = ZPatternHelper::PatternMsgs(*map, &patterns);
    std::vector<uint32_t> threeDelays;
    std::vector<uint32_t> threeGroups;
    for (const auto& m : msgs)
        if (m->msg == "three") {
            threeDelays.push_back(m->segDelay);
            threeGroups.push_back(m->group_id);
            EXPECT_EQ(m->segCount, Seg().Normal_Element_Erase_Seg);
            EXPECT_EQ(m->name, PatternName::THREE);
        }
    // The three cells go one after another, two segments apart, yet they share one group id
    // because they belong to one match.
    EXPECT_THAT(threeDelays, ElementsAre(0u, 2u, 4u));
    EXPECT_EQ(std::count(threeGroups.begin(), threeGroups.end(), threeGroups.front()), 3);
    const auto l = std::find_if(msgs.begin(), msgs.end(), [](const auto& m) { return m->msg == "l_style"; });
    ASSERT_NE(l, msgs.end());
    // All five cells travel in a single message, as they merge into one special piece.
    EXPECT_EQ((*l)->elements.size(), 5u);
    EXPECT_EQ((*l)->segCount, Seg().Combie_Special_Seg);
    EXPECT_TRUE(ZPatternHelper::PatternMsgs(*map, nullptr).empty());
}

TEST_F(Builders, AMatchOnJamSpreadsJamOverAllItsCells) {
    const auto map = Board({"A A A B"}, {". JAM . ."});
    const auto patterns = ZPatternUtil::FindErasePatterns(*map, nullptr);
    const auto msgs = ZPatternHelper::PatternMsgs(*map, &patterns);
    // Three messages erase the A's and a fourth spreads the jam. It comes last in the list but has
    // delay 0, so list order is not time order.
    ASSERT_EQ(msgs.size(), 4u);
    EXPECT_EQ(msgs.back()->msg, "create_jam");
    EXPECT_EQ(msgs.back()->segDelay, 0u);
    EXPECT_EQ(msgs.back()->elements.size(), 3u);
    EXPECT_EQ(msgs.back()->center, patterns[0]->center);
}

TEST_F(Builders, LinesRunOffTheBoardOrStopAtABlocker) {
    const int32_t out = Seg().LINE_ERASE_EFFECT_OUT;
    ZCoordinate left, right;
    const auto open = Board({"A A A A A"});
    const auto msgs = ZPatternHelper::EraseH(*open, {2, 0}, left, right, false, false, false);
    // With nothing in the way the ends lie past the board by the configured distance: the last
    // cell is x = 4, so the right end is 4 + out.
    EXPECT_EQ(left, ZCoordinate(-out, 0));
    EXPECT_EQ(right, ZCoordinate(5 + out - 1, 0));
    EXPECT_EQ(msgs.size(), 5u);
    EXPECT_TRUE(std::all_of(msgs.begin(), msgs.end(), [&](const auto& m) { return m->group_id == msgs[0]->group_id; }));

    const auto blocked = Board({"A A A A S A"});
    const auto stopped = ZPatternHelper::EraseH(*blocked, {1, 0}, left, right, false, false, false);
    // The stone at x = 4 is itself hit and becomes the end of the line; the A behind it at x = 5
    // gets no message.
    EXPECT_EQ(right, ZCoordinate(4, 0));
    EXPECT_EQ(stopped.back()->elements.front(), ZCoordinate(4, 0));

    // A hole delays the cell behind it as if it were a cell.
    ZCoordinate up, down;
    const auto holed = Board({"A", "A", "#", "A"});
    const auto column = ZPatternHelper::EraseV(*holed, {0, 0}, up, down, false, true, false);
    // Read upwards the column is A, hole, A, A. The start cell gets no message in this call and
    // the hole has none, which leaves y = 2 and y = 3.
    ASSERT_EQ(column.size(), 2u);
    // A direct neighbour would wait no gap. The cell at y = 2 waits one, for the hole at y = 1.
    EXPECT_EQ(column[0]->segDelay, Seg().JAM_GEN_PRE_SEG + Seg().LINE_ERASE_WAIT_SEG + Seg().LINE_ERASE_GAP_SEG);
}

TEST_F(Builders, JamTravelsAlongALineUntilACellThatCannotHoldItExceptForBoosters) {
    const auto map = Board({"A A S A"}, {"JAM . . ."});
    ZCoordinate left, right;
    const auto special = ZPatternHelper::EraseH(*map, {0, 0}, left, right, false, true, false);
    const bool stoneHoldsJam = map->GetCell(2, 0)->canGenJam();
    ASSERT_FALSE(stoneHoldsJam);
    // Jam starts at x = 0 and reaches x = 1; the stone at x = 2 cannot hold it, so x = 3 stays
    // without jam too.
    EXPECT_THAT(CellsOf(special, "create_jam"), ElementsAre(ZCoordinate(1, 0)));
    const auto wide = Board({"A A A A"}, {"JAM . . ."});
    const auto all = ZPatternHelper::EraseH(*wide, {0, 0}, left, right, false, true, true);
    EXPECT_THAT(CellsOf(all, "create_jam"), ElementsAre(ZCoordinate(1, 0), ZCoordinate(2, 0), ZCoordinate(3, 0)));
}

TEST_F(Builders, BombsSpreadRingByRing) {
    const auto stones = Board({"S S S", "S S S", "S S S"});
    const auto none = Board({"A"});
    none->RemoveCell({0, 0});
    // A centre without a cell gives an empty list rather than a failure.
    EXPECT_TRUE(ZPatternHelper::EraseBomb(*none, {0, 0}, false, false).empty());
    const auto map = Board({"A A A A A", "A A A A A", "A A A A A"});
    const auto msgs = ZPatternHelper::EraseBomb(*map, {2, 1}, true, false);
    ASSERT_FALSE(msgs.empty());
    // The jam at the centre has to lead the list, ahead of the erasing of the rings around it.
    EXPECT_EQ(msgs.front()->msg, "create_jam");
    EXPECT_EQ(msgs.front()->elements.front(), ZCoordinate(2, 1));
    for (const auto& m : msgs)
        if (m->msg == "bomb_erase") {
            const ZCoordinate c = m->elements.front();
            // A ring is a square around the centre, so the larger of the two offsets counts: (3,2)
            // is in ring 1 like (3,1), and (4,1) would be in ring 2.
            const auto ring = static_cast<uint32_t>(std::max(std::abs(c.x - 2), std::abs(c.y - 1)));
            EXPECT_EQ(m->segDelay, Seg().JAM_GEN_PRE_SEG + Seg().BOMB_ERASE_GAP_SEG * ring);
        }
    (void)stones;
}

TEST_F(Builders, ColourRaysHitTheirColourOrTheCommonestOne) {
    // A board with a move left, so that it is not shuffled as it is built.
    const auto map = Board({"COLOR_ERASE A C A", "B B A B"});
    const auto special = map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    const auto partner = map->GetElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    // The colour piece is passed as its own partner here, so there is no partner colour to aim at.
    const auto colourless = map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    std::vector<ZCoordinate> targets;
    std::vector<uint32_t> delays, flights;
    uint32_t finish = 0, triggerFinish = 0;
    ZPatternHelper::EraseColor(*map, *special, *partner, false, targets, delays, flights, finish);
    // The partner at (0,0) is a B, so the rays go to the three B's in the bottom row, by rising x.
    EXPECT_THAT(targets, ElementsAre(ZCoordinate(0, 0), ZCoordinate(1, 0), ZCoordinate(3, 0)));
    EXPECT_EQ(delays.front(), 60u);
    // The third ray starts two intervals after the first.
    EXPECT_EQ(delays.back(), 60u + 2 * Seg().MAGIC_ERASE_RAY_INTERVAL);
    ZPatternHelper::EraseColor(*map, *special, *colourless, false, targets, delays, flights, finish);
    // A and B both have three pieces. The order goes by x first: (2,0) comes between (1,1) and
    // (3,1).
    EXPECT_THAT(targets, ElementsAre(ZCoordinate(1, 1), ZCoordinate(2, 0), ZCoordinate(3, 1)))
        << "a tie goes to the lower colour";
    const auto turns = ZPatternHelper::MagicTurnSpecial("magic_turn_line", *map, *special, *partner, false, targets,
                                                        delays, flights, finish, triggerFinish);
    EXPECT_EQ(triggerFinish, finish + 3 * 3);
    // Three targets give two messages each.
    EXPECT_EQ(turns.size(), 6u);

    const auto empty = Board({"COLOR_ERASE C"});
    // The colour asked for is that of the A at (2,0) on the first board, which this board lacks.
    // The call reports false and must also clear the targets left in the list by the calls above.
    EXPECT_FALSE(ZPatternHelper::EraseColorBase(
        *empty, *empty->GetElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER),
        *map->GetElement({2, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER), targets, delays, flights, finish));
    EXPECT_TRUE(targets.empty());
    EXPECT_EQ(finish, 0u);
}

TEST_F(Builders, GroupIdsStartAgainAfterAReset) {
    ZPatternHelper::GetUniqueId();
    ZPatternHelper::Reset();
    // Counting starts at 1, which keeps the first id apart from the 0 held by a message without a
    // group.
    EXPECT_EQ(ZPatternHelper::GetUniqueId(), 1u);
    EXPECT_EQ(ZPatternHelper::GetUniqueId(), 2u);
}

TEST_F(Builders, AMessageMadeAfterOthersWereLetGoHoldsOnlyWhatItsMakerSets) {
    // Messages let go are made again, mostly under the name they had: each comes back with its own name and cells
    // and the other fields at their defaults, whatever the one before held.
    for (int round = 0; round < 3; ++round) {
        // Both messages are released at the end of each pass, so the next pass can be given the
        // same objects.
        for (int i = 0; i < 40; ++i) {
            const auto jam = ZPatternHelper::CreateJamPattern({{1, 1}, {2, 2}, {3, 3}}, {2, 2}, 5);
            jam->hasJam = true;
            jam->name = PatternName::THREE;
            const auto near = ZPatternHelper::NeighborPattern({{0, 0}, {0, 1}, {1, 0}, {5, 5}}, 7, 3);
            // Changing the name after creation checks that a reused message gets its name set
            // anew.
            near->msg = "renamed_after_it_was_made";
        }
        // One cell follows messages of three and four cells, so any cell left over would show in
        // the comparison.
        const auto tap = ZPatternHelper::DoubleTapPattern({4, 5});
        EXPECT_EQ(tap->msg, "double_tap");
        EXPECT_EQ(tap->elements, (std::vector<ZCoordinate>{{4, 5}}));
        EXPECT_EQ(tap->center, ZCoordinate(4, 5));
        EXPECT_EQ(tap->name, PatternName::NONE);
        EXPECT_FALSE(tap->hasJam);
        EXPECT_EQ(tap->color, 0);
        EXPECT_EQ(tap->group_id, 0u);
        EXPECT_EQ(tap->segDelay, 0u);
        const auto near = ZPatternHelper::NeighborPattern({{6, 6}}, 9, 2);
        EXPECT_EQ(near->msg, "neighbor_notify");
        EXPECT_EQ(near->elements, (std::vector<ZCoordinate>{{6, 6}}));
        // NeighborPattern takes cells, group id and colour but no centre, so the centre has to be
        // back at its default.
        EXPECT_EQ(near->center, ZCoordinate());
        EXPECT_EQ(near->color, 2);
        EXPECT_EQ(near->group_id, 9u);
        const auto jam = ZPatternHelper::CreateJamPattern({{7, 7}, {8, 8}}, {7, 8}, 1);
        EXPECT_EQ(jam->msg, "create_jam");
        EXPECT_EQ(jam->elements, (std::vector<ZCoordinate>{{7, 7}, {8, 8}}));
        EXPECT_FALSE(jam->hasJam);
        EXPECT_EQ(jam->name, PatternName::NONE);
        EXPECT_EQ(jam->segDelay, 1u);
    }
}

TEST_F(Builders, EnergyBombsTakeOneChargePerMessage) {
    auto route = MakeRef<Config::M3MsgConfig::Row>();
    route->Id = "energy_bomb";
    route->energy_bomb = "default";
    UseRows<Config::M3MsgConfig>({route});
    const auto map = Board({"ENERGYBOMB_A A"});
    const auto bomb = map->GetElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    bomb->SetEnergy(2);
    const auto msg =
        ZPatternHelper::EnergyBomb(*map, *map->GetElement({1, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER));
    ASSERT_TRUE(msg);
    EXPECT_EQ(msg->msg, "energy_bomb");
    // One message takes one of the two charges, and it is taken while the message is built.
    EXPECT_EQ(bomb->energy(), 1);
}

} // namespace
