/*
 * Pushes pointer, hover, key and text events into the shared Input service and checks who hears of
 * them, and in what order. The receivers and handlers here append a word to a vector for each
 * call, so a comparison shows missing, extra and misplaced calls alike. Expectations come after
 * RunFrames, since the pushed events are handled in a frame. The same Input feeds the UI layers,
 * the collider pointer and the gesture recognizers, and a layer that takes a pointer keeps it from
 * the colliders.
 */
#include "platform/input/Input.h"
#include "platform/base/Service.h"
#include "platform/input/Colliders.h"
#include "platform/input/Gestures.h"
#include "platform/input/TapTargets.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::IsEmpty;

// A UI system in miniature: takes pointers that go down inside its area.
struct Layer : Object, PointerReceiver {
    // The layer hands itself over as the owner too, and the tests let layers die without taking
    // them off the list.
    Layer(std::string name, int priority, Rect area) : name(std::move(name)), priority(priority), area(area) {
        Service<Input>().AddReceiver(this, *this);
    }
    int PointerPriority() const override { return priority; }
    // Notes the offer before answering, so a layer that passes still shows "down". After a true
    // answer the later phases arrive through FollowPointer.
    bool TakePointer(const Pointer& pointer) override {
        seen.push_back(name + " down");
        return area.Contains(pointer.position);
    }
    void FollowPointer(const Pointer& pointer) override { seen.push_back(name + " " + EnumName(pointer.phase)); }

    std::string name;
    int priority;
    Rect area;
    std::vector<std::string> seen;
};

// All three phases are pushed before a single frame runs, so that frame must deliver them in order
// and merge none. From {50, 50} to {50, 60} the move lands at {50, 55}.
void Press(Vec2 point, Vec2 release) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{1, PointerPhase::Began, point});
    input.Push(PointerEvent{1, PointerPhase::Moved, glm::mix(point, release, 0.5f)});
    input.Push(PointerEvent{1, PointerPhase::Ended, release});
    RunFrames(1);
}

TEST(Input, AsksReceiversTopFirstAndLetsPassedPointersThrough) {
    Layer hud("hud", 10, {0, 0, 100, 20});
    Layer board("board", 0, {0, 0, 100, 100});

    // The hud reaches only to y = 20. With priority 10 it is asked first, passes at y = 50, and
    // the board takes the pointer.
    Press({50, 50}, {50, 60});
    EXPECT_THAT(hud.seen, ElementsAre("hud down"));
    EXPECT_THAT(board.seen, ElementsAre("board down", "board Moved", "board Ended"));

    hud.seen.clear();
    board.seen.clear();
    // The press starts inside both areas and ends at y = 60, outside the hud. Whoever took the
    // pointer keeps it wherever it goes, so the hud hears the end and the board is not even asked.
    Press({50, 10}, {50, 60});
    EXPECT_THAT(hud.seen, ElementsAre("hud down", "hud Moved", "hud Ended"));
    EXPECT_THAT(board.seen, IsEmpty());
}

TEST(Input, OneFilterGatesEveryReceiver) {
    Layer hud("hud", 10, {0, 0, 100, 20});
    Layer board("board", 0, {0, 0, 100, 100});
    Input& input = Service<Input>();
    input.filter = {Unowned, [](const Pointer& pointer) { return pointer.position.x > 80; }};

    // Both presses have x = 50 and fail the filter. The lists stay empty even of "down", which
    // shows that the filter runs before any layer is asked.
    Press({50, 10}, {50, 10});
    Press({50, 50}, {50, 50});
    EXPECT_THAT(hud.seen, IsEmpty());
    EXPECT_THAT(board.seen, IsEmpty());
    Press({90, 50}, {90, 50});
    EXPECT_THAT(board.seen, ElementsAre("board down", "board Moved", "board Ended"));
}

TEST(Input, AReceiverThatDiesWhileFollowingIsForgotten) {
    auto hud = std::make_unique<Layer>("hud", 10, Rect{0, 0, 100, 100});
    Input& input = Service<Input>();
    input.Push(PointerEvent{1, PointerPhase::Began, {5, 5}});
    RunFrames(1);
    // Destroys the follower between Began and Ended, so the next frame has an end to deliver and
    // nobody to deliver it to.
    hud.reset();
    input.Push(PointerEvent{1, PointerPhase::Ended, {5, 5}});
    RunFrames(1);
    // Both outcomes are allowed: the ended pointer may be listed for one last frame or be gone
    // already.
    EXPECT_TRUE(input.Pointers().empty() || input.Pointers()[0].phase == PointerPhase::Ended);
}

TEST(Input, KeepsPointerPhasesDeltasKeysAndText) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{3, PointerPhase::Began, {10, 10}});
    input.Push(KeyEvent{Key::Back, true});
    input.Push(TextEvent{"ni", true});
    RunFrames(1);
    ASSERT_TRUE(input.FindPointer(3));
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Began);
    EXPECT_TRUE(input.WasBackPressed());
    EXPECT_EQ(input.Composition(), "ni");

    // The delta is the new position less the old one: 14 - 10 = 4 and 7 - 10 = -3.
    input.Push(PointerEvent{3, PointerPhase::Moved, {14, 7}});
    // With false the text is final: it moves to TypedText and clears the composition that the
    // earlier event, sent with true, had left.
    input.Push(TextEvent{"你", false});
    RunFrames(1);
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Moved);
    EXPECT_EQ(input.FindPointer(3)->delta, Vec2(4, -3));
    // No release was pushed, so the key is still held, while the press itself counts for its first
    // frame alone.
    EXPECT_TRUE(input.IsKeyHeld(Key::Back));
    EXPECT_FALSE(input.WasBackPressed());
    EXPECT_EQ(input.TypedText(), "你");
    EXPECT_EQ(input.Composition(), "");

    // A frame without events keeps the pointer, as it has not ended, but makes it stationary and
    // clears its delta.
    RunFrames(1);
    EXPECT_EQ(input.FindPointer(3)->phase, PointerPhase::Stationary);
    EXPECT_EQ(input.FindPointer(3)->delta, Vec2(0));
}

// Notes what a box's object hears.
struct Listener : Component, PointerHandler {
    void OnPointerDown(const Pointer&) override { heard.push_back("down"); }
    void OnPointerUp(const Pointer&) override { heard.push_back("up"); }
    void OnPointerClick(const Pointer&) override { heard.push_back("click"); }
    void OnPointerEnter() override { heard.push_back("enter"); }
    void OnPointerExit() override { heard.push_back("exit"); }
    std::vector<std::string> heard;
};

TEST(WorldPointer, ClicksEntersAndLeavesBoxesUnlessAUiTakesThePointer) {
    const SmallScreen screen;
    Service<WorldPointer>();
    const Handle<SceneObject> tile = SceneObject::Create("Tile");
    tile->localPosition = {1, 0, 0};
    tile->AddComponent<BoxCollider2D>()->size = {2, 2};
    Listener& listener = *tile->AddComponent<Listener>();
    // The screen shows ten pixels to a unit with the origin at (40, 30), so the tile at x = 1 has
    // its centre at (50, 30) and its box covers 40 to 60 by 20 to 40.
    const Vec2 inside(50, 30);
    const Vec2 outside(10, 10);
    Input& input = Service<Input>();

    Press(inside, inside);
    // Released off the box, the press still gives its handler an "up", but no click.
    Press(inside, outside);
    EXPECT_THAT(listener.heard, ElementsAre("down", "up", "click", "down", "up"));

    listener.heard.clear();
    // Both hovers fall in one frame. Each must be handled in turn: looking at the last position
    // alone would miss the enter and the exit.
    input.Push(HoverEvent{inside});
    input.Push(HoverEvent{outside});
    RunFrames(1);
    EXPECT_THAT(listener.heard, ElementsAre("enter", "exit"));

    ASSERT_TRUE(Service<TapTargets>().Find("Tile"));
    EXPECT_EQ(Service<TapTargets>().Find("Tile")->point, inside);

    listener.heard.clear();
    // This area matches the tile's box on the screen, so the layer takes the press before the box
    // can.
    Layer hud("hud", 10, {40, 20, 20, 20});
    Press(inside, inside);
    EXPECT_THAT(listener.heard, IsEmpty());
}

// Notes what a box's object hears of the right button.
struct RightListener : Listener {
    // Accepts whatever button it is asked about. The plain Listener leaves the default in place,
    // which turns the right button down.
    bool TakesButton(MouseButton) const override { return true; }
};

void RightClick(Vec2 point) {
    Input& input = Service<Input>();
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Began, point, MouseButton::Right});
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Ended, point, MouseButton::Right});
    RunFrames(1);
}

// The right button reaches only the receivers and handlers that take it, and is no pointer of the tap detectors.
TEST(WorldPointer, TheRightButtonReachesOnlyTheHandlersThatTakeIt) {
    const SmallScreen screen;
    Service<WorldPointer>();
    const Handle<SceneObject> tile = SceneObject::Create("Tile");
    tile->localPosition = {1, 0, 0};
    tile->AddComponent<BoxCollider2D>()->size = {2, 2};
    Listener& taps = *tile->AddComponent<Listener>();
    RightListener& right = *tile->AddComponent<RightListener>();
    Layer hud("hud", 10, {0, 0, 100, 100});
    const Vec2 inside(50, 30);
    Input& input = Service<Input>();

    // Press and release are split over two frames here, so that Pointers can be looked at while
    // the button is down.
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Began, inside, MouseButton::Right});
    RunFrames(1);
    EXPECT_THAT(input.Pointers(), IsEmpty());
    input.Push(PointerEvent{Pointer::rightMousePointer, PointerPhase::Ended, inside, MouseButton::Right});
    RunFrames(1);
    RightClick(inside);
    // A layer notes each offer, so an empty list means it was never asked about the right button.
    EXPECT_THAT(hud.seen, IsEmpty());
    EXPECT_THAT(taps.heard, IsEmpty());
    EXPECT_THAT(right.heard, ElementsAre("down", "up", "click", "down", "up", "click"));

    // A left press in between keeps its own pointer.
    right.heard.clear();
    input.Push(PointerEvent{0, PointerPhase::Began, inside});
    RightClick(inside);
    // The one pointer listed is the left press, still down. The hud covers the whole screen and
    // took it, which is why the right listener hears nothing but its own button.
    EXPECT_EQ(input.Pointers().size(), 1u);
    EXPECT_THAT(right.heard, ElementsAre("down", "up", "click"));
}

TEST(Gestures, RecognizePinchAndRotate) {
    PinchRecognizer pinch;
    RotateRecognizer rotate;
    float scale = 1;
    float turned = 0;
    // A pinch reports a factor, so changes are multiplied from 1. A rotation reports degrees, so
    // they are summed from 0.
    pinch.pinched.AddListener({Unowned, [&](float change, Vec2) { scale *= change; }});
    rotate.rotated.AddListener({Unowned, [&](float change, Vec2) { turned += change; }});
    Input& input = Service<Input>();
    input.Push(PointerEvent{1, PointerPhase::Began, {0, 0}});
    input.Push(PointerEvent{2, PointerPhase::Began, {100, 0}});
    RunFrames(1);
    // The distance between the fingers grows from 100 to 200 along the same line: a factor of 2
    // and no turn.
    input.Push(PointerEvent{2, PointerPhase::Moved, {200, 0}});
    RunFrames(1);
    EXPECT_NEAR(scale, 2, 1e-4f);
    EXPECT_EQ(turned, 0);
    // The second finger stays 200 away from the first but moves from the x axis to the y axis: a
    // turn of 90 and no change of scale.
    input.Push(PointerEvent{2, PointerPhase::Moved, {0, 200}});
    RunFrames(1);
    EXPECT_NEAR(turned, 90, 1e-3f);
    EXPECT_NEAR(scale, 2, 1e-4f);
    input.Push(PointerEvent{2, PointerPhase::Ended, {0, 200}});
    RunFrames(1);
    EXPECT_FALSE(pinch.gesture.IsActive());
}

} // namespace
