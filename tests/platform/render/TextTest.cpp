#include "platform/render/Text.h"
#include "platform/base/Service.h"
#include "platform/render/Font.h"

#include <gmock/gmock.h>

#include <filesystem>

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

// A word too long for the width would be split between two lines that the box has room for; shrinking keeps it whole.
// Without shrinking it is still split, and words that fit break only between them.
TEST(Text, ShrinksRatherThanSplittingAWord) {
    const Vec2 box{120, 80};
    const TextLayout shrunk = LayoutTextInBox("Compartilhar", Style(), box, TextFit::Shrink);
    EXPECT_EQ(shrunk.lines, 1);
    EXPECT_LT(shrunk.scale, 1);
    EXPECT_LE(shrunk.size.x, box.x + 0.5f);
    EXPECT_GT(LayoutTextInBox("Compartilhar", Style(), box, TextFit::Wrap).lines, 1);
    const TextLayout words = LayoutTextInBox("Mudar de idioma", Style(), {160, 80}, TextFit::Shrink);
    EXPECT_THAT(words.lineTexts, testing::ElementsAre("Mudar de", "idioma"));
    EXPECT_EQ(words.scale, 1);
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

TEST(Text, BreaksLinesAtSpacesAndNeverBeforeAClosingMark) {
    const float wide = Service<Fonts>().GetGlyph("body", U'我', 24).advance;
    for (int characters = 3; characters <= 8; ++characters) {
        SCOPED_TRACE(characters);
        const float width = wide * static_cast<float>(characters) - 1;
        const TextLayout latin = LayoutText("tidy up the old barn for the spring fair", Style(width));
        std::string joined;
        for (const std::string& line : latin.lineTexts) {
            EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << line;
            joined += (joined.empty() ? "" : " ") + line;
        }
        EXPECT_EQ(joined, "tidy up the old barn for the spring fair");
        EXPECT_LE(latin.size.x, width + 0.5f);

        const TextLayout chinese = LayoutText("我们一起整。理花园，好吗？", Style(width));
        EXPECT_GT(chinese.lines, 1);
        for (const std::string& line : chinese.lineTexts)
            EXPECT_FALSE(line.starts_with("。") || line.starts_with("，") || line.starts_with("？")) << line;
    }
    EXPECT_THAT(LayoutText("first\nsecond", Style()).lineTexts, testing::ElementsAre("first", "second"));
}

TEST(Text, SetsTextIntoABox) {
    // Shrinking stops at the smallest size, even when the text still does not fit.
    TextStyle style = Style();
    style.size = 30;
    style.minSize = 15;
    const TextLayout tiny =
        LayoutTextInBox("a rather long title for a very small box", style, {60, 20}, TextFit::Shrink);
    EXPECT_NEAR(tiny.scale, 0.5f, 0.01f);
    EXPECT_EQ(LayoutTextInBox("OK", style, {100, 60}, TextFit::Shrink).scale, 1) << "what fits keeps its size";
    EXPECT_EQ(LayoutTextInBox("no wrapping here at all", style, {0, 0}, TextFit::Grow).lines, 1);
    EXPECT_GT(LayoutTextInBox("wrapping here at all", style, {100, 0}, TextFit::Wrap).lines, 1);

    // Vertical alignment moves the glyphs down into the box; horizontal alignment centres each line.
    style.align = TextAlign::Center;
    const TextLayout top = LayoutTextInBox("abcd", style, {200, 100}, TextFit::Wrap, TextVAlign::Top);
    const TextLayout middle = LayoutTextInBox("abcd", style, {200, 100}, TextFit::Wrap, TextVAlign::Middle);
    const TextLayout bottom = LayoutTextInBox("abcd", style, {200, 100}, TextFit::Wrap, TextVAlign::Bottom);
    ASSERT_FALSE(top.glyphs.empty());
    EXPECT_NEAR(middle.glyphs[0].place.y - top.glyphs[0].place.y, std::round((100 - top.size.y) / 2), 0.01f);
    EXPECT_NEAR(bottom.glyphs[0].place.y - top.glyphs[0].place.y, std::round(100 - top.size.y), 0.01f);
    const float left = top.glyphs.front().place.x;
    const float right = top.glyphs.back().place.Max().x;
    EXPECT_NEAR(left, 200 - right, 3);
}

// The installed fonts draw every language of the game, and long translations shrink into their boxes.
TEST(Text, InstalledFontsCoverEveryScript) {
    const std::vector<std::string> texts{
        "Welcome back! Your garden missed you.", "Bienvenue ! Votre jardin vous attendait, déjà fleuri.",
        "欢迎回来！你的花园一直在等你。", "おかえりなさい！お庭があなたを待っていました。",
        "다시 오신 것을 환영해요! 정원이 기다렸어요."};
    for (const char* family : {"body", "display"})
        for (const std::string& text : texts) {
            SCOPED_TRACE(text);
            TextStyle style = Style();
            style.family = family;
            style.size = 40;
            const TextLayout layout = LayoutTextInBox(text, style, {300, 100}, TextFit::Shrink);
            EXPECT_EQ(layout.missingGlyphs, 0);
            EXPECT_LE(layout.size.x, 300.5f);
            EXPECT_LE(layout.size.y, 100.5f);
            EXPECT_LT(layout.scale, 1);
            EXPECT_GT(layout.lines, 1);
        }
    EXPECT_EQ(LayoutText("a\U0010FFFDb", Style()).missingGlyphs, 1) << "a character that no font has";
}

// Families list the same font files in other orders; each file is held once, at its own size, whoever asks for it.
TEST(Text, FontFilesAreReadOnceAndWhole) {
    const std::filesystem::path emoji = DefaultFontFiles().back();
    const Ref<FontFile> first = LoadFont(emoji);
    EXPECT_EQ(LoadFont(emoji.parent_path() / "." / emoji.filename()).get(), first.get());
    EXPECT_EQ(first->bytes.size(), std::filesystem::file_size(emoji));
    EXPECT_LE(first->bytes.capacity(), first->bytes.size());
    EXPECT_THROW(LoadFont(emoji.parent_path() / "missing.ttf"), std::runtime_error);
}

// Text that grows in a tween asks for a new size in every frame; the faces opened for them must not pile up, and a
// size whose face was closed draws the same glyphs again.
TEST(Text, FacesOfPassingSizesAreClosed) {
    Fonts fonts;
    const float first = fonts.GetGlyph("body", U'W', 20).advance;
    for (int size = 21; size < 200; ++size) {
        fonts.GetGlyph("body", U'W', size);
        fonts.GetGlyph("body", U'我', size, 2);
    }
    EXPECT_LE(fonts.FaceCount(), Fonts::mostOpenFaces);
    const Glyph& again = fonts.GetGlyph("body", U'M', 20);
    EXPECT_FALSE(again.missing);
    EXPECT_GT(again.size.x, 0);
    EXPECT_EQ(fonts.GetGlyph("body", U'W', 20).advance, first);
    EXPECT_GT(fonts.LineHeight("body", 21), 0);
}

// A change of language lets the glyphs of the old one go: nothing is left of them, and glyphs asked for afterwards
// are drawn anew.
TEST(Text, AClearedGlyphCacheStartsAfresh) {
    Fonts fonts;
    const float advance = fonts.GetGlyph("body", U'W', 20).advance;
    fonts.GetGlyph("body", U'我', 20);
    ASSERT_GT(fonts.PageCount(), 0u);
    const uint64_t before = fonts.Generation();
    fonts.ClearCache();
    EXPECT_EQ(fonts.PageCount(), 0u);
    EXPECT_EQ(fonts.FaceCount(), 0u);
    EXPECT_GT(fonts.Generation(), before);
    EXPECT_EQ(fonts.GetGlyph("body", U'W', 20).advance, advance);
    EXPECT_EQ(fonts.PageCount(), 1u);
}

} // namespace
