#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Object.h"

class SceneObject;

// A pointer as canvas handlers see it: screen points, origin bottom-left.
struct PointerData {
    int id = 0;
    Vec2 position{};
    Vec2 pressPosition{};
    Vec2 delta{};
    // The object the pointer went down on, and the one that takes the drag.
    Handle<SceneObject> pressed;
    Handle<SceneObject> dragging;
};

// Components take the pointer events they implement. A press goes to the nearest object, from the one hit upwards,
// that takes presses; a click to the one that took the press, if the pointer is let go over it.
class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(PointerData& pointer) = 0;
};
class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(PointerData& pointer) = 0;
};
class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(PointerData& pointer) = 0;
};
// A drag begins once the pointer has moved past the threshold; it cancels the press's click.
class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnBeginDrag(PointerData& pointer) = 0;
    virtual void OnDrag(PointerData& pointer) = 0;
    virtual void OnEndDrag(PointerData& pointer) = 0;
};

// Lets a component decide whether a ray cast at a screen point may hit its object, such as a picture's clear
// pixels or a cut-out in a mask.
class RaycastFilter {
public:
    virtual ~RaycastFilter() = default;
    virtual bool IsRaycastValid(Vec2 screenPoint) const = 0;
};
