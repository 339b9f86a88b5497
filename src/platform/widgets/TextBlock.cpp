/*
 * Turns UTF-8 text into positioned lines for a box. The text is decoded to code points first, so
 * that breaks fall between characters, then split at newlines and, when wrapping, into pieces that
 * BreakLines packs greedily. TextBlock::Make runs that packing once, or repeatedly at smaller
 * sizes when the style shrinks, and only then aligns the lines. Widths come from the FontMetrics
 * passed in, and nothing is kept between calls.
 */
#include "platform/widgets/TextBlock.h"

#include "platform/widgets/Painter.h"

#include <utf8.h>

#include <algorithm>
#include <cmath>

std::u32string DecodeUtf8(std::string_view text) {
    // utf8to32 throws on malformed input, so the bytes are repaired before it sees them.
    std::string valid;
    utf8::replace_invalid(text.begin(), text.end(), std::back_inserter(valid));
    std::u32string decoded;
    utf8::utf8to32(valid.begin(), valid.end(), std::back_inserter(decoded));
    return decoded;
}

// Throws utf8::invalid_code_point for surrogates and for values above 0x10FFFF, which DecodeUtf8
// does not produce.
std::string EncodeUtf8(std::u32string_view text) {
    std::string encoded;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(encoded));
    return encoded;
}

namespace {

bool IsIdeographic(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// Marks that may not begin a line.
bool IsClosingMark(char32_t c) {
    static constexpr std::u32string_view marks =
        U"、。，．！？：；）」』】〕〉》ー…ぁぃぅぇぉっゃゅょゎァィゥェォッャュョ.,!?:;)]}%";
    return marks.find(c) != std::u32string_view::npos;
}

// Pieces that stay together on a line: a word with its trailing spaces, or one ideograph with its closing marks.
std::vector<std::u32string> SplitPieces(const std::u32string& paragraph) {
    std::vector<std::u32string> pieces;
    std::u32string current;
    for (size_t i = 0; i < paragraph.size(); ++i) {
        const char32_t c = paragraph[i];
        const bool breaksBefore = !current.empty() && !IsClosingMark(c) &&
                                  (IsIdeographic(c) || IsIdeographic(current.back()) || current.back() == U' ');
        // A run of spaces stays whole behind its word: "Hi  you" gives "Hi  " and "you".
        if (breaksBefore && !(c == U' ' && current.back() == U' ')) {
            pieces.push_back(std::move(current));
            current.clear();
        }
        current += c;
    }
    if (!current.empty())
        pieces.push_back(std::move(current));
    return pieces;
}

std::vector<std::u32string> BreakLines(const std::u32string& text, float size, float width, bool wrap,
                                       const FontMetrics& fonts, std::string_view font) {
    std::vector<std::u32string> lines;
    size_t start = 0;
    // The test is <= so that empty text still gives one empty line, and a final newline gives an
    // empty line after it.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos)
            end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        std::u32string line;
        for (const std::u32string& piece : wrap ? SplitPieces(paragraph) : std::vector{paragraph}) {
            std::u32string candidate = line + piece;
            std::u32string trimmed = candidate;
            while (!trimmed.empty() && trimmed.back() == U' ')
                trimmed.pop_back();
            // Trailing spaces do not count towards the width. A piece on an empty line is taken
            // without measuring, so one wider than the box overflows rather than being cut.
            if (!line.empty() && fonts.Advance(EncodeUtf8(trimmed), size, font) > width) {
                while (!line.empty() && line.back() == U' ')
                    line.pop_back();
                lines.push_back(std::move(line));
                line = piece;
            } else {
                line = std::move(candidate);
            }
        }
        while (!line.empty() && line.back() == U' ')
            line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

} // namespace

TextBlock TextBlock::Make(std::string_view text, const TextBlockStyle& style, Vec2 box, const FontMetrics& fonts) {
    const std::u32string characters = DecodeUtf8(text);
    const bool wrap = style.fit != TextFit::Grow || box.x > 0;
    TextBlock layout;
    layout.font = style.font;
    layout.outline = style.outline;
    layout.outlineWidth = style.outlineWidth;
    float size = style.size;
    std::vector<std::u32string> lines;
    for (;;) {
        lines = BreakLines(characters, size, box.x, wrap, fonts, style.font);
        layout.lineHeight = std::round(fonts.LineHeight(size, style.font) * style.lineSpacing);
        float widest = 0;
        for (const auto& line : lines)
            widest = std::max(widest, fonts.Advance(EncodeUtf8(line), size, style.font));
        const float height = layout.lineHeight * static_cast<float>(lines.size());
        const bool fits = height <= box.y + 0.5f && widest <= box.x + 0.5f;
        layout.extent = {widest, height};
        // Grow and Wrap leave after one pass. Shrink leaves once the text fits or the minimum is
        // reached, so text at minSize may still overflow.
        if (style.fit != TextFit::Shrink || fits || size <= style.minSize)
            break;
        // Each step takes 6%, but at least 1, and stops at the minimum: 24 goes to 22.56, and 10.5
        // with a minimum of 10 goes to 10, not 9.5.
        size = std::max(style.minSize, size - std::max(1.f, size * 0.06f));
    }
    layout.size = size;

    // Negative when the text is taller than the box: 60 high in 40, centred, starts at -10.
    const float top = style.valign == TextVAlign::Top      ? 0
                      : style.valign == TextVAlign::Middle ? (box.y - layout.extent.y) / 2
                                                           : box.y - layout.extent.y;
    // Without a box width, lines align within the widest one: an 80 wide line below a 120 wide one
    // is centred at 20.
    const float width = style.fit == TextFit::Grow && box.x <= 0 ? layout.extent.x : box.x;
    for (size_t i = 0; i < lines.size(); ++i) {
        Line line;
        line.text = EncodeUtf8(lines[i]);
        line.width = fonts.Advance(line.text, size, style.font);
        const float left = style.align == TextAlign::Left     ? 0
                           : style.align == TextAlign::Center ? (width - line.width) / 2
                                                              : width - line.width;
        line.position = {std::round(left), std::round(top + layout.lineHeight * static_cast<float>(i))};
        layout.lines.push_back(std::move(line));
    }
    // Counts occurrences, so a missing character used twice adds two.
    for (const char32_t c : characters)
        if (c != U'\n' && c != U' ' && !fonts.HasGlyph(c))
            ++layout.missingGlyphs;
    return layout;
}
