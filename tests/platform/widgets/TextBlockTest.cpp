#include "platform/widgets/TextBlock.h"
#include "platform/widgets/SurfacePainter.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

// Every character is half the size wide, an ideograph the whole size; lines are the size high.
class EvenMetrics : public FontMetrics {
public:
    float Advance(std::string_view text, float size, std::string_view) const override {
        float width = 0;
        for (const char32_t c : DecodeUtf8(text))
            width += c >= 0x2E80 ? size : size / 2;
        return width;
    }
    float LineHeight(float size, std::string_view) const override { return size; }
    bool HasGlyph(char32_t c) const override { return c < 0x10000; }
};

std::vector<std::string> Lines(const TextBlock& layout) {
    std::vector<std::string> lines;
    for (const auto& line : layout.lines)
        lines.push_back(line.text);
    return lines;
}

TextBlockStyle Style(TextFit fit, float size = 20) {
    TextBlockStyle style;
    style.size = size;
    style.fit = fit;
    style.lineSpacing = 1;
    return style;
}

TEST(TextLayoutTest, WrapsLatinAtSpacesAndIdeographsBetweenCharacters) {
    const EvenMetrics fonts;
    // Ten characters of 10 pixels fit a line of 100.
    EXPECT_THAT(Lines(TextBlock::Make("tidy up the old barn", Style(TextFit::Wrap), {100, 200}, fonts)),
                ElementsAre("tidy up", "the old", "barn"));
    EXPECT_THAT(Lines(TextBlock::Make("first\nsecond", Style(TextFit::Wrap), {100, 200}, fonts)),
                ElementsAre("first", "second"));
    // Five ideographs of 20 pixels to a line; a closing mark stays with the character before it.
    EXPECT_THAT(Lines(TextBlock::Make("我们一起整理花园吧", Style(TextFit::Wrap), {100, 200}, fonts)),
                ElementsAre("我们一起整", "理花园吧"));
    EXPECT_THAT(Lines(TextBlock::Make("我们一起整。理花园", Style(TextFit::Wrap), {100, 200}, fonts)),
                ElementsAre("我们一起", "整。理花园"));
    EXPECT_THAT(Lines(TextBlock::Make("정원을 함께 가꿔요", Style(TextFit::Wrap), {100, 200}, fonts)),
                ElementsAre("정원을 함", "께 가꿔요"));
}

TEST(TextLayoutTest, ShrinksUntilTheTextFits) {
    const EvenMetrics fonts;
    const TextBlock fitted =
        TextBlock::Make("a rather long title for a small box", Style(TextFit::Shrink, 30), {100, 60}, fonts);
    EXPECT_LT(fitted.size, 30);
    EXPECT_LE(fitted.extent.y, 60);
    EXPECT_LE(fitted.extent.x, 100);
    // Text that fits keeps its size, and a grown one keeps one line.
    EXPECT_EQ(TextBlock::Make("OK", Style(TextFit::Shrink, 30), {100, 60}, fonts).size, 30);
    EXPECT_THAT(Lines(TextBlock::Make("no wrapping here", Style(TextFit::Grow), {0, 0}, fonts)),
                ElementsAre("no wrapping here"));
}

TEST(TextLayoutTest, AlignsLinesInTheBox) {
    const EvenMetrics fonts;
    TextBlockStyle style = Style(TextFit::Wrap);
    style.align = TextAlign::Center;
    style.valign = TextVAlign::Middle;
    const TextBlock layout = TextBlock::Make("abcd", style, {100, 100}, fonts);
    EXPECT_EQ(layout.lines.at(0).position, Vec2(30, 40));
}

// The installed fonts draw every language of the game, and long translations shrink into their boxes.
TEST(TextLayoutTest, InstalledFontsCoverEveryScript) {
    const FontSet fonts(FontSet::Installed());
    const std::vector<std::string> texts{
        "Welcome back! Your garden missed you.", "Bienvenue ! Votre jardin vous attendait, déjà fleuri.",
        "欢迎回来！你的花园一直在等你。", "おかえりなさい！お庭があなたを待っていました。",
        "다시 오신 것을 환영해요! 정원이 기다렸어요."};
    for (const std::string& text : texts) {
        SCOPED_TRACE(text);
        TextBlockStyle style;
        style.size = 40;
        const TextBlock layout = TextBlock::Make(text, style, {300, 100}, fonts);
        EXPECT_EQ(layout.missingGlyphs, 0);
        EXPECT_LE(layout.extent.x, 300);
        EXPECT_LE(layout.extent.y, 100);
        EXPECT_LT(layout.size, 40);
        EXPECT_GT(layout.lines.size(), 1u);
    }
}

} // namespace
