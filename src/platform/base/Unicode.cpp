/*
 * Decodes UTF-8 and applies length, case, numeral and white space rules to the code points. The
 * text versions of ToUpper and ToLower go through ToCodePoints and FromCodePoints, so an invalid
 * byte comes back from them as U+FFFD. Utf16Length and Utf16Prefix walk the bytes themselves
 * instead, and Utf16Prefix and Trim give back bytes of the input unchanged.
 */
#include "platform/base/Unicode.h"

#include <algorithm>
#include <array>
#include <utf8.h>

namespace {

struct Range {
    char32_t first;
    char32_t last;
};

// Both ends of a range are included, and IsNumeric scans the whole list, so the order does not
// matter.
constexpr std::array numericRanges = {
    Range{U'0', U'9'},     Range{0x00B2, 0x00B3}, Range{0x00B9, 0x00B9}, Range{0x00BC, 0x00BE}, Range{0x0660, 0x0669},
    Range{0x06F0, 0x06F9}, Range{0x0966, 0x096F}, Range{0x09E6, 0x09EF}, Range{0x0E50, 0x0E59}, Range{0x2070, 0x2070},
    Range{0x2074, 0x2079}, Range{0x2080, 0x2089}, Range{0x2150, 0x2189}, Range{0x2460, 0x249B}, Range{0x24EA, 0x24FF},
    Range{0x2776, 0x2793}, Range{0x3007, 0x3007}, Range{0x3021, 0x3029}, Range{0x3220, 0x3229}, Range{0xFF10, 0xFF19},
};

constexpr std::array whiteSpace = {U' ',
                                   U'\t',
                                   U'\n',
                                   U'\v',
                                   U'\f',
                                   U'\r',
                                   char32_t{0x85},
                                   char32_t{0xA0},
                                   char32_t{0x1680},
                                   char32_t{0x2028},
                                   char32_t{0x2029},
                                   char32_t{0x202F},
                                   char32_t{0x205F},
                                   char32_t{0x3000}};

} // namespace

size_t Utf16Length(std::string_view text) {
    size_t units = 0;
    for (auto at = text.begin(); at != text.end();) {
        try {
            units += utf8::next(at, text.end()) > 0xFFFF ? 2 : 1;
        } catch (const utf8::exception&) {
            // A failed utf8::next leaves the iterator in place, so it must be moved by hand or the
            // loop would not end. A three-byte character cut after two bytes counts as two units.
            ++at;
            ++units;
        }
    }
    return units;
}

std::string Utf16Prefix(std::string_view text, size_t units) {
    size_t taken = 0;
    auto at = text.begin();
    while (at != text.end()) {
        auto next = at;
        size_t width = 1;
        try {
            width = utf8::next(next, text.end()) > 0xFFFF ? 2 : 1;
        } catch (const utf8::exception&) {
            next = at + 1;
        }
        // Stops before a character that does not fit whole: with units at 2, an "a" and then an
        // emoji take 1, then 1 + 2 > 2, and only the "a" is returned.
        if (taken + width > units)
            break;
        taken += width;
        at = next;
    }
    return std::string(text.begin(), at);
}

std::u32string ToCodePoints(std::string_view text) {
    std::u32string codePoints;
    for (auto at = text.begin(); at != text.end();) {
        try {
            codePoints.push_back(utf8::next(at, text.end()));
        } catch (const utf8::exception&) {
            codePoints.push_back(0xFFFD);
            ++at;
        }
    }
    return codePoints;
}

std::string FromCodePoints(std::u32string_view codePoints) {
    std::string text;
    // utf8::append throws on surrogates and on values above 0x10FFFF, so these are replaced before
    // the call.
    for (const char32_t c : codePoints)
        utf8::append(c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) ? char32_t{0xFFFD} : c, std::back_inserter(text));
    return text;
}

char32_t ToUpper(char32_t c) {
    if ((c >= U'a' && c <= U'z') || (c >= 0xE0 && c <= 0xFE && c != 0xF7))
        return c - 0x20;
    if (c == 0xFF)
        return 0x178;
    // Letters here stand in pairs, mostly with the capital even, so 0x101 gives 0x100. In the two
    // inner runs the capital is odd, so 0x13A gives 0x139. The four excluded values do not pair
    // with a neighbour.
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149)
        return ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) ? (c % 2 == 0 ? c - 1 : c)
                                                                          : (c % 2 == 1 ? c - 1 : c);
    // The final sigma, 0x3C2, stays as it is, because 0x3A2 is not a letter.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2)
        return c - 0x20;
    if (c >= 0x430 && c <= 0x44F)
        return c - 0x20;
    if (c >= 0x450 && c <= 0x45F)
        return c - 0x50;
    if (c >= 0xFF41 && c <= 0xFF5A)
        return c - 0x20;
    return c;
}

char32_t ToLower(char32_t c) {
    if ((c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7))
        return c + 0x20;
    // Must come before the pair rule, which would turn the even 0x178 into 0x179.
    if (c == 0x178)
        return 0xFF;
    if (c >= 0x100 && c <= 0x17F && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149)
        return ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) ? (c % 2 == 1 ? c + 1 : c)
                                                                          : (c % 2 == 0 ? c + 1 : c);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2)
        return c + 0x20;
    if (c >= 0x410 && c <= 0x42F)
        return c + 0x20;
    if (c >= 0x400 && c <= 0x40F)
        return c + 0x50;
    if (c >= 0xFF21 && c <= 0xFF3A)
        return c + 0x20;
    return c;
}

std::string ToUpper(std::string_view text) {
    std::u32string codePoints = ToCodePoints(text);
    std::ranges::transform(codePoints, codePoints.begin(), [](char32_t c) { return ToUpper(c); });
    return FromCodePoints(codePoints);
}

std::string ToLower(std::string_view text) {
    std::u32string codePoints = ToCodePoints(text);
    std::ranges::transform(codePoints, codePoints.begin(), [](char32_t c) { return ToLower(c); });
    return FromCodePoints(codePoints);
}

bool IsNumeric(char32_t c) {
    return std::ranges::any_of(numericRanges, [c](Range range) { return c >= range.first && c <= range.last; });
}

bool IsWhiteSpace(char32_t c) {
    return std::ranges::find(whiteSpace, c) != whiteSpace.end() || (c >= 0x2000 && c <= 0x200A);
}

std::string_view Trim(std::string_view text) {
    const std::u32string codePoints = ToCodePoints(text);
    size_t front = 0;
    size_t back = text.size();
    // Walk by bytes over the code points, so that the result is a view of the given text.
    auto at = text.begin();
    size_t index = 0;
    while (index < codePoints.size() && IsWhiteSpace(codePoints[index])) {
        utf8::advance(at, 1, text.end());
        ++index;
    }
    front = static_cast<size_t>(at - text.begin());
    size_t last = codePoints.size();
    // Stopping at index keeps blank text from being trimmed twice: front and back then both equal
    // text.size(), and the view is empty.
    while (last > index && IsWhiteSpace(codePoints[last - 1])) {
        --last;
        // Finds the byte count by encoding the character again, so U+3000 takes 3 off. Invalid
        // bytes decode to U+FFFD, which is not white space, so the walk stops at them and the
        // sizes always match.
        back -= std::string(FromCodePoints(std::u32string_view(&codePoints[last], 1))).size();
    }
    return text.substr(front, back - front);
}
