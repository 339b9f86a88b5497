#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <array>

// The rectangle of a canvas object, anchored to its parent's. Coordinates grow to the right and upwards. Anchors are
// shares of the parent's rectangle; where they differ, the rectangle stretches with the parent.
class RectTransform : public Component {
public:
    static void Describe(Description<RectTransform>& type);
    Vec2 anchorMin{0.5f};
    Vec2 anchorMax{0.5f};
    Vec2 pivot{0.5f};
    // From the anchors' reference point to the pivot.
    Vec2 anchoredPosition{0};
    // The size beyond what the anchors span.
    Vec2 sizeDelta{100};

    // The rectangle in the object's own space; the pivot is the origin.
    Rect LocalRect() const;
    Vec2 Size() const { return LocalRect().Size(); }
    // Sets the size along both axes, keeping the anchors.
    void SetSize(Vec2 size);
    // Anchors to every edge of the parent, with insets.
    void Stretch(float inset = 0);

    // Writes the object's position from its anchors; the canvas does this before each layout, draw and ray cast.
    void Place();
    // Bottom-left, top-left, top-right, bottom-right, in world space.
    std::array<Vec3, 4> WorldCorners() const;
    // Whether a world point, seen along z, falls inside.
    bool ContainsWorldPoint(Vec2 point) const;

private:
    Rect ParentRect() const;
};

// The rectangle component of an object, made when missing.
RectTransform& RectOf(SceneObject& object);
