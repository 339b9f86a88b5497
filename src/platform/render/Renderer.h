#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

struct SDL_Renderer;
struct SDL_Surface;
class Image;
class Texture;

// One corner of a triangle, in target pixels from the top-left.
struct Vertex {
    Vec2 position{};
    Color color;
    Vec2 uv{};
};

// Draws triangles, batched: consecutive draws with the same texture and clip go out as one call. A service; the
// screen provides the real one. Without one, a software renderer is made, so that drawing works without a display.
class Renderer {
public:
    static std::unique_ptr<Renderer> MakeDefault();
    // Takes over an SDL renderer; `surface`, if given, is what a software renderer draws into.
    Renderer(SDL_Renderer* native, SDL_Surface* surface);
    Renderer(const Renderer&) = delete;
    ~Renderer();

    // Where drawing goes: a target texture, or the screen when null. Flushes first.
    void SetTarget(const Ref<Texture>& target);
    const Ref<Texture>& Target() const { return target; }
    // Pixels of the current target.
    IntVec2 TargetSize() const;
    // Limits drawing to a rectangle in target pixels; none means all of it.
    void SetClip(std::optional<Rect> clip);
    void Clear(Color color);
    // Sets every pixel of the rectangle to the colour, alpha included, without blending.
    void ClearRect(Rect rect, Color color);

    void DrawTriangles(Texture* texture, std::span<const Vertex> vertices, std::span<const int> indices);
    // A quad from four corners in order around it, mapped to `uv` of the texture (0 to 1, y down).
    void DrawQuad(Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color);
    void FillRect(Rect rect, Color color);
    // Sends what is batched.
    void Flush();

    // Reads the current target back, after a flush.
    Image ReadPixels();
    void Present();

    // The longest side of a texture that the renderer takes; 0 when it sets no limit.
    int MaxTextureSize() const;

    SDL_Renderer* Native() const { return native; }
    // Changes each time a renderer is made; textures made for an older one are made again.
    uint64_t Generation() const { return generation; }
    // Draw calls sent since the last Present, for measuring.
    int DrawCalls() const { return drawCalls; }

private:
    bool CropToTarget(const Texture* texture, std::array<Vec2, 4>& corners, Rect& uv) const;
    void DrawCroppedQuad(Texture* texture, const std::array<Vec2, 4>& corners, Rect uv, Color color);

    SDL_Renderer* native;
    SDL_Surface* surface;
    uint64_t generation;
    Ref<Texture> target;
    Texture* batchTexture = nullptr;
    // Laid out as SDL's own vertex.
    struct PackedVertex {
        float x, y;
        uint8_t r, g, b, a;
        float u, v;
    };
    std::vector<PackedVertex> vertices;
    std::vector<int> indices;
    std::optional<Rect> clip;
    int drawCalls = 0;
};
