/*
 * Computes white pictures whose alpha holds the shape, from each pixel centre's distance to a
 * rounded box. A disc is a square box whose corner radius is half its side.
 */
#include "platform/render/Shapes.h"

#include "platform/base/Service.h"
#include "platform/render/Texture.h"

#include <cmath>

namespace {

constexpr int sharedDiscSize = 128;

struct SharedShapes {
    Ref<Texture> disc = MakeRef<Texture>(Shapes::Disc(sharedDiscSize));
};

} // namespace

namespace Shapes {

Image Disc(int diameter) {
    return RoundedRect(diameter, diameter, diameter / 2, 1);
}

Image RoundedRect(int width, int height, int radius, float softness) {
    Image image(width, height, Color::Clear());
    // Capped at half the shorter side, so the inner box never turns negative: 20x10 with radius 8
    // uses 5.
    const float r = std::min(static_cast<float>(radius), std::min(width, height) / 2.f);
    const Vec2 half(width / 2.f, height / 2.f);
    const float edge = std::max(softness, 0.5f);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Distance outside the rounded box, negative inside.
            const Vec2 p = glm::abs(Vec2(x + 0.5f, y + 0.5f) - half) - (half - Vec2(r));
            const float outside = glm::length(glm::max(p, Vec2(0))) + std::min(std::max(p.x, p.y), 0.f) - r;
            // Alpha is 0.5 on the outline itself; with softness 1 it runs from 1 half a pixel
            // inside to 0 half a pixel outside.
            const float alpha = std::clamp(0.5f - outside / edge, 0.f, 1.f);
            image.SetPixel(x, y, Color::White().WithAlpha(alpha));
        }
    return image;
}

const Ref<Texture>& DiscTexture() {
    return Service<SharedShapes>().disc;
}

} // namespace Shapes
