/*
 * Packs and unpacks whole buffers in memory through zlib. Compress needs a single call because its
 * output has a known upper bound; Inflate cannot know its output size, so it works through a fixed
 * buffer and appends piece by piece. Once a stream is set up, it is ended before a
 * CompressionError is thrown.
 */
#include "platform/base/Deflate.h"

#include <array>
#include <fmt/format.h>
#include <zlib.h>

namespace Deflate {
namespace {

// A negative value makes zlib leave out header and checksum; 15 stands for a 32 KiB window. Both
// directions must use the same form.
constexpr int rawWindowBits = -15;
constexpr int memoryLevel = 8;
constexpr size_t chunk = size_t{16} * 1024;

} // namespace

std::vector<uint8_t> Compress(std::span<const uint8_t> data) {
    z_stream stream{};
    if (deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, rawWindowBits, memoryLevel, Z_DEFAULT_STRATEGY) !=
        Z_OK)
        throw CompressionError("Cannot start compressing");
    // The bound depends on the settings made above, so it is asked for after deflateInit2. It
    // leaves room for finishing in one call, which is why any result but Z_STREAM_END is an error.
    std::vector<uint8_t> packed(deflateBound(&stream, static_cast<uLong>(data.size())));
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    stream.next_out = packed.data();
    stream.avail_out = static_cast<uInt>(packed.size());
    const int result = deflate(&stream, Z_FINISH);
    packed.resize(stream.total_out);
    deflateEnd(&stream);
    if (result != Z_STREAM_END)
        throw CompressionError("Compressing did not finish");
    return packed;
}

std::vector<uint8_t> Inflate(std::span<const uint8_t> data, size_t limit) {
    z_stream stream{};
    if (inflateInit2(&stream, rawWindowBits) != Z_OK)
        throw CompressionError("Cannot start inflating");
    std::vector<uint8_t> unpacked;
    std::array<uint8_t, chunk> buffer{};
    stream.next_in = const_cast<Bytef*>(data.data());
    stream.avail_in = static_cast<uInt>(data.size());
    int result = Z_OK;
    while (result != Z_STREAM_END) {
        stream.next_out = buffer.data();
        stream.avail_out = static_cast<uInt>(buffer.size());
        // When input runs out before the final block, a call that can make no progress returns
        // Z_BUF_ERROR. That ends the loop for cut or empty input.
        result = inflate(&stream, Z_NO_FLUSH);
        const size_t produced = buffer.size() - stream.avail_out;
        if (result != Z_OK && result != Z_STREAM_END) {
            inflateEnd(&stream);
            throw CompressionError(result == Z_BUF_ERROR ? "The deflate stream is cut short"
                                                         : "The bytes are not a deflate stream");
        }
        // Checked before appending, so the result never outgrows the limit. With a limit of 20000,
        // 16384 bytes pass, and 5000 more make 21384 and throw; exactly 20000 would pass.
        if (unpacked.size() + produced > limit) {
            inflateEnd(&stream);
            throw CompressionError(fmt::format("The deflate stream inflates beyond {} bytes", limit));
        }
        unpacked.insert(unpacked.end(), buffer.begin(), buffer.begin() + static_cast<ptrdiff_t>(produced));
    }
    inflateEnd(&stream);
    return unpacked;
}

} // namespace Deflate
