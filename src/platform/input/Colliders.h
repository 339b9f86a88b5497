#pragma once

#include "platform/input/Input.h"
#include "platform/scene/Component.h"

// An upright box on its object, for point queries. Scaled and moved with the object; turning is not followed.
class BoxCollider2D : public Component {
public:
    static void Describe(Description<BoxCollider2D>& type);
    // The box in world space.
    Rect WorldBox() const;
    // Inside the box and, with an alpha threshold, on pixels of the object's sprite that are at least that opaque.
    bool OverlapPoint(Vec2 world) const;

    // The active box nearest the viewer (smallest z, then the latest in hierarchy order) that holds the point and
    // sits on one of the layers in the mask.
    static Handle<BoxCollider2D> OverlapPoint(Vec2 world, uint32_t layerMask);

    Vec2 size{1};
    Vec2 offset{0};
    // Points pass through where the object's sprite is less opaque than this, to whatever lies behind; 0 takes the
    // whole box.
    float alphaHitTestMinimumThreshold = 0;
};

// Receives pointer events aimed at the boxes of its object. Implemented by components.
class PointerHandler {
public:
    virtual ~PointerHandler() = default;

    // A handler hears only the buttons it takes; most know only taps.
    virtual bool TakesButton(MouseButton button) const { return button == MouseButton::Left; }
    virtual void OnPointerDown(const Pointer& pointer) {}
    // Also when the pointer is let go outside the box.
    virtual void OnPointerUp(const Pointer& pointer) {}
    // Let go inside the box that it went down on.
    virtual void OnPointerClick(const Pointer& pointer) {}
    virtual void OnPointerDrag(const Pointer& pointer) {}
    virtual void OnPointerEnter() {}
    virtual void OnPointerExit() {}
};

// Sends pointers that no UI took to the boxes of the world, through the screen cameras from the topmost down. It is
// the lowest receiver: every UI system draws over the world.
class WorldPointer : public Object, public PointerReceiver {
public:
    static constexpr int priority = -1000000;

    WorldPointer();

    int PointerPriority() const override { return priority; }
    bool TakePointer(const Pointer& pointer) override;
    bool TakesButton(MouseButton) const override { return true; }
    void FollowPointer(const Pointer& pointer) override;
    void Hover(std::optional<Vec2> position) override;

    // The box under a screen point, through the cameras that draw to the screen, topmost first.
    static Handle<BoxCollider2D> HitTest(Vec2 screen);

private:
    struct Press {
        int id;
        Handle<BoxCollider2D> box;
    };

    std::vector<Press> presses;
    Handle<BoxCollider2D> hovered;
};
