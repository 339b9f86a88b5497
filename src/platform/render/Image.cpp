/*
 * Converts pictures between encoded bytes and one fixed pixel layout, with SDL_image doing the
 * reading and writing. Loading goes from file to bytes to a decoded surface, whose rows are copied
 * into the image's own buffer. Encoding goes the other way: a surface borrows that buffer, and the
 * library writes into a growing byte vector. Failures surface as exceptions that carry the
 * library's reason. Pixel access goes through one bounds-checked offset.
 */
#include "platform/render/Image.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <stdexcept>

namespace {

struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePointer = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

std::runtime_error ImageError(std::string_view what) {
    return std::runtime_error(fmt::format("{}: {}", what, IMG_GetError()));
}

// Clamps first, so parts outside 0 to 1 cannot wrap around in the byte, then rounds: 0.5 gives
// 127.5 and so 128.
uint8_t ToByte(float part) {
    return static_cast<uint8_t>(std::lround(std::clamp(part, 0.f, 1.f) * 255));
}

// Borrows the image's pixels; the surface must not outlive it.
SurfacePointer Wrap(const Image& image) {
    return SurfacePointer(SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(image.Data()), image.Width(),
                                                             image.Height(), 32, image.Width() * 4,
                                                             SDL_PIXELFORMAT_ABGR8888));
}

// Collects what SDL writes into a growing buffer.
struct MemoryWriter {
    // The stream keeps the address of `bytes`, so a writer must stay where it was built. The close
    // callback frees the stream, and the save calls trigger it by passing 1 as their last stream
    // argument; afterwards `stream` must not be used, while `bytes` still holds the result.
    MemoryWriter() {
        stream = SDL_AllocRW();
        stream->hidden.unknown.data1 = &bytes;
        stream->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
            auto& out = *static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1);
            const auto* from = static_cast<const uint8_t*>(data);
            out.insert(out.end(), from, from + size * count);
            // The answer is in items, not bytes: a full count tells the library that all was
            // written.
            return count;
        };
        stream->close = [](SDL_RWops* self) {
            SDL_FreeRW(self);
            return 0;
        };
        stream->size = [](SDL_RWops* self) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
        };
        // Output is only ever appended; a seek moves nothing and reports the end.
        stream->seek = [](SDL_RWops* self, Sint64, int) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<uint8_t>*>(self->hidden.unknown.data1)->size());
        };
    }

    std::vector<uint8_t> bytes;
    SDL_RWops* stream;
};

} // namespace

// Negative sizes become 0 and give an empty image. The buffer size is taken from the clamped
// members, so these must stay declared before `pixels`. The product is computed in size_t, so
// large pictures do not overflow int.
Image::Image(int width, int height, Color fill)
    : width(std::max(width, 0)), height(std::max(height, 0)), pixels(size_t(this->width) * this->height * 4) {
    for (size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i] = ToByte(fill.r);
        pixels[i + 1] = ToByte(fill.g);
        pixels[i + 2] = ToByte(fill.b);
        pixels[i + 3] = ToByte(fill.a);
    }
}

Image Image::Decode(std::span<const uint8_t> bytes) {
    SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The 1 hands the stream over: it is closed whether or not loading succeeds.
    const SurfacePointer loaded(IMG_Load_RW(stream, 1));
    if (!loaded)
        throw ImageError("cannot read the picture");
    // Whatever format the file had, the copy below relies on four bytes per pixel in this order.
    const SurfacePointer converted(SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_ABGR8888, 0));
    if (!converted)
        throw ImageError("cannot convert the picture");
    Image image(converted->w, converted->h);
    // Copied row by row because a surface may pad its rows, making `pitch` larger than width times
    // 4.
    for (int row = 0; row < image.height; ++row)
        std::memcpy(image.pixels.data() + size_t(row) * image.width * 4,
                    static_cast<const uint8_t*>(converted->pixels) + size_t(row) * converted->pitch,
                    size_t(image.width) * 4);
    return image;
}

Image Image::Load(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw std::runtime_error(fmt::format("cannot open {}", path.string()));
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    try {
        return Decode(bytes);
    } catch (const std::runtime_error& error) {
        // The path is put in front, since Decode sees only bytes and cannot name the file.
        throw std::runtime_error(fmt::format("{}: {}", path.string(), error.what()));
    }
}

std::vector<uint8_t> Image::EncodePng() const {
    const SurfacePointer surface = Wrap(*this);
    MemoryWriter writer;
    if (!surface || IMG_SavePNG_RW(surface.get(), writer.stream, 1) != 0)
        throw ImageError("cannot write PNG");
    // A member of a local is not moved by a plain return, so without the move the whole buffer
    // would be copied.
    return std::move(writer.bytes);
}

std::vector<uint8_t> Image::EncodeJpeg(int quality) const {
    const SurfacePointer surface = Wrap(*this);
    MemoryWriter writer;
    if (!surface || IMG_SaveJPG_RW(surface.get(), writer.stream, 1, std::clamp(quality, 1, 100)) != 0)
        throw ImageError("cannot write JPEG");
    return std::move(writer.bytes);
}

void Image::Save(const std::filesystem::path& path) const {
    std::string extension = path.extension().string();
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // Encoding comes before the file is opened, because opening truncates it: if encoding throws,
    // an existing file stays untouched.
    const std::vector<uint8_t> bytes = extension == ".jpg" || extension == ".jpeg" ? EncodeJpeg() : EncodePng();
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The flush forces buffered bytes out, so a write error shows here; a failed open also ends up
    // in this test.
    if (!file.flush())
        throw std::runtime_error(fmt::format("cannot write {}", path.string()));
}

size_t Image::Offset(int x, int y) const {
    if (x < 0 || y < 0 || x >= width || y >= height)
        throw std::out_of_range(fmt::format("pixel ({}, {}) of a {}x{} image", x, y, width, height));
    // In an image 10 wide, pixel (3, 2) starts at (2 * 10 + 3) * 4 = 92.
    return (size_t(y) * width + x) * 4;
}

Color Image::Pixel(int x, int y) const {
    const uint8_t* at = &pixels[Offset(x, y)];
    return Color::FromBytes(at[0], at[1], at[2], at[3]);
}

void Image::SetPixel(int x, int y, Color color) {
    uint8_t* at = &pixels[Offset(x, y)];
    at[0] = ToByte(color.r);
    at[1] = ToByte(color.g);
    at[2] = ToByte(color.b);
    at[3] = ToByte(color.a);
}
