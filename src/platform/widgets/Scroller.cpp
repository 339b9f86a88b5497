/*
 * Keeps a scroll offset that follows a drag, coasts after it and settles back. Drag turns pointer
 * steps into offset and a smoothed velocity, which Advance carries on each frame after EndDrag.
 * Both may leave the offset outside its range for a time, while SetOffset clamps at once.
 */
#include "platform/widgets/Scroller.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float overscrollResistance = 0.4f;
constexpr float deceleration = 0.135f; // share of speed kept after one second
constexpr float settleSpeed = 12;
constexpr float stopSpeed = 8;

} // namespace

void Scroller::SetContentSize(Vec2 size) {
    content = size;
    // A drag may hold the offset past an end, so it is left for Advance to settle.
    if (!dragging)
        offset = glm::clamp(offset, Vec2{0}, MaxOffset());
}

Vec2 Scroller::MaxOffset() const {
    // Content smaller than the view, or an axis that is off, gives 0.
    return glm::max(Vec2{0}, content - view) * Axes();
}

void Scroller::SetOffset(Vec2 value) {
    offset = glm::clamp(value * Axes(), Vec2{0}, MaxOffset());
    velocity = Vec2{0};
}

void Scroller::ScrollToView(Rect contentRect) {
    Vec2 target = offset;
    for (int axis = 0; axis < 2; ++axis) {
        const float low = contentRect.Min()[axis], high = contentRect.Max()[axis];
        if (low < target[axis])
            target[axis] = low;
        else if (high > target[axis] + view[axis])
            target[axis] = high - view[axis];
    }
    SetOffset(target);
}

void Scroller::BeginDrag(Vec2 point) {
    dragging = true;
    last = point;
    velocity = Vec2{0};
}

void Scroller::Drag(Vec2 point, float seconds) {
    if (!dragging)
        return;
    Vec2 step = (last - point) * Axes();
    last = point;
    const Vec2 high = MaxOffset();
    // A step of 10 that would end outside the range moves the content by 4.
    for (int axis = 0; axis < 2; ++axis)
        if (offset[axis] + step[axis] < 0 || offset[axis] + step[axis] > high[axis])
            step[axis] *= overscrollResistance;
    offset += step;
    if (seconds > 0)
        velocity = glm::mix(velocity, step / seconds, 0.6f);
}

void Scroller::EndDrag() {
    dragging = false;
}

void Scroller::Advance(float seconds) {
    if (dragging || seconds <= 0)
        return;
    const Vec2 high = MaxOffset();
    offset += velocity * seconds;
    // The power makes the slowing independent of the frame rate: two half seconds multiply to the
    // same 0.135 as one whole second.
    velocity *= std::pow(deceleration, seconds);
    for (int axis = 0; axis < 2; ++axis) {
        const float inside = std::clamp(offset[axis], 0.f, high[axis]);
        if (inside != offset[axis]) {
            velocity[axis] = 0;
            const float pull = 1 - std::exp(-settleSpeed * seconds);
            offset[axis] += (inside - offset[axis]) * pull;
            if (std::abs(inside - offset[axis]) < 0.5f)
                offset[axis] = inside;
        }
        if (std::abs(velocity[axis]) < stopSpeed)
            velocity[axis] = 0;
    }
}
