/*
 * Pins down which cells and pieces the board pickers choose for bombs, lines, jam, landing items,
 * sand, ice, bubbles and energy bombs. Boards are written as text with the top row first, so the
 * last string is row y = 0 and coordinates start at the bottom left. The fixture loads the element
 * rows before a board is built and reseeds the shared random source. Pickers that draw at random
 * are checked by rules that hold for whichever cell comes up, the others by exact cells or counts.
 */
#include "match3/rules/ZMapPickeUtil.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "schema/tables/Game.h"
#include "schema/tables/Match3.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;
using testing::UnorderedElementsAre;

class Pickers : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(11);
    }

    static Ref<ZEraseMap> Board(const std::vector<std::string>& rows) {
        return MakeRef<ZEraseMap>(PageFromRows(rows), nullptr, true);
    }

    static std::vector<std::string> Plain(int w, int h) {
        std::string row;
        for (int x = 0; x < w; ++x)
            row += x == 0 ? "A" : " A";
        return std::vector<std::string>(static_cast<size_t>(h), row);
    }

    // Jam as the sand layer of a page: J for jam, '.' for none.
    static Ref<ZEraseMap> JamBoard(const std::vector<std::string>& objects, const std::vector<std::string>& jam) {
        auto page = PageFromRows(objects);
        std::vector<std::string> sand;
        // '@' marks a jam cell until the row is rebuilt, where it becomes the element's name: "J
        // ." turns into "@ ." and then "JAM .".
        for (std::string row : jam) {
            std::replace(row.begin(), row.end(), 'J', '@');
            sand.push_back(row);
        }
        for (std::string& row : sand) {
            std::string out;
            for (char c : row)
                out += c == '@' ? std::string("JAM") : std::string(1, c);
            row = out;
        }
        AddLayer(*page, "SAND", sand);
        return MakeRef<ZEraseMap>(page, nullptr, true);
    }
};

TEST_F(Pickers, BombsReachTheCellsTheyCanSee) {
    const auto open = Board(Plain(5, 5));
    // The reach is a diamond of two steps: 1 + 4 + 8 = 13 cells, and the flag takes one off. From
    // the corner six of them lie on the board, listed nearest first.
    EXPECT_EQ(ZMapPickeUtil::Bomb(*open, {2, 2}, false).size(), 13u);
    EXPECT_EQ(ZMapPickeUtil::Bomb(*open, {2, 2}, true).size(), 12u);
    EXPECT_THAT(ZMapPickeUtil::Bomb(*open, {0, 0}, false),
                ElementsAre(ZCoordinate(0, 0), ZCoordinate(0, 1), ZCoordinate(1, 0), ZCoordinate(0, 2),
                            ZCoordinate(2, 0), ZCoordinate(1, 1)));
    // The stone lies at (1, 0), in the last row. The blast includes the stone but not (2, 0)
    // behind it.
    const auto stone = Board({"A A A", "A A A", "A S A"});
    const auto cells = ZMapPickeUtil::Bomb(*stone, {0, 0}, false);
    EXPECT_NE(std::find(cells.begin(), cells.end(), ZCoordinate(1, 0)), cells.end());
    EXPECT_EQ(std::find(cells.begin(), cells.end(), ZCoordinate(2, 0)), cells.end());

    const auto wide = Board(Plain(11, 9));
    const auto big = ZMapPickeUtil::SuperBomb(*wide, {5, 4});
    // Four steps each way give 1 + 4 + 8 + 12 + 16 = 41, and a board of 11 by 9 is just tall
    // enough to hold them all.
    EXPECT_EQ(big.size(), 41u);
    EXPECT_EQ(big.front(), ZCoordinate(5, 4));
}

TEST_F(Pickers, LinesMarkHolesAndEndAtBlockersOrTheEdge) {
    const auto map = Board({"A A A A # A"});
    // Cell (4, 0) is a hole and gives an invalid mark, while the line goes on to (5, 0). Running
    // off the edge adds a last invalid mark; a line stopped by a stone ends with the stone and no
    // mark.
    EXPECT_THAT(ZMapPickeUtil::SameLineWithDirection(*map, {2, 0}, ZDirection::RIGHT),
                ElementsAre(ZCoordinate(3, 0), ZCoordinate::invalid, ZCoordinate(5, 0), ZCoordinate::invalid));
    const auto stone = Board({"A A S A"});
    EXPECT_THAT(ZMapPickeUtil::SameLineWithDirection(*stone, {0, 0}, ZDirection::RIGHT),
                ElementsAre(ZCoordinate(1, 0), ZCoordinate(2, 0)));
    EXPECT_THAT(ZMapPickeUtil::LineCross(*Board(Plain(3, 3)), {1, 1}, {1, 2}),
                ElementsAre(ZCoordinate(1, 0), ZCoordinate(0, 1), ZCoordinate(2, 1)));
}

TEST_F(Pickers, ThreeLinesCoverTheBandOnceAndRunOffTheBoard) {
    const auto map = Board(Plain(6, 6));
    const auto cells = ZMapPickeUtil::ThreeLine(*map, {0, 0});
    // std::unique finds only equal neighbours, so a copy is sorted first; cells keeps its own
    // order for the edge check.
    auto sorted = cells;
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.x != b.x ? a.x < b.x : a.y < b.y; });
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());
    // Rows 0 and 1 whole, columns 0 and 1 whole: 6 + 6 + 4 + 4 cells.
    EXPECT_EQ(cells.size(), 20u);
    const int32_t out = ZEraseConfig::segConfig().LINE_ERASE_EFFECT_OUT;
    const auto edges = ZMapPickeUtil::GetThreeLineEdges(*map, cells, {0, 0});
    // Each of these edges passes the outermost index, 0 or 5, by the configured distance, so it
    // lies off the board.
    EXPECT_EQ(edges[0][1], -out);
    EXPECT_EQ(edges[1][1], 5 + out);
    EXPECT_EQ(edges[3][1], 5 + out);
}

TEST_F(Pickers, SquaresAndFullScreen) {
    const auto map = Board({"A A", "A #"});
    // (1, 0) is a hole: the square pickers leave it out, while FullScreen counts it. SquareArea
    // also omits the diagonal cell (1, 1).
    EXPECT_THAT(ZMapPickeUtil::SquareArea(*map, {0, 0}, false), ElementsAre(ZCoordinate(0, 0), ZCoordinate(0, 1)));
    EXPECT_EQ(ZMapPickeUtil::SquareSquareArea(*map, {0, 1}).size(), 3u);
    EXPECT_EQ(ZMapPickeUtil::FullScreen(*map).size(), 4u);
}

TEST_F(Pickers, ColoursCountEveryRowAndTieToTheLowerColour) {
    const auto tall = Board({"A", "B", "A", "A"});
    EXPECT_EQ(ZMapPickeUtil::SameColor(*tall, 1).size(), 3u);
    const auto tie = Board({"B B B E E E", "B B B E E E"});
    const auto most = ZMapPickeUtil::MaxColor(*tie);
    EXPECT_EQ(most.size(), 6u);
    // Both colours have six cells; (0, 0) holds B, which shows that B won.
    EXPECT_EQ(most.front(), ZCoordinate(0, 0));
}

TEST_F(Pickers, JamRunsUntilACellThatCannotHoldIt) {
    const auto map = JamBoard({"A A A A A A S A"}, {". . . J . . . ."});
    // The spread goes right from (3, 0) up to the stone at x = 6, then left to the edge. Cell 7
    // behind the stone is not reached.
    EXPECT_THAT(ZMapPickeUtil::JamH(*map, {3, 0}), ElementsAre(ZCoordinate(4, 0), ZCoordinate(5, 0), ZCoordinate(2, 0),
                                                               ZCoordinate(1, 0), ZCoordinate(0, 0)));
    // A jam cell further along restarts the spread.
    const auto restart = JamBoard({"A A S A A"}, {"J . . J ."});
    EXPECT_THAT(ZMapPickeUtil::JamH(*restart, {0, 0}), ElementsAre(ZCoordinate(1, 0), ZCoordinate(4, 0)));

    const auto centre = JamBoard(Plain(3, 3), {". . .", ". J .", ". . ."});
    // The result is indexed [x][y]. Jam in the centre marks all nine cells; jam in a corner alone
    // marks just its own cell.
    const auto all = ZMapPickeUtil::JamThreeLineBase(*centre, {1, 1});
    for (const auto& column : all)
        EXPECT_THAT(column, ElementsAre(true, true, true));
    const auto corner = JamBoard(Plain(3, 3), {". . .", ". . .", "J . ."});
    const auto one = ZMapPickeUtil::JamThreeLineBase(*corner, {1, 1});
    EXPECT_THAT(one[0], ElementsAre(true, false, false));
    EXPECT_THAT(one[1], ElementsAre(false, false, false));
}

TEST_F(Pickers, LandingCellsAvoidTheBottomRowCollectPointsAndFullBoards) {
    const auto map = Board(Plain(3, 3));
    for (int i = 0; i < 30; ++i) {
        const ZCoordinate co = ZMapPickeUtil::CollectionGen(*map, {1, 1}, nullptr);
        EXPECT_GT(co.y, 0);
        EXPECT_NE(co, ZCoordinate(1, 1));
    }
    const auto stones = Board({"S S", "S S"});
    EXPECT_EQ(ZMapPickeUtil::CollectionGen(*stones, {0, 0}, nullptr), ZCoordinate::invalid);
    EXPECT_EQ(ZMapPickeUtil::GiftBoxDrop(*stones, {0, 0}, nullptr), ZCoordinate::invalid);
    // Every cell avoided: only uncounted draws, which are bounded too.
    const std::vector<ZCoordinate> everything = ZMapPickeUtil::FullScreen(*map);
    EXPECT_EQ(ZMapPickeUtil::GiftBoxDrop(*map, {0, 0}, &everything), ZCoordinate::invalid);
}

TEST_F(Pickers, SandAndIceGrowNextToTheirSources) {
    auto page = PageFromRows({"A A A", "A A A"});
    AddLayer(*page, "SAND", {". SPREAD_SAND .", ". . ."});
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto sands = ZMapPickeUtil::GetSpreadSands(*map);
    ASSERT_THAT(sands, ElementsAre(ZCoordinate(1, 1)));
    // Avoiding both side neighbours leaves the cell below as the only one next to the source, so
    // the pick is certain.
    const std::vector<ZCoordinate> avoid{{0, 1}, {2, 1}};
    EXPECT_EQ(ZMapPickeUtil::GenSpreadSand(*map, sands, &avoid), ZCoordinate(1, 0));

    const auto ice = Board({"A A A A", "A . . A", "A ICEBERG . A", "A A A A"});
    const auto bergs = ZMapPickeUtil::GetIceBergs(*ice);
    ASSERT_THAT(bergs, ElementsAre(ZCoordinate(1, 1)));
    const auto pick = ZMapPickeUtil::GenIce(*ice, bergs, nullptr);
    ASSERT_TRUE(pick);
    EXPECT_EQ(pick->second, ZCoordinate(1, 1));
    // The iceberg covers x and y from 1 to 2, with its middle at 1.5. Covered cells lie 0.5 away
    // on both axes and the outer ring 1.5 on at least one, so this asks for a cell outside it.
    EXPECT_TRUE(std::abs(pick->first.x - 1.5) > 1 || std::abs(pick->first.y - 1.5) > 1);
}

TEST_F(Pickers, BubblesPreferPlainCells) {
    const auto few = Board({"A A S S S"});
    EXPECT_EQ(ZMapPickeUtil::GenBubble(*few).size(), 2u);
    const auto six = Board({"A A A A A A"});
    const auto picked = ZMapPickeUtil::GenBubble(*six);
    EXPECT_EQ(picked.size(), 4u);
    auto sorted = picked;
    std::sort(sorted.begin(), sorted.end(), [](auto a, auto b) { return a.x < b.x; });
    EXPECT_EQ(std::unique(sorted.begin(), sorted.end()), sorted.end());

    auto page = PageFromRows({"A A A A A"});
    AddLayer(*page, "JELLY", {". . JELLY_L1 . ."});
    AddLayer(*page, "BUBBLE", {". . . BUBBLE BUBBLE"});
    const auto mixed = MakeRef<ZEraseMap>(page, nullptr, true);
    const auto order = ZMapPickeUtil::GenBubble(*mixed);
    ASSERT_EQ(order.size(), 4u);
    // Plain cells come first in either order, then the jelly cell, and a cell that already has a
    // bubble only fills the fourth place.
    EXPECT_THAT(std::vector<ZCoordinate>(order.begin(), order.begin() + 2),
                UnorderedElementsAre(ZCoordinate(0, 0), ZCoordinate(1, 0)));
    EXPECT_EQ(order[2], ZCoordinate(2, 0));
    EXPECT_EQ(order[3].x >= 3, true);
}

// Energy bombs of capacity 5 that take their message.
void UseEnergyBombRows() {
    auto game = MakeRef<Config::GameConfig::Row>();
    game->Id = 1;
    game->M3EnergyBombCapacity = 5;
    UseRows<Config::GameConfig>({game});
    auto route = MakeRef<Config::M3MsgConfig::Row>();
    route->Id = "energy_bomb";
    route->energy_bomb = "default";
    UseRows<Config::M3MsgConfig>({route});
}

TEST_F(Pickers, EnergyBombsChargingComeFirstThenTheOldestFull) {
    UseEnergyBombRows();
    const auto map = Board({"ENERGYBOMB_A ENERGYBOMB_A ENERGYBOMB_B A"});
    const auto at = [&](int x) { return map->GetElement({x, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER); };
    at(0)->SetEnergy(5);
    at(1)->SetEnergy(5);
    // The B bomb is still charging at 2 of 5 but does not match the erased A piece, so the choice
    // is between the two full A bombs, and the lower id wins.
    at(2)->SetEnergy(2);
    EXPECT_EQ(ZMapPickeUtil::EneryBobm(*map, *at(3)),
              std::min(at(0), at(1), [](auto a, auto b) { return a->id() < b->id(); }));
    at(1)->SetEnergy(3);
    EXPECT_EQ(ZMapPickeUtil::EneryBobm(*map, *at(3)), at(1));
}

// The search for a bomb to charge is passed by while no board holds one, so a bomb that a piece turns into in its cell
// must be found, and one taken out must not.
TEST_F(Pickers, EnergyBombsMadeAndTakenInPlaceAreFound) {
    UseEnergyBombRows();
    const auto map = Board({"A A B"});
    const auto at = [&](int x) { return map->GetElement({x, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER); };
    const Ref<ZEraseElement> erased = at(0);
    // This search runs before any bomb exists, so a "none" remembered from it would fail the next
    // check.
    EXPECT_EQ(ZMapPickeUtil::EneryBobm(*map, *erased), nullptr);

    at(2)->ReplaceElement(ZElementName::ENERGYBOMB_A);
    at(2)->SetEnergy(1);
    EXPECT_EQ(ZMapPickeUtil::EneryBobm(*map, *erased), at(2));

    map->RemoveElement({2, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    EXPECT_EQ(ZMapPickeUtil::EneryBobm(*map, *erased), nullptr);
}

} // namespace
