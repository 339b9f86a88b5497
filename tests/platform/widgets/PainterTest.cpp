/*
 * Draws pictures, shapes and text into small offscreen images and checks chosen pixels, or counts
 * them where a pattern is irregular. Paint gives the drawing tests a 40 by 40 black picture, and
 * Inked tells whether a pixel took the test colour. Pictures for DrawImage are first registered
 * with the UiArt service under a name, then drawn by that name. The text test reads the layout
 * instead of pixels, and the dissolve tests inspect the texture that DissolvedPicture makes.
 */
#include "platform/widgets/Painter.h"

#include "platform/base/Service.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Visuals.h"
#include "support/Drawing.h"

#include <gmock/gmock.h>

namespace {

const Color ink = Color::FromBytes(200, 60, 40);

Image Paint(const std::function<void(Painter&)>& draw) {
    return PaintOffscreen({40, 40}, Color::Black(), draw);
}

bool Inked(const Image& shot, int x, int y) {
    return Near(shot.Pixel(x, y), ink);
}

TEST(Painter, RadialFillsGrowClockwiseFromTheTop) {
    // White texels take on the tint unchanged, so every pixel the fill covers comes out as ink.
    Service<UiArt>().Provide("test/swatch", std::make_shared<Texture>(Image(8, 8, Color::White())));
    struct Case {
        float amount;
        // Which quarters show: top-right, bottom-right, bottom-left, top-left.
        bool quarters[4];
    };
    const Case cases[] = {
        {0, {false, false, false, false}},  {0.25f, {true, false, false, false}}, {0.5f, {true, true, false, false}},
        {0.75f, {true, true, true, false}}, {1, {true, true, true, true}},
    };
    // The middle of each quarter, in the same order as the flags in Case. They lie well away from
    // the fill's edges, so smoothing there cannot change the answer.
    const IntVec2 probes[4] = {{30, 10}, {30, 30}, {10, 30}, {10, 10}};
    for (const Case& radial : cases) {
        SCOPED_TRACE(radial.amount);
        const Image shot = Paint([&](Painter& painter) {
            painter.DrawImage(
                {"test/swatch", {0, 0, 40, 40}, {}, ink, false, FillMethod::Radial, radial.amount, false});
        });
        for (int quarter = 0; quarter < 4; ++quarter)
            EXPECT_EQ(Inked(shot, probes[quarter].x, probes[quarter].y), radial.quarters[quarter]) << quarter;
    }
    // A sliver past a quarter shows only just past twelve and three o'clock.
    const Image sliver = Paint([&](Painter& painter) {
        // 0.3 of a turn is 108 degrees. Seen from the centre (20, 20), the probe at (22, 2) lies
        // at about 6 degrees and (38, 22) at about 96, both inside the fill. (22, 38) lies at
        // about 174 and stays black.
        painter.DrawImage({"test/swatch", {0, 0, 40, 40}, {}, ink, false, FillMethod::Radial, 0.3f, false});
    });
    EXPECT_TRUE(Inked(sliver, 22, 2));
    EXPECT_TRUE(Inked(sliver, 38, 22));
    EXPECT_FALSE(Inked(sliver, 22, 38));
}

TEST(Painter, SlicesWithoutAnInsetLeaveThatEdgeAsThePictureHasIt) {
    // A picture whose outer ring of texels is clear, as the theme's pills are.
    Image picture(8, 8, ink);
    for (int i = 0; i < 8; ++i)
        for (const IntVec2 texel : {IntVec2{i, 0}, IntVec2{i, 7}, IntVec2{0, i}, IntVec2{7, i}})
            picture.SetPixel(texel.x, texel.y, Color::Clear());
    Service<UiArt>().Provide("test/ringed", std::make_shared<Texture>(picture));
    struct Case {
        Slices slices;
        // A point on the edge whose inset is 0, where the picture is clear.
        IntVec2 edge;
    };
    // The first and third insets belong to the left and right, the others to the top and bottom.
    // With no inset on an axis the whole picture is stretched along it: 8 texels over 24 pixels
    // make the clear ring 3 pixels high, and over 32 pixels 4 wide. The probes sit on the
    // outermost pixel, inside that ring.
    const Case cases[] = {
        {{2, 0, 2, 0}, {20, 8}},
        {{0, 2, 0, 2}, {4, 20}},
    };
    for (const Case& sliced : cases) {
        SCOPED_TRACE(testing::Message() << sliced.edge.x << "," << sliced.edge.y);
        const Image shot = Paint([&](Painter& painter) {
            // Drawn with a white tint, since the picture already holds the ink colour.
            painter.DrawImage({"test/ringed", {4, 8, 32, 24}, sliced.slices, Color::White(), false});
        });
        EXPECT_TRUE(Near(shot.Pixel(sliced.edge.x, sliced.edge.y), Color::Black())) << "the clear ring shows through";
        EXPECT_TRUE(Inked(shot, 20, 20));
    }
}

TEST(Painter, GraphsDrawConcavePolygons) {
    Graph graph;
    graph.SetSize({40, 40});
    graph.shape = ShapeType::Polygon;
    graph.fill = ink;
    // An L: the top-right quarter is cut away.
    graph.points = {{0, 0}, {20, 0}, {20, 20}, {40, 20}, {40, 40}, {0, 40}};
    const Image shot = Paint([&](Painter& painter) { graph.Draw(painter, 1); });
    EXPECT_TRUE(Inked(shot, 10, 10));
    EXPECT_TRUE(Inked(shot, 30, 30));
    EXPECT_TRUE(Inked(shot, 10, 30));
    // The probe is the middle of the missing quarter, which spans x from 20 to 40 and y from 0 to
    // 20. Filling the outline's bounding box would colour it.
    EXPECT_FALSE(Inked(shot, 30, 10)) << "the notch stays empty";
}

TEST(Painter, RichTextColoursItsRuns) {
    RichTextField field;
    field.SetSize({400, 60});
    field.style.color = Color::FromBytes(0, 0, 255);
    field.SetText("[color=#ff0000]red[/color] [b]blue[/b]");
    EXPECT_EQ(field.Markup(), "[color=#ff0000]red[/color] [b]blue[/b]");
    const TextLayout layout = field.Layout();
    EXPECT_THAT(layout.lineTexts, testing::ElementsAre("red blue"));
    // "red blue" has eight characters but seven glyphs, because the space makes none. The first
    // three glyphs take the tag's colour, the rest the colour of the field's style.
    ASSERT_EQ(layout.glyphs.size(), 7u);
    for (size_t i = 0; i < layout.glyphs.size(); ++i)
        EXPECT_EQ(layout.glyphs[i].color, i < 3 ? Color::FromBytes(255, 0, 0) : Color::FromBytes(0, 0, 255)) << i;

    // Typing brings tags in whole, with the character after them.
    field.StartTyping(10);
    // The shown text is the converted form with angle brackets, whereas Markup returns what was
    // set. A tag never appears half typed: it arrives together with the first letter it affects.
    EXPECT_EQ(field.ShownText(), "<color=#ff0000>r");
    field.FinishTyping();

    // A plain text shows what is written.
    TextField plain;
    plain.SetSize({400, 60});
    // The angle bracket form means something only in a rich field; here it stays ordinary text.
    plain.SetText("<color=#ff0000>x</color>");
    EXPECT_EQ(plain.Layout().lineTexts.at(0), "<color=#ff0000>x</color>");
}

// A picture whose left quarter is clear and the rest teal, so that a rim drawn where it has no pixels would show.
Ref<Texture> HalfClearPicture() {
    Image picture(64, 64, Color::FromBytes(40, 160, 150));
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 16; ++x)
            picture.SetPixel(x, y, Color::Clear());
    // Each call makes a new texture, so two results have equal pixels but are different objects.
    return std::make_shared<Texture>(picture);
}

TEST(Painter, DissolvingCutsAwayTheAmountAndRimsTheCut) {
    const Ref<Texture> picture = HalfClearPicture();
    const Color teal = Color::FromBytes(40, 160, 150);
    const Color orange = Color::FromBytes(255, 140, 20);
    const Color base{1, 1, 1, 0.5f};
    constexpr float edgeWidth = 0.05f;
    for (const float amount : {0.f, 0.3f, 0.6f, 1.f}) {
        SCOPED_TRACE(amount);
        // Made afresh for each amount, so nothing carries over from the amount before.
        DissolvedPicture dissolved;
        // The base colour has alpha 0.5. Pixels that are kept are compared with teal times this
        // colour, the rim with plain orange.
        const Image shot = dissolved.Of(picture, {amount, edgeWidth, 0, orange, base})->Pixels();
        int cut = 0;
        int rim = 0;
        int rimAtTheCut = 0;
        int whole = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 16; x < 64; ++x) {
                const Color pixel = shot.Pixel(x, y);
                // At amount 0 the picture has to come back exactly as it was, without even the
                // base colour applied.
                if (amount == 0) {
                    EXPECT_EQ(pixel, picture->Pixels().Pixel(x, y)) << x << "," << y;
                } else if (pixel.a == 0) {
                    ++cut;
                } else if (Near(pixel, orange)) {
                    ++rim;
                    // Looks for a cut pixel within two pixels in each direction. The search stops
                    // at x = 16 because the clear quarter also has alpha 0 and would otherwise
                    // pass for a cut.
                    bool besideCut = false;
                    for (int dy = -2; dy <= 2; ++dy)
                        for (int dx = -2; dx <= 2; ++dx)
                            besideCut |= x + dx >= 16 && x + dx < 64 && y + dy >= 0 && y + dy < 64 &&
                                         shot.Pixel(x + dx, y + dy).a == 0;
                    rimAtTheCut += besideCut ? 1 : 0;
                } else {
                    EXPECT_TRUE(Near(pixel, teal * base)) << x << "," << y;
                    ++whole;
                }
            }
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 16; ++x)
                ASSERT_EQ(shot.Pixel(x, y).a, 0) << "no rim where the picture is clear";
        // Only the 48 filled columns count, 3072 pixels in all. For an amount of 0.3 about 922
        // should be gone, give or take 154.
        const float pixels = 48 * 64;
        EXPECT_NEAR(static_cast<float>(cut) / pixels, amount, 0.05f);
        // At 0 nothing is cut and at 1 hardly anything is left, so a rim is measured only in
        // between. A width of 0.05 means about 154 rim pixels, of which more than nine in ten must
        // touch the cut.
        if (amount > 0 && amount < 1) {
            EXPECT_NEAR(static_cast<float>(rim) / pixels, edgeWidth, 0.03f);
            EXPECT_GT(rimAtTheCut, rim * 9 / 10);
            EXPECT_GT(whole, 0);
        }
    }
}

TEST(Painter, ADissolveIsTheSameEachTimeAndMadeAgainOnlyWhenItChanges) {
    const Ref<Texture> picture = HalfClearPicture();
    const DissolveLook look{0.4f, 0.1f, 0.05f, Color::FromBytes(255, 140, 20), Color::White()};
    DissolvedPicture first;
    DissolvedPicture second;
    const Image once = first.Of(picture, look)->Pixels();
    // Two separate objects must give the same bytes, so the pattern may depend only on the picture
    // and the look.
    EXPECT_EQ(once.EncodePng(), second.Of(picture, look)->Pixels().EncodePng());

    // A mark on the kept pixels stays while nothing changes, and goes when the look or the picture does.
    const Ref<Texture> kept = first.Of(picture, look);
    // Writes into the texture that the dissolve handed out. If the next call with the same input
    // hands it out again, the black mark is still there; a rebuilt one would have lost it.
    kept->MutablePixels().SetPixel(40, 40, Color::Black());
    EXPECT_EQ(first.Of(picture, look)->Pixels().Pixel(40, 40), Color::Black());
    DissolveLook further = look;
    further.amount = 0.5f;
    // Whether the new amount leaves this pixel cut, orange or teal, it cannot be opaque black
    // unless the marked texture was reused.
    EXPECT_NE(first.Of(picture, further)->Pixels().Pixel(40, 40), Color::Black());
    kept->MutablePixels().SetPixel(40, 40, Color::Black());
    const Ref<Texture> other = HalfClearPicture();
    EXPECT_NE(first.Of(other, further)->Pixels().Pixel(40, 40), Color::Black());
}

} // namespace
