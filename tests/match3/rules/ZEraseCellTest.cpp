/*
 * Tests a single board cell and the elements stacked in it, without a map around them. Elements
 * are put into layers, taken out, exchanged or moved between cells, and after each step the tests
 * read the cell's cached answers, its top element and the coordinates its elements carry. Further
 * tests cover two tables that outlive one cell, the census of positions without a piece and the
 * message rows that decide which element handles a message, and the queue of drop moves. Layers
 * are numbered from the outermost inwards, so a cover has a lower index than the piece in OBJECT.
 */
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/board/ZBoardCensus.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <memory>

namespace {

class Cells : public testing::Test {
protected:
    void SetUp() override { UseShippedElementRows(); }

    // NULL_ names no layer of its own; the element still reports the layer that belongs to its
    // name, as the NORMAL_C below reports OBJECT. Tests therefore put elements in by
    // element->layer().
    static Ref<ZEraseElement> Make(ZElementName name) {
        return MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::NULL_);
    }

    // Fills in only the family id and its answer to double_tap. "default" means the element
    // handles the message, "ignore" that it swallows it, and an empty text that the message goes
    // on to the next layer.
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
    // The main coordinate is the lowest x and y of the 2 by 2 block. The list runs up a column
    // before it goes to the next, so (3,5) comes before (4,4).
    EXPECT_EQ(iceberg->GetCoordinates(), (std::vector<ZCoordinate>{{3, 4}, {3, 5}, {4, 4}, {4, 5}}));
    EXPECT_TRUE(iceberg->IsMain({3, 4}));
    EXPECT_FALSE(iceberg->IsMain({4, 5}));

    const auto piece = Make(ZElementName::NORMAL_C);
    EXPECT_EQ(piece->color(), 3);
    EXPECT_EQ(piece->layer(), ZElementLayer::OBJECT);
    const int32_t id = piece->id();
    piece->SetCommonValue(CommonIntKey::FALLING, 1);
    // Replacing changes the name and group in place, while the id and the common values survive.
    // Code that holds the element or its id can go on using it across the change.
    piece->ReplaceElement(ZElementName::LINE_H);
    EXPECT_EQ(piece->id(), id);
    EXPECT_EQ(piece->group(), ZElementGroup::LINE_H);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING), 1);
    // An element made later has a higher id.
    EXPECT_GT(Make(ZElementName::NORMAL_A)->id(), id);
    EXPECT_EQ(Make(ZElementName::WOOD_3)->GetCommonValue(CommonIntKey::LEVEL), 3);
}

TEST_F(Cells, ElementsFeelEachEffectWaveOnce) {
    const auto piece = Make(ZElementName::NORMAL_A);
    EXPECT_TRUE(piece->HandleMsgGroup(7));
    EXPECT_FALSE(piece->HandleMsgGroup(7));
    // Group 0 is not remembered, so a message without a wave gets through however often it
    // arrives.
    EXPECT_TRUE(piece->HandleMsgGroup(0));
    EXPECT_TRUE(piece->HandleMsgGroup(0));
    // These ten new groups fill the memory and push out 7, which was taken in before them. 109 is
    // the newest and is still refused.
    for (uint32_t group = 100; group < 110; ++group)
        EXPECT_TRUE(piece->HandleMsgGroup(group));
    EXPECT_FALSE(piece->HandleMsgGroup(109));
    EXPECT_TRUE(piece->HandleMsgGroup(7)) << "the oldest of the last ten is forgotten";
}

TEST_F(Cells, CacheWhatTheirElementsAllow) {
    ZEraseCell cell(1, 2);
    EXPECT_TRUE(cell.canSwap());
    // An empty layer yields a placeholder named EMPTY rather than null, so callers can ask its
    // name without a check.
    EXPECT_EQ(cell.GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER)->name(), ZElementName::EMPTY);

    const auto ice = Make(ZElementName::ICE_1);
    // The ice goes in before the piece it covers. The cached answers must come out by layer, not
    // by the order of the calls.
    cell.Set(ice->layer(), ice);
    cell.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_A));
    EXPECT_FALSE(cell.canSwap());
    EXPECT_FALSE(cell.canDrop());
    EXPECT_TRUE(cell.isFrozen());
    // The search runs from the outermost layer down to the one given and stops at the first
    // element, so the ice hides the piece.
    EXPECT_EQ(cell.GetTopElement(ZElementLayer::OBJECT), ice);
    EXPECT_EQ(cell.Remove(ZElementLayer::ICE, ZCellShape::CENTER), ice);
    // Taking an element out also clears its mark of being in a cell, which matters because the
    // caller may still hold it.
    EXPECT_FALSE(ice->isInCell());
    EXPECT_TRUE(cell.canSwap());
    EXPECT_TRUE(cell.HasNormalElement());

    ZEraseCell sand(0, 0);
    const auto jam = Make(ZElementName::JAM);
    sand.Set(jam->layer(), jam);
    // Jam lies in SAND, beneath OBJECT, so a search that ends at OBJECT finds nothing and one that
    // goes down to SAND finds it.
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

    // The two numbers are the first and last layer exchanged. Ice and piece a go to (1,0) together
    // and b comes to (0,0), each with its coordinate rewritten. The cached answers have to change
    // sides too, which the checks on both cells confirm.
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
    // The iceberg would also have to move in its other cells, which this call can't reach. It
    // returns false before touching anything, so both stacks stay as they were.
    EXPECT_FALSE(big.ExchangeCentre(covered, 1, LayerIndex(ZElementLayer::OBJECT)));
    EXPECT_EQ(big.GetTopElement(ZElementLayer::OBJECT), iceberg);
    EXPECT_EQ(covered.GetTopElement(ZElementLayer::OBJECT), b);
}

// A falling stack moves into a cell that holds nothing in its moving layers in one step, leaving both cells as taking
// each element out and putting it into the other would.
TEST_F(Cells, MoveTheirCentreStackAsTakingOutAndPuttingInWould) {
    constexpr auto objectLayer = static_cast<int32_t>(ZElementLayer::OBJECT);
    // Gathers the cached answers into one list, so that two cells can be compared in a single
    // check.
    const auto states = [](const ZEraseCell& cell) {
        return std::vector<bool>{cell.isFrozen(),   cell.hideObject(), cell.canDrop(),      cell.canSwap(),
                                 cell.canShuffle(), cell.canGenJam(),  cell.exploreBlock(), cell.hasJam()};
    };
    // Writes each centre element as its name and coordinate, with " out" added if it is not marked
    // as in a cell. A stale coordinate or mark then shows up as a difference in text.
    const auto contents = [](const ZEraseCell& cell) {
        std::vector<std::string> names;
        for (int layer = 0; layer < CELL_LAYER_COUNT; ++layer)
            if (const auto& element = cell.Get(static_cast<ZElementLayer>(layer), ZCellShape::CENTER))
                names.push_back(ZEnumText::NameOf(element->name()) + element->coordinate().ToString() +
                                (element->isInCell() ? "" : " out"));
        return names;
    };
    // The last two cases have sand or jam in the lower cell. Both lie beneath OBJECT, outside the
    // moved layers, so they must not stop the fall.
    const struct {
        std::vector<ZElementName> falling;
        std::vector<ZElementName> below;
    } cases[] = {
        {{ZElementName::NORMAL_A}, {}},
        {{ZElementName::JELLY_L1, ZElementName::NORMAL_B}, {}},
        {{ZElementName::BUBBLE, ZElementName::LINE_H}, {ZElementName::SAND_L1}},
        {{ZElementName::COLLECTION1}, {ZElementName::JAM}},
    };
    for (const auto& each : cases) {
        // Two pairs of cells alike: one moved in one step, the other element by element.
        std::vector<std::unique_ptr<ZEraseCell>> cells;
        for (int32_t pair = 0; pair < 2; ++pair) {
            // The cells are held by pointer, so this reference stays valid when the next
            // emplace_back makes the vector grow. Indexes 0 and 1 are the upper and lower cell of
            // the first pair, 2 and 3 those of the second.
            ZEraseCell& from = *cells.emplace_back(std::make_unique<ZEraseCell>(pair, 1));
            ZEraseCell& to = *cells.emplace_back(std::make_unique<ZEraseCell>(pair, 0));
            for (const ZElementName name : each.falling) {
                const auto element = Make(name);
                element->SetCoordinate({pair, 1});
                from.Set(element->layer(), element);
            }
            for (const ZElementName name : each.below) {
                const auto element = Make(name);
                element->SetCoordinate({pair, 0});
                to.Set(element->layer(), element);
            }
        }
        // Taken before the move, while the upper cell still holds its stack, so that a failure
        // names what was falling.
        const std::string what = testing::PrintToString(contents(*cells[0]));
        ASSERT_NE(cells[0]->MoveCentreInto(*cells[1], 0, objectLayer), 0u) << what;
        for (int layer = 0; layer <= objectLayer; ++layer) {
            // Remove gives null for a layer without an element, which is skipped. The coordinate
            // is set before the element goes into the lower cell, as it was when the cells were
            // filled.
            const Ref<ZEraseElement> element = cells[2]->Remove(static_cast<ZElementLayer>(layer), ZCellShape::CENTER);
            if (!element)
                continue;
            element->SetCoordinate({1, 0});
            cells[3]->Set(element->layer(), element);
        }
        for (size_t i = 0; i < 2; ++i) {
            EXPECT_EQ(states(*cells[i]), states(*cells[i + 2])) << what << " cell " << i;
            std::vector<std::string> moved = contents(*cells[i]);
            // The pairs stand in columns 0 and 1, so the text of the first is shifted before
            // comparing: "<0,0>" becomes "<1,0>". If an element had a coordinate outside column 0,
            // find would fail and replace would throw.
            for (std::string& text : moved)
                text.replace(text.find("<0,"), 3, "<1,");
            EXPECT_EQ(moved, contents(*cells[i + 2])) << what << " cell " << i;
        }
    }

    // A cell that holds an element in a moved layer, or an element of more than one cell, changes nothing.
    ZEraseCell top(0, 1);
    ZEraseCell jellied(0, 0);
    const auto piece = Make(ZElementName::NORMAL_A);
    piece->SetCoordinate({0, 1});
    top.Set(ZElementLayer::OBJECT, piece);
    const auto jelly = Make(ZElementName::JELLY_L1);
    jellied.Set(jelly->layer(), jelly);
    // Only a piece in OBJECT falls, but the jelly sits in one of the layers from 0 to OBJECT and
    // blocks the move. The result 0 means that nothing moved, and both cells are checked for that.
    EXPECT_EQ(top.MoveCentreInto(jellied, 0, objectLayer), 0u);
    EXPECT_EQ(top.Get(ZElementLayer::OBJECT, ZCellShape::CENTER), piece);
    EXPECT_EQ(jellied.GetTopElement(ZElementLayer::OBJECT), jelly);
    ZEraseCell big(2, 1);
    ZEraseCell under(2, 0);
    const auto iceberg = Make(ZElementName::ICEBERG);
    iceberg->SetCoordinate({2, 1});
    big.Set(iceberg->layer(), iceberg);
    // Here the lower cell is empty, so it is the iceberg's size alone that makes the move refuse.
    EXPECT_EQ(big.MoveCentreInto(under, 0, objectLayer), 0u);
    EXPECT_EQ(big.GetTopElement(ZElementLayer::OBJECT), iceberg);
    EXPECT_EQ(under.GetTopElement(ZElementLayer::OBJECT), nullptr);
}

// The drop step goes only to the positions at which the census counts a cell without a piece, so the count follows
// every cell made, filled, exchanged, emptied and let go, by position.
TEST_F(Cells, CountTheirPositionsWithoutAPieceForTheDropStep) {
    // Both positions lie past the counted range on purpose, so that the sharing of the last column
    // and row is tested too.
    constexpr int32_t far = ZBoardCensus::countedColumns + 3;
    constexpr int32_t row = ZBoardCensus::countedRows + 2;
    // NextEmptyColumn gives the first column from x onwards that lacks a piece, so getting x
    // itself back means that this very position is counted.
    const auto lacks = [](int32_t x, int32_t y) { return ZBoardCensus::NextEmptyColumn(x, y) == x; };
    // The census is shared by all cells in the process, not owned by a test. Cells left over on
    // this row would spoil the counts below.
    ASSERT_FALSE(lacks(4, row) || lacks(5, row) || lacks(far, row)) << "another test left a cell behind";
    {
        ZEraseCell left(4, row);
        ZEraseCell right(5, row);
        ZEraseCell beyond(far, row);
        EXPECT_TRUE(lacks(4, row) && lacks(5, row) && lacks(far, row));
        EXPECT_TRUE(lacks(far + 1, row)) << "columns from the last counted one on share its count";
        // Of the empty positions in columns 4, 5 and the last counted one, the search from 0 meets
        // 4 first.
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(0, row), 4);

        const auto piece = Make(ZElementName::NORMAL_A);
        left.Set(ZElementLayer::OBJECT, piece);
        EXPECT_FALSE(lacks(4, row));
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(0, row), 5);
        EXPECT_FALSE(lacks(4, row + 1)) << "rows from the last counted one on share its count";

        // The right cell was empty, so the piece goes over and the left cell gets nothing back.
        // The count has to move from column 5 to column 4.
        ASSERT_TRUE(left.ExchangeCentre(right, 1, LayerIndex(ZElementLayer::OBJECT)));
        EXPECT_TRUE(lacks(4, row));
        EXPECT_FALSE(lacks(5, row));
        // The cell beyond the range is found under the last counted column, not under its own x.
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(5, row), ZBoardCensus::countedColumns - 1);

        const auto cover = Make(ZElementName::ICE_1);
        right.Set(cover->layer(), cover);
        // The ice stays behind when the piece goes, so the position counts as filled until the
        // cover is removed as well.
        right.Remove(ZElementLayer::OBJECT, ZCellShape::CENTER);
        EXPECT_FALSE(lacks(5, row)) << "a cover in the centre layers counts as a piece";
        right.Remove(cover->layer(), ZCellShape::CENTER);
        EXPECT_TRUE(lacks(5, row));
        beyond.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_B));
        EXPECT_FALSE(lacks(far, row));
        // From column 6 on, only the cell beyond the range was empty and it has just been filled.
        // The search reports -1 when it finds nothing.
        EXPECT_EQ(ZBoardCensus::NextEmptyColumn(6, row), -1);
    }
    // The block has ended and destroyed the three cells, two of them empty. Their share of the
    // count must go with them.
    EXPECT_FALSE(lacks(4, row) || lacks(5, row) || lacks(far, row)) << "a cell let go is counted out";
}

TEST_F(Cells, StopExplosionsByTheirOutermostDecidingLayer) {
    ZEraseCell cell(0, 0);
    cell.Set(ZElementLayer::OBJECT, Make(ZElementName::NORMAL_A));
    EXPECT_FALSE(cell.exploreBlock());
    const auto jelly = Make(ZElementName::JELLY_L1);
    cell.Set(jelly->layer(), jelly);
    EXPECT_FALSE(cell.exploreBlock()) << "the jelly leaves it to the piece below";

    // The wood is set first and the piece after it, yet the wood decides, because it lies further
    // out. It also hides the piece.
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
    // With a row for "empty" the cell's placeholder takes the message, so even a cell without
    // pieces has a target.
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER),
              cell.GetOrEmpty(ZElementLayer::OBJECT, ZCellShape::CENTER));

    const auto bomb = Make(ZElementName::BOMB);
    cell.Set(ZElementLayer::OBJECT, bomb);
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), bomb);
    // PASS_MSG overrides the row: the bomb still says "default" but the message goes past it.
    bomb->SetCommonValue(CommonIntKey::PASS_MSG, 1);
    EXPECT_NE(cell.MsgTarget("double_tap", ZCellShape::CENTER), bomb) << "a new special lets its own match pass";
    bomb->SetCommonValue(CommonIntKey::PASS_MSG, 0);

    const auto bubble = Make(ZElementName::BUBBLE);
    cell.Set(bubble->layer(), bubble);
    // The bubble lies outside the bomb and is asked first. Null differs from a message that
    // passes: the search ends here and not even the placeholder gets it.
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), nullptr) << "the bubble absorbs it";
}

// With a patch of the router in place, a cell asks it of every piece that the message reaches, and of the placeholder.
TEST_F(Cells, AskAPatchedRouterOfEveryLayer) {
    UseRows<Config::M3MsgConfig>({MsgRow("empty", "default"), MsgRow("bomb", ""), MsgRow("bubble", "")});
    ZEraseCell cell(0, 0);
    cell.Set(ZElementLayer::OBJECT, Make(ZElementName::BOMB));
    const auto bubble = Make(ZElementName::BUBBLE);
    cell.Set(bubble->layer(), bubble);
    // CIRRUS holds nothing in this cell, so GetOrEmpty gives the placeholder even though other
    // layers are filled.
    const Ref<ZEraseElement> placeholder = cell.GetOrEmpty(ZElementLayer::CIRRUS, ZCellShape::CENTER);
    // Bubble and bomb both have an empty answer, so the message passes them and ends at the
    // placeholder. This is the result without a hook, to be matched below.
    ASSERT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), placeholder);

    script::Environment env;
    // The counter is a Lua global, because a local would be gone when this chunk ends and the
    // second DoString has to read it.
    env.DoString(R"(
        asked = 0
        local original = game.original('ZMsgUtil', 'MsgHandleType')
        game.hook('ZMsgUtil', 'MsgHandleType', function(e, msg)
            asked = asked + 1
            return original(e, msg)
        end)
    )",
                 "=test");
    EXPECT_EQ(cell.MsgTarget("double_tap", ZCellShape::CENTER), placeholder);
    // One call gives three questions: the bubble, the bomb and the placeholder. Fewer would mean
    // that the cell answered for an element without asking the hooked function.
    env.DoString("assert(asked == 3, 'MsgHandleType was asked ' .. asked .. ' times')", "=test");
}

// Answers come from the message table in service: one put into service later is read afresh, whether its rows stand
// in another order, in the same places or lack the piece's family.
TEST_F(Cells, AnswerByTheMessageTableInService) {
    ZEraseCell cell(0, 0);
    const auto bomb = Make(ZElementName::BOMB);
    cell.Set(ZElementLayer::OBJECT, bomb);
    // The cell and its bomb stay the same throughout, so a change in the answer can come only from
    // the table.
    const auto target = [&] { return cell.MsgTarget("double_tap", ZCellShape::CENTER); };
    const auto spreading = [](const std::string& three) {
        auto row = MsgRow("_notify_neighbor", "");
        row->three = three;
        return row;
    };

    UseRows<Config::M3MsgConfig>({MsgRow("empty", "default"), MsgRow("bomb", "default"), spreading("true")});
    EXPECT_EQ(target(), bomb);
    EXPECT_TRUE(ZMsgUtil::ShouldNotifyNeighbor("three"));

    // The bomb's row is again the second of three, so a remembered row index would still fit. Only
    // its answer has changed, from "default" to "ignore".
    UseRows<Config::M3MsgConfig>({spreading(""), MsgRow("bomb", "ignore"), MsgRow("empty", "default")});
    EXPECT_EQ(target(), nullptr) << "the same family's row in the same place, from a new table";
    EXPECT_FALSE(ZMsgUtil::ShouldNotifyNeighbor("three"));

    // The bomb's row moves from second to first place, where an old index would now point at the
    // row for "empty".
    UseRows<Config::M3MsgConfig>({MsgRow("bomb", "default"), MsgRow("empty", "default")});
    EXPECT_EQ(target(), bomb) << "rows in another order";

    UseRows<Config::M3MsgConfig>({MsgRow("empty", "default")});
    // Null would mean that the message was swallowed. Asserting a target first shows that it
    // passed the bomb and reached the placeholder.
    ASSERT_NE(target(), nullptr);
    EXPECT_NE(target(), bomb) << "a family without a row lets the message pass";
}

TEST_F(Cells, QueueDropMovesInOrder) {
    ZDropInfo info;
    EXPECT_FALSE(info.hasMove());
    // A generated piece starts and ends its first move on the same cell, (0,3). The ordinary fall
    // to (0,2) waits behind it.
    info.AddDrop({0, 3}, {0, 3}, 1, ZEraseDropType::GENERATE);
    info.AddDrop({0, 3}, {0, 2}, 0, ZEraseDropType::NORMAL);
    EXPECT_TRUE(info.isGen());
    EXPECT_FALSE(info.currentMove()->triggered);
    info.finishCurrentMove();
    EXPECT_EQ(info.currentMove()->to, ZCoordinate(0, 2));
    // isGen speaks of the current move, not of the whole queue, so it turns false as soon as the
    // generating move is finished.
    EXPECT_FALSE(info.isGen());
    info.currentMove()->triggered = true;
    info.Clear();
    EXPECT_EQ(info.currentMove(), nullptr);
    // Finishing on an empty queue must do nothing. If it still advanced a position, the move added
    // next would be skipped.
    info.finishCurrentMove();
    // A queue emptied and filled again holds only the new move, not yet played.
    info.AddDrop({1, 2}, {1, 1}, 0, ZEraseDropType::NORMAL);
    // The size is asserted before currentMove() is followed, since that gives null for an empty
    // queue.
    ASSERT_EQ(info.moves().size(), 1u);
    EXPECT_EQ(info.currentMove()->from, ZCoordinate(1, 2));
    EXPECT_FALSE(info.currentMove()->triggered);
}

} // namespace
