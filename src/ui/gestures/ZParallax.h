#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Signal.h"
#include "platform/canvas/PointerHandlers.h"
#include "platform/scene/Component.h"

#include <optional>
#include <vector>

class BoxCollider2D;
class Camera;
class RectTransform;
class SceneObject;
class TouchController;

// Tells an object on a parallax layer when it comes into or leaves the camera's view.
class ZParallaxTrigger : public Component {
public:
    void Play();
    void Stop();
    bool IsPlayed() const;
    Handle<BoxCollider2D> Collider() const;

protected:
    void OnStarted() override;

private:
    Handle<BoxCollider2D> co;
    bool _played = false;
};

// One layer of a parallax scroll and its speed relative to the drag.
struct ParallaxLayer {
    static void Describe(Description<ParallaxLayer>& type);

    Handle<SceneObject> tran;
    std::vector<Handle<ZParallaxTrigger>> triggers;
    float moveSpeed = 0;
};

// The bounds of the reference layer's local x: hard ones that a drag cannot pass and normal ones that the layers ease
// back into.
struct ParallaxRange {
    static void Describe(Description<ParallaxRange>& type);

    Handle<SceneObject> reff;
    float maxX = 0;
    float minX = 0;
    float normalMaxX = 0;
    float normalMinX = 0;
    // Copied from the reference layer when the parallax is created.
    float moveSpeed = 1;
};

// Scrolls its layers sideways, each at its own speed, as one touch drags across the screen; a flick glides on and
// slows down, and the layers ease back into the normal bounds once the touch ends.
class ZParallax : public Component {
public:
    static void Describe(Description<ZParallax>& type);

    // A touch of less than this many seconds is a flick.
    static constexpr float FLICK_SECONDS = 0.3f;

    void RegisterTouch();
    void UnregisterTouch();
    void Move(Vec3 move);
    void CenterTo(Handle<SceneObject> center);
    const ParallaxLayer* GetLayerByTransform(Handle<SceneObject> tran) const;
    Vec3 GetWorldPos(const SceneObject& refGo, Vec2 mousePos) const;
    Vec2 CalculateMove(Vec2 begin, Vec2 end);
    void Clamp(float x);

    // Set in the scene.
    Handle<TouchController> touch;
    Handle<Camera> cam;
    std::vector<ParallaxLayer> layers;
    ParallaxRange range;
    float speed = 1;
    float damping = 80;
    bool momentum = true;
    // The screen density for which the drag speed was tuned.
    float dpi = 129;

    bool IsDragging() const;
    Vec2 Velocity() const;
    float Factor() const;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnDisabled() override;
    void OnDestroyed() override;
    void OnFrame() override;

private:
    void OnTouchMoved(Vec2 vec, float xdir, float ydir);
    void OnTouchBegan(Vec2 vec);
    void OnTouchEnded(Vec2 vec);
    float ReferenceX() const;
    // The part of the world that the camera sees.
    Rect ViewRect() const;
    void TestTriggers(const ParallaxLayer& layer, const Rect& view);

    bool drag = false;
    Vec2 beginMouse{0};
    float beginTime = 0;
    Vec2 endMouse{0};
    float endTime = 0;
    // The camera's view, taken once when the component is created.
    std::optional<Rect> planes;
    bool registed = false;
    float factor = 1;
    Vec2 V{0};
    float lerpTime = 0;
};

// Makes its own rectangle a virtual stick: while dragged, the knob follows the pointer within a radius and the stick
// reports its direction and strength.
class ZJoyStick : public Component, public DragHandler {
public:
    static void Describe(Description<ZJoyStick>& type);

    using JoyStickTouchBegin = Callback<void(Vec2 vec)>;
    using JoyStickTouchMove = Callback<void(Vec2 vec)>;
    using JoyStickTouchEnd = Callback<void(Vec2 vec)>;

    float JoyStickRadius = 50;

    Signal<Vec2> OnJoyStickTouchBegin;
    Signal<Vec2> OnJoyStickTouchMove;
    Signal<Vec2> OnJoyStickTouchEnd;

    // From the rest position toward the knob; at most 1 long.
    Vec2 TouchedAxis() const;
    Vec2 GetJoyStickAxis(PointerData& eventData);

    void OnBeginDrag(PointerData& pointer) override;
    void OnDrag(PointerData& pointer) override;
    void OnEndDrag(PointerData& pointer) override;

protected:
    void OnStarted() override;

private:
    Handle<RectTransform> selfTransform;
    Vec2 originPosition{0};
    // The knob's local position at rest, from which pointer points are measured.
    Vec3 restLocal{0};
    Vec2 touchedAxis{0};
};
