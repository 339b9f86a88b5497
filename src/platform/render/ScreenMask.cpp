/*
 * Bakes the cover of all holes into the alpha of a small white texture, then stretches that over
 * the whole target, tinted with `color`. The texture is made again only when the target's size or
 * the holes differ from those it was made for, so a fade of the colour costs no new pixels.
 */
#include "platform/render/ScreenMask.h"

#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"

#include <stdexcept>

namespace {

// The veil is drawn at a quarter of the screen's resolution and stretched smoothly; the holes' edges are soft.
constexpr int veilShrink = 4;

// Takes the distance to the hole's edge, negative inside, and spreads the fade evenly about it.
// With softness 8, cover is 0 from 4 pixels inside, 0.5 on the edge and 1 from 4 pixels outside.
// For an ellipse the distance is approximate, scaled by the shorter radius.
float CoverOf(const ScreenMask::Hole& hole, Vec2 point) {
    const float edge = std::max(hole.softness, 0.5f);
    float outside = 0;
    if (hole.round) {
        const Vec2 radii = glm::max(hole.area.Size() / 2.f, Vec2(1e-3f));
        const Vec2 relative = (point - hole.area.Center()) / radii;
        outside = (glm::length(relative) - 1) * std::min(radii.x, radii.y);
    } else {
        const Vec2 p = glm::abs(point - hole.area.Center()) - hole.area.Size() / 2.f;
        outside = glm::length(glm::max(p, Vec2(0))) + std::min(std::max(p.x, p.y), 0.f);
    }
    return std::clamp(0.5f + outside / edge, 0.f, 1.f);
}

} // namespace

void ScreenMask::SetHoles(std::vector<Hole> newHoles) {
    if (newHoles.size() > maximumHoles)
        throw std::length_error(
            fmt::format("a screen mask has at most {} holes, not {}", maximumHoles, newHoles.size()));
    holes = std::move(newHoles);
}

float ScreenMask::CoverAt(Vec2 screen) const {
    // The lowest cover wins, so overlapping holes join; without holes the veil is whole.
    float cover = 1;
    for (const Hole& hole : holes)
        cover = std::min(cover, CoverOf(hole, screen));
    return cover;
}

void ScreenMask::Draw(const DrawContext& context) {
    const IntVec2 screen = context.renderer.TargetSize();
    const IntVec2 small(std::max(1, screen.x / veilShrink), std::max(1, screen.y / veilShrink));
    if (!veil || veilFor != screen || veilHoles != holes) {
        Image pixels(small.x, small.y);
        for (int y = 0; y < small.y; ++y)
            for (int x = 0; x < small.x; ++x) {
                // Samples at the centre of each small pixel, with y flipped because image rows run
                // downwards and holes count from the bottom.
                const Vec2 point((x + 0.5f) * screen.x / small.x, screen.y - (y + 0.5f) * screen.y / small.y);
                pixels.SetPixel(x, y, Color::White().WithAlpha(CoverAt(point)));
            }
        if (veil && veil->Width() == small.x && veil->Height() == small.y)
            veil->Update(std::move(pixels));
        else
            veil = MakeRef<Texture>(std::move(pixels));
        veilFor = screen;
        veilHoles = holes;
    }
    const Vec2 size = screen;
    context.renderer.DrawQuad(veil.get(), {Vec2(0), Vec2(size.x, 0), size, Vec2(0, size.y)}, {0, 0, 1, 1}, color);
}
