/*
 * Calls the recognizers made by CreateGesture with touch positions and records which gestures
 * reach the callback. A recognizer handles one gesture type and is used for several touches in a
 * row, so its state has to start afresh with each touch. The double tap also depends on time,
 * which its test advances with RunSeconds.
 */
#include "ui/gestures/ZGestureRecognizer2d.h"

#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using Type = ZGestureRecognizer2d::GestureType;

struct Seen {
    Type type;
    Vec2 a, b;
};

class PointerGestures : public testing::Test {
protected:
    std::unique_ptr<ZGestureRecognizer2d> Make(Type type) {
        return ZGestureRecognizer2d::CreateGesture(type, [this](Type t, Vec2 a, Vec2 b) { seen.push_back({t, a, b}); });
    }
    std::vector<Seen> seen;
};

TEST_F(PointerGestures, TapAllowsExactlyTheThreshold) {
    const auto tap = Make(Type::TAP);
    tap->OnTouchBegin({100, 100});
    tap->OnTouchMoved({130, 100});
    tap->OnTouchEnd({130, 100});
    // A movement of 30 still counts as a tap but 31 does not, and coming back to the start before
    // the lift does not make up for it.
    tap->OnTouchBegin({100, 100});
    tap->OnTouchMoved({131, 100});
    tap->OnTouchEnd({100, 100});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].a.x, 100);
    EXPECT_EQ(ZGestureRecognizer2d::CreateGesture(static_cast<Type>(4), {}), nullptr);
}

TEST_F(PointerGestures, DragIsRecognisedOncePerTouch) {
    const auto drag = Make(Type::DRAG);
    drag->OnTouchBegin({0, 0});
    // Distance is measured from the start of the touch: 20 is too little and 30 is enough. The
    // later move and the lift go further but report nothing more.
    drag->OnTouchMoved({20, 0});
    drag->OnTouchMoved({30, 0});
    drag->OnTouchMoved({60, 0});
    drag->OnTouchEnd({90, 0});
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, Type::DRAG);
    EXPECT_EQ(seen[0].b.x, 30);
    // A drag that reaches the limit only at the lift.
    drag->OnTouchBegin({0, 0});
    drag->OnTouchEnd({0, 40});
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(PointerGestures, DoubleTapNeedsTwoNearTapsInHalfASecond) {
    const auto doubleTap = Make(Type::DOUBLE_TAP);
    const auto tapAt = [&](Vec2 at) {
        doubleTap->OnTouchBegin(at);
        doubleTap->OnTouchEnd(at);
    };
    RunSeconds(1);
    tapAt({10, 10});
    RunSeconds(0.6);
    tapAt({10, 10}); // too late: the new first tap
    RunSeconds(0.2);
    tapAt({15, 10});
    EXPECT_EQ(seen.size(), 1u);
    RunSeconds(0.2);
    // The pair above is used up, so this tap starts a new one although it is near and quick enough
    // to follow the last.
    tapAt({10, 10});
    RunSeconds(0.1);
    tapAt({200, 10}); // quick but far: no pair, and not a new first tap either
    RunSeconds(0.1);
    tapAt({200, 10});
    EXPECT_EQ(seen.size(), 1u);
}

TEST_F(PointerGestures, SlideReportsEveryMove) {
    const auto slide = Make(Type::SLIDE);
    // The press and the lift report nothing themselves, and a move of one unit is already enough.
    slide->OnTouchBegin({0, 0});
    slide->OnTouchMoved({1, 0});
    slide->OnTouchMoved({1, 1});
    slide->OnTouchEnd({1, 1});
    EXPECT_EQ(seen.size(), 2u);
}

} // namespace
