#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Signal.h"
#include "platform/tween/Tween.h"
#include "ui/views/ZViewBase.h"

class Camera;
class Canvas;
class ZFurnitureGroupView;
template <class T>
class Description;

// Glides the home camera a little toward the furniture group being decorated and zooms in, and back at rest when the
// choice closes. It sits on the home camera's object; requests in the first seconds after creation are ignored.
class CameraFocus : public ZComponentBase {
public:
    static void Describe(Description<CameraFocus>& type);

    // How far toward the group the camera goes, and how long focus requests wait after creation.
    static constexpr float approachFraction = 0.2f;
    static constexpr float enableDelay = 5;

    void FocusOn(Handle<ZFurnitureGroupView> target);
    void FocusOff();
    // Kills the stored tweens and puts the camera at rest at once.
    void InitSet();
    // Moves the place of rest, where the camera goes back to when a choice closes, and puts the camera there.
    void SetRest(Vec2 position, float size);
    // Keeps every focus inside this area of the room, so that the room's picture covers the whole view whatever the
    // screen's shape; an empty area sets no limit.
    void SetBounds(Rect area);
    // Where the view centred on `point` at orthographic size `size` comes to rest inside the bounds.
    Vec2 KeepInside(Vec2 point, float size) const;

    // Tuning aids.
    void FocusOnTest(Handle<ZFurnitureGroupView> target, float size);
    void FocusOnTest2(Handle<ZFurnitureGroupView> target, float size);
    void FocusOnTest(Handle<ZFurnitureGroupView> target, Vec2 targetPos);
    float CalculateOrthographicSize(float width, float height) const;

    bool IsEnabled() const;
    Vec2 StartPos() const;
    float OriginSize() const;

    float duration = 0.5f;
    float miniSize = 700;
    Handle<Canvas> _canvas;
    float targetGraphicSize = 0;

protected:
    void OnCreated() override;

private:
    void MoveAndZoom(const ZFurnitureGroupView& target, Vec2 from, Vec2 toward, bool keep);
    float Aspect() const;

    Handle<Camera> _camera;
    TweenHandle _doMoveOff;
    TweenHandle _doMoveOn;
    TweenHandle _doSizeOff;
    TweenHandle _doSizeOn;
    Handle<ZFurnitureGroupView> lastView;
    float originSize = 800;
    Vec2 startPos{0, 0};
    Rect bounds{0, 0, 0, 0};
    bool enable = false;
};

// Asks for the size of the map's area; nothing binds or dispatches it.
class GetMapAreaSizeSignal : public Signal<Callback<void(Rect)>> {};

// Viewing settings of a template; nothing reads them.
class AimParam : public Component {
public:
    static void Describe(Description<AimParam>& type);
    float viewDistance = 3;
    float viewTime = 1;
    float objDistance = 0.8f;
    float objTime = 0.5f;
};
