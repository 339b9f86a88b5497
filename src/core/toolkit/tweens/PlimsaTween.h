#pragma once

#include "core/toolkit/tweens/Easing.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Animation;

using TweenCompleteHandler = Action;
// Receives the tween's current value.
using ValueToHandler = Callback<void(float CurrentValue)>;

// The toolkit's small tween components. One waits out its delay, captures where it starts, and then moves its
// eased progress, clamped to 0..1, from 0 to 1 over TweenTime seconds; it finishes on the first frame past that.
// Templates can start one by itself (PlayOnStart); code starts one with Play.
class PlimsaTween : public Component {
public:
    static void Describe(Description<PlimsaTween>& type);

    bool IsFinished() const;
    // Idle again, without OnTweenComplete.
    void Stop();
    void ResetTween();
    Routine Init();

    float CurrentTime = 0;
    float Delay = 0;
    EaseType EaseType = EaseType::linear;
    // Moves in the parent's space rather than the world's (MoveTween only).
    bool IsLocalTween = false;
    bool IsRunning = false;
    bool IgnoreTimescale = false;
    TweenCompleteHandler OnTweenComplete;
    bool PlayOnStart = false;
    float TweenPercent = 0;
    float TweenTime = 0;
    EasingFunction easing = nullptr;
    float LastTime = 0;

protected:
    virtual void StartTween() = 0;
    virtual void UpdateTween() = 0;
    virtual void TweenFinished();

    // Restarts the tween with the fields as they are.
    void Begin();

    void OnStarted() override;
    void OnFrame() override;

private:
    // Set by Play, so that a tween made and played in one go is not switched off before its first frame.
    bool playRequested = false;
};

class FloatPlimsaTween : public PlimsaTween {
public:
    static void Describe(Description<FloatPlimsaTween>& type);

    void Play(float From, float To, float Time, ::EaseType easeType, float NewDelay, bool isLocalTween);
    template <class T>
    static Handle<T> Play(SceneObject& TargetGO, float From, float To, float Time, ::EaseType easeType, float Delay = 0,
                          bool IsLocalTween = false) {
        const Handle<T> tween = TargetGO.GetOrAddComponent<T>();
        tween->Play(From, To, Time, easeType, Delay, IsLocalTween);
        return tween;
    }

    float StartValue = 0;
    float Target = 0;
};

class Vector3PlimsaTween : public PlimsaTween {
public:
    static void Describe(Description<Vector3PlimsaTween>& type);

    void Play();
    void Play(Vec3 NewTarget, float Time, ::EaseType easeType, float NewDelay, bool isLocalTween);
    template <class T>
    static Handle<T> Play(SceneObject& TargetGO, Vec3 Target, float Time, ::EaseType easeType, float Delay = 0,
                          bool IsLocalTween = false) {
        const Handle<T> tween = TargetGO.GetOrAddComponent<T>();
        tween->Play(Target, Time, easeType, Delay, IsLocalTween);
        return tween;
    }

    Vec3 StartVector{0};
    Vec3 Target{0};

protected:
    Vec3 Interpolated() const;
};

class MoveTween : public Vector3PlimsaTween {
protected:
    void StartTween() override;
    void UpdateTween() override;
};

class ScaleTween : public Vector3PlimsaTween {
protected:
    void StartTween() override;
    void UpdateTween() override;
};

// Turns the shorter way round each axis. Rotations are Euler angles here, interpolated axis by axis.
class RotateTween : public Vector3PlimsaTween {
public:
    static float FixRotateDirection(float From, float To);
    static Vec3 FixRotationDirection(Vec3 From, Vec3 To);

    Vec3 from{0};
    Vec3 to{0};

protected:
    void StartTween() override;
    void UpdateTween() override;
};

class ValueToTween : public FloatPlimsaTween {
public:
    ValueToHandler OnValueChanged;

protected:
    void StartTween() override;
    void UpdateTween() override;
};

namespace AnimationUtil {

// Plays a clip forwards or from its end backwards, and calls back after its length at that speed.
Routine Play(Handle<Animation> animation, std::string animationName, bool isReversed, float animationSpeed,
             Action animationCompleteCallback);

} // namespace AnimationUtil
