#pragma once

#include "platform/base/Color.h"
#include "platform/base/Tinted.h"
#include "platform/render/Drawable.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class Texture;

enum class TextAlign { Left, Center, Right };
// Where a text sits in the height of its box.
enum class TextVAlign { Top, Middle, Bottom };
// How a text fills its box: it grows to fit, wraps at the width, or wraps and shrinks until it fits.
enum class TextFit { Grow, Wrap, Shrink };

// How a text is set. Sizes are in pixels.
struct TextStyle {
    std::string family = "Default";
    float size = 32;
    Color color;
    // Pixels around each glyph, in the outline colour; 0 for none.
    float outline = 0;
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Left;
    float lineSpacing = 1;
    // Lines wrap at this width, between words, or between any two characters of Chinese, Japanese or Korean; 0 for
    // no wrapping.
    float maxWidth = 0;
    // With shrinking on, the text gets smaller until it fits within the width and this height (0 for any height).
    float maxHeight = 0;
    bool shrinkToFit = false;
    // The smallest size, in pixels, that shrinking goes to; 0 for a quarter of `size`.
    float minSize = 0;
    // Reads <color=#rrggbb> and <size=N> (pixels) or <size=N%>, each closed by </color> or </size>.
    bool richText = true;
};

// A glyph in place, in pixels from the text's top-left, y down.
struct PlacedGlyph {
    Texture* page = nullptr;
    Rect source;
    Rect place;
    Color color;
};

struct TextLayout {
    // Outlines first, to go under the glyphs.
    std::vector<PlacedGlyph> glyphs;
    Vec2 size{};
    int lines = 0;
    // How much shrinking to fit took off, 1 for none.
    float scale = 1;
    // The characters of each line as shown, tags taken out.
    std::vector<std::string> lineTexts;
    // Characters that no font can draw, which show as a box.
    int missingGlyphs = 0;
};

TextLayout LayoutText(std::string_view text, const TextStyle& style);
// Sets a text into a box of `box` pixels: `fit` decides the wrapping width and whether it shrinks into the height,
// and the glyphs are moved down to `valign`. For TextFit::Grow a width of 0 keeps each paragraph on one line.
TextLayout LayoutTextInBox(std::string_view text, TextStyle style, Vec2 box, TextFit fit,
                           TextVAlign valign = TextVAlign::Top);

// The characters of a UTF-8 text; broken bytes read as U+FFFD.
std::u32string DecodeUtf8(std::string_view text);
std::string EncodeUtf8(std::u32string_view text);

// Draws a text at its object's place. Sizes are in world units, and the glyphs are drawn at the pixel size that
// the camera shows them at, so they stay sharp.
class TextRenderer : public Drawable, public Tinted {
public:
    static void Describe(Description<TextRenderer>& type);
    Color GetColor() const override { return color; }
    void SetColor(Color value) override { color = value; }
    void Draw(const DrawContext& context) override;

    std::string text;
    std::string family = "Default";
    float fontSize = 0.4f;
    Color color;
    float outline = 0;
    Color outlineColor = Color::Black();
    TextAlign align = TextAlign::Center;
    // Width to wrap at and height to shrink into; 0 for none.
    Vec2 box{0};
    bool shrinkToFit = false;
    bool richText = true;
    // Which point of the text sits on the object: (0, 0) the bottom-left, (0.5, 0.5) the centre.
    Vec2 pivot{0.5f};

private:
    TextLayout layout;
    std::string laidOut;
    TextStyle laidOutStyle;
    float laidOutScale = 0;
    uint64_t laidOutGeneration = 0;
};
