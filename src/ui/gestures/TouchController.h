#pragma once

#include "platform/base/Geometry.h"
#include "platform/base/Signal.h"
#include "platform/input/Gestures.h"
#include "platform/scene/Component.h"

#include <memory>
#include <vector>

class Canvas;

// Creates a pinch-scale and a rotate recognizer when it starts and forwards their updates while they execute.
// Enabling or disabling it switches the recognizers' shared driver, and with it every such gesture in the process.
class ZGestureRecognizer : public Component {
public:
    // The pinch's scale factor since its last update and its focus point in screen pixels.
    using ToScaleGesture = Callback<void(float scaleMultiplier, float focusX, float focusY)>;
    // The rotate recognizer itself and the fingers it follows.
    using ToRotateGesture = Callback<void(RotateRecognizer* gesture, const std::vector<Pointer>& touches)>;

    Signal<float, float, float> OnScaleGesture;
    Signal<RotateRecognizer*, const std::vector<Pointer>&> OnRotateGesture;

protected:
    void OnStarted() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void OnScaleUpdated(float scale, Vec2 focus);
    void OnRotateUpdated(float degrees, Vec2 focus);

    std::shared_ptr<RotateRecognizer> rotateGesture;
    std::shared_ptr<PinchRecognizer> scaleGesture;
};

// Reads the touches once a frame and raises single-touch and two-touch callbacks. In the common mode a touch that
// begins over the canvas UI raises no began callback, so that a tap on a button does not also move the world behind
// it; its moves and its end still come through.
class TouchController : public ZGestureRecognizer {
public:
    enum class MODE { COMMON_MODE = 0, UI_MODE = 1 };

    static void Describe(Description<TouchController>& type);

    void SetMode(MODE m);
    MODE Mode() const;

    // Touches from the device's fingers.
    void DeviceTouchCheck();
    // The mouse as one finger; the desktop's path.
    void EditorTouchCheck();

    using SingleTouchBegan = Callback<void(Vec2 vec)>;
    using SingleTouchMoved = Callback<void(Vec2 vec, float xdir, float ydir)>;
    using SingleTouchEnd = Callback<void(Vec2 vec)>;
    using MultiTouchBegan = Callback<void(Vec2 vec1, Vec2 vec2)>;
    using MultiTouchMoved = Callback<void(Vec2 vec1, Vec2 vec2)>;
    using MultiTouchEnd = Callback<void(Vec2 vec1, Vec2 vec2)>;

    Signal<Vec2> OnSingleTouchBegan;
    // The position, and the movement since the last frame.
    Signal<Vec2, float, float> OnSingleTouchMoved;
    Signal<Vec2> OnSingleTouchEnd;
    Signal<Vec2, Vec2> OnMultiTouchBegan;
    Signal<Vec2, Vec2> OnMultiTouchMoved;
    Signal<Vec2, Vec2> OnMultiTouchEnd;

    // The mouse stands in for a finger (true on the desktop); two or more fingers still take the device's path.
    bool mouseAsFinger = true;

protected:
    void OnFrame() override;

private:
    bool IsPointerOverUI(Vec2 position);
    void FindRaycaster();

    bool m_bTouching = false;
    MODE m_mode = MODE::COMMON_MODE;
    Handle<Canvas> uiRaycaster;
};
