/*
 * Draws textured, coloured triangles through SDL, gathering them into batches that share one
 * texture. Quads and filled rectangles are cropped to what shows and end up as triangles in the
 * same batch. The batch reaches SDL only in Flush, so whatever changes the state it depends on, or
 * reads or shows the result, must flush first. Target and clip are kept both here and in SDL, and
 * the two must change together.
 */
#include "platform/render/Renderer.h"

#include "platform/base/Service.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {

// Counted up for each renderer and never reused, so two renderers differ in it even when the
// second gets the first one's address.
std::atomic<uint64_t> generations{0};

uint8_t ToByte(float part) {
    return static_cast<uint8_t>(std::lround(std::clamp(part, 0.f, 1.f) * 255));
}

} // namespace

std::unique_ptr<Renderer> Renderer::MakeDefault() {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ABGR8888);
    SDL_Renderer* native = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!native)
        throw std::runtime_error(fmt::format("cannot make a software renderer: {}", SDL_GetError()));
    return std::make_unique<Renderer>(native, surface);
}

// Takes ownership of both pointers; `surface` may be null when the renderer does not draw into
// one. Blending is the standing draw mode, which ClearRect leaves only for a moment.
Renderer::Renderer(SDL_Renderer* native, SDL_Surface* surface)
    : native(native), surface(surface), generation(++generations) {
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    // The renderer goes first, because a software renderer still refers to the surface it draws
    // into.
    SDL_DestroyRenderer(native);
    if (surface)
        SDL_FreeSurface(surface);
}

// Gives 0 when the query fails or the driver names no limit, so 0 must not be taken for a real
// size.
int Renderer::MaxTextureSize() const {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(native, &info) != 0)
        return 0;
    return std::max(info.max_texture_width, info.max_texture_height);
}

void Renderer::SetTarget(const Ref<Texture>& newTarget) {
    // What is queued belongs to the old target and has to be drawn there before the switch.
    Flush();
    target = newTarget;
    SDL_SetRenderTarget(native, target ? target->Native(*this) : nullptr);
    // A clip is in the old target's pixels, so it does not carry over. The member is reset along
    // with SDL's own clip, or SetClip could take an equal rectangle for already set and skip it.
    clip.reset();
    SDL_RenderSetClipRect(native, nullptr);
}

IntVec2 Renderer::TargetSize() const {
    if (target)
        return {target->Width(), target->Height()};
    int width = 0;
    int height = 0;
    SDL_GetRendererOutputSize(native, &width, &height);
    return {width, height};
}

void Renderer::SetClip(std::optional<Rect> newClip) {
    // Setting the same clip again costs nothing and does not break the batch.
    if (newClip == clip)
        return;
    Flush();
    clip = newClip;
    if (!clip) {
        SDL_RenderSetClipRect(native, nullptr);
        return;
    }
    const SDL_Rect rect{static_cast<int>(std::floor(clip->x)), static_cast<int>(std::floor(clip->y)),
                        static_cast<int>(std::ceil(clip->width)), static_cast<int>(std::ceil(clip->height))};
    SDL_RenderSetClipRect(native, &rect);
}

void Renderer::Clear(Color color) {
    // SDL clears the whole target, clip or not. Triangles queued earlier must come first, or they
    // would land on top of the cleared picture.
    Flush();
    SDL_SetRenderDrawColor(native, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(native);
}

void Renderer::ClearRect(Rect rect, Color color) {
    Flush();
    // Without blending the colour replaces the pixels, alpha included; blended, a transparent
    // colour would change nothing.
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(native, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(native, &area);
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
}

// A change of texture draws the old batch first, which also keeps the drawing order. Incoming
// indices count from the start of `added` and are shifted to the batch: with 4 vertices queued, 0,
// 1, 2 become 4, 5, 6.
void Renderer::DrawTriangles(Texture* texture, std::span<const Vertex> added, std::span<const int> addedIndices) {
    if (texture != batchTexture)
        Flush();
    batchTexture = texture;
    const int base = static_cast<int>(vertices.size());
    for (const Vertex& vertex : added)
        vertices.push_back({vertex.position.x, vertex.position.y, ToByte(vertex.color.r), ToByte(vertex.color.g),
                            ToByte(vertex.color.b), ToByte(vertex.color.a), vertex.uv.x, vertex.uv.y});
    for (const int index : addedIndices)
        indices.push_back(base + index);
}

// Corners run around the quad from the one that gets the start of `uv`: along the top edge first,
// then down, then back. Cropping and texture mapping both rely on this order.
void Renderer::DrawQuad(Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color) {
    std::array<Vec2, 4> cropped = corners;
    if (!CropToTarget(texture, cropped, uv))
        return;
    DrawCroppedQuad(texture, cropped, uv, color);
}

// An upright quad that reaches past the target is cut to the part that shows, its texture area with it: a software
// renderer would otherwise scale the whole quad into a scratch surface of its full size on every draw, which for a
// zoomed-in picture is tens of megabytes a frame. False when nothing of it shows.
bool Renderer::CropToTarget(const Texture* texture, std::array<Vec2, 4>& corners, Rect& uv) const {
    // Exact comparison: a quad turned even slightly is left uncut. Mirrored quads, whose second
    // corner lies left of the first, still pass, hence the min and max below.
    const bool upright = corners[0].y == corners[1].y && corners[1].x == corners[2].x && corners[2].y == corners[3].y &&
                         corners[3].x == corners[0].x;
    if (!upright)
        return true;
    const IntVec2 size = TargetSize();
    float left = 0;
    float top = 0;
    float right = static_cast<float>(size.x);
    float bottom = static_cast<float>(size.y);
    if (clip) {
        left = std::max(left, clip->x);
        top = std::max(top, clip->y);
        right = std::min(right, clip->x + clip->width);
        bottom = std::min(bottom, clip->y + clip->height);
    }
    const float x0 = corners[0].x;
    const float x1 = corners[1].x;
    const float y0 = corners[0].y;
    const float y1 = corners[3].y;
    // A quad without area shows nothing, and going on would divide by zero in `shown`.
    if (x0 == x1 || y0 == y1)
        return false;
    const float minX = std::min(x0, x1);
    const float maxX = std::max(x0, x1);
    const float minY = std::min(y0, y1);
    const float maxY = std::max(y0, y1);
    if (maxX <= left || minX >= right || maxY <= top || minY >= bottom)
        return false;
    // Fully visible quads keep their exact corners and texture area, untouched by rounding.
    if (minX >= left && maxX <= right && minY >= top && maxY <= bottom)
        return true;
    // The share of an edge from `from` to `to`, 0 to 1, that lies between `low` and `high`.
    const auto shown = [](float from, float to, float low, float high) {
        return std::pair{(std::clamp(from, low, high) - from) / (to - from),
                         (std::clamp(to, low, high) - from) / (to - from)};
    };
    // The software renderer samples whole texels, so the cut is widened to the texel edges around it; what then lies
    // past the target is less than a texel wide.
    const auto whole = [](std::pair<float, float> share, float first, float span) {
        // Happens without a texture or with a texture area of no extent; there are no texel edges
        // to widen to, and the division below would fail.
        if (span == 0)
            return share;
        const float a = first + share.first * span;
        const float b = first + share.second * span;
        // A negative span reads the texture backwards, so rounding outwards swaps floor and ceil.
        const float from = span > 0 ? std::floor(a) : std::ceil(a);
        const float to = span > 0 ? std::ceil(b) : std::floor(b);
        // The clamp keeps the widened cut inside the quad when its texture area starts or ends in
        // the middle of a texel.
        return std::pair{std::clamp((from - first) / span, 0.f, 1.f), std::clamp((to - first) / span, 0.f, 1.f)};
    };
    const float texelsWide = texture ? static_cast<float>(texture->Width()) : 0;
    const float texelsHigh = texture ? static_cast<float>(texture->Height()) : 0;
    // A quad from -50 to 150 on a target 100 wide shows the shares 0.25 to 0.75. Over 10 texels
    // that is 2.5 to 7.5, widened to 2 and 8, so the shares become 0.2 and 0.8, and the quad runs
    // from -10 to 110.
    const auto [u0, u1] = whole(shown(x0, x1, left, right), uv.x * texelsWide, uv.width * texelsWide);
    const auto [v0, v1] = whole(shown(y0, y1, top, bottom), uv.y * texelsHigh, uv.height * texelsHigh);
    const float nx0 = x0 + (x1 - x0) * u0;
    const float nx1 = x0 + (x1 - x0) * u1;
    const float ny0 = y0 + (y1 - y0) * v0;
    const float ny1 = y0 + (y1 - y0) * v1;
    corners = {Vec2(nx0, ny0), Vec2(nx1, ny0), Vec2(nx1, ny1), Vec2(nx0, ny1)};
    // Cut by the same shares as the corners, so the visible part of the picture neither shifts nor
    // stretches.
    uv = {uv.x + uv.width * u0, uv.y + uv.height * v0, uv.width * (u1 - u0), uv.height * (v1 - v0)};
    return true;
}

void Renderer::DrawCroppedQuad(Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color) {
    const std::array<Vertex, 4> quad{Vertex{corners[0], color, {uv.x, uv.y}},
                                     Vertex{corners[1], color, {uv.x + uv.width, uv.y}},
                                     Vertex{corners[2], color, {uv.x + uv.width, uv.y + uv.height}},
                                     Vertex{corners[3], color, {uv.x, uv.y + uv.height}}};
    // Two triangles that share the diagonal from corner 0 to corner 2.
    static constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, quad, quadIndices);
}

// Using a white texture lets the vertex colour alone decide the result, and consecutive fills
// share one batch.
void Renderer::FillRect(Rect rect, Color color) {
    DrawQuad(Texture::White().get(),
             {rect.Min(), Vec2(rect.x + rect.width, rect.y), rect.Max(), Vec2(rect.x, rect.y + rect.height)},
             {0, 0, 1, 1}, color);
}

void Renderer::Flush() {
    // The cast below reads PackedVertex as SDL_Vertex, so its fields must match in order and type
    // as well; this checks only the size.
    static_assert(sizeof(PackedVertex) == sizeof(SDL_Vertex));
    if (indices.empty())
        return;
    SDL_Texture* native_texture = batchTexture ? batchTexture->Native(*this) : nullptr;
    SDL_RenderGeometry(native, native_texture, reinterpret_cast<const SDL_Vertex*>(vertices.data()),
                       static_cast<int>(vertices.size()), indices.data(), static_cast<int>(indices.size()));
    ++drawCalls;
    vertices.clear();
    indices.clear();
}

// Flushes so that queued triangles are in the picture. The pixel format and the row length of
// width times 4 match Image's layout, which lets SDL write straight into it.
Image Renderer::ReadPixels() {
    Flush();
    const IntVec2 size = TargetSize();
    Image image(size.x, size.y);
    if (SDL_RenderReadPixels(native, nullptr, SDL_PIXELFORMAT_ABGR8888, image.Data(), size.x * 4) != 0)
        throw std::runtime_error(fmt::format("cannot read the pixels back: {}", SDL_GetError()));
    return image;
}

void Renderer::Present() {
    Flush();
    SDL_RenderPresent(native);
    // The count covers one frame, so it has to be read before Present.
    drawCalls = 0;
}
