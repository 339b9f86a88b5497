#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

// Thrown for bytes that are not a deflate stream, or that would inflate beyond the bound.
class CompressionError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Raw deflate streams, without a zlib or gzip header.
namespace Deflate {

// Enough for any save, table or bundle file the game writes.
inline constexpr size_t defaultInflateLimit = size_t{256} << 20;

std::vector<uint8_t> Compress(std::span<const uint8_t> data);
// Stops at the end of the stream's final block and ignores what follows it.
std::vector<uint8_t> Inflate(std::span<const uint8_t> data, size_t limit = defaultInflateLimit);

} // namespace Deflate
