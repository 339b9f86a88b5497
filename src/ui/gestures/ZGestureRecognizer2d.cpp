/*
 * Recognises taps, double taps, drags and slides from positions fed in by the owner, who calls
 * begin, then any moves, then end for one pointer. CreateGesture picks the class, and each class
 * decides in its own handlers when to call DoRecognized. The tap and drag kinds keep the starting
 * point and a flag that says whether this touch can still become their gesture; a slide keeps no
 * state.
 */
#include "ui/gestures/ZGestureRecognizer2d.h"

#include "platform/base/Time.h"

#include <cmath>

namespace {

float Distance(Vec2 a, Vec2 b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

} // namespace

std::unique_ptr<ZGestureRecognizer2d> ZGestureRecognizer2d::CreateGesture(GestureType type,
                                                                          GestureRecognized onRecognized) {
    switch (type) {
    case GestureType::TAP: return std::make_unique<ZGestureTap>(type, std::move(onRecognized));
    case GestureType::DOUBLE_TAP: return std::make_unique<ZGestureDoubleTap>(type, std::move(onRecognized));
    case GestureType::DRAG: return std::make_unique<ZGestureDrag>(type, std::move(onRecognized));
    case GestureType::SLIDE: return std::make_unique<ZGestureSlide>(type, std::move(onRecognized));
    }
    // Reached when the value is none of the enumerators, for example one cast from an integer.
    return nullptr;
}

ZGestureRecognizer2d::ZGestureRecognizer2d(GestureType type, GestureRecognized onRecognized)
    : _type(type), _onRecognized(std::move(onRecognized)) {}

void ZGestureRecognizer2d::DoRecognized(Vec2 param1, Vec2 param2) {
    if (_onRecognized)
        _onRecognized(_type, param1, param2);
}

void ZGestureTap::OnTouchBegin(Vec2 position) {
    _tapBegin = position;
    _recognizing = true;
}

void ZGestureTap::OnTouchMoved(Vec2 position) {
    // Straying too far rules the tap out for the rest of the touch: 31 pixels away and back again
    // is no tap, while exactly 30 still is.
    if (_recognizing && Distance(_tapBegin, position) > MoveThreshold)
        _recognizing = false;
}

void ZGestureTap::OnTouchEnd(Vec2 position) {
    // Measured again because the finger may have lifted at a position no move reported. The tap is
    // reported at its starting point, with zero as the second point.
    if (_recognizing && Distance(_tapBegin, position) <= MoveThreshold)
        DoRecognized(_tapBegin, {0, 0});
    _recognizing = false;
}

void ZGestureDoubleTap::OnTouchBegin(Vec2 position) {
    _tapBegin = position;
    _recognizing = true;
}

void ZGestureDoubleTap::OnTouchMoved(Vec2 position) {
    if (_recognizing && Distance(_tapBegin, position) > MoveThreshold)
        _recognizing = false;
}

void ZGestureDoubleTap::OnTouchEnd(Vec2 position) {
    if (_recognizing && Distance(_tapBegin, position) <= MoveThreshold) {
        const float now = Time::Now();
        // Taps ending at 10.0 s and 10.3 s are 0.3 s apart and form a pair if their starting
        // points are near enough.
        if (now - _lastTapTime < DoubleTapThreshold) {
            if (Distance(_lastTap, _tapBegin) <= MoveThreshold)
                DoRecognized(_tapBegin, {0, 0});
            // Forgets the pair, so a third tap at 10.5 s starts a new one instead of pairing with
            // the second.
            _lastTapTime = 0;
        } else {
            _lastTap = _tapBegin;
            // A first tap, or one that came too late, becomes the tap the next one is measured
            // against.
            _lastTapTime = now;
        }
    }
    _recognizing = false;
}

void ZGestureDrag::OnTouchBegin(Vec2 position) {
    _tapBegin = position;
    _recognizing = true;
}

// Reports the drag from its start to this position once they are at least 30 pixels apart and
// tells the caller whether it did; at 29 pixels nothing happens and the touch can still become a
// drag.
bool ZGestureDrag::EndDrag(Vec2 position) {
    if (Distance(_tapBegin, position) < MoveThreshold)
        return false;
    DoRecognized(_tapBegin, position);
    return true;
}

void ZGestureDrag::OnTouchMoved(Vec2 position) {
    // Clearing the flag keeps later moves and the end of this touch from reporting the drag again.
    if (_recognizing && EndDrag(position))
        _recognizing = false;
}

void ZGestureDrag::OnTouchEnd(Vec2 position) {
    // Catches a quick drag whose limit was not reached in any reported move.
    if (_recognizing)
        EndDrag(position);
    _recognizing = false;
}

void ZGestureSlide::OnTouchBegin(Vec2 position) {}

void ZGestureSlide::OnTouchMoved(Vec2 position) {
    // Reports from the first move on, without a distance limit; the second point is unused and
    // zero.
    DoRecognized(position, {0, 0});
}

void ZGestureSlide::OnTouchEnd(Vec2 position) {}
