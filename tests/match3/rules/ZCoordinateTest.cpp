/*
 * Pins down the arithmetic of board coordinates, the grid that tolerates positions outside it, and
 * the conversions in ZEraseDefine. The tests are plain value checks without a fixture and share no
 * state. Together they fix the geometry that other code relies on: x grows to the right, y grows
 * upwards, and a cell is 128 pixels wide and high.
 */
#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/ZEraseDefine.h"

#include <gmock/gmock.h>

namespace {

TEST(ZCoordinate, StepsAndCompares) {
    const ZCoordinate co(2, 3);
    EXPECT_EQ(co + ZDirection::LEFT_BOTTOM, ZCoordinate(1, 2));
    EXPECT_EQ(co + ZDirection::RIGHT_TOP, ZCoordinate(3, 4));
    // NONE and the raw value 3 both leave the coordinate where it was.
    EXPECT_EQ(co + ZDirection::NONE, co);
    EXPECT_EQ(co + static_cast<ZDirection>(3), co);
    EXPECT_EQ(co * 3 - ZCoordinate(1, 1), ZCoordinate(5, 8));

    // Only a neighbour one step along a single axis connects: a diagonal, the cell itself and a
    // distance of two do not.
    EXPECT_FALSE(ZCoordinate(4, 4).IsConnect({5, 5}));
    EXPECT_FALSE(ZCoordinate(4, 4).IsConnect({4, 4}));
    EXPECT_TRUE(ZCoordinate(4, 4).IsConnect({4, 3}));
    EXPECT_FALSE(ZCoordinate(4, 4).IsConnect({4, 6}));

    EXPECT_TRUE(ZCoordinate(0, 8).IsInBox(11, 9));
    // The box is half open, so with a width of 11 the last column inside is 10.
    EXPECT_FALSE(ZCoordinate(11, 0).IsInBox(11, 9));
    EXPECT_FALSE(ZCoordinate(-1, 0).IsInBox(11, 9));
}

TEST(ZCoordinate, GivesDirectionsPositionsTextAndHashes) {
    // Only the sign of each difference counts here, so (3,-7) gives a diagonal although the axes
    // differ in length.
    EXPECT_EQ(ZCoordinate::MakeDirection({0, 0}, {3, -7}), ZDirection::RIGHT_BOTTOM);
    EXPECT_EQ(ZCoordinate::MakeDirection({1, 1}, {1, 1}), ZDirection::NONE);
    EXPECT_EQ(ZCoordinate::MakeDirection({1, 1}, {0, 1}), ZDirection::LEFT);

    EXPECT_EQ(ZCoordinate(0, 0).ToMapPosition(), Vec2(64, 64));
    // A position is the cell's centre: 10 * 128 + 64 = 1344 and 8 * 128 + 64 = 1088.
    EXPECT_EQ(ZCoordinate(10, 8).ToMapPosition(), Vec2(1344, 1088));
    EXPECT_EQ(ZCoordinate(3, 5).ToString(), "<3,5>");
    EXPECT_EQ(ZCoordinate(1, 0).GetHashCode(), 1024);
    EXPECT_EQ(ZCoordinate(0, 5).GetHashCode(), 5);
    EXPECT_EQ(ZCoordinate::invalid, ZCoordinate(-1, -1));
}

TEST(ZMapUtil, ReadsItsFillValueOffTheGridAndIgnoresWritesThere) {
    // The grid is 3 wide and 2 high, so (2,1) is its last cell, and -1 is what positions outside
    // it read.
    ZMapUtil<int> grid(3, 2, -1);
    grid.Set(2, 1, 7);
    grid.Set(-1, 0, 9);
    grid.Set(3, 0, 9);
    EXPECT_EQ(grid.Get(2, 1), 7);
    EXPECT_EQ(grid.Get(-1, 0), -1);
    EXPECT_EQ(grid.Get(3, 0), -1);
    grid.Clear(4);
    EXPECT_EQ(grid.Get(0, 0), 4);
    EXPECT_EQ(grid.Get(0, 2), -1) << "the fill value stays what off-grid positions read";
}

TEST(ZEraseDefine, ClassifiesAndConverts) {
    EXPECT_EQ(ZEraseDefine::ElementLayerToOrder(ZElementLayer::CIRRUS, false), 350);
    EXPECT_EQ(ZEraseDefine::ElementLayerToOrder(ZElementLayer::OBJECT, false), 100);
    EXPECT_EQ(ZEraseDefine::ElementLayerToOrder(ZElementLayer::SAND, false), 50);
    // With the flag set CIRRUS drops from 350 to 99, just under the 100 of OBJECT, while SAND
    // keeps 50 either way.
    EXPECT_EQ(ZEraseDefine::ElementLayerToOrder(ZElementLayer::CIRRUS, true), 99);
    EXPECT_EQ(ZEraseDefine::ElementLayerToOrder(ZElementLayer::SAND, true), 50);

    EXPECT_FALSE(ZEraseDefine::IsFixedElement(ZElementName::RANDOM));
    EXPECT_TRUE(ZEraseDefine::IsFixedElement(ZElementName::NORMAL_A));
    EXPECT_TRUE(ZEraseDefine::HasCell(ZElementName::EMPTY));
    EXPECT_FALSE(ZEraseDefine::HasCell(ZElementName::AIR));
    EXPECT_FALSE(ZEraseDefine::IsSpecialElement(ZElementGroup::NORMAL));
    EXPECT_TRUE(ZEraseDefine::IsSpecialElement(ZElementGroup::SQUARE_ERASE));

    // Unlike ZCoordinate::MakeDirection this one gives no diagonal for (3,3). The longer axis
    // decides, as in (-3,2) to LEFT, and a tie or no distance at all gives TOP.
    EXPECT_EQ(ZEraseDefine::MakeDirection({0, 0}, {3, 3}), ZDirection::TOP);
    EXPECT_EQ(ZEraseDefine::MakeDirection({0, 0}, {-3, 2}), ZDirection::LEFT);
    EXPECT_EQ(ZEraseDefine::MakeDirection({0, 0}, {0, 0}), ZDirection::TOP);
    EXPECT_EQ(ZEraseDefine::DirectionToVec(ZDirection::LEFT_BOTTOM), Vec2(-1, -1));

    EXPECT_EQ(ZEraseDefine::GetGroupString(ZElementGroup::JEWELRY_BOX), "jewelry_box");
    EXPECT_EQ(ZEraseDefine::MsgFromPattern(PatternName::FIVE_ONE_LINE), "five_one_line");
    // 11 columns of 128 pixels make 1408 and 9 rows make 1152.
    EXPECT_EQ(ZEraseDefine::mapWidthInPixel(), 1408);
    EXPECT_EQ(ZEraseDefine::mapHeightInPixel(), 1152);
}

TEST(ZEraseDefine, TurnsBoostersIntoSpecialPieces) {
    using Names = std::vector<ZElementName>;
    EXPECT_EQ(ZEraseDefine::BoosterToElements("pre_double_bomb"), (Names{ZElementName::BOMB, ZElementName::BOMB}));
    EXPECT_EQ(ZEraseDefine::BoosterToElements("pre_line_erase"), (Names{ZElementName::LINE_H, ZElementName::LINE_V}));
    EXPECT_EQ(ZEraseDefine::BoosterToElements("square_erase"), (Names{ZElementName::SQUARE_ERASE}));
    EXPECT_TRUE(ZEraseDefine::BoosterToElements("in_shuffle").empty());
    const Names line = ZEraseDefine::BoosterToElements("line_r");
    // The size is asserted first because front() on an empty vector is undefined. Either line
    // piece is accepted, so the test does not depend on which one comes back.
    ASSERT_EQ(line.size(), 1u);
    EXPECT_THAT(line.front(), testing::AnyOf(ZElementName::LINE_H, ZElementName::LINE_V));
}

} // namespace
