/*
 * Maps between screen and canvas space, once to place a world point on a canvas and once to test a
 * pointer position against the alpha of an image's pixels.
 */
#include "toolkit/utils/CanvasUtils.h"

#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/RectTransform.h"
#include "platform/render/Camera.h"
#include "platform/render/Texture.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"

Vec2 CanvasConversionUtility::WorldToCanvas(Vec3 worldPosition, SceneObject* canvas) {
    const std::vector<Handle<Camera>> cameras = Camera::ScreenCameras();
    if (cameras.empty() || !canvas)
        return {};
    const Camera& camera = *cameras.front();
    const Vec2 target = Vec2(camera.TargetSize());
    // The target size is raised to at least 1 to avoid dividing by zero. On a 1920x1080 target,
    // screen point (1440, 540) becomes (0.75, 0.5); on an 800x600 canvas that is (600, 300), less
    // half the size (200, 0).
    const Vec2 viewport = camera.WorldToScreen(worldPosition) / glm::max(target, Vec2{1});
    const Vec2 size = RectOf(*canvas).Size();
    return viewport * size - size / 2.0f;
}

void AlphaRaycastFilter::Describe(Description<AlphaRaycastFilter>& type) {
    type.Field("_rectTransform", &AlphaRaycastFilter::_rectTransform).Field("_image", &AlphaRaycastFilter::_image);
}

bool AlphaRaycastFilter::IsRaycastValid(Vec2 screenPoint) const {
    return IsRaycastLocationValid(screenPoint);
}

bool AlphaRaycastFilter::IsRaycastLocationValid(Vec2 screenPoint) const {
    // Without a rectangle or image there is nothing to filter by, so the hit counts; a missing
    // texture below rejects it.
    if (!_rectTransform || !_image)
        return true;
    const std::string& shown = _image->overrideArt.empty() ? _image->art : _image->overrideArt;
    const Ref<Texture>& texture = Service<UiArt>().Find(shown);
    if (!texture)
        return false;
    const Rect area = RectOf(*_rectTransform).LocalRect();
    // The point takes the rectangle's own z.
    const Vec3 local = _rectTransform->WorldToLocal(Vec3(screenPoint, _rectTransform->Position().z));
    const int u = static_cast<int>((local.x - area.x) / area.width * static_cast<float>(texture->Width()));
    const int v = static_cast<int>((local.y - area.y) / area.height * static_cast<float>(texture->Height()));
    if (u < 0 || v < 0 || u >= texture->Width() || v >= texture->Height())
        return false;
    // Pixel rows run from the top; v counts from the bottom.
    return texture->Pixels().Pixel(u, texture->Height() - 1 - v).a > 0;
}

REGISTER_COMPONENT(AlphaRaycastFilter);
