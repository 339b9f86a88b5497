/*
 * Drives three per-frame effects on a UI object: a move, a turn and a colour pulse. The move and
 * the turn share one scheme: OnStarted derives distance and speed from the end values, OnFrame
 * waits out the delay once and then calls Anim_Run, which advances a stored value and hands it to
 * Apply to write to the object. Distance and speed are taken only at the start, so later changes
 * to the end values do not alter them. The pulse stores no progress and computes its colour from
 * the clock.
 */
#include "ui/effects/TweenPostion.h"

#include "platform/base/Time.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Compared with a squared length, so points less than 0.00001 apart count as equal.
constexpr float sameSquared = 1e-10f;
constexpr float fullTurn = 360.0f;

bool Same(Vec3 a, Vec3 b) {
    const Vec3 d = a - b;
    return glm::dot(d, d) < sameSquared;
}

// Returns `to` itself once the remaining way fits in one step, so that Same recognises the end in
// the next frame.
Vec3 MoveTowards(Vec3 from, Vec3 to, float step) {
    const Vec3 d = to - from;
    const float distance = glm::length(d);
    return distance <= step || distance == 0 ? to : from + d / distance * step;
}

// Euler angles as a rotation gives them back: each within [0, 360).
Vec3 Normalized(Vec3 angles) {
    for (int axis = 0; axis < 3; ++axis) {
        // fmod keeps the sign of its input: 400 gives 40, while -30 stays -30 and the next line
        // turns it into 330.
        float a = std::fmod(angles[axis], fullTurn);
        angles[axis] = a < 0 ? a + fullTurn : a;
    }
    return angles;
}

} // namespace

void TweenerClass::Describe(Description<TweenerClass>& type) {
    type.Field("AnimType", &TweenerClass::AnimType)
        .Field("AnimCoordType", &TweenerClass::AnimCoordType)
        .Field("DurationTime", &TweenerClass::DurationTime)
        .Field("DelayTime", &TweenerClass::DelayTime);
}

// Moving

void TweenPostion::Describe(Description<TweenPostion>& type) {
    type.Field("PostionFrom", &TweenPostion::PostionFrom)
        .Field("PostionTo", &TweenPostion::PostionTo)
        .Field("Tweener", &TweenPostion::Tweener);
}

// std::clamp requires the lower bound first, and a move may run downward on one axis and upward on
// another.
float TweenPostion::Clamp(float clamp, float a, float b) {
    return std::clamp(clamp, std::min(a, b), std::max(a, b));
}

void TweenPostion::OnStarted() {
    this_rectTrans = GetObject()->GetComponent<RectTransform>();
    this_transPos = PostionFrom;
    disVec = PostionTo - PostionFrom;
    // Units per second, used by Loop and PinpPong; Once works from the elapsed time instead.
    moveSpeed = Tweener.DurationTime > 0 ? glm::length(disVec) / Tweener.DurationTime : 0;
}

void TweenPostion::OnFrame() {
    if (is_runOnce) {
        time_counter += Time::Delta();
        // The frame that ends the delay also makes the first step. is_runOnce then stays false, so
        // a finished tween does not start again.
        if (time_counter > Tweener.DelayTime) {
            is_runAnim = true;
            is_runOnce = false;
            time_counter = 0;
        }
    }
    if (!is_runAnim)
        return;
    time_past += Time::Delta();
    Anim_Run();
    // Tested after Anim_Run, so the end position is written before the tween stops.
    if (Tweener.AnimType == TweenerClass::ExeType::Once && time_past >= Tweener.DurationTime) {
        is_runAnim = false;
        time_past = 0;
    }
}

void TweenPostion::Anim_Run() {
    // With no way to go or no time to take, the object goes straight to the end; this also keeps
    // the division by DurationTime below from meeting zero.
    if (Same(PostionFrom, PostionTo) || Tweener.DurationTime <= 0) {
        this_transPos = PostionTo;
        Apply();
        return;
    }
    const float step = moveSpeed * Time::Delta();
    switch (Tweener.AnimType) {
    // The last frame can overshoot, and Apply cuts it back: from 0 to 10 in 1 second, a time_past
    // of 1.05 gives 10.5, which becomes 10.
    case TweenerClass::ExeType::Once: this_transPos = PostionFrom + disVec * (time_past / Tweener.DurationTime); break;
    case TweenerClass::ExeType::Loop:
        // The end position stands for one frame before the next one jumps back to the start.
        this_transPos = Same(this_transPos, PostionTo) ? PostionFrom : MoveTowards(this_transPos, PostionTo, step);
        break;
    case TweenerClass::ExeType::PinpPong:
        // The direction changes only at an end and holds in between.
        if (Same(this_transPos, PostionTo))
            PingPong_end = true;
        else if (Same(this_transPos, PostionFrom))
            PingPong_end = false;
        this_transPos = MoveTowards(this_transPos, PingPong_end ? PostionFrom : PostionTo, step);
        break;
    }
    Apply();
}

void TweenPostion::Apply() {
    for (int axis = 0; axis < 3; ++axis)
        this_transPos[axis] = Clamp(this_transPos[axis], PostionFrom[axis], PostionTo[axis]);
    // World sets the full position; Local writes x and y to the anchored position and does nothing
    // without a RectTransform.
    if (Tweener.AnimCoordType == TweenerClass::CoordinateType::World)
        GetObject()->SetPosition(this_transPos);
    else if (this_rectTrans)
        this_rectTrans->anchoredPosition = Vec2(this_transPos);
}

// Turning

void TweenRotation::Describe(Description<TweenRotation>& type) {
    type.Field("RotationFrom", &TweenRotation::RotationFrom)
        .Field("RotationTo", &TweenRotation::RotationTo)
        .Field("Tweener", &TweenRotation::Tweener)
        .Field("minDistance", &TweenRotation::minDistance);
}

void TweenRotation::OnStarted() {
    this_rectTrans = GetObject()->GetComponent<RectTransform>();
    this_transRotation = Normalized(RotationFrom);
    // Taken from the angles as set, before normalizing, so 350 to 370 is a turn of 20 degrees.
    disVec = glm::abs(RotationFrom - RotationTo);
    rotaSpeed = Tweener.DurationTime > 0 ? 1.0f / Tweener.DurationTime : 0;
    minVec = glm::min(RotationFrom, RotationTo);
    maxVec = glm::max(RotationFrom, RotationTo);
}

void TweenRotation::OnFrame() {
    if (is_runOnce) {
        time_counter += Time::Delta();
        if (time_counter > Tweener.DelayTime) {
            is_runAnim = true;
            is_runOnce = false;
            time_counter = 0;
        }
    }
    if (is_runAnim)
        Anim_Run();
}

void TweenRotation::Anim_Run() {
    // Degrees for this frame on each axis: 90 degrees over 2 seconds with a frame of 0.1 seconds
    // gives 4.5.
    const Vec3 step = disVec * rotaSpeed * Time::Delta();
    switch (Tweener.AnimType) {
    case TweenerClass::ExeType::Once:
        this_transRotation = Normalized(this_transRotation + step);
        // The turn stops at the first angles within minDistance and does not snap to RotationTo.
        if (Reach_TargetVec(RotationTo))
            is_runAnim = false;
        break;
    case TweenerClass::ExeType::Loop:
        this_transRotation = Normalized(this_transRotation + step);
        // The return to the start happens before Apply, so the angles that met the target are not
        // shown.
        if (Reach_TargetVec(RotationTo))
            this_transRotation = Normalized(RotationFrom);
        break;
    case TweenerClass::ExeType::PinpPong:
        this_transRotation = Normalized(PingPong_end ? this_transRotation - step : this_transRotation + step);
        if (Reach_TargetVec(RotationTo))
            PingPong_end = true;
        else if (Reach_TargetVec(RotationFrom))
            PingPong_end = false;
        break;
    }
    Apply();
}

Vec3 TweenRotation::CurrentAngles() const {
    return this_transRotation;
}

bool TweenRotation::Reach_TargetVec(Vec3 targetVec) const {
    return glm::length(glm::abs(this_transRotation - targetVec)) < minDistance;
}

void TweenRotation::Apply() {
    if (Tweener.AnimCoordType == TweenerClass::CoordinateType::World)
        GetObject()->SetRotation(this_transRotation);
    else
        GetObject()->localRotation = this_transRotation;
}

// Flashing

void ZColorFlash::Describe(Description<ZColorFlash>& type) {
    type.Field("color1", &ZColorFlash::color1)
        .Field("color2", &ZColorFlash::color2)
        .Field("interval", &ZColorFlash::interval);
}

void ZColorFlash::OnStarted() {
    _material = GetObject()->GetComponent<Graphic>();
    ApplyColor();
}

void ZColorFlash::OnLateFrame() {
    ApplyColor();
}

void ZColorFlash::ApplyColor() {
    if (!_material || interval <= 0)
        return;
    // Maps the sine from [-1, 1] to [0, 1]. With an interval of 1, a clock of 0.25 gives color2
    // and 0.75 gives color1. Flashes with the same interval pulse in step, since they read the
    // same clock.
    const float t = (std::sin(Time::Now() * 2 * std::numbers::pi_v<float> / interval) + 1) / 2;
    _material->color = Color::Lerp(color1, color2, t);
}

REGISTER_COMPONENT(TweenPostion);
REGISTER_COMPONENT(TweenRotation);
REGISTER_COMPONENT(ZColorFlash);

// False during the delay as well as after a Once move has ended.
bool TweenPostion::IsRunning() const {
    return is_runAnim;
}

bool TweenRotation::IsRunning() const {
    return is_runAnim;
}
