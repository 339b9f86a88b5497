#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

// Pixels in memory: rows from the top, four bytes each (red, green, blue, alpha), straight alpha.
class Image {
public:
    Image() = default;
    Image(int width, int height, Color fill = Color::Clear());

    // Read PNG or JPEG (or anything else the image library knows). Throw std::runtime_error with the reason.
    static Image Decode(std::span<const uint8_t> bytes);
    static Image Load(const std::filesystem::path& path);

    std::vector<uint8_t> EncodePng() const;
    // Quality from 1 to 100. JPEG has no alpha; transparent pixels come out over black.
    std::vector<uint8_t> EncodeJpeg(int quality = 90) const;
    // By the file's extension: ".jpg" or ".jpeg" give JPEG, anything else PNG. Throws when it cannot write.
    void Save(const std::filesystem::path& path) const;

    int Width() const { return width; }
    int Height() const { return height; }
    bool IsEmpty() const { return width == 0 || height == 0; }
    // Throw std::out_of_range outside the image.
    Color Pixel(int x, int y) const;
    void SetPixel(int x, int y, Color color);
    uint8_t* Data() { return pixels.data(); }
    const uint8_t* Data() const { return pixels.data(); }

private:
    // Throws std::out_of_range outside the image.
    size_t Offset(int x, int y) const;

    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
};
