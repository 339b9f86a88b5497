#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/NamedEnum.h"
#include "platform/scene/Component.h"

class Graphic;
class RectTransform;

// How a tween component runs: its kind of repetition, its space and its timing.
struct TweenerClass {
    NESTED_NAMED_ENUM(ExeType, Once = 0, Loop = 1, PinpPong = 2);
    NESTED_NAMED_ENUM(CoordinateType, Local = 0, World = 1);

    static void Describe(Description<TweenerClass>& type);

    ExeType AnimType = ExeType::Once;
    CoordinateType AnimCoordType = CoordinateType::Local;
    // Seconds for one pass from the start value to the end value.
    float DurationTime = 1;
    // Seconds before the first pass.
    float DelayTime = 0;
};

// Moves a UI object between two positions, once, in a loop or back and forth, after a delay.
class TweenPostion : public Component {
public:
    static void Describe(Description<TweenPostion>& type);

    void Anim_Run();
    // `clamp` limited to the range between a and b, in either order.
    static float Clamp(float clamp, float a, float b);

    Vec3 PostionFrom{0};
    Vec3 PostionTo{0};
    TweenerClass Tweener;

    bool IsRunning() const;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Apply();

    float time_counter = 0;
    float time_past = 0;
    Handle<RectTransform> this_rectTrans;
    bool is_runAnim = false;
    bool is_runOnce = true;
    Vec3 this_transPos{0};
    Vec3 disVec{0};
    float moveSpeed = 0;
    bool PingPong_end = false;
};

// Turns a UI object between two sets of Euler angles, toward increasing angles on each axis.
class TweenRotation : public Component {
public:
    static void Describe(Description<TweenRotation>& type);

    void Anim_Run();
    // Whether the current angles, read back within [0, 360), lie within minDistance of the target.
    bool Reach_TargetVec(Vec3 targetVec) const;

    Vec3 RotationFrom{0};
    Vec3 RotationTo{0};
    TweenerClass Tweener;
    float minDistance = 2;

    bool IsRunning() const;
    Vec3 CurrentAngles() const;

protected:
    void OnStarted() override;
    void OnFrame() override;

private:
    void Apply();

    float time_counter = 0;
    Handle<RectTransform> this_rectTrans;
    bool is_runAnim = false;
    bool is_runOnce = true;
    Vec3 this_transRotation{0};
    float rotaSpeed = 0;
    bool PingPong_end = false;
    Vec3 minVec{0};
    Vec3 maxVec{0};
    Vec3 disVec{0};
};

// Makes a UI graphic pulse between two colours, once per interval.
class ZColorFlash : public Component {
public:
    static void Describe(Description<ZColorFlash>& type);

    Color color1 = Color{1, 1, 1, 1};
    Color color2 = Color{1, 1, 1, 0};
    float interval = 1;

protected:
    void OnStarted() override;
    void OnLateFrame() override;

private:
    void ApplyColor();

    Handle<Graphic> _material;
};
