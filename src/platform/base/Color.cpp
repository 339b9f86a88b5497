/*
 * Turns hexadecimal text into a colour, or into nothing when it is malformed, and blends colours
 * part by part.
 */
#include "platform/base/Color.h"

#include <charconv>
#include <cmath>
#include <cstdint>

std::optional<Color> Color::Parse(std::string_view text) {
    if (!text.starts_with('#') || (text.size() != 7 && text.size() != 9))
        return std::nullopt;
    uint32_t bits = 0;
    const char* end = text.data() + text.size();
    // Parsing stops at the first character that is no hex digit, so "#12x456" ends early and is
    // refused.
    if (std::from_chars(text.data() + 1, end, bits, 16).ptr != end)
        return std::nullopt;
    // "#336699" becomes 336699ff, opaque, and the shifts below then fit both lengths.
    if (text.size() == 7)
        bits = bits << 8 | 0xff;
    const auto byte = [bits](int shift) { return static_cast<int>(bits >> shift & 0xff); };
    return FromBytes(byte(24), byte(16), byte(8), byte(0));
}

Color Color::Lerp(Color from, Color to, float t) {
    return {std::lerp(from.r, to.r, t), std::lerp(from.g, to.g, t), std::lerp(from.b, to.b, t),
            std::lerp(from.a, to.a, t)};
}
