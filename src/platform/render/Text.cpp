/*
 * Lays text out as glyph quads in pixels from the top-left, y down, and draws them. LayoutText
 * reads the tags once into sized and coloured characters, then has Place break and position them,
 * at ever smaller scales if the style shrinks to fit. LayoutTextInBox adds a box and vertical
 * alignment on top. TextRenderer::Draw keeps its last layout and makes a new one only when the
 * text, the style, the scale or the font generation has changed.
 */
#include "platform/render/Text.h"

#include "platform/base/Service.h"
#include "platform/render/Font.h"
#include "platform/render/Renderer.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"

#include <utf8.h>

#include <cmath>

namespace {

// Each shrinking step takes off this share of the size, down to the smallest scale.
constexpr float shrinkStep = 0.92f;
// The limit when the style gives no smallest size of its own.
constexpr float smallestScale = 0.25f;

// One character after the tags are gone; its size is the one before Place applies the scale.
struct Character {
    char32_t code;
    float size;
    Color color;
};

// Characters that a line may break beside without a space: Chinese, Japanese kana, Hangul and the
// full-width forms.
bool IsWideScript(char32_t code) {
    return (code >= 0x2E80 && code <= 0x9FFF) || (code >= 0xAC00 && code <= 0xD7AF) ||
           (code >= 0xF900 && code <= 0xFAFF) || (code >= 0xFF00 && code <= 0xFFEF) ||
           (code >= 0x20000 && code <= 0x2FFFF);
}

// Punctuation that must not begin a line.
bool IsClosingPunctuation(char32_t code) {
    return std::u32string_view(U"、。，．！？：；）」』】〉》…ー,.!?:;)").find(code) != std::u32string_view::npos;
}

} // namespace

// Broken input does not throw. utf8::next leaves `at` in place when it fails, so each step past it
// is one byte: a three-byte sequence cut after two gives two replacement characters.
std::u32string DecodeUtf8(std::string_view text) {
    std::u32string decoded;
    auto at = text.begin();
    while (at != text.end()) {
        try {
            decoded.push_back(static_cast<char32_t>(utf8::next(at, text.end())));
        } catch (const utf8::exception&) {
            // A broken byte shows as the replacement character and reading goes on after it.
            decoded.push_back(U'\uFFFD');
            ++at;
        }
    }
    return decoded;
}

// Throws on values that are no valid code point, such as a lone surrogate; what DecodeUtf8 returns
// holds none.
std::string EncodeUtf8(std::u32string_view text) {
    std::string encoded;
    utf8::utf32to8(text.begin(), text.end(), std::back_inserter(encoded));
    return encoded;
}

namespace {

// Splits off the tags of rich text, giving each character its size and colour.
std::vector<Character> ReadCharacters(std::string_view text, const TextStyle& style) {
    const std::u32string decoded = DecodeUtf8(text);
    std::vector<Character> characters;
    // Open tags stack up here. The style's own colour and size lie at the bottom and are never
    // popped, so back() is there for each character; a closing tag with nothing open counts as
    // unknown.
    std::vector<Color> colors{style.color};
    std::vector<float> sizes{style.size};
    for (size_t i = 0; i < decoded.size(); ++i) {
        if (style.richText && decoded[i] == U'<') {
            const size_t close = decoded.find(U'>', i);
            if (close != std::u32string::npos) {
                std::string tag;
                utf8::utf32to8(decoded.begin() + i + 1, decoded.begin() + close, std::back_inserter(tag));
                bool known = true;
                if (tag.starts_with("color=")) {
                    // The tag's alpha is multiplied by the style's, so fading the whole text fades
                    // its coloured parts too: 0.5 in a style at 0.5 gives 0.25.
                    const std::optional<Color> color = Color::Parse(tag.substr(6));
                    known = color.has_value();
                    if (color)
                        colors.push_back(color->WithAlpha(color->a * style.color.a));
                } else if (tag.starts_with("size=")) {
                    std::string value = tag.substr(5);
                    // A percentage counts from the style's size, not from an enclosing tag: 50% in
                    // a style of 40 is 20 wherever it stands.
                    const bool relative = value.ends_with('%');
                    if (relative)
                        value.pop_back();
                    char* end = nullptr;
                    const float number = std::strtof(value.c_str(), &end);
                    // The whole value must be a positive number, so "12px", 0 and an empty value
                    // leave the tag unknown.
                    known = end && *end == 0 && number > 0;
                    if (known)
                        sizes.push_back(relative ? style.size * number / 100 : number);
                } else if (tag == "/color" && colors.size() > 1) {
                    colors.pop_back();
                } else if (tag == "/size" && sizes.size() > 1) {
                    sizes.pop_back();
                } else {
                    known = false;
                }
                // A known tag is skipped up to its '>'. An unknown one, or a '<' that is never
                // closed, falls through and is shown as plain text.
                if (known) {
                    i = close;
                    continue;
                }
            }
        }
        characters.push_back({decoded[i], sizes.back(), colors.back()});
    }
    return characters;
}

// Sets the characters into lines at a scale; `brokeWord`, when given, tells whether a word was too long for the width
// and had to be split between two lines.
TextLayout Place(const std::vector<Character>& characters, const TextStyle& style, float scale,
                 bool* brokeWord = nullptr) {
    Fonts& fonts = Service<Fonts>();
    // Glyphs come in whole pixel sizes, at least 1. Widths therefore do not shrink exactly with
    // the scale, and each scale needs its own line breaking.
    const auto pixels = [&](float size) { return std::max(1, static_cast<int>(std::lround(size * scale))); };
    const auto advanceOf = [&](const Character& c) {
        return fonts.GetGlyph(style.family, c.code, pixels(c.size)).advance;
    };

    // Lines as ranges of characters.
    std::vector<std::pair<size_t, size_t>> lines;
    size_t lineStart = 0;
    // Where the next line would start if this one broke now. While it equals `lineStart`, the line
    // has no place to break.
    size_t lastBreak = 0;
    float x = 0;
    const float width = style.maxWidth;
    for (size_t i = 0; i < characters.size(); ++i) {
        const char32_t code = characters[i].code;
        // The newline itself belongs to neither line.
        if (code == U'\n') {
            lines.emplace_back(lineStart, i);
            lineStart = lastBreak = i + 1;
            x = 0;
            continue;
        }
        if (IsWideScript(code) && !IsClosingPunctuation(code))
            lastBreak = i;
        const float advance = advanceOf(characters[i]);
        // The test on `lineStart` leaves at least one character on each line, so a width narrower
        // than a glyph still moves on. Spaces may run past the edge, and a width of 0 never wraps.
        if (width > 0 && x + advance > width && i > lineStart && code != U' ') {
            // With width 50 and 10 for each character, "abc defg" overflows at e; the last break
            // is 4, so the line ends after the space and d moves down with e. Without a break the
            // line is cut at the character that overflows.
            const size_t end = lastBreak > lineStart ? lastBreak : i;
            if (brokeWord && end == i && !IsWideScript(code))
                *brokeWord = true;
            lines.emplace_back(lineStart, end);
            lineStart = end;
            while (lineStart < i && characters[lineStart].code == U' ')
                ++lineStart;
            lastBreak = lineStart;
            // Measures again what has moved to the new line, up to but not including the current
            // character, which is added below.
            x = 0;
            for (size_t j = lineStart; j < i; ++j)
                x += advanceOf(characters[j]);
        }
        x += advance;
        // A line may break after a space, or after a wide character unless closing punctuation
        // follows, which must stay with it.
        if (code == U' ' ||
            (IsWideScript(code) && i + 1 < characters.size() && !IsClosingPunctuation(characters[i + 1].code)))
            lastBreak = i + 1;
    }
    // The last line is added even when empty, so empty text still has one line and its height.
    lines.emplace_back(lineStart, characters.size());

    TextLayout layout;
    layout.scale = scale;
    layout.lines = static_cast<int>(lines.size());
    std::vector<PlacedGlyph> outlines;
    float top = 0;
    const int outline = static_cast<int>(std::lround(style.outline * scale));
    for (const auto& [begin, end] : lines) {
        // Starts from the style's own size, so an empty line keeps its height and smaller
        // characters do not pull lines together.
        float lineHeight = fonts.LineHeight(style.family, pixels(style.size));
        float lineWidth = 0;
        size_t visibleEnd = end;
        // Spaces at the end are neither drawn nor measured, so they do not push centred or
        // right-aligned lines aside.
        while (visibleEnd > begin && characters[visibleEnd - 1].code == U' ')
            --visibleEnd;
        for (size_t i = begin; i < end; ++i) {
            lineHeight = std::max(lineHeight, fonts.LineHeight(style.family, pixels(characters[i].size)));
            if (i < visibleEnd)
                lineWidth += advanceOf(characters[i]);
        }
        // The tallest ascent sets a baseline for the whole line; an empty line falls back to the
        // style's size.
        const float ascent = [&] {
            float most = 0;
            for (size_t i = begin; i < end; ++i)
                most = std::max(most, fonts.Ascent(style.family, pixels(characters[i].size)));
            return most > 0 ? most : fonts.Ascent(style.family, pixels(style.size));
        }();
        // With width 200 and a line of 120, centred text starts at 40 and right-aligned at 80.
        // Without a width the room is the line itself, so each alignment starts at 0.
        const float room = std::max(width, lineWidth);
        float pen = style.align == TextAlign::Left     ? 0
                    : style.align == TextAlign::Center ? (room - lineWidth) / 2
                                                       : room - lineWidth;
        std::u32string shown;
        for (size_t i = begin; i < visibleEnd; ++i) {
            const Character& c = characters[i];
            shown += c.code;
            const int size = pixels(c.size);
            // Lowers smaller characters onto the shared baseline: an ascent of 20 in a line of 30
            // moves down by 10.
            const float baselineShift = ascent - fonts.Ascent(style.family, size);
            const Glyph& glyph = fonts.GetGlyph(style.family, c.code, size);
            if (outline > 0) {
                const Glyph& thick = fonts.GetGlyph(style.family, c.code, size, outline);
                if (thick.page)
                    outlines.push_back(
                        {thick.page,
                         thick.source,
                         {pen + thick.offset.x, top + baselineShift + thick.offset.y, thick.size.x, thick.size.y},
                         style.outlineColor.WithAlpha(style.outlineColor.a * c.color.a)});
            }
            // A glyph without a page draws nothing but still moves the pen. Coloured glyphs keep
            // their own colours and take only the alpha.
            if (glyph.page)
                layout.glyphs.push_back(
                    {glyph.page,
                     glyph.source,
                     {pen + glyph.offset.x, top + baselineShift + glyph.offset.y, glyph.size.x, glyph.size.y},
                     glyph.colored ? Color::White().WithAlpha(c.color.a) : c.color});
            if (glyph.missing)
                ++layout.missingGlyphs;
            pen += glyph.advance;
        }
        layout.lineTexts.push_back(EncodeUtf8(shown));
        layout.size.x = std::max(layout.size.x, lineWidth);
        top += lineHeight * style.lineSpacing;
    }
    layout.size.y = top;
    // All outlines go before all fills, so that no outline covers the letter beside it.
    outlines.insert(outlines.end(), layout.glyphs.begin(), layout.glyphs.end());
    layout.glyphs = std::move(outlines);
    return layout;
}

// A limit of 0 or less is no limit. Half a pixel of excess is let through.
bool Fits(const TextLayout& layout, const TextStyle& style) {
    return (style.maxWidth <= 0 || layout.size.x <= style.maxWidth + 0.5f) &&
           (style.maxHeight <= 0 || layout.size.y <= style.maxHeight + 0.5f);
}

} // namespace

TextLayout LayoutText(std::string_view text, const TextStyle& style) {
    const std::vector<Character> characters = ReadCharacters(text, style);
    float scale = 1;
    bool brokeWord = false;
    TextLayout layout = Place(characters, style, scale, &brokeWord);
    // A smallest size of 12 for text of 40 gives 0.3. The cap at 1 keeps a smallest size above the
    // text's own from enlarging it.
    const float smallest =
        style.minSize > 0 && style.size > 0 ? std::min(1.f, style.minSize / style.size) : smallestScale;
    // A word split between lines reads as two; shrinking goes on until it fits whole, as far as it may.
    while (style.shrinkToFit && (!Fits(layout, style) || brokeWord) && scale > smallest) {
        // The step lands exactly on the smallest scale, which ends the loop after one last layout
        // there, even if that still does not fit. From 1 down to 0.25 takes at most 17 more
        // layouts.
        scale = std::max(scale * shrinkStep, smallest);
        brokeWord = false;
        layout = Place(characters, style, scale, &brokeWord);
    }
    return layout;
}

TextLayout LayoutTextInBox(std::string_view text, TextStyle style, Vec2 box, TextFit fit, TextVAlign valign) {
    // Only Shrink limits the height and scales the text; the other fits let it run past the box's
    // bottom.
    style.maxWidth = fit == TextFit::Grow && box.x <= 0 ? 0 : box.x;
    style.maxHeight = fit == TextFit::Shrink ? box.y : 0;
    style.shrinkToFit = fit == TextFit::Shrink;
    TextLayout layout = LayoutText(text, style);
    // Negative when the text is taller than the box; middle then overflows evenly at both ends and
    // bottom overflows at the top. The shift is in whole pixels: a box of 100 and text of 41 give
    // 29.5, so 30.
    const float room = box.y - layout.size.y;
    const float down = valign == TextVAlign::Top ? 0 : std::round(valign == TextVAlign::Middle ? room / 2 : room);
    if (down != 0)
        for (PlacedGlyph& glyph : layout.glyphs)
            glyph.place.y += down;
    return layout;
}

void TextRenderer::Draw(const DrawContext& context) {
    if (text.empty() || color.a <= 0)
        return;
    // The object's height scale goes into the font size, so glyphs are made at the size they show
    // at rather than stretched.
    const float pixelsPerUnit = context.PixelsPerUnit() * std::abs(GetObject()->WorldScale().y);
    TextStyle style;
    style.family = family;
    style.size = fontSize * pixelsPerUnit;
    style.color = color;
    style.outline = outline * pixelsPerUnit;
    style.outlineColor = outlineColor;
    style.align = align;
    style.maxWidth = box.x * pixelsPerUnit;
    style.maxHeight = box.y * pixelsPerUnit;
    style.shrinkToFit = shrinkToFit;
    style.richText = richText;
    const uint64_t generation = Service<Fonts>().Generation();
    // Each style field set above is compared here. One added above but not here would leave the
    // old layout on show when it changes. The font generation counts too, as the kept glyphs point
    // at font pages.
    if (laidOut != text || laidOutScale != pixelsPerUnit || laidOutGeneration != generation ||
        laidOutStyle.color != color || laidOutStyle.outlineColor != outlineColor || laidOutStyle.align != align ||
        laidOutStyle.family != family || laidOutStyle.shrinkToFit != shrinkToFit || laidOutStyle.size != style.size ||
        laidOutStyle.maxWidth != style.maxWidth || laidOutStyle.maxHeight != style.maxHeight ||
        laidOutStyle.outline != style.outline || laidOutStyle.richText != richText) {
        layout = LayoutText(text, style);
        laidOut = text;
        laidOutStyle = style;
        laidOutScale = pixelsPerUnit;
        laidOutGeneration = generation;
    }
    // The frame grows to the text where the box is smaller or unset, so the pivot then applies to
    // the text itself. Text shorter than the frame is centred in its height.
    const Vec2 frame = glm::max(Vec2(style.maxWidth, style.maxHeight), layout.size);
    const Vec2 anchor = context.ToPixels(GetObject()->Position());
    // The layout counts from its top-left; the pivot counts from the bottom-left.
    const Vec2 origin =
        anchor - Vec2(pivot.x * frame.x, (1 - pivot.y) * frame.y) + Vec2(0, (frame.y - layout.size.y) / 2);
    for (const PlacedGlyph& glyph : layout.glyphs) {
        const Vec2 low = origin + glyph.place.Min();
        const Vec2 high = origin + glyph.place.Max();
        // Glyph sources are in page pixels, while DrawQuad takes fractions of the texture.
        const float width = static_cast<float>(glyph.page->Width());
        const float height = static_cast<float>(glyph.page->Height());
        context.renderer.DrawQuad(
            glyph.page, {low, Vec2(high.x, low.y), high, Vec2(low.x, high.y)},
            {glyph.source.x / width, glyph.source.y / height, glyph.source.width / width, glyph.source.height / height},
            glyph.color);
    }
}
