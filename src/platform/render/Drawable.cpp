/*
 * Orders drawables back to front by a key of layer, order and depth, and maps world points to
 * target pixels.
 */
#include "platform/render/Drawable.h"

#include "platform/base/StableSort.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"

#include <algorithm>

// The w of 1 applies the matrix's translation; depth is dropped.
Vec2 DrawContext::ToPixels(Vec3 world) const {
    const Vec4 pixel = worldToPixels * Vec4(world, 1);
    return {pixel.x, pixel.y};
}

float DrawContext::PixelsPerUnit() const {
    return worldToPixels[0][0];
}

namespace {

struct SortKey {
    int layer;
    int order;
    float depth;
};

SortKey KeyOf(const Drawable& drawable) {
    // Negating z puts far objects first: z 5 gives -5, which sorts before the -2 of z 2.
    return {static_cast<int>(drawable.sortingLayer), drawable.sortingOrder,
            drawable.GetObject() ? -drawable.GetObject()->Position().z : 0.f};
}

bool Before(const SortKey& a, const SortKey& b) {
    if (a.layer != b.layer)
        return a.layer < b.layer;
    if (a.order != b.order)
        return a.order < b.order;
    return a.depth < b.depth;
}

} // namespace

bool DrawsOver(const Drawable& a, const Drawable& b) {
    // Equal keys give false both ways round.
    return Before(KeyOf(b), KeyOf(a));
}

// Takes each key once, before sorting. Empty handles are dropped, so the list may come back
// shorter.
void SortForDrawing(std::vector<Handle<Drawable>>& drawables) {
    std::vector<std::pair<SortKey, Handle<Drawable>>> keyed;
    keyed.reserve(drawables.size());
    for (const Handle<Drawable>& drawable : drawables)
        if (drawable)
            keyed.emplace_back(KeyOf(*drawable), drawable);
    StableSort(keyed, [](const auto& a, const auto& b) { return Before(a.first, b.first); });
    drawables.clear();
    for (auto& [key, drawable] : keyed)
        drawables.push_back(std::move(drawable));
}
