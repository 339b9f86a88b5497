/*
 * Lets callers use Nettle's MD5 and Base64 with strings, which are taken as raw bytes, zeros
 * included.
 */
#include "platform/base/Digests.h"

#include <array>
#include <fmt/format.h>
#include <nettle/base64.h>
#include <nettle/md5.h>

namespace Digests {

std::string Md5Hex(std::string_view data) {
    md5_ctx context;
    md5_init(&context);
    md5_update(&context, data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    std::array<uint8_t, MD5_DIGEST_SIZE> digest{};
    md5_digest(&context, digest.size(), digest.data());
    std::string text;
    // Two digits for each byte, so 10 gives "0a" and the length stays fixed.
    for (const uint8_t byte : digest)
        text += fmt::format("{:02x}", byte);
    return text;
}

std::string Base64Encode(std::string_view data) {
    std::string text(BASE64_ENCODE_RAW_LENGTH(data.size()), '\0');
    base64_encode_raw(text.data(), data.size(), reinterpret_cast<const uint8_t*>(data.data()));
    return text;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    base64_decode_ctx context;
    base64_decode_init(&context);
    // This is an upper bound: "TQ==" reserves 3 bytes but decodes to 1, and the resize below trims
    // the rest.
    std::string bytes(BASE64_DECODE_LENGTH(text.size()), '\0');
    size_t length = bytes.size();
    // The update accepts partial input, so it takes the final call to notice text that stops
    // within a group, such as "TWF".
    if (!base64_decode_update(&context, &length, reinterpret_cast<uint8_t*>(bytes.data()), text.size(), text.data()) ||
        !base64_decode_final(&context))
        return std::nullopt;
    bytes.resize(length);
    return bytes;
}

} // namespace Digests
