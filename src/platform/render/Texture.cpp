/*
 * Keeps a picture's pixels in memory in step with the renderer's copy of them. Changing the pixels
 * only sets `dirty`; the renderer's copy is made and filled later, in Native(). Each native
 * texture is stamped with the generation of the renderer that made it, and Release() and Native()
 * check that stamp before they destroy or reuse the pointer. Pixels(), MutablePixels() and
 * Native() go through Restore(), since the image may have been let go.
 */
#include "platform/render/Texture.h"

#include "platform/base/Service.h"
#include "platform/render/Renderer.h"

#include <SDL.h>

#include <stdexcept>

namespace {

struct WhiteTexture {
    Ref<Texture> texture = MakeRef<Texture>(Image(1, 1, Color::White()));
};

} // namespace

Texture::Texture(Image pixels, PixelSource source)
    : width(pixels.Width()), height(pixels.Height()), image(std::move(pixels)), source(std::move(source)) {}

Texture::Texture(int width, int height) : width(width), height(height), target(true) {}

Ref<Texture> Texture::CreateTarget(int width, int height) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument(fmt::format("a target texture of {}x{} pixels", width, height));
    return Ref<Texture>(std::shared_ptr<Texture>(new Texture(width, height)));
}

Texture::~Texture() {
    Release();
}

void Texture::Release() {
    // A texture made for a renderer that has gone went with it.
    const Renderer* renderer = ExistingService<Renderer>();
    if (native && renderer && renderer->Generation() == nativeGeneration)
        SDL_DestroyTexture(native);
    native = nullptr;
}

void Texture::Restore() const {
    if (!image.IsEmpty() || !source || target || width <= 0 || height <= 0)
        return;
    image = source();
    if (image.Width() != width || image.Height() != height)
        throw std::runtime_error(fmt::format("a texture of {}x{} pixels was made again as {}x{}", width, height,
                                             image.Width(), image.Height()));
}

const Image& Texture::Pixels() const {
    Restore();
    return image;
}

void Texture::Update(Image pixels) {
    if (target)
        throw std::logic_error("a target texture is drawn into, not given pixels");
    source = nullptr;
    // A native texture cannot change size, so a new size drops it and Native() makes another; with
    // the same size it is kept and only filled again.
    if (pixels.Width() != width || pixels.Height() != height)
        Release();
    width = pixels.Width();
    height = pixels.Height();
    image = std::move(pixels);
    dirty = true;
    grey = nullptr;
}

Image& Texture::MutablePixels() {
    // Must come before the source is cleared, or pixels already let go could not be made again.
    Restore();
    source = nullptr;
    // Set at the call, not at the write: pixels changed through the reference after a later
    // Native() are not sent until the texture is marked again.
    dirty = true;
    grey = nullptr;
    return image;
}

Image Texture::ReadBack() {
    if (!target)
        return Pixels();
    Renderer& renderer = Service<Renderer>();
    const Ref<Texture> previous = renderer.Target();
    // The aliasing constructor with an empty owner gives a pointer that owns nothing, so dropping
    // it does not delete this texture.
    renderer.SetTarget(Ref<Texture>(std::shared_ptr<Texture>(std::shared_ptr<Texture>{}, this)));
    Image pixels = renderer.ReadPixels();
    renderer.SetTarget(previous);
    return pixels;
}

const Ref<Texture>& Texture::Grey() {
    if (grey)
        return grey;
    Image copy = target ? ReadBack() : Pixels();
    for (int y = 0; y < copy.Height(); ++y)
        for (int x = 0; x < copy.Width(); ++x) {
            const Color color = copy.Pixel(x, y);
            // The weights add up to 1, so greys keep their value; pure red (1, 0, 0) becomes 0.299
            // in all three channels.
            const float luma = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
            copy.SetPixel(x, y, {luma, luma, luma, color.a});
        }
    grey = MakeRef<Texture>(std::move(copy));
    grey->smooth = smooth;
    return grey;
}

void Texture::SetSmooth(bool value) {
    smooth = value;
    if (native)
        SDL_SetTextureScaleMode(native, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

SDL_Texture* Texture::Native(Renderer& renderer) {
    if (native && nativeGeneration != renderer.Generation()) {
        native = nullptr;
        dirty = true;
    }
    if (!native) {
        // SDL refuses a size of 0, so an empty picture gets one pixel, and the upload below is
        // skipped for it.
        native = SDL_CreateTexture(renderer.Native(), SDL_PIXELFORMAT_ABGR8888,
                                   target ? SDL_TEXTUREACCESS_TARGET : SDL_TEXTUREACCESS_STATIC, std::max(width, 1),
                                   std::max(height, 1));
        if (!native)
            throw std::runtime_error(fmt::format("cannot make a texture: {}", SDL_GetError()));
        nativeGeneration = renderer.Generation();
        SDL_SetTextureBlendMode(native, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(native, smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
        dirty = !target;
    }
    if (dirty && !target) {
        Restore();
        if (!image.IsEmpty())
            SDL_UpdateTexture(native, nullptr, image.Data(), width * 4);
        dirty = false;
        // Only pixels with a source may go; without one, this image is what a new renderer would
        // be filled from.
        if (source)
            image = Image();
    }
    return native;
}

const Ref<Texture>& Texture::White() {
    return Service<WhiteTexture>().texture;
}

Ref<Texture> LoadTexture(const std::filesystem::path& path) {
    return MakeRef<Texture>(Image::Load(path));
}

Ref<Sprite> Sprite::Whole(Ref<Texture> texture, float pixelsPerUnit) {
    auto sprite = MakeRef<Sprite>();
    // Read before the texture is moved into the sprite on the next line.
    sprite->rect = {0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
    sprite->texture = std::move(texture);
    sprite->pixelsPerUnit = pixelsPerUnit;
    return sprite;
}
