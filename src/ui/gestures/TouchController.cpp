/*
 * Turns raw pointers into gesture signals. ZGestureRecognizer owns a pinch and a rotate recognizer
 * and forwards their updates while it is active. TouchController polls the input once a frame and
 * sends it down one of two paths: the mouse path, which remembers in m_bTouching whether a press
 * was accepted, or the device path, which judges each frame by the pointers' phases alone. Outside
 * UI mode both ask the canvas found by FindRaycaster whether a new touch lies over the UI.
 */
#include "ui/gestures/TouchController.h"

#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <algorithm>

namespace {

constexpr int mousePointer = 0;
constexpr const char* canvasObjectName = "Canvas";

bool AnyIn(const Pointer& a, const Pointer& b, PointerPhase phase) {
    return a.phase == phase || b.phase == phase;
}

} // namespace

void ZGestureRecognizer::OnStarted() {
    scaleGesture = std::make_shared<PinchRecognizer>();
    scaleGesture->pinched.AddListener({this, &ZGestureRecognizer::OnScaleUpdated});
    rotateGesture = std::make_shared<RotateRecognizer>();
    rotateGesture->rotated.AddListener({this, &ZGestureRecognizer::OnRotateUpdated});
}

// The recognizers' driver is shared by the whole process, so switching one component switches every gesture.
void ZGestureRecognizer::OnEnabled() {
    Service<GestureDriver>().SetEnabled(true);
}

void ZGestureRecognizer::OnDisabled() {
    Service<GestureDriver>().SetEnabled(false);
}

void ZGestureRecognizer::OnScaleUpdated(float scale, Vec2 focus) {
    // The shared driver may be running on behalf of another component, so this one checks its own
    // state before forwarding.
    if (!IsActiveAndEnabled())
        return;
    OnScaleGesture.Dispatch(scale, focus.x, focus.y);
}

void ZGestureRecognizer::OnRotateUpdated(float degrees, Vec2 focus) {
    if (!IsActiveAndEnabled())
        return;
    // The angle and focus are not passed on; listeners get the recognizer and the current pointers
    // instead.
    OnRotateGesture.Dispatch(rotateGesture.get(), Service<Input>().Pointers());
}

void TouchController::Describe(Description<TouchController>& type) {
    type.Field("m_mode", &TouchController::m_mode).Field("mouseAsFinger", &TouchController::mouseAsFinger);
}

void TouchController::SetMode(MODE m) {
    m_mode = m;
}

void TouchController::OnFrame() {
    FindRaycaster();
    // With mouseAsFinger set, one pointer takes the mouse path, while two take the device path, as
    // the mouse path follows a single pointer and could not raise the two-touch signals.
    const bool severalFingers = Service<Input>().Pointers().size() >= 2;
    if (mouseAsFinger && !severalFingers)
        EditorTouchCheck();
    else
        DeviceTouchCheck();
}

void TouchController::FindRaycaster() {
    // The search through the roots ends once a canvas is held. Until one is found it is repeated
    // each frame, so a canvas created later is still picked up.
    if (uiRaycaster)
        return;
    for (const Handle<SceneObject>& root : Service<World>().Roots()) {
        const Handle<SceneObject> found = root->name == canvasObjectName ? root : root->Find(canvasObjectName);
        if (found) {
            uiRaycaster = found->GetComponent<Canvas>();
            return;
        }
    }
}

bool TouchController::IsPointerOverUI(Vec2 position) {
    // Without a canvas nothing counts as UI, and touches go through to the world.
    return uiRaycaster && !uiRaycaster->Raycast(position).empty();
}

void TouchController::DeviceTouchCheck() {
    const std::vector<Pointer>& touches = Service<Input>().Pointers();
    if (touches.size() == 1) {
        const Pointer& touch = touches[0];
        switch (touch.phase) {
        case PointerPhase::Ended: OnSingleTouchEnd.Dispatch(touch.position); break;
        case PointerPhase::Moved: OnSingleTouchMoved.Dispatch(touch.position, touch.delta.x, touch.delta.y); break;
        case PointerPhase::Began:
            // Holds back only the began signal. No state is kept here, so listeners must cope with
            // moves and an end that had no beginning.
            if (m_mode != MODE::UI_MODE && IsPointerOverUI(touch.position))
                break;
            OnSingleTouchBegan.Dispatch(touch.position);
            break;
        default: break;
        }
    } else if (touches.size() >= 2) {
        const Pointer& first = touches[0];
        const Pointer& second = touches[1];
        // One signal a frame at most, and a beginning outranks a move, a move an end. If the first
        // finger moves while the second lands, only the began signal is raised. Fingers after the
        // second are ignored.
        if (AnyIn(first, second, PointerPhase::Began))
            OnMultiTouchBegan.Dispatch(first.position, second.position);
        else if (AnyIn(first, second, PointerPhase::Moved))
            OnMultiTouchMoved.Dispatch(first.position, second.position);
        else if (AnyIn(first, second, PointerPhase::Ended))
            OnMultiTouchEnd.Dispatch(first.position, second.position);
    }
}

void TouchController::EditorTouchCheck() {
    const Input& input = Service<Input>();
    const std::optional<Pointer> mouse = input.FindPointer(mousePointer);
    if (!mouse)
        return;
    const Vec2 position = mouse->position;
    if (mouse->phase == PointerPhase::Began) {
        // Leaves before m_bTouching is set, so unlike on the device path the moves and the end of
        // this press stay silent as well.
        if (m_mode != MODE::UI_MODE && IsPointerOverUI(position))
            return;
        m_bTouching = true;
        OnSingleTouchBegan.Dispatch(position);
    } else if (mouse->phase == PointerPhase::Moved || mouse->phase == PointerPhase::Stationary) {
        // A press held still also raises the moved signal each frame.
        if (m_bTouching)
            OnSingleTouchMoved.Dispatch(position, mouse->delta.x, mouse->delta.y);
    } else if (m_bTouching && (mouse->phase == PointerPhase::Ended || mouse->phase == PointerPhase::Canceled)) {
        // A cancelled press ends like a released one, so listeners that saw a beginning also get
        // an end.
        OnSingleTouchEnd.Dispatch(position);
        m_bTouching = false;
    }
}

REGISTER_COMPONENT(TouchController);

auto TouchController::Mode() const -> MODE {
    return m_mode;
}
