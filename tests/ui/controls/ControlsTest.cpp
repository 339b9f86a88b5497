/*
 * Checks the reusable controls: a scrolling list that keeps row objects only for the visible part,
 * a page indicator that reuses its dots, and a button that ignores clicks for a while after one.
 * The list tests share a fixture with fixed sizes, so row positions and scroll offsets can be
 * computed by hand. Rows are made and moved as frames run, so these tests run frames before they
 * look.
 */
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "ui/controls/ZPageIndicator.h"
#include "ui/controls/ZScrollRectLoop.h"

#include <gmock/gmock.h>

namespace {

// A 400 by 300 scroll view on a 1280 by 720 canvas, with a row template 60 high.
class ListFixture : public testing::Test {
protected:
    void SetUp() override {
        const Handle<SceneObject> root = SceneObject::Create("hud");
        canvas = root->AddComponent<Canvas>();
        canvas->SetScreenSize({1280, 720});
        list = SceneObject::Create("list", root.Get());
        RectTransform& area = RectOf(*list);
        area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
        area.sizeDelta = {400, 300};
        const Handle<SceneObject> content = SceneObject::Create("content", list.Get());
        RectTransform& contentArea = RectOf(*content);
        // Anchored at the top left, so rows further down the list have more negative y positions:
        // one that begins at 180 sits at -180.
        contentArea.anchorMin = contentArea.anchorMax = contentArea.pivot = Vec2{0, 1};
        const Handle<ScrollView> view = list->AddComponent<ScrollView>();
        view->content = content->GetComponent<RectTransform>();
        row = SceneObject::Create("row", root.Get());
        RectOf(*row).sizeDelta = {400, 60};
        // The template itself is switched off, while the rows made from it must be active.
        row->SetActive(false);
        loop = list->AddComponent<ZScrollRectLoop>();
        loop->adapterParams.content = view->content;
    }

    Handle<Canvas> canvas;
    Handle<SceneObject> list;
    Handle<SceneObject> row;
    Handle<ZScrollRectLoop> loop;
};

TEST_F(ListFixture, KeepsOnlyVisibleRowsAndRefillsThemOnRefresh) {
    loop->Refresh(10);
    EXPECT_EQ(loop->GetItemViewsHolder(0), nullptr) << "nothing before Init";

    std::vector<int> filled;
    loop->Init(
        100, row, nullptr, [&filled](ZItemViewsHolder& item) { filled.push_back(item.ItemIndex); }, nullptr, nullptr);
    RunFrames(2);
    const Handle<RecyclingList> recycling = list->GetComponent<RecyclingList>();
    EXPECT_FLOAT_EQ(recycling->rowHeight, 60) << "without a height callback rows are as high as the template";
    ASSERT_NE(loop->GetItemViewsHolder(0), nullptr);
    EXPECT_TRUE(loop->GetItemViewsHolder(0)->root->IsActiveSelf());
    EXPECT_EQ(loop->GetItemViewsHolder(50), nullptr);
    // A view 300 high shows five rows of 60, so a hundred entries must not lead to ten row
    // objects.
    EXPECT_LT(recycling->RowObjectCount(), 10);
    EXPECT_THAT(filled, testing::Contains(0));

    loop->ScrollTo(50, true);
    RunFrames(2);
    EXPECT_NE(loop->GetItemViewsHolder(50), nullptr);
    // Scrolling centres the entry: 50 rows of 60 above it, plus half a row, minus half the view,
    // gives 2880.
    EXPECT_FLOAT_EQ(list->GetComponent<ScrollView>()->Scroll().Offset().y, 50 * 60 + 30 - 150);

    // An entry count of 0 takes away the rows that were shown.
    loop->Refresh(0);
    RunFrames(1);
    EXPECT_EQ(loop->GetItemViewsHolder(0), nullptr);
}

TEST_F(ListFixture, RowsTakeTheHeightsThatTheCallbackGives) {
    // Even entries 40 high, odd ones 100: entry 3 begins at 40 + 100 + 40.
    loop->Init(50, row, nullptr, nullptr, [](int index) { return index % 2 == 0 ? 40.0f : 100.0f; }, nullptr);
    RunFrames(2);
    ASSERT_NE(loop->GetItemViewsHolder(3), nullptr);
    const RectTransform& third = RectOf(*loop->GetItemViewsHolder(3)->root);
    EXPECT_FLOAT_EQ(third.anchoredPosition.y, -180);
    EXPECT_FLOAT_EQ(third.sizeDelta.y, 100);
    EXPECT_EQ(loop->GetItemViewsHolder(5), nullptr) << "entry 5 begins at 320, below the 300 high view";

    loop->ScrollTo(21, true);
    RunFrames(2);
    ASSERT_NE(loop->GetItemViewsHolder(21), nullptr);
    // Entries 0 to 20 make ten pairs of 140 and one more of 40; adding half of entry 21 and
    // subtracting half the view gives 1340.
    EXPECT_FLOAT_EQ(list->GetComponent<ScrollView>()->Scroll().Offset().y, 10 * 140 + 40 + 50 - 150);
}

TEST(PageIndicator, HidesSurplusDotsAndShowsThemAgainWithoutNewOnes) {
    const Handle<SceneObject> object = SceneObject::Create("pages");
    // Kept inactive until the icon and the sprite names are set, so that activation finds the
    // component complete.
    object->SetActive(false);
    object->AddComponent<LayoutGroup>();
    const Handle<SceneObject> first = SceneObject::Create("dot", object.Get());
    const Handle<UiImage> icon = first->AddComponent<UiImage>();
    const Handle<ZPageIndicator> pages = object->AddComponent<ZPageIndicator>();
    pages->_icon = icon;
    pages->_enableSprite = "on";
    pages->_disableSprite = "off";
    object->SetActive(true);

    pages->count(5);
    ASSERT_EQ(pages->Icons().size(), 5u);
    pages->index(2);
    EXPECT_EQ(pages->Icons()[2]->art, "on");
    EXPECT_EQ(pages->Icons()[0]->art, "off");
    // Icons keeps the hidden dots too, so its size stays 5 while only three are shown.
    pages->count(3);
    EXPECT_FALSE(pages->Icons()[3]->GetObject()->IsActiveSelf());
    EXPECT_FALSE(pages->Icons()[4]->GetObject()->IsActiveSelf());
    pages->count(5);
    EXPECT_EQ(pages->Icons().size(), 5u);
    EXPECT_TRUE(pages->Icons()[4]->GetObject()->IsActiveSelf());
    // An index past the last dot lights none and turns off the one that was lit before.
    pages->index(9);
    EXPECT_EQ(pages->Icons()[2]->art, "off");
    pages->count(0);
    for (const Handle<UiImage>& dot : pages->Icons())
        EXPECT_FALSE(dot->GetObject()->IsActiveSelf());
}

TEST(ButtonCoolDown, ASecondClickWithinTheCoolDownDoesNothing) {
    const Handle<SceneObject> root = SceneObject::Create("hud");
    const Handle<Canvas> canvas = root->AddComponent<Canvas>();
    canvas->SetScreenSize({1280, 720});
    const Handle<SceneObject> object = SceneObject::Create("buy", root.Get());
    RectTransform& area = RectOf(*object);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.sizeDelta = {100, 100};
    object->AddComponent<UiPanel>();
    const Handle<UiButton> button = object->AddComponent<UiButton>();
    object->AddComponent<ZButtonCoolDown>();
    int clicks = 0;
    button->onClick.AddListener({button, [&clicks] { ++clicks; }});
    RunFrames(1);
    // Press and release both land in the middle of the 100 by 100 button; a frame then separates
    // one tap from the next.
    const auto tap = [&canvas] {
        canvas->PointerDown(0, {50, 50});
        canvas->PointerUp(0, {50, 50});
        RunFrames(1);
    };
    tap();
    tap();
    EXPECT_EQ(clicks, 1);
    // The cool-down must be over within 1.1 s of the click.
    RunSeconds(1.1);
    tap();
    EXPECT_EQ(clicks, 2);
    // The third tap has just begun a new cool-down, so without the hide the button would still be
    // locked here.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(button->interactable) << "hiding the object ends the cool-down";
}

} // namespace
