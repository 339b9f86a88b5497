#pragma once

#include "platform/base/Ref.h"
#include "platform/render/Image.h"

#include <filesystem>
#include <functional>

struct SDL_Texture;
class Renderer;

// Pixels that can be drawn. A plain texture keeps its image in memory and is sent to the renderer when first drawn,
// so it may be made before there is a screen; a target texture is drawn into by cameras and read back on demand.
// A plain texture whose pixels can be had again from where they came (a picture's file bytes, say) lets its own copy
// go once the renderer holds them, and makes them again only when something reads them or a new renderer needs them:
// the renderer's copy is the one that counts, and a picture is then held once rather than twice.
class Texture {
public:
    // Makes the same pixels again, each time it is called.
    using PixelSource = std::function<Image()>;

    explicit Texture(Image image, PixelSource source = {});
    static Ref<Texture> CreateTarget(int width, int height);
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;
    ~Texture();

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsTarget() const { return target; }

    // A plain texture's pixels, made again from its source if it let them go; empty for a target.
    const Image& Pixels() const;
    // Whether the texture holds its own copy of its pixels now, beside the renderer's.
    bool HoldsPixels() const { return !image.IsEmpty(); }
    // Replaces a plain texture's pixels; the renderer receives them before the next draw. The texture keeps them.
    void Update(Image pixels);
    // Marks the pixels as changed in place, through MutablePixels(). The texture keeps them from then on.
    Image& MutablePixels();
    // What the texture holds now, for a target too.
    Image ReadBack();

    // The same picture without colour, made once.
    const Ref<Texture>& Grey();
    // Smooth scaling rather than nearest pixels.
    void SetSmooth(bool value);

    // For the renderer: the texture as it knows it, sent or made now if needed.
    SDL_Texture* Native(Renderer& renderer);

    // One white pixel, for flat colour.
    static const Ref<Texture>& White();

private:
    Texture(int width, int height);
    void Release();
    // Makes the pixels again from the source if the texture let them go.
    void Restore() const;

    int width = 0;
    int height = 0;
    bool target = false;
    bool smooth = true;
    bool dirty = true;
    // Let go after each sending to the renderer, while there is a source; made again on demand.
    mutable Image image;
    PixelSource source;
    Ref<Texture> grey;
    SDL_Texture* native = nullptr;
    uint64_t nativeGeneration = 0;
};

// Reads a picture file into a texture. The one way the platform reads texture files, so that it can be routed.
// Throws std::runtime_error when the file is missing or damaged.
Ref<Texture> LoadTexture(const std::filesystem::path& path);

// A part of a texture, placed around its pivot. Pivot (0, 0) is the bottom-left corner, (0.5, 0.5) the centre.
struct Sprite {
    static Ref<Sprite> Whole(Ref<Texture> texture, float pixelsPerUnit = 100);

    // Size in world units.
    Vec2 WorldSize() const { return Vec2(rect.width, rect.height) / pixelsPerUnit; }

    Ref<Texture> texture;
    // In texture pixels, y down from the top.
    Rect rect;
    Vec2 pivot{0.5f};
    float pixelsPerUnit = 100;
};
