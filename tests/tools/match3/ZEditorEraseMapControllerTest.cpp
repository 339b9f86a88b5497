/*
 * Drives the level editor's map controller through edits and compares the result with the live
 * map, the saved record or the drawn marks. Most tests follow one path: change the size, put
 * pieces or set marks, then read the cells back or save into a record and look at its lists.
 * Coordinates count x to the right and y upwards from 0, and a new board is 11 cells wide and 9
 * high. The element rows have to be in place before a controller is made, and for the drawing test
 * so does the camera, so the order of the fixtures' members matters.
 */
#include "tools/match3/ZEditorEraseMapController.h"

#include "match3/view/ZEraseMapBoard.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "support/Match3Boards.h"
#include "tools/match3/ZEditorCheckUtils.h"
#include "tools/match3/ZEditorEraseMapBoard.h"
#include "tools/match3/ZEditorUIBuilder.h"
#include "ui/components/ZUICamera.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace ZMatch3Editor;

// The element rows come before any board, whose cells hold empty pieces.
struct ShippedRows {
    ShippedRows() { UseShippedElementRows(); }
};

// This fixture creates no camera object, so its tests ask only about the map, the checks and the
// record.
class EditorBoard : public testing::Test {
protected:
    // The record gets its size from the controller first and is then handed to Save, so sizes and
    // layers in it come from the same moment. Calling it again after another edit gives a fresh
    // record and leaves earlier ones as they were.
    ZEraseMapData Saved() const {
        ZEraseMapData record;
        record.width = map.editWidth();
        record.height = map.editHeight();
        map.Save(record);
        return record;
    }

    // NULL_ stands in the layer's place because the piece's name is enough to choose one: what is
    // put this way is read back from OBJECT, though no test here says so when putting it.
    void Put(ZCoordinate co, ZElementName name, const std::string& param = {}) {
        map.SetElement(co, name, param, ZCellShape::CENTER, ZElementLayer::NULL_);
    }

    // Members are built in the order of their declaration, so this has to stay above the
    // controller.
    ShippedRows rows;
    ZEditorEraseMapController map{Rect{0, 0, 100, 100}};
};

// The loops visit all 11 x 9 = 99 cells. Row 8 is the top one and holds drop index 0; everywhere
// else -1 means that the cell has no drop.
TEST_F(EditorBoard, ANewBoardIsRandomEverywhereAndRefilledFromTheTopRow) {
    map.FillDefaultMap();
    for (int x = 0; x < 11; ++x)
        for (int y = 0; y < 9; ++y) {
            ASSERT_EQ(map.GetElement({x, y}, ZElementLayer::OBJECT)->name(), ZElementName::RANDOM);
            EXPECT_EQ(map.GetMap().GetExtraInfo({x, y})->dropIndex, y == 8 ? 0 : -1);
        }
    const ZEraseMapData record = Saved();
    // One refill position for each of the 11 columns; the first lies in row 8, where the loop
    // above found the drops.
    ASSERT_EQ(record.genPositions.size(), 11u);
    EXPECT_EQ(record.genPositions[0].y, 8);
}

// NULL and EMPTY are different things: a cell given the NULL_ piece is saved as "NULL", a cell
// nobody touched as "EMPTY".
TEST_F(EditorBoard, OnlyUsedLayersAreSavedWithHolesAndEmptyCellsNamed) {
    map.SetMapSize(3, 2);
    Put({0, 0}, ZElementName::NORMAL_A);
    Put({1, 0}, ZElementName::NULL_);
    Put({2, 1}, ZElementName::RAINBOW_CAKE, "7");
    const ZEraseMapData record = Saved();
    ASSERT_EQ(record.layers.size(), 1u);
    const ZEraseMapData::LayerData& layer = record.layers[0];
    EXPECT_EQ(layer.layer, "OBJECT");
    // Cells are listed row by row from the bottom, at x + y * width. With a width of 3 the cake at
    // {2, 1} lands at 2 + 1 * 3 = 5, the last of the six.
    EXPECT_EQ(layer.elements,
              (std::vector<std::string>{"NORMAL_A", "NULL", "EMPTY", "EMPTY", "EMPTY", "RAINBOW_CAKE"}));
    ASSERT_EQ(layer.eleParams.size(), 6u);
    EXPECT_EQ(layer.eleParams[5], "7");
    // In memory a cell without a parameter holds an empty string, and its entry is still there, so
    // both lists keep the same length and index.
    EXPECT_EQ(layer.eleParams[0], "");
    // In the file, only the rainbow cake's cell holds a parameter.
    EXPECT_EQ(Json::parse(record.ToJson())["layers"][0]["eleParams"],
              Json::parse(R"([null, null, null, null, null, "7"])"));
}

TEST_F(EditorBoard, ALargePieceIsSavedOnEveryCellAndLoadsBackAsOne) {
    Put({3, 4}, ZElementName::BUBBLE_MACHINE);
    const Ref<ZEraseElement> machine = map.GetElement({3, 4}, ZElementLayer::OBJECT);
    ASSERT_TRUE(machine);
    // The rest of the test means nothing for a piece of one cell, so a change of the element rows
    // that shrinks the machine stops it here.
    ASSERT_GT(machine->width(), 1);
    const ZEraseMapData record = Saved();
    const auto& names = record.layers.at(0).elements;
    // The index uses the full width of 11, as the size has not been changed yet: the cell {3, 4}
    // is entry 3 + 4 * 11 = 47.
    for (const ZCoordinate& co : machine->GetCoordinates())
        EXPECT_EQ(names.at(size_t(co.x + co.y * 11)), "BUBBLE_MACHINE");

    // The second controller starts from an empty rectangle and takes its whole content from the
    // record.
    ZEditorEraseMapController loaded{Rect{}};
    loaded.Load(record);
    const Ref<ZEraseElement> again = loaded.GetElement({3, 4}, ZElementLayer::OBJECT);
    ASSERT_TRUE(again);
    // The references are compared, not the names: a load that made one machine per saved cell
    // would have the right names and still fail here.
    for (const ZCoordinate& co : machine->GetCoordinates())
        EXPECT_EQ(loaded.GetElement(co, ZElementLayer::OBJECT), again);
    EXPECT_EQ(again->coordinate(), (ZCoordinate{3, 4}));

    // At the right edge it would leave the level: nothing changes.
    map.SetMapSize(5, 9);
    // With a width of 5 the last column is 4, and a machine wider than one cell would need column
    // 5 as well.
    Put({4, 0}, ZElementName::BUBBLE_MACHINE);
    EXPECT_FALSE(map.GetElement({4, 0}, ZElementLayer::OBJECT));
}

// The board is 6 rows high, so a touch at y = 6 falls in the first slot above it, y = 7 in the
// second and y = 8 in the third.
TEST_F(EditorBoard, AboveTheBoardTouchesMakePrePlacedDropsAndAGapEndsAColumn) {
    map.SetMapSize(6, 6);
    Put({2, 6}, ZElementName::NORMAL_A);
    Put({2, 7}, ZElementName::NORMAL_B);
    Put({2, 8}, ZElementName::NORMAL_C);
    // Slots are counted from the board's top edge here, so {2, 1} is the piece put at y = 7.
    // Removing it leaves a gap below NORMAL_C, and the saved column stops at NORMAL_A.
    map.RemovePrePlaceElement({2, 1});
    const ZEraseMapData record = Saved();
    // Every column has its entry, also one without pieces, so the index into this list is the
    // column's x.
    ASSERT_EQ(record.prePlacedElement.size(), 6u);
    EXPECT_EQ(record.prePlacedElement[2].elements, (std::vector<std::string>{"NORMAL_A"}));
    EXPECT_TRUE(record.prePlacedElement[0].elements.empty());
    // A touch below or beside the grid's slots does nothing.
    Put({2, -1}, ZElementName::NORMAL_A);
    // The slot that the touch at y = -1 would have reached, counted from the top edge: -1 - 6 =
    // -7.
    EXPECT_FALSE(map.GetPrePlaceElement({2, -7}));
}

// Pieces, drops and collect points outside the new size are cleared from the map itself. A cell's
// weight type stays in memory and is only left out when the map is saved.
TEST_F(EditorBoard, ShrinkingRemovesWhatLiesOutsideAndKeepsUnsavedMarks) {
    map.FillDefaultMap();
    map.SetCellWeightType({9, 8}, 1);
    map.SetCollectPoint({8, 2});
    map.SetMapSize(7, 7);
    EXPECT_FALSE(map.GetElement({8, 2}, ZElementLayer::OBJECT));
    EXPECT_EQ(map.GetMap().GetExtraInfo({9, 8})->dropIndex, -1);
    EXPECT_FALSE(map.GetMap().GetExtraInfo({8, 2})->collectPoint);
    // Column 9 is outside a width of 7, yet the mark can still be read; the empty special1Cells
    // below shows that it does not reach the record.
    EXPECT_EQ(map.GetCellWeightType({9, 8}), 1);
    const ZEraseMapData record = Saved();
    EXPECT_TRUE(record.cellWeightConfig.special1Cells.empty());
    // The default drops were all in row 8, which a height of 7 cuts off, so no refill position
    // remains.
    EXPECT_TRUE(record.genPositions.empty());
    EXPECT_EQ(record.layers.at(0).elements.size(), 49u);
}

TEST_F(EditorBoard, SizesBeyondTheGridAreRefusedAlsoOnLoad) {
    // Widths run from 1 to 11 and heights from 1 to 9; the pairs step over each limit and below
    // zero.
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{0, 5}, {12, 5}, {5, 10}, {-1, -1}})
        EXPECT_THROW(map.SetMapSize(w, h), std::invalid_argument) << w << " x " << h;
    // A refused size leaves the current one in force.
    EXPECT_EQ(map.editWidth(), 11);
    ZEraseMapData tooWide;
    tooWide.width = 12;
    EXPECT_THROW(map.Load(tooWide), std::invalid_argument);
}

TEST_F(EditorBoard, TouchesOffTheGridLeaveTheExtrasAlone) {
    // One step above the top row, one to the left and one to the right of the grid. The setters
    // must neither fail nor create an entry for such a cell, so the lookup still gives null.
    for (const ZCoordinate& co : {ZCoordinate{4, 9}, ZCoordinate{-1, 2}, ZCoordinate{11, 0}}) {
        map.SetDrop(co, 3, CreatorType::Default, {});
        map.SetCollectionDrop(co);
        map.SetCollectPoint(co);
        map.RemoveDrop(co);
        EXPECT_FALSE(map.GetMap().GetExtraInfo(co));
    }
}

TEST_F(EditorBoard, GoalCountsFollowThePiecesOnTheBoard) {
    Put({0, 0}, ZElementName::RAINBOW_CAKE, "7");
    Put({3, 3}, ZElementName::DISH);
    Put({5, 5}, ZElementName::BALLOON);
    Put({6, 5}, ZElementName::BALLOON);
    // The dish is counted by its level, not as one piece. The level is asked of the piece, so the
    // expected number follows the element rows.
    const int dishLevel = map.GetElement({3, 3}, ZElementLayer::OBJECT)->level();
    EXPECT_EQ(map.CountTargetInMap(ZElementLayer::OBJECT, ZLvTarget::TOWEL), 2);
    EXPECT_EQ(map.CountTargetInMap(ZElementLayer::OBJECT, ZLvTarget::PLANT), dishLevel);
    EXPECT_EQ(map.CountTargetInMap(ZElementLayer::OBJECT, ZLvTarget::BALLOON), 2);
    // Jam must cover every cell with a piece; a cell already jammed needs none.
    const int uncovered = map.CountCellWithoutJamInMap();
    // Four pieces were put down, and a piece may cover more than one cell, so four is only the
    // lower bound.
    EXPECT_GE(uncovered, 4);
    // The jam joins the balloon already in this cell, so exactly one covered cell stops needing
    // jam.
    map.SetElement({5, 5}, ZElementName::JAM, {}, ZCellShape::CENTER, ZElementLayer::NULL_);
    EXPECT_EQ(map.CountCellWithoutJamInMap(), uncovered - 1);
}

TEST_F(EditorBoard, ChecksRefuseLevelsThatCannotBePlayed) {
    GuiList<ZLvTarget> targets = ZEditorUIBuilder::BuildSpecialTarget();
    // The position in the palette is fixed by hand, and the next line makes sure that it is the
    // jam goal. Without a source of jam on the board that goal is refused; one jam bag is enough.
    targets.GetItem(3).selected = true;
    ASSERT_EQ(targets.GetId(3), ZLvTarget::JAM);
    EXPECT_FALSE(ZEditorCheckUtils::CheckJam(map, targets));
    Put({1, 1}, ZElementName::JAM_BAG1);
    EXPECT_TRUE(ZEditorCheckUtils::CheckJam(map, targets));

    // Sets the weight of the first count kinds to "1" and leaves the others at their default, so
    // it can add kinds to a generator but take none away.
    const auto specials = [](int count) {
        std::vector<DropCfgItem> cfg = ZEditorUIBuilder::BuildSpecialDropCfg();
        const ZElementName kinds[] = {ZElementName::LINE_H, ZElementName::LINE_V, ZElementName::BOMB,
                                      ZElementName::COLOR_ERASE};
        for (DropCfgItem& item : cfg)
            for (int k = 0; k < count; ++k)
                if (item.type == kinds[k])
                    item.weight = "1";
        return CreatorPoint(cfg, CreatorType::Special);
    };
    std::vector<CreatorPoint> generators(20, specials(2));
    // The drop's index picks the entry of generators it is checked against: 10 stays as it was,
    // and 11 is the one replaced below.
    map.SetDrop({0, 8}, 10, CreatorType::Special, {});
    map.SetDrop({1, 8}, 11, CreatorType::Special, {});
    generators[11] = specials(3);
    EXPECT_TRUE(ZEditorCheckUtils::CheckSpecialCreator(map, generators));
    // Three weighted kinds passed; the fourth, COLOR_ERASE, makes the check fail although the
    // generator at index 10 is unchanged.
    generators[11] = specials(4);
    EXPECT_FALSE(ZEditorCheckUtils::CheckSpecialCreator(map, generators));

    map.SetElement({2, 2}, ZElementName::SAND_L1, {}, ZCellShape::CENTER, ZElementLayer::NULL_);
    // Sand alone passes. The iceberg put into the same cell is what turns the answer.
    EXPECT_TRUE(ZEditorCheckUtils::CheckIceberg(map));
    Put({2, 2}, ZElementName::ICEBERG);
    EXPECT_FALSE(ZEditorCheckUtils::CheckIceberg(map));

    std::vector<DropCfgItem> gifts = ZEditorUIBuilder::BuildMagicBoxDropCfg();
    for (DropCfgItem& item : gifts)
        item.weight = "0";
    // A gift list with nothing but zero weights is accepted as long as no gift box on the board
    // needs it.
    EXPECT_TRUE(ZEditorCheckUtils::CheckGiftBox(map, gifts));
    Put({4, 4}, ZElementName::GIFT_BOX1);
    EXPECT_FALSE(ZEditorCheckUtils::CheckGiftBox(map, gifts));
}

// With the interface's camera up, the controller draws the board and its marks follow every edit.
class EditorBoardOnScreen : public testing::Test {
protected:
    ShippedRows rows;
    // Built by a lambda in place, so that the camera exists before the controller below is
    // constructed.
    Handle<SceneObject> camera = [] {
        const Handle<SceneObject> object = SceneObject::Create("UICamera");
        object->AddComponent<ZUICamera>();
        return object;
    }();
    ZEditorEraseMapController map{Rect{0, 0, 600, 500}};
};

TEST_F(EditorBoardOnScreen, MarksFollowTheEdits) {
    const Handle<ZEditorEraseMapBoard>& board = map.eraseMapBoard();
    ASSERT_TRUE(board);
    const ZCoordinate co{2, 3};
    map.SetDrop(co, 12, CreatorType::Special, {ZElementName::BOMB});
    ASSERT_TRUE(board->DropLabelAt(co));
    // Special generators are numbered from 10, so index 12 reads "Special2"; a default drop shows
    // its index unchanged, as "drop3" below.
    EXPECT_EQ(board->DropLabelAt(co)->name, "Special2");
    EXPECT_TRUE(board->SpecialMarkAt(co));
    map.SetDrop(co, 3, CreatorType::Default, {});
    ASSERT_TRUE(board->DropLabelAt(co));
    EXPECT_EQ(board->DropLabelAt(co)->name, "drop3");
    // Changing the drop's type has to take the old type's mark away, not only rename the label.
    EXPECT_FALSE(board->SpecialMarkAt(co));
    map.RemoveDrop(co);
    EXPECT_FALSE(board->DropLabelAt(co));

    map.SetCollectionDrop(co);
    const Handle<SceneObject> label = board->CollectionDropLabelAt(co);
    map.SetCollectionDrop(co);
    // Setting the same drop twice keeps the one label; a second object would lie on top of the
    // first and outlive the removal.
    EXPECT_EQ(board->CollectionDropLabelAt(co).Get(), label.Get());
    map.RemoveCollectionDrop(co);
    EXPECT_FALSE(board->CollectionDropLabelAt(co));

    // One renderer per cell serves every colour of a mark.
    map.SetCellWeightType(co, 1);
    const Handle<SpriteRenderer> mark = board->CellWeightMarkAt(co);
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->color, (Color{0, 1, 0, 0.4f}));
    map.SetCellWeightType(co, 2);
    EXPECT_EQ(board->CellWeightMarkAt(co).Get(), mark.Get());
    EXPECT_EQ(mark->color, (Color{1, 0, 0, 0.4f}));
    map.SetCellWeightType(co, 0);
    // Weight type 0 hides the mark's object and keeps it, so the handle taken above remains
    // usable.
    EXPECT_FALSE(mark->GetObject()->IsActiveSelf());

    map.SetIntroCell(co, true);
    ASSERT_TRUE(board->IntroCellMarkAt(co));
    EXPECT_EQ(board->IntroCellMarkAt(co)->color, (Color{1, 0, 0, 0.4f}));
    map.SetIntroCellDisplay(false);
    EXPECT_FALSE(board->introCellRoot()->IsActiveSelf());
    // Hiding works on the common root, so the mark's own flag stays set and the cells come back as
    // they were when the root is shown again.
    EXPECT_TRUE(board->IntroCellMarkAt(co)->GetObject()->IsActiveSelf());

    // The offset is counted in cells: -2 * 128 moves the grid to y = -256.
    map.UpdateOffset({0, -2});
    EXPECT_EQ(board->currentMapGrid()->GetObject()->localPosition.y, -2 * ZEraseDefine::CELL_SIZE);
    EXPECT_EQ(ZEraseDefine::CELL_SIZE, 128);
}

} // namespace
