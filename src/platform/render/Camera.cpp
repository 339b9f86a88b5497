/*
 * Turns world positions into pixels and draws the scene as one camera sees it. WorldToPixels holds
 * the whole mapping; the two screen conversions and the drawing all go through it. Render picks
 * the target, DrawInto adds the blur if there is one, and DrawScene collects, sorts and draws the
 * drawables. The viewport and screen points count from the bottom, pixels from the top, which is
 * why y is flipped in several places.
 */
#include "platform/render/Camera.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/StableSort.h"
#include "platform/render/Hosting.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>

namespace {

// How far each blur step shrinks the picture before it is stretched back.
constexpr float blurShrink = 4;

} // namespace

IntVec2 Camera::TargetSize() const {
    if (targetTexture)
        return {targetTexture->Width(), targetTexture->Height()};
    return Service<Renderer>().TargetSize();
}

// The viewport is in fractions of the target. On a target 600 high, y 0.5 with height 0.5 gives a
// pixel y of (1 - 0.5 - 0.5) * 600 = 0, the upper half.
Rect Camera::PixelViewport() const {
    const Vec2 size = TargetSize();
    return {viewport.x * size.x, (1 - viewport.y - viewport.height) * size.y, viewport.width * size.x,
            viewport.height * size.y};
}

Mat4 Camera::WorldToPixels(IntVec2 target) const {
    const Vec2 size = target;
    const Rect pixels{viewport.x * size.x, (1 - viewport.y - viewport.height) * size.y, viewport.width * size.x,
                      viewport.height * size.y};
    // orthographicSize is half the visible height in world units; the lower bound avoids a
    // division by zero. With 5 and a viewport 600 pixels high the scale is 60 pixels per unit. The
    // width does not affect the scale, it only shows more or less of the world.
    const float halfHeight = std::max(orthographicSize, 1e-4f);
    const float scale = pixels.height / (2 * halfHeight);
    const Vec3 eye = GetObject()->Position();
    Mat4 matrix(1);
    // Applied from the last to the first: move the eye to the origin, scale and turn y over, then
    // move to the middle of the viewport.
    matrix = glm::translate(matrix, Vec3(pixels.Center(), 0));
    matrix = glm::scale(matrix, Vec3(scale, -scale, 1));
    matrix = glm::translate(matrix, Vec3(-eye.x, -eye.y, 0));
    return matrix;
}

Vec2 Camera::WorldToScreen(Vec3 world) const {
    const IntVec2 size = TargetSize();
    const Vec4 pixel = WorldToPixels(size) * Vec4(world, 1);
    return {pixel.x, size.y - pixel.y};
}

// The inverse of WorldToScreen for x and y. A screen point has no depth, so the result takes the
// camera's own z, not that of anything under the point.
Vec3 Camera::ScreenToWorld(Vec2 screen) const {
    const IntVec2 size = TargetSize();
    const Vec4 world = glm::inverse(WorldToPixels(size)) * Vec4(screen.x, size.y - screen.y, 0, 1);
    return {world.x, world.y, GetObject()->Position().z};
}

void Camera::Render() {
    Renderer& renderer = Service<Renderer>();
    // Remembered so that drawing into a texture does not change the target for whoever draws next.
    // The flush below comes while the camera's own target is still set.
    const Ref<Texture> previous = renderer.Target();
    if (targetTexture)
        renderer.SetTarget(targetTexture);
    Log::Guard([&] { DrawInto(renderer, PixelViewport()); });
    renderer.Flush();
    if (targetTexture)
        renderer.SetTarget(previous);
}

void Camera::DrawInto(Renderer& renderer, Rect pixels) const {
    const Mat4 toPixels = WorldToPixels(renderer.TargetSize());
    if (blur <= 0) {
        DrawScene(renderer, pixels, toPixels);
        return;
    }
    // Drawn small and stretched back with smooth scaling.
    const float shrink = std::pow(blurShrink, std::min(blur, 3.f));
    // A blur of 1 shrinks by 4 and a blur of 3 or more by 64, so 1920 pixels become 30. At least
    // one pixel is left each way.
    const IntVec2 small(std::max(1, int(pixels.width / shrink)), std::max(1, int(pixels.height / shrink)));
    const Ref<Texture> canvas = Texture::CreateTarget(small.x, small.y);
    const Ref<Texture> previous = renderer.Target();
    renderer.SetTarget(canvas);
    // Needed because DrawScene clears only when the camera has a clear colour.
    renderer.Clear(Color::Clear());
    // Moves the viewport's corner to the origin, then scales. The ratio comes from the rounded
    // size and not from `shrink`, so the picture fills the canvas exactly: 1001 pixels shrunk by 4
    // give 250, a factor of 250/1001.
    const Mat4 toSmall = glm::scale(Mat4(1), Vec3(small.x / pixels.width, small.y / pixels.height, 1)) *
                         glm::translate(Mat4(1), Vec3(-pixels.x, -pixels.y, 0)) * toPixels;
    DrawScene(renderer, {0, 0, float(small.x), float(small.y)}, toSmall);
    renderer.SetTarget(previous);
    renderer.DrawQuad(
        canvas.get(),
        {pixels.Min(), Vec2(pixels.x + pixels.width, pixels.y), pixels.Max(), Vec2(pixels.x, pixels.y + pixels.height)},
        {0, 0, 1, 1}, Color::White());
    // The canvas goes when this returns.
    renderer.Flush();
}

void Camera::DrawScene(Renderer& renderer, Rect pixels, const Mat4& toPixels) const {
    renderer.SetClip(pixels);
    // Without a clear colour the camera draws over what is already there, such as the picture of a
    // camera with a lower depth.
    if (clearColor)
        renderer.ClearRect(pixels, *clearColor);
    const DrawContext context{renderer, this, toPixels, pixels};
    std::vector<Handle<Drawable>> drawables;
    for (const Handle<Drawable>& drawable : FindComponents<Drawable>())
        if (drawable->IsEnabled() && Sees(drawable->GetObject()->layer) && !IsHosted(*drawable))
            drawables.push_back(drawable);
    SortForDrawing(drawables);
    // The handle is tested again because an earlier Draw may have destroyed this drawable.
    for (const Handle<Drawable>& drawable : drawables)
        if (drawable)
            Log::Guard([&] { drawable->Draw(context); });
    renderer.SetClip(std::nullopt);
}

// In drawing order, lowest depth first; cameras of equal depth keep the order in which they were
// found.
std::vector<Handle<Camera>> Camera::ScreenCameras() {
    std::vector<Handle<Camera>> cameras;
    for (const Handle<Camera>& camera : FindComponents<Camera>())
        if (camera->IsEnabled() && !camera->targetTexture)
            cameras.push_back(camera);
    StableSort(cameras, [](const auto& a, const auto& b) { return a->depth < b->depth; });
    return cameras;
}

Handle<Camera> Camera::ForLayer(int layer) {
    Handle<Camera> found;
    // Goes on to the end on purpose: the last match has the greatest depth and so lies on top. The
    // handle stays empty when no screen camera sees the layer.
    for (const Handle<Camera>& camera : ScreenCameras())
        if (camera->Sees(layer))
            found = camera;
    return found;
}
