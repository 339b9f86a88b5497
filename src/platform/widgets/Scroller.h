#pragma once

#include "platform/base/Geometry.h"

// The scrolling of a view over larger content along one or both axes, shared by both UI systems. A drag moves the
// content with the pointer, a little past the ends with resistance; a release throws it with the last speed and
// settles it back inside.
class Scroller {
public:
    void SetViewSize(Vec2 size) { view = size; }
    void SetContentSize(Vec2 size);
    Vec2 ContentSize() const { return content; }
    Vec2 ViewSize() const { return view; }
    bool horizontal = false;
    bool vertical = true;

    // How far the content is scrolled: 0 at the start, up to MaxOffset.
    Vec2 Offset() const { return offset; }
    Vec2 MaxOffset() const;
    void SetOffset(Vec2 value);
    // Scrolls so that a rectangle of the content is in view, as little as needed.
    void ScrollToView(Rect contentRect);

    void BeginDrag(Vec2 point);
    void Drag(Vec2 point, float seconds);
    void EndDrag();
    bool IsDragging() const { return dragging; }
    // Moves a released scroll on by the frame.
    void Advance(float seconds);
    bool IsMoving() const { return dragging || velocity != Vec2{0}; }
    // The speed of a released scroll, in content units per second.
    Vec2 Velocity() const { return velocity; }
    void StopMoving() { velocity = Vec2{0}; }

private:
    Vec2 Axes() const { return {horizontal ? 1.f : 0.f, vertical ? 1.f : 0.f}; }

    Vec2 view{0};
    Vec2 content{0};
    Vec2 offset{0};
    Vec2 velocity{0};
    Vec2 last{0};
    bool dragging = false;
};
