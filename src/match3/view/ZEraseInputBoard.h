#pragma once

#include "match3/rules/board/ZCoordinate.h"
#include "platform/base/Geometry.h"
#include "platform/input/Colliders.h"
#include "ui/gestures/ZGestureRecognizer2d.h"
#include "ui/views/ZViewBase.h"

#include <memory>
#include <vector>

// Turns a finger or the mouse on the board into board actions: the pointer goes to the gesture recognizers, and a
// recognized tap, double tap, drag or slide on a cell of the page is sent as one EraseAction. What an action does is
// the session's to decide. Pointers that the interface takes never reach it.
class ZEraseInputBoard : public ZComponentBase, public PointerHandler {
public:
    using GestureType = ZGestureRecognizer2d::GestureType;

    static void Describe(Description<ZEraseInputBoard>& description);

    void Init(int32_t w, int32_t h, bool editor);
    void Offset(Vec2 offset);
    // Replaces the recognizers by one per type, in this order.
    void RegisterGesture(const std::vector<GestureType>& tps);

    // Screen pixels, origin bottom-left.
    void BeginTap(Vec2 position);
    void Move(Vec2 position);
    void EndTap(Vec2 position);
    void OnGesture(GestureType type, Vec2 p1, Vec2 p2);
    // The cell under a screen point, counted from the touch area's lower-left corner; (−1, −1) off every box.
    ZCoordinate GetTouchCoordinate(Vec2 position) const;

    bool canOperation = false;
    Handle<BoxCollider2D> _collider;

    void OnPointerDown(const Pointer& pointer) override;
    void OnPointerDrag(const Pointer& pointer) override;
    void OnPointerUp(const Pointer& pointer) override;

protected:
    void OnCreated() override;

private:
    // Only while exactly one finger is down.
    bool Reads() const;

    int32_t _width = 0;
    int32_t _height = 0;
    std::vector<std::unique_ptr<ZGestureRecognizer2d>> _gestures;
};

// Detects completed taps: a press and release that it saw begin.
class ZTileInput {
public:
    bool HasInput();
    Vec3 CurInput{0};

private:
    std::vector<int> _pressedTouches;
};
