/*
 * Measures two-finger pinches and turns from the frame's pointers, and fires signals from
 * recognizers that run as steps of the input phase. Each recognizer owns its own gesture, so the
 * pinch and the turn are followed independently, while both obey the one shared switch.
 */
#include "platform/input/Gestures.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"

#include <cmath>
#include <numbers>

namespace {

float AngleOf(Vec2 from, Vec2 to) {
    return std::atan2(to.y - from.y, to.x - from.x) * 180 / std::numbers::pi_v<float>;
}

// From -180 to 180.
float Wrap(float degrees) {
    // Keeps a turn across the seam small: from 179 to -179 degrees the raw difference is -358,
    // which becomes 2.
    return std::remainder(degrees, 360.f);
}

} // namespace

void GestureDriver::SetEnabled(bool on) {
    enabled = on;
}

bool GestureDriver::IsEnabled() const {
    return enabled;
}

std::optional<TwoFingerGesture::Change> TwoFingerGesture::Update(const std::vector<Pointer>& pointers) {
    std::vector<const Pointer*> down;
    for (const Pointer& pointer : pointers)
        if (pointer.phase != PointerPhase::Ended && pointer.phase != PointerPhase::Canceled)
            down.push_back(&pointer);
    const auto find = [&](int id) -> const Pointer* {
        for (const Pointer* pointer : down)
            if (pointer->id == id)
                return pointer;
        return nullptr;
    };
    // Losing either finger ends the gesture. If two others are still down, they are taken up below
    // in the same update.
    if (tracking && (!find(tracking->first) || !find(tracking->second)))
        tracking.reset();
    if (down.size() < 2)
        return std::nullopt;
    const Pointer* a = tracking ? find(tracking->first) : down[0];
    const Pointer* b = tracking ? find(tracking->second) : down[1];
    // The floor keeps the later division by the previous distance from dividing by zero when both
    // fingers share a point.
    const float distance = std::max(glm::distance(a->position, b->position), 1e-3f);
    const float angle = AngleOf(a->position, b->position);
    if (!tracking) {
        tracking = Tracking{a->id, b->id, distance, angle, distance, angle};
        return std::nullopt;
    }
    Change change;
    change.center = (a->position + b->position) / 2.f;
    // Once passed, a threshold stays passed until tracking resets, even if the fingers return to
    // where they began. The previous distance advances before that too: with distances 100, 105
    // and 109 the first scale reported is 109/105, not 109/100, so nothing jumps.
    tracking->pinching = tracking->pinching || std::abs(distance - tracking->startDistance) >= minimumSpread;
    tracking->rotating = tracking->rotating || std::abs(Wrap(angle - tracking->startAngle)) >= minimumTurn;
    if (tracking->pinching)
        change.scale = distance / tracking->distance;
    if (tracking->rotating)
        change.rotation = Wrap(angle - tracking->angle);
    tracking->distance = distance;
    tracking->angle = angle;
    return change;
}

PinchRecognizer::PinchRecognizer() {
    // Input adds its own step to this phase in its constructor, so the service is asked for before
    // this step is added.
    Service<Input>();
    FrameLoop::AddStep(FramePhase::Input, {this, &PinchRecognizer::Step});
}

void PinchRecognizer::Step() {
    if (!Service<GestureDriver>().IsEnabled()) {
        gesture.Reset();
        return;
    }
    if (const auto change = gesture.Update(Service<Input>().Pointers()); change && change->scale != 1)
        pinched.Dispatch(change->scale, change->center);
}

RotateRecognizer::RotateRecognizer() {
    Service<Input>();
    FrameLoop::AddStep(FramePhase::Input, {this, &RotateRecognizer::Step});
}

void RotateRecognizer::Step() {
    if (!Service<GestureDriver>().IsEnabled()) {
        gesture.Reset();
        return;
    }
    if (const auto change = gesture.Update(Service<Input>().Pointers()); change && change->rotation != 0)
        rotated.Dispatch(change->rotation, change->center);
}
