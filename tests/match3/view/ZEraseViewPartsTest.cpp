// The arithmetic of the classic board's views: floor masks, the visual drop's speeds and steps, the push spring, the
// lift of a flying piece and the goal flight's time.

#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseFlyElement.h"
#include "match3/view/ZEraseGroundView.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

namespace {

class ZEraseViewPartsTest : public testing::Test {
protected:
    void SetUp() override { UseShippedElementRows(); }
};

// A corner (x, y) touches the four cells from (x-1, y-1) to (x, y). Its mask adds 1 for the upper
// left cell, 2 for the upper right, 4 for the lower left and 8 for the lower right.
TEST_F(ZEraseViewPartsTest, FloorMasksFollowTheOutlineOfTheCells) {
    // One cell alone, at (1, 1) of a 3 × 3 page of holes.
    const auto lone = PageFromRows({"# # #", "# A #", "# # #"});
    // The lone cell is upper right of corner (1, 1), giving 2, and lower left of corner (2, 2),
    // giving 4. Corners that do not touch it give 0, also at the page's own corner (3, 3).
    const std::vector<std::pair<ZCoordinate, int>> loneCorners = {{{1, 1}, 2}, {{2, 1}, 1}, {{1, 2}, 8}, {{2, 2}, 4},
                                                                  {{0, 0}, 0}, {{3, 3}, 0}, {{1, 0}, 0}};
    for (const auto& [corner, mask] : loneCorners)
        EXPECT_EQ(ZEraseGroundView::CalcPieceIndex(corner, *lone), mask) << corner.ToString();
    // A full 3 × 2 page: inner corners, edges and the four outer corners.
    const auto full = PageFromRows({"A B C", "B C A"});
    // Cells off the page add nothing: the bottom edge (1, 0) has only its two upper cells, 1 + 2 =
    // 3, and the left edge (0, 1) only its right ones, 2 + 8 = 10.
    const std::vector<std::pair<ZCoordinate, int>> fullCorners = {{{1, 1}, 15}, {{1, 0}, 3}, {{1, 2}, 12},
                                                                  {{0, 1}, 10}, {{3, 1}, 5}, {{0, 0}, 2},
                                                                  {{3, 0}, 1},  {{0, 2}, 8}, {{3, 2}, 4}};
    for (const auto& [corner, mask] : fullCorners)
        EXPECT_EQ(ZEraseGroundView::CalcPieceIndex(corner, *full), mask) << corner.ToString();
}

// The editor's floor: a position shows ground inside the level's real size, on a cell, unless its piece is NULL.
TEST_F(ZEraseViewPartsTest, EditorFloorShowsTheCellsInsideTheRealSize) {
    // The first text row is the top one, so A is at (0, 1) and NULL at (2, 0).
    const auto map = MakeRef<ZEraseMap>(PageFromRows({"A # .", "B C NULL"}), nullptr, true);
    struct Case {
        ZCoordinate co;
        int32_t realWidth;
        bool present;
    };
    // Cell (2, 1) is empty yet shows floor at width 3; at width 2 it lies outside the level. The
    // last two cases step off the page to the left and over the top.
    const std::vector<Case> cases = {{{0, 1}, 3, true},  {{1, 1}, 3, false},  {{2, 1}, 3, true}, {{2, 1}, 2, false},
                                     {{2, 0}, 3, false}, {{-1, 0}, 3, false}, {{0, 2}, 3, false}};
    for (const Case& c : cases)
        EXPECT_EQ(ZEraseGroundView::isEditorHasCell(*map, c.realWidth, 2, c.co), c.present)
            << c.co.ToString() << " in " << c.realWidth;
    // Corner (1, 2) sits over A and the hole; corner (3, 1) beside the empty cell and the NULL piece.
    EXPECT_EQ(ZEraseGroundView::CalcPieceIndex({1, 2}, *map, 3, 2), 4);
    EXPECT_EQ(ZEraseGroundView::CalcPieceIndex({3, 1}, *map, 3, 2), 1);
    // At width 2 the cell (2, 1) no longer counts, so the 1 of the line above is gone.
    EXPECT_EQ(ZEraseGroundView::CalcPieceIndex({3, 1}, *map, 2, 2), 0);
}

TEST_F(ZEraseViewPartsTest, SpliceLayerRedrawsOnlyWhatChanges) {
    const Handle<SceneObject> object = SceneObject::Create("jam");
    const Handle<ZEraseSpliceElementLayer> layer = object->AddComponent<ZEraseSpliceElementLayer>();
    // One entry for each mask from 0 to 15, so a lookup by mask stays in range.
    layer->elementPieceCfg.resize(16);
    layer->Init(3, 3, ZElementLayer::SAND);
    layer->UpdateCoordinate({1, 1}, true);
    // The four corners of the cell get pieces; the far corner has none.
    for (const ZCoordinate corner : {ZCoordinate{1, 1}, {2, 1}, {1, 2}, {2, 2}})
        ASSERT_TRUE(layer->PieceAt(corner)) << corner.ToString();
    EXPECT_FALSE(layer->PieceAt({0, 0}));
    EXPECT_EQ(layer->PieceAt({1, 1})->sortingOrder, 50);
    // Setting a cell that is already set must not build its pieces again, so the child count has
    // to stay the same.
    const size_t children = object->ChildCount();
    layer->UpdateCoordinate({1, 1}, true);
    EXPECT_EQ(object->ChildCount(), children);
    // Leaving the cell hides its pieces; off the page nothing happens.
    layer->UpdateCoordinate({1, 1}, false);
    // The piece is kept and switched off, so PieceAt still finds it after the cell is cleared.
    EXPECT_FALSE(layer->PieceAt({1, 1})->GetObject()->IsActiveSelf());
    layer->UpdateCoordinate({5, 5}, true);
    EXPECT_FALSE(layer->HasRecord({5, 5}));
    object->DestroyImmediately();
}

TEST_F(ZEraseViewPartsTest, DropSpeedsComeFromTheFallConstants) {
    ZEraseDropDriver driver;
    driver.Init(nullptr);
    EXPECT_FLOAT_EQ(driver.initSpeed(), 727.5f);
    EXPECT_FLOAT_EQ(driver.maxSpeed(), 2667.5f);
    EXPECT_FLOAT_EQ(driver.accelerate(), 727.5f);
    // At top speed nothing accelerates any more, so the time is plain distance over speed.
    EXPECT_FLOAT_EQ(driver.CalculateTime(driver.maxSpeed(), 128), 128 / driver.maxSpeed());
    // From the initial speed, 727.5 t + 727.5 t² / 2 = 128 gives t = √1.3519 - 1, about 0.1627 s.
    EXPECT_NEAR(driver.CalculateTime(driver.initSpeed(), 128), 0.1627f, 0.0005f);
}

TEST_F(ZEraseViewPartsTest, AFallCrossesCellsWithinOneFrameAndStopsOnlyAtItsLastCell) {
    const auto page = PageFromRows({"A", ".", "."});
    const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
    ZEraseDropDriver driver;
    driver.Init(map);
    const auto piece = map->GetElement({0, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    ASSERT_TRUE(piece);
    // The piece goes to its bottom cell on the map at once, while its drop info still holds the
    // way there. It is taken off the old cell first, so that it does not stand in two cells.
    map->RemoveElement({0, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    map->SetElement({0, 0}, piece, true);
    // The drawn position starts back at the top cell, and the two drops after it are queued in the
    // order of the fall.
    piece->dropInfo()->SetPosition(ZCoordinate(0, 2).ToMapPosition());
    piece->dropInfo()->AddDrop({0, 2}, {0, 1}, 0, ZEraseDropType::NORMAL);
    piece->dropInfo()->AddDrop({0, 1}, {0, 0}, 0, ZEraseDropType::NORMAL);
    // A frame with no time moves nothing but starts the piece at its initial speed.
    driver.Update(0);
    EXPECT_FLOAT_EQ(piece->dropInfo()->fallingSpeed, driver.initSpeed());
    EXPECT_EQ(piece->dropInfo()->moves().size(), 2u);
    // A long frame crosses the first cell and carries on into the second, still falling.
    driver.Update(0.2f);
    // Starting at 727.5 units a second, 0.2 s covers at least 145.5 units: past the first cell's
    // 128, but short of the 256 of both.
    EXPECT_EQ(piece->dropInfo()->moves().size(), 1u);
    EXPECT_GT(piece->dropInfo()->fallingSpeed, 0);
    EXPECT_LT(piece->dropInfo()->position().y, ZCoordinate(0, 1).ToMapPosition().y);
    // More than enough time for the rest of the way, so the piece must stop exactly on its last
    // cell and lose its speed instead of overshooting.
    driver.Update(0.5f);
    EXPECT_FALSE(piece->dropInfo()->hasMove());
    EXPECT_EQ(piece->dropInfo()->fallingSpeed, 0);
    EXPECT_EQ(piece->dropInfo()->position(), ZCoordinate(0, 0).ToMapPosition());
}

TEST_F(ZEraseViewPartsTest, PushesAreCappedAndSettleBackToRest) {
    const Handle<SceneObject> object = SceneObject::Create("piece");
    const Handle<SceneObject> content = SceneObject::Create("content", object.Get());
    const Handle<ZEraseElementRigidBody> body = object->AddComponent<ZEraseElementRigidBody>();
    // The displacement is shown on this child, which Reset must bring back to zero.
    body->content = content;
    // Far above the limit, so the speed must come out as MAX_SPEED.
    body->AddForce({10000, 0}, 0);
    EXPECT_FLOAT_EQ(glm::length(body->speed()), static_cast<float>(body->MAX_SPEED));
    EXPECT_TRUE(body->isMoving());
    body->Reset();
    EXPECT_FALSE(body->isMoving());
    EXPECT_EQ(content->localPosition, Vec3(0));
    object->DestroyImmediately();
}

TEST_F(ZEraseViewPartsTest, AFlyingPieceRisesToItsHeightHalfway) {
    const Handle<SceneObject> object = SceneObject::Create("fly");
    const Handle<ZEraseFlyElement> fly = object->AddComponent<ZEraseFlyElement>();
    fly->mainIcon = SceneObject::Create("main", object.Get())->AddComponent<SpriteRenderer>();
    fly->shadowIcon = SceneObject::Create("shadow", object.Get())->AddComponent<SpriteRenderer>();
    // Halfway the lift is the full 256. The icon grows by a thousandth per unit, to 1.256, and the
    // shadow shrinks by 256 / 1500, to about 0.829.
    fly->ShowLift(0.5f, 256);
    EXPECT_FLOAT_EQ(fly->mainIcon->GetObject()->localPosition.y, 256);
    EXPECT_FLOAT_EQ(fly->mainIcon->GetObject()->localScale.x, 1.256f);
    EXPECT_NEAR(fly->shadowIcon->GetObject()->localScale.x, 1 - 256.0f / 1500, 1e-5);
    for (const float t : {0.0f, 1.0f}) {
        fly->ShowLift(t, 256);
        EXPECT_FLOAT_EQ(fly->mainIcon->GetObject()->localPosition.y, 0);
        EXPECT_FLOAT_EQ(fly->mainIcon->GetObject()->localScale.x, 1);
    }
    fly->SetSortingOrder(static_cast<int>(SortingLayer::GameUI), 1000);
    // One below the given order, so the shadow lies under its piece.
    EXPECT_EQ(fly->shadowIcon->sortingOrder, 999);
    object->DestroyImmediately();
}

TEST_F(ZEraseViewPartsTest, GoalFlightsTakeBetweenSixTenthsAndOneSecondAndHeadlessMakesNothing) {
    // The middle case fits 1600 units a second: 1200 / 1600 = 0.75. By that rule 800 would take
    // 0.5 s and 2400 would take 1.5 s, so both are clamped.
    EXPECT_FLOAT_EQ(ZPredefinedAnim::FlyTime(800), 0.6f);
    EXPECT_FLOAT_EQ(ZPredefinedAnim::FlyTime(1200), 0.75f);
    EXPECT_FLOAT_EQ(ZPredefinedAnim::FlyTime(2400), 1);
    // A headless factory makes nothing at all.
    ZPredefinedAnim headless(nullptr, true);
    const auto piece = MakeRef<ZEraseElement>(ZElementName::NORMAL_A, ZCellShape::CENTER, ZElementLayer::NULL_);
    EXPECT_FALSE(headless.FlyToTarget(piece, true));
    EXPECT_TRUE(headless.EraseWithFx(piece, "fx", 0.1f, "").empty());
    EXPECT_TRUE(headless.SimpleModify(piece, piece, 0).empty());
    EXPECT_FALSE(headless.CreateElementView(piece));
}

} // namespace
