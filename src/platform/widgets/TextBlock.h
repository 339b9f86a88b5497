#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/render/Text.h"

#include <string>
#include <string_view>
#include <vector>

class FontMetrics;

enum class TextVAlign { Top, Middle, Bottom };

// How a text fills its box: it grows to fit, wraps at the width, or wraps and shrinks until it fits.
enum class TextFit { Grow, Wrap, Shrink };

struct TextBlockStyle {
    std::string font = "body";
    float size = 24;
    Color color = Color::Black();
    Color outline = Color::Clear();
    float outlineWidth = 0;
    TextAlign align = TextAlign::Left;
    TextVAlign valign = TextVAlign::Top;
    TextFit fit = TextFit::Shrink;
    float lineSpacing = 1.15f;
    // The smallest size shrinking goes to.
    float minSize = 10;
};

// Text broken into lines for a box. Latin text breaks at spaces; Chinese, Japanese and Korean text between characters,
// keeping closing marks with the character before them.
struct TextBlock {
    struct Line {
        std::string text;
        Vec2 position{};
        float width = 0;
    };

    // `box` is the size to fill; for TextFit::Grow a width of 0 means one unbroken line per paragraph.
    static TextBlock Make(std::string_view text, const TextBlockStyle& style, Vec2 box, const FontMetrics& fonts);

    std::vector<Line> lines;
    std::string font;
    Color outline = Color::Clear();
    float outlineWidth = 0;
    // The size actually used, which shrinking lowers below style.size.
    float size = 0;
    float lineHeight = 0;
    Vec2 extent{};
    // Characters that no font can draw.
    int missingGlyphs = 0;
};

// The characters of a UTF-8 text; broken sequences read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);
