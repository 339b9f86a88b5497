/*
 * Turns sprites and lines into textured quads in target pixels. A sprite's corners are laid out
 * around its pivot in the object's space, taken to the world by the object's matrix and then to
 * pixels by the context. IsOpaqueAt goes the other way, from a world point back to a texel, so a
 * change to the placing or flipping in one must be matched in the other.
 */
#include "platform/render/SpriteRenderer.h"

#include "platform/render/Renderer.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

// The pivot is a fraction of the extent: 2x4 with pivot (0.5, 0) spans (-1, 0) to (1, 4). Without
// a sprite or a size this is a centred unit square.
std::array<Vec3, 4> SpriteRenderer::WorldCorners() const {
    const Vec2 extent = size.value_or(sprite ? sprite->WorldSize() : Vec2(1));
    const Vec2 pivot = sprite ? sprite->pivot : Vec2(0.5f);
    const Vec2 low = -pivot * extent;
    const Vec2 high = low + extent;
    // Transformed as 2D points, so that a z scale of 0 flattens nothing that matters.
    Mat4 matrix = GetObject()->WorldMatrix();
    if (matrix[2][2] == 0)
        matrix[2][2] = 1;
    const auto place = [&](float x, float y) { return TransformPoint(matrix, Vec3(x, y, 0)); };
    return {place(low.x, low.y), place(high.x, low.y), place(high.x, high.y), place(low.x, high.y)};
}

bool SpriteRenderer::IsOpaqueAt(Vec2 world, float threshold) const {
    if (!sprite || !sprite->texture)
        return false;
    const Vec2 extent = size.value_or(sprite->WorldSize());
    // The extent is divided by below.
    if (extent.x == 0 || extent.y == 0)
        return false;
    // The same flattening as WorldCorners, so that a z scale of 0 still inverts.
    Mat4 matrix = GetObject()->WorldMatrix();
    if (matrix[2][2] == 0)
        matrix[2][2] = 1;
    // The point has no depth of its own, so it borrows the object's z before going back into the
    // object's space.
    const Vec3 local = TransformPoint(glm::inverse(matrix), Vec3(world, GetObject()->Position().z));
    // Adding the pivot's share undoes the offset in WorldCorners, giving 0 to 1 from the
    // bottom-left. With width 2 and pivot 0.5, a local x of 0.5 gives 0.75.
    Vec2 uv = (Vec2(local) + sprite->pivot * extent) / extent;
    if (uv.x < 0 || uv.y < 0 || uv.x > 1 || uv.y > 1)
        return false;
    // Draw mirrors the corners, so the lookup is mirrored to match.
    if (flipX)
        uv.x = 1 - uv.x;
    if (flipY)
        uv.y = 1 - uv.y;
    const Image& pixels = sprite->texture->Pixels();
    if (pixels.IsEmpty())
        return true;
    // Texture rows run downwards, world y upwards.
    const float px = sprite->rect.x + uv.x * sprite->rect.width;
    const float py = sprite->rect.y + (1 - uv.y) * sprite->rect.height;
    // A `uv` of exactly 1 passes the test above but can land one past the last pixel, as 64 in an
    // image 64 wide, so it is clamped.
    const int x = std::clamp(static_cast<int>(px), 0, pixels.Width() - 1);
    const int y = std::clamp(static_cast<int>(py), 0, pixels.Height() - 1);
    return pixels.Pixel(x, y).a >= threshold;
}

void SpriteRenderer::Draw(const DrawContext& context) {
    if (!sprite || color.a <= 0)
        return;
    const std::array<Vec3, 4> corners = WorldCorners();
    Texture* texture = grey ? sprite->texture->Grey().get() : sprite->texture.get();
    const float width = static_cast<float>(texture->Width());
    const float height = static_cast<float>(texture->Height());
    Rect uv{sprite->rect.x / width, sprite->rect.y / height, sprite->rect.width / width, sprite->rect.height / height};
    // Texture rows run downwards, world y upwards: the top corners take the top of the picture.
    std::array<Vec2, 4> pixels{context.ToPixels(corners[3]), context.ToPixels(corners[2]), context.ToPixels(corners[1]),
                               context.ToPixels(corners[0])};
    // Flipping swaps corners and leaves `uv` as it is: the picture's left edge goes to the
    // right-hand corners.
    if (flipX) {
        std::swap(pixels[0], pixels[1]);
        std::swap(pixels[2], pixels[3]);
    }
    if (flipY) {
        std::swap(pixels[0], pixels[3]);
        std::swap(pixels[1], pixels[2]);
    }
    context.renderer.DrawQuad(texture, pixels, uv, color);
}

void LineRenderer::Draw(const DrawContext& context) {
    if (points.size() < 2 || color.a <= 0)
        return;
    const Mat4 matrix = worldSpace ? Mat4(1) : GetObject()->WorldMatrix();
    std::vector<Vec2> pixels;
    for (const Vec3& point : points)
        pixels.push_back(context.ToPixels(TransformPoint(matrix, point)));
    // The first point again at the end gives the closing segment, so three points make three
    // segments.
    if (loop)
        pixels.push_back(pixels.front());
    // At least half a pixel to each side, so a thin or distant line stays one pixel wide.
    const float halfWidth = std::max(width * context.PixelsPerUnit() / 2, 0.5f);
    for (size_t i = 0; i + 1 < pixels.size(); ++i) {
        const Vec2 along = pixels[i + 1] - pixels[i];
        // Points that fall together have no direction, and dividing by their length would spoil
        // the corners.
        if (glm::length(along) < 1e-4f)
            continue;
        const Vec2 across = Vec2(-along.y, along.x) / glm::length(along) * halfWidth;
        // Stretched a little past each end so that joints close.
        const Vec2 reach = along / glm::length(along) * halfWidth;
        const Vec2 from = pixels[i] - reach;
        const Vec2 to = pixels[i + 1] + reach;
        context.renderer.DrawQuad(Texture::White().get(), {from + across, to + across, to - across, from - across},
                                  {0, 0, 1, 1}, color);
    }
}
