#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/ScrollView.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/Drawing.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "toolkit/scrolllists/SelectionScrollRect.h"
#include "toolkit/scrolllists/SnappingScrollRect.h"
#include "toolkit/scrolllists/TestDynamicScrollList.h"

#include <gmock/gmock.h>

#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

// A canvas of 1280 by 720, so that canvas units are screen pixels.
class ScrollLists : public testing::Test {
protected:
    ScrollLists() {
        root = SceneObject::Create("hud");
        canvas = root->AddComponent<Canvas>();
        canvas->SetScreenSize({1280, 720});
    }

    Handle<SceneObject> Place(const std::string& name, Rect rect, SceneObject* parent) {
        const Handle<SceneObject> object = SceneObject::Create(name, parent);
        RectTransform& area = RectOf(*object);
        area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
        area.anchoredPosition = rect.Min();
        area.sizeDelta = rect.Size();
        object->AddComponent<UiPanel>();
        return object;
    }

    // A horizontal strip of `count` cards 300 apart in a view 300 wide; the view's own pivot is the focus point.
    Handle<ScrollView> Strip(int count, bool horizontal = true) {
        view = Place("strip", {100, 100, 300, 200}, root.Get());
        RectOf(*view).pivot = {0, 0};
        content = SceneObject::Create("cards", view.Get());
        RectOf(*content).sizeDelta = horizontal ? Vec2{300.f * count, 200} : Vec2{300, 200.f * count};
        for (int i = 0; i < count; ++i)
            Place("card" + std::to_string(i),
                  horizontal ? Rect{300.f * i, -200, 300, 200} : Rect{0, -200.f * (i + 1), 300, 200}, content.Get());
        const Handle<ScrollView> scroll = view->AddComponent<ScrollView>();
        scroll->content = &RectOf(*content);
        scroll->horizontal = horizontal;
        scroll->vertical = !horizontal;
        canvas->Layout();
        scroll->Refresh();
        canvas->Layout();
        return scroll;
    }

    Handle<SceneObject> root;
    Handle<Canvas> canvas;
    Handle<SceneObject> view;
    Handle<SceneObject> content;
};

TEST_F(ScrollLists, ASnapTakesTheDistanceOverTheSpeedCappedOnlyWithoutAnOverride) {
    const Handle<ScrollView> scroll = Strip(4);
    const Handle<SnappingScrollRect> snapping = view->AddComponent<SnappingScrollRect>();
    snapping->_snapPivotOffset = RectOf(*content->Child(0)).GetObject()->Position() - view->Position();
    EXPECT_EQ(snapping->GetClosestElementId(), 0);

    snapping->FocusElement(1);
    EXPECT_TRUE(snapping->IsSnapping());
    EXPECT_FLOAT_EQ(snapping->SnapDuration(), 1);
    EXPECT_FALSE(scroll->IsEnabled());
    RunSeconds(1.1);
    EXPECT_FALSE(snapping->IsSnapping());
    EXPECT_TRUE(scroll->IsEnabled());
    EXPECT_NEAR(scroll->Scroll().Offset().x, 300, 0.5);
    EXPECT_EQ(snapping->GetClosestElementId(), 1);

    snapping->FocusElement(2, 600.f);
    EXPECT_FLOAT_EQ(snapping->SnapDuration(), 0.5f);
    RunSeconds(0.6);
    snapping->FocusElement(3, 100.f);
    EXPECT_FLOAT_EQ(snapping->SnapDuration(), 3);
    snapping->ImmediatelySnapToElement(3);
    EXPECT_FALSE(snapping->IsSnapping());
    EXPECT_NEAR(scroll->Scroll().Offset().x, 900, 0.5);

    // There is no card after the last one.
    snapping->FocusNextElement();
    EXPECT_FALSE(snapping->IsSnapping());
    snapping->FocusPreviousElement();
    EXPECT_TRUE(snapping->IsSnapping());
}

TEST_F(ScrollLists, ANewSnappingListComesToRestOnTheClosestCard) {
    const Handle<ScrollView> scroll = Strip(4);
    scroll->Scroll().SetOffset({420, 0});
    scroll->Refresh();
    canvas->Layout();
    const Handle<SnappingScrollRect> snapping = view->AddComponent<SnappingScrollRect>();
    snapping->_snapPivotOffset =
        RectOf(*content->Child(0)).GetObject()->Position() - view->Position() + Vec3(420, 0, 0);
    RunSeconds(1.5);
    EXPECT_NEAR(scroll->Scroll().Offset().x, 300, 0.5);
}

TEST_F(ScrollLists, SelectionFollowsTheScrollOneStepPerItem) {
    const Handle<ScrollView> scroll = Strip(5);
    const Handle<SelectionScrollRect> selection = view->AddComponent<SelectionScrollRect>();
    int changes = 0;
    std::vector<int> partial;
    selection->SelectionChanged.AddListener({Unowned, [&changes] { ++changes; }});
    selection->PartialVisibilityReached.AddListener(
        {Unowned, [&partial](int direction) { partial.push_back(direction); }});
    selection->Initialize();
    EXPECT_EQ(changes, 1);
    const float range = scroll->Scroll().MaxOffset().x;
    for (const float at : {0.05f, 0.12f, 0.23f}) {
        scroll->Scroll().SetOffset({at * range, 0});
        scroll->Refresh();
    }
    EXPECT_EQ(selection->SelectedIndex(), 1);
    EXPECT_EQ(changes, 2);
    EXPECT_THAT(partial, testing::ElementsAre(1));

    scroll->Scroll().SetOffset({0.02f * range, 0});
    scroll->Refresh();
    EXPECT_EQ(selection->SelectedIndex(), 0);
    EXPECT_THAT(partial, testing::ElementsAre(1, -1));
}

class DynamicList : public ScrollLists {
protected:
    DynamicList() {
        Service<TemplateLibrary>().Add("TestRow", Json::parse(R"({"name": "row", "components": {
            "RectTransform": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 0], "sizeDelta": [260, 26]},
            "UiPanel": {"cornerRadius": 6}},
            "children": [{"name": "label", "components": {"RectTransform": {"anchorMin": [0, 0], "anchorMax": [1, 1],
                                                                          "anchoredPosition": [8, 0], "sizeDelta": [-16, 0]},
                          "UiText": {"text": ""}}}]})"));
        listObject = Place("list", {100, 100, 300, 320}, root.Get());
        RectOf(*listObject).pivot = {0, 0};
        list = listObject->AddComponent<TestDynamicScrollList>();
        list->_zeroItemPositionOffset = {20, 0};
    }

    Handle<SceneObject> listObject;
    Handle<TestDynamicScrollList> list;
};

TEST_F(DynamicList, KeepsOnlyTheWindowOfItemsAndPullsBackFromItsEnds) {
    list->Setup(std::make_shared<TestDynamicListProvider>("TestRow", 20));
    EXPECT_FLOAT_EQ(list->ListRange(), 510);
    ASSERT_EQ(list->LiveItems().size(), 10u);
    list->SnapToTop();
    EXPECT_FLOAT_EQ(list->LiveItems().at(0)->GetRectTransform().anchoredPosition.y, -30);
    EXPECT_FLOAT_EQ(list->LiveItems().at(1)->GetRectTransform().anchoredPosition.y, -60);
    EXPECT_EQ(list->LiveItems().at(3)->GetObject()->name, "DATA: 3");

    list->HandleDragging(95);
    EXPECT_EQ(list->FirstVisibleIndex(), 3);
    EXPECT_FALSE(list->LiveItems().contains(0));
    EXPECT_TRUE(list->LiveItems().contains(12));
    EXPECT_NEAR(list->FirstItemOffset(), 5, 1e-4);

    list->SnapToTop();
    list->HandleDragging(-50);
    EXPECT_FLOAT_EQ(list->VirtualPosition(), -10);
    EXPECT_FALSE(list->IsScrolling());
    RunFrames(1);
    EXPECT_NEAR(list->VirtualPosition(), -10 + 10 * (3.f / 60), 1e-3);

    auto few = std::make_shared<TestDynamicListProvider>("TestRow", 2);
    list->Setup(few);
    EXPECT_FLOAT_EQ(list->ListRange(), 0);
    EXPECT_EQ(list->LiveItems().size(), 2u);
}

// A fling past either end stops at the end's elastic edge and is pulled back, as inertia never carries on past it.
TEST_F(DynamicList, AFlingPastAnEndStopsAtItsEdgeAndComesBack) {
    struct Case {
        const char* name;
        float drag;
        float end;
        float edge;
    };
    // Each case runs on its own, so that one that fails does not hide the other.
    const auto check = [this](const Case& fling) {
        SCOPED_TRACE(fling.name);
        list->Setup(std::make_shared<TestDynamicListProvider>("TestRow", 20));
        list->SnapToTop();
        PointerData pointer;
        list->OnBeginDrag(pointer);
        pointer.position.y = fling.drag;
        list->OnDrag(pointer);
        list->OnEndDrag(pointer);
        ASSERT_TRUE(list->IsScrolling());

        // The inertia runs until the frame the edge is reached, which the pull back starts from.
        for (int frame = 0; frame < 5 && list->IsScrolling(); ++frame)
            RunFrames(1);
        ASSERT_FALSE(list->IsScrolling()) << "still scrolling at " << list->VirtualPosition();
        const float past = (list->VirtualPosition() - fling.end) / (fling.edge - fling.end);
        ASSERT_GT(past, 0.9f) << "stopped at " << list->VirtualPosition();
        ASSERT_LE(past, 1.f) << "stopped at " << list->VirtualPosition();

        float distance = std::fabs(list->VirtualPosition() - fling.end);
        for (int frame = 0; frame < 120; ++frame) {
            RunFrames(1);
            const float now = std::fabs(list->VirtualPosition() - fling.end);
            ASSERT_LT(now, distance) << "frame " << frame << " at " << list->VirtualPosition();
            distance = now;
        }
        EXPECT_LT(distance, 0.1f);
        EXPECT_FALSE(list->IsScrolling());
    };
    for (const Case& fling : {Case{"past the bottom", 505, 510, 520}, Case{"past the top", -5, 0, -10}})
        check(fling);
}

// A drag moves the list with the finger from where it was pressed: once past the threshold the list has moved the
// whole way from the press, and only the vertical distance counts.
TEST_F(DynamicList, ADragFollowsTheFingerFromThePress) {
    struct Case {
        const char* name;
        std::vector<Vec2> moves;
        std::vector<float> positions;
    };
    const Vec2 press{250, 200};
    const Case cases[] = {
        {"up past the threshold and on", {{250, 206}, {250, 215}, {250, 260}}, {0, 15, 60}},
        {"up, below the press and up again", {{250, 212}, {250, 190}, {250, 230}}, {12, -10, 30}},
        {"sideways first", {{262, 203}, {262, 240}}, {3, 40}},
    };
    for (const Case& drag : cases) {
        SCOPED_TRACE(drag.name);
        list->Setup(std::make_shared<TestDynamicListProvider>("TestRow", 20));
        list->SnapToTop();
        canvas->Layout();
        ASSERT_TRUE(canvas->PointerDown(1, press));
        for (size_t i = 0; i < drag.moves.size(); ++i) {
            canvas->PointerMove(1, drag.moves[i]);
            EXPECT_FLOAT_EQ(list->VirtualPosition(), drag.positions[i]) << "move " << i;
        }
        canvas->PointerUp(1, drag.moves.back());
        RunFrames(120);
    }
}

// Without inertia a released list stops where it was let go, and one let go past an end is pulled back to it by its
// elasticity; neither goes on counting as scrolling.
TEST_F(DynamicList, WithoutInertiaAReleasedListRestsOrIsPulledBackToItsEnd) {
    struct Case {
        const char* name;
        float drag;
        float rest;
    };
    const Case cases[] = {{"inside the list", 100, 100}, {"past the bottom", 515, 510}, {"past the top", -6, 0}};
    for (const Case& release : cases) {
        SCOPED_TRACE(release.name);
        list->_inertia = false;
        list->Setup(std::make_shared<TestDynamicListProvider>("TestRow", 20));
        list->SnapToTop();
        PointerData pointer;
        list->OnBeginDrag(pointer);
        pointer.position.y = release.drag;
        list->OnDrag(pointer);
        list->OnEndDrag(pointer);
        RunFrames(1);
        EXPECT_FALSE(list->IsScrolling()) << "at " << list->VirtualPosition();
        RunFrames(180);
        EXPECT_NEAR(list->VirtualPosition(), release.rest, 0.1f);
        EXPECT_FALSE(list->IsScrolling());
    }
}

TEST_F(DynamicList, ADesignedBootstrapFillsTheListItNamesWhenItStarts) {
    Service<TemplateLibrary>().Add("TestListDemo", Json::parse(R"({"name": "demo", "children": [
        {"name": "rows", "components": {"RectTransform": {"sizeDelta": [300, 320]}, "TestDynamicScrollList": {"_itemHeight": 40, "_maxConcurrentItems": 5}}},
        {"name": "bootstrap", "components": {"TestDynamicListBootstrap":
            {"_itemTemplate": "TestRow", "_testedList": "../rows", "_itemCount": 7}}}]})"));
    const Handle<SceneObject> demo = Service<TemplateLibrary>().Instantiate("TestListDemo", root.Get());
    const Handle<TestDynamicScrollList> rows = demo->Find("rows")->GetComponent<TestDynamicScrollList>();
    ASSERT_TRUE(rows);
    EXPECT_TRUE(rows->LiveItems().empty());

    RunFrames(1);
    ASSERT_EQ(rows->LiveItems().size(), 5u);
    EXPECT_FLOAT_EQ(rows->ListRange(), 160);
    EXPECT_EQ(rows->LiveItems().at(4)->GetObject()->name, "DATA: 4");
    EXPECT_FLOAT_EQ(rows->LiveItems().at(4)->GetRectTransform().anchoredPosition.y, -200);
    EXPECT_EQ(rows->LiveItems().at(4)->GetObject()->Parent().Get(), rows->GetObject());
}

TEST_F(DynamicList, ShowsColouredNumberedRowsWhileScrolled) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    // A list is shown through a mask of its designed window.
    listObject->AddComponent<RectMask>();
    list->Setup(std::make_shared<TestDynamicListProvider>("TestRow", 40));
    list->HandleDragging(75);
    // A press holds it there, with no inertia.
    PointerData press;
    list->OnPointerDown(press);
    RunFrames(1);
    canvas->Layout();
    const Image shot = PaintOffscreen({1280, 720}, Color::FromBytes(0xf7, 0xef, 0xdc),
                                      [this](Painter& painter) { canvas->Paint(painter); });
    if (const char* folder = std::getenv("TOOLKIT_SHOT_DIR"))
        shot.Save(std::string(folder) + "/dynamic-list.png");
    // The first row shown is data 2, red, under the list's top edge.
    const Color top = shot.Pixel(200, 720 - (100 + 320) + 10);
    EXPECT_TRUE(Near(top, Color{1, 0, 0, 1}, 0.1f)) << top.r << " " << top.g << " " << top.b;
}

} // namespace
