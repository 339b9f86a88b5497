#include "platform/render/Text.h"
#include "platform/base/Service.h"
#include "platform/render/Font.h"

#include <gmock/gmock.h>

namespace {

TextStyle Style(float maxWidth = 0) {
    TextStyle style;
    style.size = 24;
    style.maxWidth = maxWidth;
    return style;
}

TEST(Text, WrapsBetweenWordsAndBetweenAnyTwoWideCharacters) {
    struct Case {
        const char* text;
        float width;
        int lines;
    };
    const Case cases[] = {
        {"one two three", 0, 1},
        {"one two three", 70, 3},
        {"one\ntwo", 0, 2},
        {"你好世界你好世界你好世界", 80, 4},
        {"unbreakablewordhere", 60, 5},
        {"", 0, 1},
    };
    for (const Case& wrap : cases) {
        const TextLayout layout = LayoutText(wrap.text, Style(wrap.width));
        EXPECT_EQ(layout.lines, wrap.lines) << wrap.text;
        if (wrap.width > 0)
            EXPECT_LE(layout.size.x, wrap.width + 0.5f) << wrap.text;
    }
}

TEST(Text, ShrinksToFitItsBox) {
    TextStyle style = Style(120);
    style.maxHeight = 30;
    style.shrinkToFit = true;
    const TextLayout layout = LayoutText("A rather long line that does not fit", style);
    EXPECT_LT(layout.scale, 1);
    EXPECT_LE(layout.size.y, 30.5f);
    EXPECT_LE(layout.size.x, 120.5f);
}

TEST(Text, ReadsColourAndSizeTagsAndKeepsUnknownOnes) {
    const TextLayout layout = LayoutText("<color=#ff0000>ab</color>c<size=200%>d</size>", Style());
    ASSERT_EQ(layout.glyphs.size(), 4u);
    EXPECT_EQ(layout.glyphs[0].color, Color::FromBytes(255, 0, 0));
    EXPECT_EQ(layout.glyphs[2].color, Color::White());
    EXPECT_GT(layout.glyphs[3].place.height, layout.glyphs[2].place.height * 1.5f);

    EXPECT_EQ(LayoutText("<b>x", Style()).glyphs.size(), 4u);
    EXPECT_EQ(LayoutText("<color=nope>x", Style()).glyphs.size(), 13u);
}

TEST(Text, FallsBackForChineseAndEmojiAndOutlinesUnderTheGlyphs) {
    Fonts& fonts = Service<Fonts>();
    const Glyph& latin = fonts.GetGlyph(Fonts::defaultFamily, U'A', 24);
    const Glyph& chinese = fonts.GetGlyph(Fonts::defaultFamily, U'你', 24);
    const Glyph& emoji = fonts.GetGlyph(Fonts::defaultFamily, U'😀', 24);
    EXPECT_GT(chinese.advance, latin.advance);
    EXPECT_TRUE(emoji.colored);
    EXPECT_NEAR(emoji.size.y, 24 * 1.2f, 4) << "drawn at its own size and scaled down";

    TextStyle style = Style();
    style.outline = 2;
    style.outlineColor = Color::Black();
    const TextLayout outlined = LayoutText("hi", style);
    ASSERT_EQ(outlined.glyphs.size(), 4u);
    EXPECT_EQ(outlined.glyphs[0].color, Color::Black());
    EXPECT_GT(outlined.glyphs[0].place.width, outlined.glyphs[2].place.width);
}

TEST(Text, SurvivesBrokenUtf8) {
    EXPECT_EQ(LayoutText("a\xff\xfe"
                         "b",
                         Style())
                  .lines,
              1);
}

} // namespace
