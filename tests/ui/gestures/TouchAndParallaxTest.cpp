/*
 * Pushes pointer events into the Input service, runs frames and checks what the touch controller,
 * the gesture callbacks and the parallax make of them. An event takes effect when a frame runs, so
 * the order of Push and RunFrames decides which events are seen together. The parallax moves its
 * layers from the drags that its touch controller reports. The stick is tested without the Input
 * service, through direct calls to its drag handlers. The template tests build the same components
 * from JSON and check that their references were resolved.
 */
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/input/Input.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "support/Frames.h"
#include "ui/controls/ZScrollRectLoop.h"
#include "ui/gestures/TouchController.h"
#include "ui/gestures/ZParallax.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

namespace {

// Pointer id 0 stands for the mouse; the tests that need fingers use the ids 1 and 2.
constexpr int mouse = 0;

// A touch controller with a 1280 by 720 canvas named "Canvas" whose only control is a button in the bottom-left
// corner; the calls are recorded as one line each.
class TouchFixture : public testing::Test {
protected:
    void SetUp() override {
        const Handle<SceneObject> canvasObject = SceneObject::Create("Canvas");
        canvasObject->AddComponent<Canvas>()->SetScreenSize({1280, 720});
        const Handle<SceneObject> button = SceneObject::Create("button", canvasObject.Get());
        RectTransform& area = RectOf(*button);
        // With anchors and pivot in the corner, the button covers 0 to 100 in both directions: a
        // press at 50, 50 lands on it, one at 600, 300 does not.
        area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
        area.sizeDelta = {100, 100};
        button->AddComponent<UiPanel>();
        // Gives the button its rectangle before a press is tested against it.
        canvasObject->GetComponent<Canvas>()->Layout();

        controller = SceneObject::Create("touch")->AddComponent<TouchController>();
        const Handle<TouchController> owner = controller;
        // The listeners capture the fixture and append to its calls, so the order of the lines is
        // the order in which the callbacks were raised.
        controller->OnSingleTouchBegan.AddListener(
            {owner, [this](Vec2 at) { calls.push_back(fmt::format("began {} {}", at.x, at.y)); }});
        controller->OnSingleTouchMoved.AddListener({owner, [this](Vec2 at, float dx, float dy) {
                                                        calls.push_back(
                                                            fmt::format("moved {} {} by {} {}", at.x, at.y, dx, dy));
                                                    }});
        controller->OnSingleTouchEnd.AddListener(
            {owner, [this](Vec2 at) { calls.push_back(fmt::format("end {} {}", at.x, at.y)); }});
        controller->OnMultiTouchBegan.AddListener({owner, [this](Vec2, Vec2) { calls.push_back("multi began"); }});
        controller->OnMultiTouchMoved.AddListener({owner, [this](Vec2, Vec2) { calls.push_back("multi moved"); }});
        controller->OnMultiTouchEnd.AddListener({owner, [this](Vec2, Vec2) { calls.push_back("multi end"); }});
        RunFrames(1);
    }

    // Runs a frame after the event, so that two calls in a row are seen in separate frames.
    void Push(int id, PointerPhase phase, Vec2 at) {
        Service<Input>().Push(PointerEvent{id, phase, at});
        RunFrames(1);
    }
    // The lift repeats the position of the move, so the last frame adds no distance to the stroke.
    void Stroke(Vec2 from, Vec2 to) {
        Push(mouse, PointerPhase::Began, from);
        Push(mouse, PointerPhase::Moved, to);
        Push(mouse, PointerPhase::Ended, to);
    }

    Handle<TouchController> controller;
    std::vector<std::string> calls;
};

TEST_F(TouchFixture, TheMouseActsAsOneFinger) {
    Stroke({600, 300}, {640, 310});
    // IsSupersetOf ignores order and allows further lines, so the two checks below pin the first
    // and last call. The move is reported with its distance from the press: 640 - 600 = 40 and 310
    // - 300 = 10.
    EXPECT_THAT(calls, testing::IsSupersetOf({"began 600 300", "moved 640 310 by 40 10", "end 640 310"}));
    EXPECT_EQ(calls.front(), "began 600 300");
    EXPECT_EQ(calls.back(), "end 640 310");
}

TEST_F(TouchFixture, AStrokeThatBeginsOnTheUiIsLeftToItInTheCommonModeOnly) {
    // The stroke starts on the button and leaves it on the way to 300, 50. The place where it
    // begins decides, so even the part outside the button raises nothing.
    Stroke({50, 50}, {300, 50});
    EXPECT_THAT(calls, testing::IsEmpty());

    controller->SetMode(TouchController::MODE::UI_MODE);
    Stroke({50, 50}, {300, 50});
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(calls.front(), "began 50 50");
}

TEST_F(TouchFixture, TwoFingersRaiseOnlyTheTwoTouchCallbacks) {
    Push(1, PointerPhase::Began, {600, 300});
    // Drops whatever the first finger raised while it was alone, so the lists below start with the
    // second finger.
    calls.clear();
    // Pushed without a frame of its own, so the first finger's move and the second finger's press
    // arrive together. The second finger takes precedence: no single-touch move is reported for
    // that frame.
    Service<Input>().Push(PointerEvent{1, PointerPhase::Moved, {610, 300}});
    Push(2, PointerPhase::Began, {800, 300});
    EXPECT_THAT(calls, testing::ElementsAre("multi began"));
    Push(2, PointerPhase::Moved, {820, 300});
    EXPECT_THAT(calls, testing::ElementsAre("multi began", "multi moved"));
}

// The pinch and rotate recognizers share one driver, so disabling any controller silences every controller's gestures
// until one is enabled again.
TEST(GestureRecognizers, DisablingOneSwitchesTheSharedDriverForAll) {
    const Handle<TouchController> switched = SceneObject::Create("switched")->AddComponent<TouchController>();
    const Handle<TouchController> listening = SceneObject::Create("listening")->AddComponent<TouchController>();
    std::vector<float> scales;
    listening->OnScaleGesture.AddListener(
        {listening, [&scales](float scale, float, float) { scales.push_back(scale); }});
    RunFrames(1);
    Input& input = Service<Input>();
    // The first finger rests at x 100 while the second goes from 100 + from to 100 + to. For
    // pinch(100, 200) the gap grows from 100 to 200, which is a scale of 200 / 100 = 2. Both
    // fingers are lifted at the end so that the next pinch starts as a new gesture.
    const auto pinch = [&input](float from, float to) {
        input.Push(PointerEvent{1, PointerPhase::Began, {100, 300}});
        input.Push(PointerEvent{2, PointerPhase::Began, {100 + from, 300}});
        RunFrames(1);
        input.Push(PointerEvent{2, PointerPhase::Moved, {100 + to, 300}});
        RunFrames(1);
        input.Push(PointerEvent{1, PointerPhase::Ended, {100, 300}});
        input.Push(PointerEvent{2, PointerPhase::Ended, {100 + to, 300}});
        RunFrames(1);
    };

    // The controller that is disabled is not the one being listened to, which is what shows that
    // the driver is shared.
    switched->SetEnabled(false);
    pinch(100, 200);
    EXPECT_THAT(scales, testing::IsEmpty());

    switched->SetEnabled(true);
    pinch(100, 200);
    // One move gives one call; the pinch made while the driver was off is not delivered
    // afterwards.
    ASSERT_EQ(scales.size(), 1u);
    EXPECT_NEAR(scales[0], 2, 1e-4f);
}

// Two layers, the near one (the reference) twice as fast as the far one, hard bounds -10..10 and normal 0..5.
class ParallaxFixture : public testing::Test {
protected:
    void SetUp() override {
        // At this density Factor() is 1, so the distances in the tests can be read as pixels times
        // the layer's speed.
        Service<Input>().SetScreen({1280, 720}, 129);
        touch = SceneObject::Create("touch")->AddComponent<TouchController>();
        near = SceneObject::Create("near");
        far = SceneObject::Create("far");
        const Handle<SceneObject> host = SceneObject::Create("parallax");
        // The host stays inactive until the touch controller, layers and range are filled in, so
        // the parallax does not start up with empty fields.
        host->SetActive(false);
        parallax = host->AddComponent<ZParallax>();
        parallax->touch = touch;
        parallax->layers = {{far, {}, 1}, {near, {}, 2}};
        // The upper bound comes before the lower one in both pairs: 10 and -10 are the hard
        // bounds, 5 and 0 the normal ones.
        parallax->range = {near, 10, -10, 5, 0, 0};
        host->SetActive(true);
        RunFrames(1);
    }

    // Drags in equal steps, one per frame, then holds the pointer still before the lift. The hold
    // lengthens the touch and so lowers its speed: the tests use 0.05 seconds for a flick and 0.5
    // for a drag that should not glide.
    void Stroke(Vec2 from, Vec2 to, int moves, double seconds) {
        Service<Input>().Push(PointerEvent{mouse, PointerPhase::Began, from});
        RunFrames(1);
        for (int move = 1; move <= moves; ++move) {
            Service<Input>().Push(
                PointerEvent{mouse, PointerPhase::Moved, from + (to - from) * (float(move) / float(moves))});
            RunFrames(1);
        }
        RunSeconds(seconds);
        Service<Input>().Push(PointerEvent{mouse, PointerPhase::Ended, to});
        RunFrames(1);
    }

    Handle<TouchController> touch;
    Handle<SceneObject> near;
    Handle<SceneObject> far;
    Handle<ZParallax> parallax;
};

TEST_F(ParallaxFixture, DragsMoveEachLayerAtItsSpeedAndStopAtTheHardBound) {
    EXPECT_FLOAT_EQ(parallax->Factor(), 1);
    // Two pixels to the right move the near layer by 2 * 2 = 4 and the far one by 2 * 1 = 2.
    Stroke({600, 300}, {602, 340}, 1, 0.5);
    EXPECT_FLOAT_EQ(near->localPosition.x, 4) << "the vertical part of a drag is ignored";
    EXPECT_FLOAT_EQ(far->localPosition.x, 2);
    EXPECT_FLOAT_EQ(near->localPosition.y, 0);

    // A hundred pixels would take the near layer from 4 to 204. It stops at 10 after moving 6, and
    // the far layer moves half of that, from 2 to 5, so the two keep their ratio.
    Stroke({600, 300}, {700, 300}, 1, 0.5);
    EXPECT_FLOAT_EQ(near->localPosition.x, 10) << "stopped exactly at maxX";
    EXPECT_FLOAT_EQ(far->localPosition.x, 5);
    EXPECT_EQ(parallax->Velocity(), Vec2(0));

    // At 10 the near layer is past its normal bound of 5. It eases back by 5 and the far layer by
    // half as much, from 5 to 2.5.
    RunSeconds(1.5);
    EXPECT_NEAR(near->localPosition.x, 5, 1e-3) << "eased back into the normal bounds";
    EXPECT_NEAR(far->localPosition.x, 2.5, 1e-3);
}

TEST_F(ParallaxFixture, AFlickGlidesOnAndASlowDragDoesNot) {
    parallax->damping = 10;
    // Four pixels take the near layer to about 8, short of the hard bound, so there is room left
    // in which the glide can be seen.
    Stroke({600, 300}, {604, 300}, 1, 0.05);
    ASSERT_GT(parallax->Velocity().x, 5) << "a quick flick keeps its speed";
    const float afterTouch = near->localPosition.x;
    RunFrames(1);
    EXPECT_GT(near->localPosition.x, afterTouch);
    // Three seconds are enough for the glide to die out and for the layer to return to the normal
    // bound.
    RunSeconds(3);
    EXPECT_EQ(parallax->Velocity(), Vec2(0));
    EXPECT_NEAR(near->localPosition.x, 5, 1e-3);

    // One pixel to the left takes the near layer from 5 to 3, which is inside the normal bounds,
    // so no easing back hides a glide.
    Stroke({600, 300}, {599, 300}, 1, 0.5);
    RunFrames(1);
    EXPECT_EQ(parallax->Velocity(), Vec2(0)) << "a slow drag does not glide";
}

TEST_F(ParallaxFixture, ScreensWithoutADensityAndTouchesWithoutADurationStayFinite) {
    Service<Input>().SetScreen({1280, 720}, 0);
    const Handle<SceneObject> host = SceneObject::Create("second");
    host->SetActive(false);
    const Handle<ZParallax> second = host->AddComponent<ZParallax>();
    second->layers = {{near, {}, 2}};
    second->range = {near, 10, -10, 5, 0, 0};
    host->SetActive(true);
    // With a density of 0 the factor falls back to 1, so drags still move the layers.
    EXPECT_FLOAT_EQ(second->Factor(), 1);
    // No touch came before this call, so its duration is zero, and dividing the 100 pixels by it
    // would not give a finite speed.
    const Vec2 velocity = second->CalculateMove({0, 0}, {100, 0});
    EXPECT_EQ(velocity, Vec2(0)) << "a touch that took no time has no speed";
}

TEST_F(ParallaxFixture, CenteringFindsTheLayerOfATransformOrDoesNothing) {
    // A transform below a layer counts as part of that layer. One outside the layers gives null,
    // so callers have to check the result before using it.
    const Handle<SceneObject> child = SceneObject::Create("child", near.Get());
    EXPECT_EQ(parallax->GetLayerByTransform(child)->tran, near);
    EXPECT_EQ(parallax->GetLayerByTransform(SceneObject::Create("elsewhere")), nullptr);
}

// Scenes lay the parallax out over its touch controller, layers and triggers; a template names them all.
TEST(ParallaxTemplate, ATemplateWiresTheParallaxToItsTouchControllerAndLayers) {
    Service<Input>().SetScreen({1280, 720}, 129);
    // References are paths that start below the scene object: "/near/lamp" is the lamp under near.
    // The range names no moveSpeed, so the 2 checked below can only have come from the layer that
    // "reff" points at.
    const Handle<SceneObject> scene = TreeBuilder::Build(Json::parse(R"({"name": "scene", "children": [
        {"name": "touch", "components": {"TouchController": {"m_mode": 1}}},
        {"name": "far"},
        {"name": "near", "children": [{"name": "lamp", "components": {"ZParallaxTrigger": {}}}]},
        {"name": "stick", "components": {"ZJoyStick": {"JoyStickRadius": 80}}},
        {"name": "parallax", "components": {"ZParallax": {"touch": "/touch", "damping": 40, "layers": [
            {"tran": "/far", "moveSpeed": 1},
            {"tran": "/near", "triggers": ["/near/lamp"], "moveSpeed": 2}],
            "range": {"reff": "/near", "maxX": 10, "minX": -10, "normalMaxX": 5, "normalMinX": 0}}}}]})"));
    RunFrames(1);
    EXPECT_EQ(scene->Find("touch")->GetComponent<TouchController>()->Mode(), TouchController::MODE::UI_MODE);
    EXPECT_FLOAT_EQ(scene->Find("stick")->GetComponent<ZJoyStick>()->JoyStickRadius, 80);
    const Handle<ZParallax> parallax = scene->Find("parallax")->GetComponent<ZParallax>();
    ASSERT_EQ(parallax->layers.size(), 2u);
    EXPECT_TRUE(parallax->layers[1].triggers.at(0) == scene->Find("near/lamp")->GetComponent<ZParallaxTrigger>());
    EXPECT_FLOAT_EQ(parallax->range.moveSpeed, 2) << "taken from the reference layer";

    // The pointer is never lifted here: the layers have to follow while the drag is still going
    // on.
    Service<Input>().Push(PointerEvent{mouse, PointerPhase::Began, {600, 300}});
    RunFrames(1);
    Service<Input>().Push(PointerEvent{mouse, PointerPhase::Moved, {602, 300}});
    RunFrames(1);
    EXPECT_FLOAT_EQ(scene->Find("near")->localPosition.x, 4);
    EXPECT_FLOAT_EQ(scene->Find("far")->localPosition.x, 2);
}

// Lists and effect instances are components of their templates as well.
TEST(ParallaxTemplate, ListsAndEffectInstancesAreNamedForTemplates) {
    // Templates name their components by string, so a type must be known under exactly this name
    // to be built from one.
    for (const char* name : {"ZScrollRectLoop", "ZFxObject"})
        EXPECT_NE(ComponentType::Named(name), nullptr) << name;
    // Without a leading slash the path starts at the component's own object, so "row" is the child
    // of the list.
    const Handle<SceneObject> list = TreeBuilder::Build(Json::parse(R"({"name": "list", "children": [{"name": "row"}],
        "components": {"ZScrollRectLoop": {"adapterParams": {"prefab": "row", "NumberOfItems": 3}}}})"));
    EXPECT_TRUE(list->GetComponent<ZScrollRectLoop>()->adapterParams.prefab == list->Find("row"));
}

TEST(JoyStick, TheKnobStaysWithinItsRadiusAndReturnsOnRelease) {
    const Handle<SceneObject> canvasObject = SceneObject::Create("stickCanvas");
    canvasObject->AddComponent<Canvas>()->SetScreenSize({1280, 720});
    const Handle<SceneObject> knob = SceneObject::Create("knob", canvasObject.Get());
    RectTransform& area = RectOf(*knob);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.anchoredPosition = {200, 200};
    const Handle<ZJoyStick> stick = knob->AddComponent<ZJoyStick>();
    RunFrames(1);
    std::vector<Vec2> ends;
    stick->OnJoyStickTouchEnd.AddListener({stick, [&ends](Vec2 axis) { ends.push_back(axis); }});

    PointerData pointer;
    // The knob rests at 200, 200 and its radius is left at the default of 50, so 30 units to the
    // right give an axis of 30 / 50 = 0.6.
    pointer.position = {230, 200};
    stick->OnBeginDrag(pointer);
    EXPECT_NEAR(stick->TouchedAxis().x, 0.6f, 1e-4);
    // This is 300 units from the centre, far past the radius. The axis is held at length 1 and the
    // knob at 200 + 50 = 250.
    pointer.position = {500, 200};
    stick->OnDrag(pointer);
    EXPECT_NEAR(glm::length(stick->TouchedAxis()), 1, 1e-4);
    EXPECT_NEAR(area.anchoredPosition.x, 250, 1e-3);
    // Listeners get the axis as it was before the release; afterwards the axis is zero and the
    // knob is back at its resting place.
    stick->OnEndDrag(pointer);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_NEAR(ends[0].x, 1, 1e-4);
    EXPECT_EQ(stick->TouchedAxis(), Vec2(0));
    EXPECT_EQ(area.anchoredPosition, Vec2(200, 200));
}

} // namespace
