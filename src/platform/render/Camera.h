#pragma once

#include "platform/base/Color.h"
#include "platform/base/Ref.h"
#include "platform/render/Drawable.h"

#include <optional>

class Texture;

// An orthographic camera looking down the z axis from its object's position. Screen points have their origin at the
// bottom-left of the screen (or of the target texture) and count pixels.
class Camera : public Component {
public:
    static void Describe(Description<Camera>& type);
    // Half the height of the view, in world units.
    float orthographicSize = 5;
    // Cameras draw in rising depth; one with a target texture draws only when asked to.
    float depth = 0;
    // The object layers that this camera draws, one bit each.
    uint32_t cullingMask = ~0u;
    // Part of the screen, from 0 to 1, origin bottom-left.
    Rect viewport{0, 0, 1, 1};
    // Fills the viewport first, unless empty.
    std::optional<Color> clearColor = Color::Black();
    // Softens everything the camera draws; 0 is sharp, 1 or more clearly blurred.
    float blur = 0;
    Ref<Texture> targetTexture;

    // Draws now into the target texture, or into the renderer's current target when there is none.
    void Render();

    // Between world points and screen points of this camera's target.
    Vec2 WorldToScreen(Vec3 world) const;
    Vec3 ScreenToWorld(Vec2 screen) const;
    // The viewport in target pixels, y down from the top.
    Rect PixelViewport() const;
    IntVec2 TargetSize() const;
    bool Sees(int layer) const { return (cullingMask >> layer) & 1u; }

    // The active cameras that draw to the screen, in depth order.
    static std::vector<Handle<Camera>> ScreenCameras();
    // The camera drawing to the screen that sees this object's layer and is drawn last, if any.
    static Handle<Camera> ForLayer(int layer);

    // World to pixels of the given target size.
    Mat4 WorldToPixels(IntVec2 target) const;

private:
    void DrawInto(Renderer& renderer, Rect pixels) const;
    void DrawScene(Renderer& renderer, Rect pixels, const Mat4& toPixels) const;
};
