#include "platform/render/Renderer.h"

#include "platform/base/Service.h"
#include "platform/render/Image.h"
#include "platform/render/Texture.h"

#include <SDL.h>

#include <atomic>
#include <cmath>
#include <stdexcept>

namespace {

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

Renderer::Renderer(SDL_Renderer* native, SDL_Surface* surface)
    : native(native), surface(surface), generation(++generations) {
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
}

Renderer::~Renderer() {
    SDL_DestroyRenderer(native);
    if (surface)
        SDL_FreeSurface(surface);
}

void Renderer::SetTarget(const Ref<Texture>& newTarget) {
    Flush();
    target = newTarget;
    SDL_SetRenderTarget(native, target ? target->Native(*this) : nullptr);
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
    Flush();
    SDL_SetRenderDrawColor(native, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    SDL_RenderClear(native);
}

void Renderer::ClearRect(Rect rect, Color color) {
    Flush();
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(native, ToByte(color.r), ToByte(color.g), ToByte(color.b), ToByte(color.a));
    const SDL_FRect area{rect.x, rect.y, rect.width, rect.height};
    SDL_RenderFillRectF(native, &area);
    SDL_SetRenderDrawBlendMode(native, SDL_BLENDMODE_BLEND);
}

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

void Renderer::DrawQuad(Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color) {
    const std::array<Vertex, 4> quad{Vertex{corners[0], color, {uv.x, uv.y}},
                                     Vertex{corners[1], color, {uv.x + uv.width, uv.y}},
                                     Vertex{corners[2], color, {uv.x + uv.width, uv.y + uv.height}},
                                     Vertex{corners[3], color, {uv.x, uv.y + uv.height}}};
    static constexpr std::array<int, 6> quadIndices{0, 1, 2, 0, 2, 3};
    DrawTriangles(texture, quad, quadIndices);
}

void Renderer::FillRect(Rect rect, Color color) {
    DrawQuad(Texture::White().get(),
             {rect.Min(), Vec2(rect.x + rect.width, rect.y), rect.Max(), Vec2(rect.x, rect.y + rect.height)},
             {0, 0, 1, 1}, color);
}

void Renderer::Flush() {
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
    drawCalls = 0;
}
