#pragma once

#include "platform/base/Geometry.h"

#include <functional>
#include <memory>

// Recognises one gesture of one pointer from the positions its owner feeds in, by fixed distance and time limits,
// and reports it with two points.
class ZGestureRecognizer2d {
public:
    enum class GestureType { TAP = 0, DOUBLE_TAP = 1, DRAG = 2, SLIDE = 3 };
    using GestureRecognized = std::function<void(GestureType type, Vec2 param1, Vec2 param2)>;

    // Pixels: farther is no longer a tap; a drag needs at least this much.
    static constexpr int MoveThreshold = 30;
    // Seconds between the two taps of a double tap.
    static constexpr float DoubleTapThreshold = 0.5f;

    // Nothing for a type that is not a gesture.
    static std::unique_ptr<ZGestureRecognizer2d> CreateGesture(GestureType type, GestureRecognized onRecognized);

    ZGestureRecognizer2d(GestureType type, GestureRecognized onRecognized);
    virtual ~ZGestureRecognizer2d() = default;

    virtual void OnTouchBegin(Vec2 position) = 0;
    virtual void OnTouchMoved(Vec2 position) = 0;
    virtual void OnTouchEnd(Vec2 position) = 0;

protected:
    void DoRecognized(Vec2 param1, Vec2 param2);

private:
    GestureType _type;
    GestureRecognized _onRecognized;
};

class ZGestureTap : public ZGestureRecognizer2d {
public:
    using ZGestureRecognizer2d::ZGestureRecognizer2d;
    void OnTouchBegin(Vec2 position) override;
    void OnTouchMoved(Vec2 position) override;
    void OnTouchEnd(Vec2 position) override;

private:
    bool _recognizing = false;
    Vec2 _tapBegin{};
};

// Two taps within the time limit and near each other; a quick second tap too far away starts no new pair.
class ZGestureDoubleTap : public ZGestureRecognizer2d {
public:
    using ZGestureRecognizer2d::ZGestureRecognizer2d;
    void OnTouchBegin(Vec2 position) override;
    void OnTouchMoved(Vec2 position) override;
    void OnTouchEnd(Vec2 position) override;

private:
    bool _recognizing = false;
    Vec2 _tapBegin{};
    Vec2 _lastTap{};
    float _lastTapTime = 0;
};

// Once per touch, on the first position at or beyond the distance limit.
class ZGestureDrag : public ZGestureRecognizer2d {
public:
    using ZGestureRecognizer2d::ZGestureRecognizer2d;
    void OnTouchBegin(Vec2 position) override;
    void OnTouchMoved(Vec2 position) override;
    void OnTouchEnd(Vec2 position) override;
    bool EndDrag(Vec2 position);

private:
    Vec2 _tapBegin{};
    bool _recognizing = false;
};

// Every move, however small.
class ZGestureSlide : public ZGestureRecognizer2d {
public:
    using ZGestureRecognizer2d::ZGestureRecognizer2d;
    void OnTouchBegin(Vec2 position) override;
    void OnTouchMoved(Vec2 position) override;
    void OnTouchEnd(Vec2 position) override;
};
