#include "core/extensions/ObjectExtensions.h"

#include "platform/base/Digests.h"

#include <charconv>
#include <cstdint>

namespace DictionaryExtentions {

void FloatsToDoubles(OrderedMap<std::string, std::any>& dictionary) {
    for (auto& [key, value] : dictionary)
        if (const float* single = std::any_cast<float>(&value))
            value = static_cast<double>(*single);
}

} // namespace DictionaryExtentions

namespace StringExtentions {

std::string EncodeTo64(const std::string& text) {
    return Digests::Base64Encode(text);
}

std::string DecodeFrom64(const std::string& text) {
    std::optional<std::string> decoded = Digests::Base64Decode(text);
    if (!decoded)
        throw std::invalid_argument("The input is not a valid Base-64 string");
    return *decoded;
}

std::optional<Color> ToRgbColor(const std::string& text) {
    if (text.size() < 7)
        return std::nullopt;
    // Unsigned bytes, as a signed read would take "-1" for a digit pair.
    uint8_t parts[3] = {};
    for (size_t index = 0; index < 3; ++index) {
        const char* first = text.data() + 1 + index * 2;
        const auto [end, error] = std::from_chars(first, first + 2, parts[index], 16);
        if (error != std::errc() || end != first + 2)
            return std::nullopt;
    }
    return Color::FromBytes(parts[0], parts[1], parts[2]);
}

} // namespace StringExtentions
