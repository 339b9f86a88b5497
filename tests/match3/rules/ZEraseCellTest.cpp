#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

namespace {

class Cells : public testing::Test {
protected:
    void SetUp() override { UseShippedElementRows(); }

    static Ref<ZEraseElement> Make(ZElementName name) {
        return MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    }

    static Ref<Config::M3MsgConfig::Row> MsgRow(const std::string& id, const std::string& doubleTap) {
        auto row = MakeRef<Config::M3MsgConfig::Row>();
        row->Id = id;
        row->double_tap = doubleTap;
        return row;
    }
};

TEST_F(Cells, ElementsCoverTheirBlockColumnByColumn) {
    const auto iceberg = Make(ZElementName::ICEBERG);
    iceberg->SetCoordinate({3, 4});
    EXPECT_EQ(iceberg->GetCoordinates(), (std::vector<ZCoordinate>{{3, 4}, {3, 5}, {4, 4}, {4, 5}}));
    EXPECT_TRUE(iceberg->IsMain({3, 4}));
    EXPECT_FALSE(iceberg->IsMain({4, 5}));

    const auto piece = Make(ZElementName::NORMAL_C);
    EXPECT_EQ(piece->color(), 3);
    EXPECT_EQ(piece->layer(), ZElementLayer::OBJECT);
    const int32_t id = piece->id();
    piece->SetCommonValue(CommonIntKey::FALLING, 1);
    piece->ReplaceElement(ZElementName::LINE_H);
    EXPECT_EQ(piece->id(), id);
    EXPECT_EQ(piece->group(), ZElementGroup::LINE_H);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING), 1);
    EXPECT_GT(Make(ZElementName::NORMAL_A)->id(), id);
    EXPECT_EQ(Make(ZElementName::WOOD_3)->GetCommonValue(CommonIntKey::LEVEL), 3);
}

TEST_F(Cells, ElementsFeelEachEffectWaveOnce) {
    const auto piece = Make(ZElementName::NORMAL_A);
    EXPECT_TRUE(piece->HandleMsgGroup(7));
    EXPECT_FALSE(piece->HandleMsgGroup(7));
    EXPECT_TRUE(piece->HandleMsgGroup(0));
    EXPECT_TRUE(piece->HandleMsgGroup(0));
    for (uint32_t group = 100; group < 110; ++group)
        EXPECT_TRUE(piece->HandleMsgGroup(group));
    EXPECT_FALSE(piece->HandleMsgGroup(109));
    EXPECT_TRUE(piece->HandleMsgGroup(7)) << "the oldest of the last ten is forgotten";
}

TEST_F(Cells, CacheWhatTheirElementsAllow) {
    ZEraseCell cell(1, 2);
    EXPECT_TRUE(cell.canSwap());
    EXPECT_EQ(cell.GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER)->name(), ZElementName::EMPTY);

    const auto ice = Make(ZElementName::ICE_1);
    cell.Set(ice->layer(), ice);
    cell.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_A));
    EXPECT_FALSE(cell.canSwap());
    EXPECT_FALSE(cell.canDrop());
    EXPECT_TRUE(cell.isFrozen());
    EXPECT_EQ(cell.GetTopElement(ZElementLayer::OBJECT), ice);
    EXPECT_EQ(cell.Remove(ZElementLayer::ICE, ZCellShape::CENTER), ice);
    EXPECT_FALSE(ice->isInCell());
    EXPECT_TRUE(cell.canSwap());
    EXPECT_TRUE(cell.HasNormalElement());

    ZEraseCell sand(0, 0);
    const auto jam = Make(ZElementName::JAM);
    sand.Set(jam->layer(), jam);
    EXPECT_EQ(sand.GetTopElement(ZElementLayer::OBJECT), nullptr);
    EXPECT_EQ(sand.GetTopElement(ZElementLayer::SAND), jam);
    EXPECT_TRUE(sand.hasJam());
    sand.Remove(ZElementLayer::SAND, ZCellShape::CENTER);
    EXPECT_TRUE(sand.hasJam()) << "jam once spread stays counted";
}

// A swap moves a cell's covers with its piece in one step; a piece that covers more than one cell is left to the board.
TEST_F(Cells, ExchangeTheirCentreStacksInOneStep) {
    ZEraseCell covered(0, 0);
    ZEraseCell plain(1, 0);
    const auto ice = Make(ZElementName::ICE_1);
    const auto a = Make(ZElementName::NORMAL_A);
    const auto b = Make(ZElementName::NORMAL_B);
    covered.Set(ice->layer(), ice);
    covered.Set(ZElementLayer::OBJECT, a);
    plain.Set(ZElementLayer::OBJECT, b);

    ASSERT_TRUE(covered.ExchangeCentre(plain, 1, LayerIndex(ZElementLayer::OBJECT)));
    EXPECT_EQ(plain.GetTopElement(ZElementLayer::OBJECT), ice);
    EXPECT_EQ(plain.Get(ZElementLayer::OBJECT, ZCellShape::CENTER), a);
    EXPECT_EQ(covered.GetTopElement(ZElementLayer::OBJECT), b);
    EXPECT_EQ(a->coordinate(), ZCoordinate(1, 0));
    EXPECT_EQ(ice->coordinate(), ZCoordinate(1, 0));
    EXPECT_EQ(b->coordinate(), ZCoordinate(0, 0));
    EXPECT_TRUE(a->isInCell() && ice->isInCell() && b->isInCell());
    EXPECT_FALSE(plain.canSwap());
    EXPECT_FALSE(plain.canDrop());
    EXPECT_TRUE(plain.isFrozen());
    EXPECT_TRUE(covered.canSwap());
    EXPECT_TRUE(covered.canDrop());
    EXPECT_FALSE(covered.isFrozen());

    const auto iceberg = Make(ZElementName::ICEBERG);
    ZEraseCell big(2, 0);
    big.Set(iceberg->layer(), iceberg);
    EXPECT_FALSE(big.ExchangeCentre(covered, 1, LayerIndex(ZElementLayer::OBJECT)));
    EXPECT_EQ(big.GetTopElement(ZElementLayer::OBJECT), iceberg);
    EXPECT_EQ(covered.GetTopElement(ZElementLayer::OBJECT), b);
}

// The drop step goes only to the positions at which the census counts a cell without a piece, so the count follows
// every cell made, filled, exchanged, emptied and let go, by position.
TEST_F(Cells, CountTheirPositionsWithoutAPieceForTheDropStep) {
    constexpr int32_t far = ZBoardCensus::countedColumns + 3;
    constexpr int32_t row = ZBoardCensus::countedRows + 2;
    const auto lacks = [](int32_t x, int32_t y) { return ZBoardCensus::NextEmptyColumn(x, y) == x; };
    ASSERT_FALSE(lacks(4, row) || lacks(5, row) || lacks(far, row)) << "another test left a cell behind";
    {
        ZEraseCell left(4, row);
        ZEraseCell right(5, row);
        ZEraseCell beyond(far, row);
        EXPECT_TRUE(lacks(4, row) && lacks(5, row) && lacks(far, row));
        EXPECT_TRUE(lacks(far + 1, row)) << "columns from the last counted one on share its count";
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(0, row), 4);

        const auto piece = Make(ZElementName::NORMAL_A);
        left.Set(ZElementLayer::OBJECT, piece);
        EXPECT_FALSE(lacks(4, row));
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(0, row), 5);
        EXPECT_FALSE(lacks(4, row + 1)) << "rows from the last counted one on share its count";

        ASSERT_TRUE(left.ExchangeCentre(right, 1, LayerIndex(ZElementLayer::OBJECT)));
        EXPECT_TRUE(lacks(4, row));
        EXPECT_FALSE(lacks(5, row));
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(5, row), ZBoardCensus::countedColumns - 1);

        const auto cover = Make(ZElementName::ICE_1);
        right.Set(cover->layer(), cover);
        right.Remove(ZElementLayer::OBJECT, ZCellShape::CENTER);
        EXPECT_FALSE(lacks(5, row)) << "a cover in the centre layers counts as a piece";
        right.Remove(cover->layer(), ZCellShape::CENTER);
        EXPECT_TRUE(lacks(5, row));
        beyond.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_B));
        EXPECT_FALSE(lacks(far, row));
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(6, row), -1);
    }
    EXPECT_FALSE(lacks(4, row) || lacks(5, row) || lacks(far, row)) << "a cell let go is counted out";
}

TEST_F(Cells, StopExplosionsByTheirOutermostDecidingLayer) {
    ZEraseCell cell(0, 0);
    cell.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_A));
    EXPECT_FALSE(cell.exploreBlock());
    const auto jelly = Make(ZElementName::JELLY_L1);
    cell.Set(jelly->layer(), jelly);
    EXPECT_FALSE(cell.exploreBlock()) << "the jelly leaves it to the piece below";

    ZEraseCell walled(0, 1);
    const auto wood = Make(ZElementName::WOOD_1);
    walled.Set(wood->layer(), wood);
    walled.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_A));
    EXPECT_TRUE(walled.exploreBlock());
    EXPECT_TRUE(walled.hideObject());
}

TEST_F(Cells, PickTheElementThatHandlesAMessage) {
    ZEraseCell cell(0, 0);
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), nullptr);

    UseRows<Config::M3MsgConfig>(
        {MsgRow("empty", "default"), MsgRow("bomb", "default"), MsgRow("bubble", "ignore"), MsgRow("normal", "")});
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER),
              cell.GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER));

    const auto bomb = Make(ZElementName::BOMB);
    cell.Set(ZElementLayer::OBJECT, bomb);
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), bomb);
    bomb->SetCommonValue(CommonIntKey::PASS_MSG, 1);
    EXPECT_NE(cell.MsgTarget("double_tap", ZCellShape::CENTER), bomb) << "a new special lets its own match pass";
    bomb->SetCommonValue(CommonIntKey::PASS_MSG, 0);

    const auto bubble = Make(ZElementName::BUBBLE);
    cell.Set(bubble->layer(), bubble);
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), nullptr) << "the bubble absorbs it";
}

// Answers come from the message table in service: one put into service later is read afresh, whether its rows stand
// in another order, in the same places or lack the piece's family.
TEST_F(Cells, AnswerByTheMessageTableInService) {
    ZEraseCell cell(0, 0);
    const auto bomb = Make(ZElementName::BOMB);
    cell.Set(ZElementLayer::OBJECT, bomb);
    const auto target = [&] { return cell.MsgTarget("double_tap", ZCellShape::CENTER); };
    const auto spreading = [](const std::string& three) {
        auto row = MsgRow("_notify_neighbor", "");
        row->three = three;
        return row;
    };

    UseRows<Config::M3MsgConfig>({MsgRow("empty", "default"), MsgRow("bomb", "default"), spreading("true")});
    EXPECT_EQ(target(), bomb);
    EXPECT_TRUE(ZMsgUtil::ShouldNotifyNeighbor("three"));

    UseRows<Config::M3MsgConfig>({spreading(""), MsgRow("bomb", "ignore"), MsgRow("empty", "default")});
    EXPECT_EQ(target(), nullptr) << "the same family's row in the same place, from a new table";
    EXPECT_FALSE(ZMsgUtil::ShouldNotifyNeighbor("three"));

    UseRows<Config::M3MsgConfig>({MsgRow("bomb", "default"), MsgRow("empty", "default")});
    EXPECT_EQ(target(), bomb) << "rows in another order";

    UseRows<Config::M3MsgConfig>({MsgRow("empty", "default")});
    ASSERT_NE(target(), nullptr);
    EXPECT_NE(target(), bomb) << "a family without a row lets the message pass";
}

TEST_F(Cells, QueueDropMovesInOrder) {
    ZDropInfo info;
    EXPECT_FALSE(info.hasMove());
    info.AddDrop({0, 3}, {0, 3}, 1, ZEraseDropType::GENERATE);
    info.AddDrop({0, 3}, {0, 2}, 0, ZEraseDropType::NORMAL);
    EXPECT_TRUE(info.isGen());
    EXPECT_FALSE(info.currentMove()->triggered);
    info.finishCurrentMove();
    EXPECT_EQ(info.currentMove()->to, ZCoordinate(0, 2));
    EXPECT_FALSE(info.isGen());
    info.Clear();
    EXPECT_EQ(info.currentMove(), nullptr);
    info.finishCurrentMove();
}

} // namespace
