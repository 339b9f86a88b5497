/*
 * Builds small canvases out of scene objects and checks where things are laid out, what a pointer
 * or typed text reaches, and what is painted. Most tests call the canvas directly with screen
 * points; those about several layers push events through the Input service and run frames, so that
 * widgets, canvas and world compete for the same tap. Layout has to run before corners are read,
 * and canvas points count y upwards from the bottom while stage widgets are placed from the top.
 * The painting tests draw an image offscreen and compare single pixels.
 */
#include "platform/canvas/Canvas.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/TapTargets.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

using testing::ElementsAre;

// A canvas of 1280 by 720 on a screen of the same size, so that canvas units are screen pixels.
class CanvasTest : public testing::Test {
protected:
    // Each test gets its own root and canvas; the explicit screen size keeps the coordinates
    // independent of the real window.
    void SetUp() override {
        root = SceneObject::Create("hud");
        canvas = root->AddComponent<Canvas>();
        canvas->SetScreenSize({1280, 720});
    }

    // A child rectangle by its bottom-left corner and size, in screen pixels.
    Handle<SceneObject> Place(const char* name, Rect rect, SceneObject* parent = nullptr) {
        const Handle<SceneObject> object = SceneObject::Create(name, parent ? parent : root.Get());
        RectTransform& area = RectOf(*object);
        // With anchors and pivot all at the parent's bottom-left corner, the position is simply
        // the offset of the rectangle's own bottom-left corner, and sizeDelta is its full size.
        area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
        area.anchoredPosition = rect.Min();
        area.sizeDelta = rect.Size();
        // The panel gives the rectangle a surface that pointers can hit; tests that want a
        // rectangle to let them through turn its raycastTarget off.
        object->AddComponent<UiPanel>();
        return object;
    }
    void Tap(Vec2 point) {
        canvas->PointerDown(0, point);
        canvas->PointerUp(0, point);
    }
    // A tap through the one input path, which asks every layer that takes pointers.
    static void TapByInput(Vec2 screen) {
        Input& input = Service<Input>();
        input.Push(PointerEvent{0, PointerPhase::Began, screen});
        // Pushed events are handled when a frame runs, so press and release each get a frame of
        // their own.
        RunFrames(1);
        input.Push(PointerEvent{0, PointerPhase::Ended, screen});
        RunFrames(1);
    }
    // Moves in ten equal steps with a frame after each, so that controls see a continuous drag
    // with time passing and not a single jump. The release is at the end point itself.
    void Drag(Vec2 from, Vec2 to) {
        canvas->PointerDown(0, from);
        for (int step = 1; step <= 10; ++step) {
            canvas->PointerMove(0, from + (to - from) * (static_cast<float>(step) / 10));
            RunFrames(1);
        }
        canvas->PointerUp(0, to);
    }

    Handle<SceneObject> root;
    Handle<Canvas> canvas;
};

// The bar hangs from the top edge and stretches across. Its width is 1280 - 40 = 1240, centred by
// the pivot, so it runs from x 20 to 1260; its height of 100 reaches down from 720 to 620.
TEST_F(CanvasTest, AnchorsFollowTheParentAndTheScreen) {
    const Handle<SceneObject> bar = SceneObject::Create("bar", root.Get());
    RectTransform& rect = RectOf(*bar);
    rect.anchorMin = {0, 1};
    rect.anchorMax = {1, 1};
    rect.pivot = {0.5f, 1};
    rect.sizeDelta = {-40, 100};
    canvas->Layout();
    std::array<Vec3, 4> corners = rect.WorldCorners();
    EXPECT_EQ(Vec2(corners[0]), Vec2(20, 620));
    EXPECT_EQ(Vec2(corners[2]), Vec2(1260, 720));

    // A wider screen keeps the bar across it, at the canvas's scale.
    canvas->SetScreenSize({2560, 1080});
    canvas->Layout();
    corners = rect.WorldCorners();
    // The margin of 20 canvas units on the right grows with the scale factor, while the anchor
    // itself stays on the screen's edge.
    EXPECT_NEAR(corners[2].x, 2560 - 20 * canvas->ScaleFactor(), 0.01);
    EXPECT_NEAR(corners[2].y, 1080, 0.01);
}

TEST_F(CanvasTest, ButtonsClickAndEmptySpaceLetsThrough) {
    const Handle<SceneObject> play = Place("play", {100, 100, 200, 80});
    const Handle<UiButton> button = play->AddComponent<UiButton>();
    std::vector<std::string> heard;
    // Reads the selection while the click is being handled, so a canvas that set it only
    // afterwards would fail here.
    button->onClick.AddListener({Unowned, [&] { heard.push_back(canvas->Selected()->name); }});

    EXPECT_TRUE(canvas->PointerDown(0, {150, 140}));
    EXPECT_TRUE(button->IsPressed());
    canvas->PointerUp(0, {150, 140});
    // The selected object is set before the handler runs.
    EXPECT_THAT(heard, ElementsAre("play"));

    // Nothing lies under this point, so the canvas reports that it did not take the press and a
    // layer below may have it.
    EXPECT_FALSE(canvas->PointerDown(0, {600, 400}));
    canvas->PointerUp(0, {600, 400});

    button->interactable = false;
    Tap({150, 140});
    // The button is disabled first by its own flag, then, enabled again, by the group on the root
    // above it. Neither tap may add to the list.
    const Handle<CanvasGroup> group = root->AddComponent<CanvasGroup>();
    button->interactable = true;
    group->interactable = false;
    Tap({150, 140});
    // interactable alone stops the clicks; with blocksRaycasts off as well, the press is not even
    // taken by the canvas.
    group->blocksRaycasts = false;
    EXPECT_FALSE(canvas->PointerDown(0, {150, 140}));
    EXPECT_THAT(heard, ElementsAre("play"));
}

// Takes clicks without being a button, as a game's tappable picture does.
struct ClickTaker : Component, PointerClickHandler {
    void OnPointerClick(PointerData&) override { ++clicks; }
    int clicks = 0;
};

TEST_F(CanvasTest, WhatTakesOnlyClicksIsTappableByNameWhereATapReachesIt) {
    // A shade over the whole canvas that catches stray taps, beneath the rest.
    Place("shade", {0, 0, 1280, 720})->AddComponent<ClickTaker>();
    // The gift is the only one of the three to be listed. The "covered" one lies wholly under
    // "cover", which spans 380 to 520 across and 80 to 220 up. The shade is left out as well,
    // although nothing here covers its middle at (640, 360).
    const Handle<ClickTaker> gift = Place("gift", {100, 100, 96, 96})->AddComponent<ClickTaker>();
    Place("covered", {400, 100, 96, 96})->AddComponent<ClickTaker>();
    Place("cover", {380, 80, 140, 140});
    std::vector<std::string> names;
    for (const TapTarget& target : Service<TapTargets>().List())
        if (target.name == "shade" || target.name == "gift" || target.name == "covered")
            names.push_back(target.name);
    EXPECT_THAT(names, ElementsAre("gift"));
    const std::optional<TapTarget> found = Service<TapTargets>().Find("gift");
    ASSERT_TRUE(found);
    // The point the list gives is used for a real tap, so it has to be in the coordinates that the
    // Input service takes.
    TapByInput(found->point);
    EXPECT_EQ(gift->clicks, 1);
}

TEST_F(CanvasTest, TogglesAndSlidersFollowThePointer) {
    const Handle<UiToggle> toggle = Place("sound", {100, 100, 80, 40})->AddComponent<UiToggle>();
    std::vector<bool> states;
    toggle->onValueChanged.AddListener({Unowned, [&](bool on) { states.push_back(on); }});
    // Two taps in the same place switch it on and off again, with one report each.
    Tap({120, 120});
    Tap({120, 120});
    EXPECT_THAT(states, ElementsAre(true, false));

    const Handle<SceneObject> track = Place("volume", {100, 300, 200, 40});
    const Handle<SceneObject> fill = Place("fill", {0, 0, 0, 40}, track.Get());
    // The fill lies over the track; as no target for rays it leaves the pointer to the track,
    // which carries the slider.
    fill->GetComponent<UiPanel>()->raycastTarget = false;
    const Handle<UiSlider> slider = track->AddComponent<UiSlider>();
    slider->maxValue = 10;
    slider->wholeNumbers = true;
    slider->fillRect = &RectOf(*fill);
    std::vector<float> values;
    slider->onValueChanged.AddListener({Unowned, [&](float value) { values.push_back(value); }});
    // The track starts at 100 and is 200 wide for values 0 to 10, so one step is 20 pixels.
    // Pressing at 150 gives 2.5, which rounds to 3, and 250 gives 7.5, which rounds to 8.
    Drag({150, 320}, {250, 320});
    EXPECT_EQ(values.front(), 3);
    EXPECT_EQ(values.back(), 8);
    canvas->Layout();
    // The fill covers the value's share of the track: 8 of 10 on 200 pixels is 160.
    EXPECT_NEAR(RectOf(*fill).Size().x, 160, 0.01);
}

TEST_F(CanvasTest, InputFieldsTakeTypingWhileSelected) {
    const Handle<SceneObject> box = Place("name", {100, 100, 300, 50});
    const Handle<UiInputField> field = box->AddComponent<UiInputField>();
    field->characterLimit = 4;
    const Handle<SceneObject> hint = Place("hint", {0, 0, 300, 50}, box.Get());
    field->placeholder = hint->AddComponent<UiText>();
    std::vector<std::string> texts;
    field->onValueChanged.AddListener({Unowned, [&](const std::string& text) { texts.push_back(text); }});

    // Nothing is selected yet, so this text is dropped; no report of it appears in the list below.
    canvas->TypeText("lost");
    Tap({150, 120});
    EXPECT_TRUE(field->IsFocused());
    canvas->TypeText("정원");
    // Two characters are in and the limit is 4, so only the first two of these three fit. The
    // limit counts characters, not bytes: each of these takes three bytes in UTF-8.
    canvas->TypeText("가꾸기");
    canvas->Backspace();
    EXPECT_THAT(texts, ElementsAre("정원", "정원가꾸", "정원가"));
    EXPECT_FALSE(field->placeholder->IsEnabled());
    // The field already holds this text, so setting it again raises no further report.
    field->SetText("정원가");
    EXPECT_EQ(texts.size(), 3u);
    // A tap on empty space takes the selection away, and the focus with it.
    Tap({900, 600});
    EXPECT_FALSE(field->IsFocused());
}

TEST_F(CanvasTest, ScrollViewsScrollWhenDraggedFromAButton) {
    const Handle<SceneObject> view = Place("shop", {100, 100, 300, 200});
    const Handle<SceneObject> content = SceneObject::Create("content", view.Get());
    // Only the width is given; the height comes from the layout group and the fitter, which add up
    // the rows.
    RectOf(*content).sizeDelta = {300, 0};
    const Handle<LayoutGroup> column = content->AddComponent<LayoutGroup>();
    content->AddComponent<SizeFitter>();
    std::vector<int> clicked;
    for (int i = 0; i < 6; ++i) {
        const Handle<SceneObject> row = Place("row", {0, 0, 300, 100}, content.Get());
        // The row's number is captured by value, since the loop variable is gone by the time a
        // click comes.
        row->AddComponent<UiButton>()->onClick.AddListener({Unowned, [&clicked, i] { clicked.push_back(i); }});
    }
    const Handle<ScrollView> scroll = view->AddComponent<ScrollView>();
    scroll->content = &RectOf(*content);
    canvas->Layout();
    scroll->Refresh();
    // Six rows of 100 make 600, and the view shows 200 of them, which leaves 400 to scroll.
    EXPECT_FLOAT_EQ(scroll->Scroll().MaxOffset().y, 400);

    Tap({150, 250});
    EXPECT_THAT(clicked, ElementsAre(0));
    // The press lands on row 1, which spans 100 to 200, but the drag of 140 pixels turns it into a
    // scroll, so the row gets no click.
    Drag({150, 150}, {150, 290});
    // Lets the movement after the release die down before the offset is read.
    RunSeconds(2);
    EXPECT_THAT(clicked, ElementsAre(0));
    EXPECT_GT(scroll->Scroll().Offset().y, 100);
    // Rows scrolled out above the view no longer take taps through it.
    Tap({150, 310});
    EXPECT_THAT(clicked, ElementsAre(0));
}

// On a canvas scaled to the screen the content stays under the finger: it moves as many screen points as the pointer
// from where it was pressed, the drag threshold included, along the view's own axis.
TEST_F(CanvasTest, AScrollViewsContentMovesWithTheFingerAtEveryScreenSize) {
    struct Case {
        Vec2 screen;
        Vec2 drag;
        bool horizontal;
    };
    const Case cases[] = {
        {{960, 540}, {0, 100}, false},   {{1280, 720}, {0, 100}, false}, {{1920, 1080}, {0, 100}, false},
        {{1920, 1080}, {0, -40}, false}, {{2560, 1080}, {0, 60}, false}, {{960, 720}, {8, 120}, false},
        {{1920, 1080}, {-100, 0}, true}, {{960, 540}, {-70, 5}, true},
    };
    // Each case builds its own view on the shared canvas, resized to the case's screen, and
    // measures the content's bottom-left corner before and after the drag.
    for (const Case& drag : cases) {
        SCOPED_TRACE(testing::Message() << drag.screen.x << "x" << drag.screen.y << " by " << drag.drag.x << ","
                                        << drag.drag.y);
        canvas->SetScreenSize(drag.screen);
        const Handle<SceneObject> view = Place("shop", {100, 100, 300, 300});
        const Handle<SceneObject> content = SceneObject::Create("content", view.Get());
        RectOf(*content).sizeDelta = {1200, 1200};
        content->AddComponent<UiPanel>();
        const Handle<ScrollView> scroll = view->AddComponent<ScrollView>();
        scroll->horizontal = drag.horizontal;
        scroll->vertical = !drag.horizontal;
        scroll->content = &RectOf(*content);
        canvas->Layout();
        scroll->Refresh();
        // Halfway along, so that neither end resists the drag.
        scroll->Scroll().SetOffset({drag.horizontal ? 450 : 0, drag.horizontal ? 0 : 450});
        scroll->Refresh();
        canvas->Layout();
        const auto corners = RectOf(*view).WorldCorners();
        // The view's middle is taken from its laid-out corners, because its place in screen pixels
        // changes with the canvas's scale.
        const Vec2 press = (Vec2(corners[0]) + Vec2(corners[2])) / 2.f;
        const Vec2 before(RectOf(*content).WorldCorners()[0]);

        ASSERT_TRUE(canvas->PointerDown(0, press));
        // The pointer stays down while the result is measured, and no frames run, so movement
        // after a release cannot add to it.
        for (int step = 1; step <= 4; ++step) {
            canvas->PointerMove(0, press + drag.drag * (static_cast<float>(step) / 4));
            canvas->Layout();
        }
        const Vec2 moved = Vec2(RectOf(*content).WorldCorners()[0]) - before;
        // Only the part along the scrolling axis counts: a drag of (8, 120) in a vertical view
        // should move the content by (0, 120).
        const Vec2 along = drag.horizontal ? Vec2{drag.drag.x, 0} : Vec2{0, drag.drag.y};
        EXPECT_NEAR(moved.x, along.x, 0.01f);
        EXPECT_NEAR(moved.y, along.y, 0.01f);
        canvas->PointerUp(0, press + drag.drag);
        // The next case places its view in the same spot, so this one must be gone at once and not
        // linger beneath it.
        view->DestroyImmediately();
    }
}

TEST_F(CanvasTest, RecyclingListsKeepOnlyTheRowsInView) {
    const Handle<SceneObject> view = Place("ranks", {100, 100, 300, 240});
    const Handle<SceneObject> content = SceneObject::Create("content", view.Get());
    const Handle<ScrollView> scroll = view->AddComponent<ScrollView>();
    scroll->content = &RectOf(*content);
    const Handle<RecyclingList> list = view->AddComponent<RecyclingList>();
    list->rowHeight = 80;
    std::vector<int> tapped;
    // Makes a row object without knowing its index. Since rows are reused, the click reads the tag
    // at the time of the tap, and renderRow rewrites that tag whenever the row is given another
    // index.
    list->makeRow = {Unowned, [&](SceneObject& parent) {
                         const Handle<SceneObject> row = SceneObject::Create("row", &parent);
                         row->AddComponent<UiPanel>();
                         row->AddComponent<UiButton>()->onClick.AddListener(
                             {Unowned, [&tapped, row] { tapped.push_back(std::stoi(row->tag)); }});
                         return row;
                     }};
    list->renderRow = {Unowned, [](int index, SceneObject& row) { row.tag = std::to_string(index); }};
    canvas->Layout();
    list->SetCount(500);
    EXPECT_TRUE(list->ShownRow(0) && list->ShownRow(2));
    // The view is 240 high and rows are 80, so three fill it; one more may exist for a row that
    // shows only in part.
    EXPECT_LE(list->RowObjectCount(), 4);

    list->ScrollToIndex(400);
    canvas->Layout();
    ASSERT_TRUE(list->ShownRow(400));
    EXPECT_EQ(list->ShownRow(400)->tag, "400");
    EXPECT_LE(list->RowObjectCount(), 5);
    const std::array<Vec3, 4> corners = RectOf(*list->ShownRow(400)).WorldCorners();
    // The tap goes to the middle of the row's height, between its lower and upper left corners,
    // wherever the scrolling put it.
    Tap({150, (corners[0].y + corners[1].y) / 2});
    EXPECT_THAT(tapped, ElementsAre(400));
}

// Widgets above, canvas below, and the world under both, on the one input path: a tap goes to the first that takes
// it, and typed text to the field that has the focus.
TEST_F(CanvasTest, RealInputReachesTheFirstLayerThatTakesIt) {
    // Stands for the game world: the very low priority has it asked after the other layers, and it
    // takes any pointer that gets that far.
    struct World : Object, PointerReceiver {
        int PointerPriority() const override { return -1000000; }
        bool TakePointer(const Pointer&) override { return ++taps, true; }
        int taps = 0;
    } world;
    Input& input = Service<Input>();
    input.AddReceiver(&world, world);

    Stage& stage = CurrentStage();
    stage.SetScreenSize({1280, 720});
    Button& pause = stage.Root().AddChild(std::make_unique<Button>()).Cast<Button>();
    pause.SetPosition({1180, 20});
    pause.SetSize({80, 80});
    TextInput& name = stage.Root().AddChild(std::make_unique<TextInput>()).Cast<TextInput>();
    name.SetPosition({400, 20});
    name.SetSize({300, 60});
    const Handle<UiButton> hudButton = Place("boost", {100, 100, 120, 120})->AddComponent<UiButton>();

    std::vector<std::string> reached;
    pause.AddClick({Unowned, [&](ClickEvent&) { reached.push_back("widget"); }});
    hudButton->onClick.AddListener({Unowned, [&] { reached.push_back("canvas"); }});
    // The stage counts y from the top: the button at 20 with a height of 80 spans 620 to 700 on a
    // screen of 720, so (1220, 660) is its centre.
    TapByInput({1220, 660});
    TapByInput({150, 150});
    // Neither a widget nor a canvas object lies here, so this tap alone reaches the world and
    // makes its count 1.
    TapByInput({640, 360});
    EXPECT_THAT(reached, ElementsAre("widget", "canvas"));
    EXPECT_EQ(world.taps, 1);

    // The text field spans 640 to 700 in screen height by the same reckoning; the tap gives it the
    // focus that the typed text then follows.
    TapByInput({500, 670});
    EXPECT_TRUE(name.IsFocused());
    EXPECT_TRUE(input.IsTextInputActive());
    input.Push(TextEvent{"Dove"});
    RunFrames(1);
    input.Push(KeyEvent{Key::Backspace, true});
    RunFrames(1);
    EXPECT_EQ(name.Text(), "Dov");
}

TEST_F(CanvasTest, ACanvasDrawnOverTheStageTakesTapsFirstWhereTheStageDrawsNothingOverIt) {
    Stage& stage = CurrentStage();
    stage.SetScreenSize({1280, 720});
    SceneObject::Create("stage")->AddComponent<StagePanel>()->sortingOrder = 100;
    canvas->sortingOrder = 150;
    canvas->overStage = true;
    // A home button, and a popup shown on its own panel over the canvas; the canvas covers both.
    std::vector<std::string> reached;
    // Both buttons are 120 high and start 520 from the top, so on the screen they span 80 to 200
    // from the bottom, where the taps at height 150 land.
    for (const auto& [name, corner] : {std::pair{"home", Vec2{100, 520}}, std::pair{"popup", Vec2{900, 520}}}) {
        Button& button = stage.Root().AddChild(std::make_unique<Button>()).Cast<Button>();
        button.SetPosition(corner);
        button.SetSize({120, 120});
        button.AddClick({Unowned, [&reached, name](ClickEvent&) { reached.push_back(name); }});
        if (std::string(name) == "popup") {
            const Handle<StagePanel> panel = SceneObject::Create("popups")->AddComponent<StagePanel>();
            // 300 is above the canvas's 150, so the popup is asked before the mask, while the home
            // button on the panel with 100 comes after it.
            panel->sortingOrder = 300;
            panel->Show(&button);
        }
    }
    Place("dialog mask", {0, 0, 1280, 720})->AddComponent<UiButton>()->onClick.AddListener({Unowned, [&] {
                                                                                                reached.push_back(
                                                                                                    "mask");
                                                                                            }});
    TapByInput({150, 150});
    TapByInput({950, 150});
    EXPECT_THAT(reached, ElementsAre("mask", "popup"));

    // The canvas's sorting order is still 150 against the stage's 100; turning the flag off is
    // enough to put it behind the stage.
    canvas->overStage = false;
    TapByInput({150, 150});
    EXPECT_THAT(reached, ElementsAre("mask", "popup", "home")) << "a canvas under the stage is asked after it";
}

TEST_F(CanvasTest, DropDownsOpenAndChoose) {
    const Handle<SceneObject> box = Place("language", {100, 400, 200, 50});
    const Handle<UiDropdown> dropdown = box->AddComponent<UiDropdown>();
    dropdown->options = {"English", "中文", "日本語"};
    std::vector<int> chosen;
    dropdown->onValueChanged.AddListener({Unowned, [&](int index) { chosen.push_back(index); }});
    Tap({150, 420});
    ASSERT_TRUE(dropdown->IsOpen());
    // The options hang below the box: the second sits 50 to 100 pixels under its bottom edge.
    Tap({150, 325});
    // Choosing an option also closes the list; the report carries the index counted from 0, so the
    // second option is 1.
    EXPECT_FALSE(dropdown->IsOpen());
    EXPECT_THAT(chosen, ElementsAre(1));
}

// Templates build canvas controls by field name, with references into their own tree.
TEST_F(CanvasTest, TemplatesBuildWorkingControls) {
    // The slider names its fill by the child's name, and the child is listed after the components,
    // so the reference can only be settled once the children exist.
    const Handle<SceneObject> built = TreeBuilder::Build(Json::parse(R"({
        "name": "volume",
        "components": {
            "RectTransform": {"anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                              "anchoredPosition": [100, 300], "sizeDelta": [200, 40]},
            "UiPanel": {"cornerRadius": 20},
            "UiSlider": {"maxValue": 4, "wholeNumbers": true, "fillRect": "fill"}},
        "children": [{"name": "fill", "components": {"RectTransform": {}, "UiPanel": {"raycastTarget": false}}}]})"),
                                                         root.Get());
    const Handle<UiSlider> slider = built->GetComponent<UiSlider>();
    ASSERT_TRUE(slider && slider->fillRect);
    // The track runs from 100 to 300 for values 0 to 4, so 255 gives 3.1, which rounds to 3.
    Tap({255, 320});
    EXPECT_EQ(slider->Value(), 3);
}

TEST_F(CanvasTest, ImagesCanLetRaysThroughTheirClearPixels) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const Handle<SceneObject> button = SceneObject::Create("round", root);
    RectTransform& area = RectOf(*button);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.anchoredPosition = {100, 100};
    area.sizeDelta = {80, 80};
    UiImage& image = *button->AddComponent<UiImage>();
    image.art = "ui/theme/close";
    // Just 2 pixels inside the rectangle's bottom-left corner, where a round picture has nothing
    // drawn; the other point is the centre of the 80 by 80 area.
    const Vec2 corner{102, 102};
    const Vec2 middle{140, 140};
    EXPECT_EQ(canvas->Raycast(corner).size(), 1u) << "the whole rectangle without a threshold";
    image.alphaHitTestMinimumThreshold = 0.5f;
    EXPECT_TRUE(canvas->Raycast(corner).empty()) << "a round picture's corner is clear";
    EXPECT_EQ(canvas->Raycast(middle).size(), 1u);
}

// A window's frame keeps its edge at its drawn width however large the window; without a slice it stretches.
TEST_F(CanvasTest, ASlicedImageKeepsItsEdgesAtTheirSize) {
    const Color edge = Color::FromBytes(200, 60, 40);
    const Color middle = Color::FromBytes(40, 160, 90);
    // An 8 by 8 picture with an edge 2 pixels wide around a middle of 4 by 4.
    Image frame(8, 8, edge);
    for (int y = 2; y < 6; ++y)
        for (int x = 2; x < 6; ++x)
            frame.SetPixel(x, y, middle);
    Service<UiArt>().Provide("test/frame", std::make_shared<Texture>(frame));
    for (const float slice : {0.f, 2.f}) {
        SCOPED_TRACE(slice);
        UiImage image;
        image.art = "test/frame";
        image.slice = slice;
        const Image shot =
            PaintOffscreen({40, 40}, Color::Black(), [&](Painter& painter) { image.Paint(painter, {40, 40}, 1); });
        EXPECT_TRUE(Near(shot.Pixel(1, 20), edge));
        // Drawn at 40 by 40 without a slice, everything grows five times and the edge covers 10
        // pixels, so x = 6 is still edge. With a slice of 2 the edge stays 2 pixels wide and x = 6
        // is already middle.
        EXPECT_TRUE(Near(shot.Pixel(6, 20), slice > 0 ? middle : edge));
        EXPECT_TRUE(Near(shot.Pixel(20, 20), middle));
    }
}

// An image dissolves by its material's amount, and only while that is above 0.
TEST_F(CanvasTest, AnImageDissolvesByItsMaterial) {
    const Color teal = Color::FromBytes(40, 160, 150);
    Service<UiArt>().Provide("test/dissolving", std::make_shared<Texture>(Image(32, 32, teal)));
    UiImage image;
    image.art = "test/dissolving";
    // Paints the image afresh and returns the share of its 1024 pixels that still show teal, so 1
    // means whole and 0 means gone.
    const auto shownShare = [&] {
        const Image shot =
            PaintOffscreen({32, 32}, Color::Black(), [&](Painter& painter) { image.Paint(painter, {32, 32}, 1); });
        int shown = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                shown += Near(shot.Pixel(x, y), teal) ? 1 : 0;
        return static_cast<float>(shown) / (32 * 32);
    };
    EXPECT_EQ(shownShare(), 1);
    Material& material = *image.GetMaterial();
    for (const float amount : {0.f, 0.5f, 1.f}) {
        SCOPED_TRACE(amount);
        material.SetFloat(DissolveProperty::amount, amount);
        // An amount of 0.5 should leave about half of the pixels; the tolerance of 0.1 allows for
        // a pattern that does not split them exactly.
        EXPECT_NEAR(shownShare(), 1 - amount, 0.1f);
    }
    // Going back to 0 after a full dissolve has to bring back every pixel, now compared without a
    // tolerance.
    material.SetFloat(DissolveProperty::amount, 0);
    EXPECT_EQ(shownShare(), 1);
}

} // namespace
