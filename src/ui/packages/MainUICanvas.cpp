/*
 * Converts between world positions and the main canvas, looking up the canvas, its rectangle and
 * the interface camera on first use and keeping them.
 */
#include "ui/packages/MainUICanvas.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "ui/components/ZUICamera.h"

void MainUICanvas::Describe(Description<MainUICanvas>& type) {
    type.Field("UICamera", &MainUICanvas::_UICamera);
}
REGISTER_COMPONENT(MainUICanvas);

Handle<Canvas> MainUICanvas::GetCanvas() {
    if (!_canvas)
        _canvas = GetObject()->GetComponent<Canvas>();
    return _canvas;
}

Handle<RectTransform> MainUICanvas::CanvasRectTransform() {
    if (!_canvasRectTransform)
        _canvasRectTransform = GetObject()->GetComponent<RectTransform>();
    return _canvasRectTransform;
}

// With a 1000x500 target, an 800x400 canvas and a screen point of (750, 250), the viewport is
// (0.75, 0.5) and the result (200, 0, 0).
Vec3 MainUICanvas::GetCanvasPosition(Camera& viewPortCamera, Vec3 worldPosition) {
    const Vec2 screen = viewPortCamera.WorldToScreen(worldPosition);
    const Vec2 target = Vec2(viewPortCamera.TargetSize());
    const Vec2 viewport = screen / target;
    const Vec2 size = CanvasRectTransform()->Size();
    return {viewport.x * size.x - size.x / 2, viewport.y * size.y - size.y / 2, 0};
}

Vec3 MainUICanvas::GetCanvasWorldPosition(RectTransform& canvasPosition, float distanceFromMainCamera) {
    // A camera set beforehand wins; otherwise the one found here is kept for later calls.
    if (!_UICamera)
        if (const Handle<ZUICamera> ui = ZUICamera::Instance())
            _UICamera = ui->UICamera();
    const Vec2 screen = _UICamera->WorldToScreen(canvasPosition.GetObject()->Position());
    const std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    // Without a screen camera there is nothing to convert with, so the rectangle's own position is
    // returned.
    if (cameras.empty())
        return canvasPosition.GetObject()->Position();
    const Handle<Camera>& main = cameras.front();
    Vec3 world = main->ScreenToWorld(screen);
    // Depth is measured along z from the camera: at z -10 and distance 5 the point lies at z -5.
    world.z = main->GetObject()->Position().z + distanceFromMainCamera;
    return world;
}
