/*
 * Runs tweens as components that switch themselves off when they finish. Begin enables the
 * component and starts Init, which waits out the delay, looks up the curve and lets StartTween
 * read the starting value. From then on OnFrame adds up time, eases it into TweenPercent and has
 * UpdateTween write the result. The subclasses only decide where the start comes from and where
 * the value goes.
 */
#include "core/toolkit/tweens/PlimsaTween.h"

#include "platform/animation/Animation.h"
#include "platform/base/Time.h"
#include "platform/scene/Description.h"

#include <algorithm>
#include <glm/common.hpp>

namespace {

float Clamp01(float value) {
    return std::clamp(value, 0.0f, 1.0f);
}

} // namespace

// Covers the settings only. Running state such as CurrentTime and the completion callback are not
// described.
void PlimsaTween::Describe(Description<PlimsaTween>& type) {
    type.Field("Delay", &PlimsaTween::Delay)
        .Field("EaseType", &PlimsaTween::EaseType)
        .Field("IsLocalTween", &PlimsaTween::IsLocalTween)
        .Field("IgnoreTimescale", &PlimsaTween::IgnoreTimescale)
        .Field("PlayOnStart", &PlimsaTween::PlayOnStart)
        .Field("TweenTime", &PlimsaTween::TweenTime);
}

// Strictly greater, so a frame that lands exactly on TweenTime is not yet the last one.
bool PlimsaTween::IsFinished() const {
    return CurrentTime > TweenTime;
}

void PlimsaTween::Stop() {
    ResetTween();
    SetEnabled(false);
}

// The target, the curve and TweenPercent keep their values; only the clock and the running state
// are cleared.
void PlimsaTween::ResetTween() {
    CurrentTime = 0;
    IsRunning = false;
    SetEnabled(false);
}

void PlimsaTween::Begin() {
    playRequested = true;
    SetEnabled(true);
    StartRoutine(Init());
}

// StartTween comes after the delay, so a move starts from where the object is by then, not from
// where it was when Play was called. IsRunning holds OnFrame back until that point.
Routine PlimsaTween::Init() {
    if (Delay > 0)
        co_await Seconds(Delay);
    Easing::GetEasingFunction(EaseType, easing);
    // Without this reading the first frame would count all the time since LastTime was last set.
    if (IgnoreTimescale)
        LastTime = static_cast<float>(Time::Real());
    IsRunning = true;
    StartTween();
}

void PlimsaTween::OnStarted() {
    if (PlayOnStart)
        Begin();
    else if (!playRequested)
        SetEnabled(false);
}

void PlimsaTween::OnFrame() {
    if (!IsRunning)
        return;
    if (IgnoreTimescale) {
        const auto now = static_cast<float>(Time::Real());
        CurrentTime += now - LastTime;
        LastTime = now;
    } else {
        CurrentTime += Time::Delta();
    }
    // A curve that does not exist (punch) moves straight.
    const EasingFunction curve = easing ? easing : &Easing::linear;
    // The curve runs from 0 to 1 rather than over the real values, so one fraction serves floats
    // and vectors alike. At 0.5 s of a 2 s linear tween it is 0.25.
    TweenPercent = curve(0, 1, Clamp01(CurrentTime / TweenTime));
    UpdateTween();
    // Tested after the update, so the end value is written first: at 1.02 s of a 1 s tween the
    // progress is clamped to 1, and only then does the tween finish.
    if (IsFinished())
        TweenFinished();
}

// Resets before calling back, so a callback that plays this tween again does not have its new run
// cleared.
void PlimsaTween::TweenFinished() {
    ResetTween();
    if (OnTweenComplete)
        OnTweenComplete();
}

void FloatPlimsaTween::Describe(Description<FloatPlimsaTween>& type) {
    type.Base<PlimsaTween>()
        .Field("StartValue", &FloatPlimsaTween::StartValue)
        .Field("Target", &FloatPlimsaTween::Target);
}

void FloatPlimsaTween::Play(float From, float To, float Time, ::EaseType easeType, float NewDelay, bool isLocalTween) {
    // Stops a run in progress, so that its elapsed time does not carry over into the new one.
    ResetTween();
    StartValue = From;
    Target = To;
    TweenTime = Time;
    EaseType = easeType;
    Delay = NewDelay;
    IsLocalTween = isLocalTween;
    Begin();
}

void Vector3PlimsaTween::Describe(Description<Vector3PlimsaTween>& type) {
    type.Base<PlimsaTween>().Field("Target", &Vector3PlimsaTween::Target);
}

void Vector3PlimsaTween::Play() {
    ResetTween();
    Begin();
}

void Vector3PlimsaTween::Play(Vec3 NewTarget, float Time, ::EaseType easeType, float NewDelay, bool isLocalTween) {
    ResetTween();
    Target = NewTarget;
    TweenTime = Time;
    EaseType = easeType;
    Delay = NewDelay;
    IsLocalTween = isLocalTween;
    Begin();
}

// Clamps the eased value too, which cuts off the overshoot of the back and elastic curves.
Vec3 Vector3PlimsaTween::Interpolated() const {
    return StartVector + (Target - StartVector) * Clamp01(TweenPercent);
}

void MoveTween::StartTween() {
    StartVector = IsLocalTween ? GetObject()->localPosition : GetObject()->Position();
}

void MoveTween::UpdateTween() {
    if (IsLocalTween)
        GetObject()->localPosition = Interpolated();
    else
        GetObject()->SetPosition(Interpolated());
}

void ScaleTween::StartTween() {
    StartVector = GetObject()->localScale;
}

void ScaleTween::UpdateTween() {
    GetObject()->localScale = Interpolated();
}

// Shifts To by a full turn when the direct way is longer than half a turn. From 350 to 10 it
// returns 370, a turn of 20 degrees; from 10 to 350 it returns -10.
float RotateTween::FixRotateDirection(float From, float To) {
    if (From == To)
        return From;
    if (From - To > 180)
        return To + 360;
    if (From - To < -180)
        return To - 360;
    return To;
}

Vec3 RotateTween::FixRotationDirection(Vec3 From, Vec3 To) {
    return {FixRotateDirection(From.x, To.x), FixRotateDirection(From.y, To.y), FixRotateDirection(From.z, To.z)};
}

// Rewrites Target itself, so after the start it may hold 370 where 10 was asked for.
void RotateTween::StartTween() {
    StartVector = GetObject()->Rotation();
    Target = FixRotationDirection(StartVector, Target);
    from = StartVector;
    to = Target;
}

void RotateTween::UpdateTween() {
    GetObject()->SetRotation(from + (to - from) * Clamp01(TweenPercent));
}

// Nothing to capture: StartValue is a setting, not something read from the object.
void ValueToTween::StartTween() {}

// With StartValue 10 and Target 20, a TweenPercent of 0.25 reports 12.5.
void ValueToTween::UpdateTween() {
    if (OnValueChanged)
        OnValueChanged(StartValue + (Target - StartValue) * Clamp01(TweenPercent));
}

REGISTER_COMPONENT(MoveTween);
REGISTER_COMPONENT(ScaleTween);
REGISTER_COMPONENT(RotateTween);
REGISTER_COMPONENT(ValueToTween);

namespace AnimationUtil {

Routine Play(Handle<Animation> animation, std::string animationName, bool isReversed, float animationSpeed,
             Action animationCompleteCallback) {
    const float length = animation->Length(animationName);
    animation->Play(animationName, animationSpeed * (isReversed ? -1.0f : 1.0f));
    animation->SetTime(isReversed ? length : 0);
    if (animationCompleteCallback) {
        co_await Seconds(length / animationSpeed);
        animationCompleteCallback();
    }
}

} // namespace AnimationUtil
