/*
 * Draws small scenes on a screen in memory, captures it and compares single pixels with the
 * expected colours. SmallScreen shows 80 by 60 pixels, ten to a world unit with the origin in the
 * middle, so world (1, 0) is pixel (50, 30). The later tests also count draw calls, drawn frames
 * and how often a texture's pixels are made again. Objects stay in the scene until they are
 * destroyed, so a test that draws several cases clears up between them.
 */
#include "platform/base/Service.h"
#include "platform/render/Camera.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/render/ScreenMask.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

const Color red = Color::FromBytes(220, 40, 30);
const Color blue = Color::FromBytes(30, 60, 210);

// The pixel at a screen point from the bottom-left, as the tests think of the screen.
Color At(const Image& image, int x, int y) {
    // Images count rows from the top: on a screen 60 high, y = 0 reads row 59.
    return image.Pixel(x, image.Height() - 1 - y);
}

// Two squares at the same place, of which the second is created later. The fields run from the
// strongest sorting rule to the weaker ones.
struct Overlap {
    SortingLayer firstLayer;
    int firstOrder;
    float firstZ;
    SortingLayer secondLayer;
    int secondOrder;
    float secondZ;
    bool firstOnTop;
};

TEST(Drawing, SortsByLayerThenOrderThenNearnessThenHierarchy) {
    using enum SortingLayer;
    // Each case lets one rule decide. Ground beats Default despite the lower order, order 2 beats
    // order 1, z = -1 is nearer than 0, and on a full tie the later object wins. The last case
    // gives the higher layer a worse order and depth, and it still comes out on top.
    const Overlap cases[] = {
        {Ground, 0, 0, Default, 5, 0, true},      {Element, 1, 0, Element, 2, 0, false},
        {Effect, 0, -1, Effect, 0, 0, true},      {UI, 0, 0, UI, 0, 0, false},
        {GameUI, 0, 0, UponGameUI, -3, 5, false},
    };
    const SmallScreen screen;
    for (const Overlap& overlap : cases) {
        SpriteRenderer& first =
            AddSquare("first", {0, 0, overlap.firstZ}, red, 2, overlap.firstLayer, overlap.firstOrder);
        SpriteRenderer& second =
            AddSquare("second", {0, 0, overlap.secondZ}, blue, 2, overlap.secondLayer, overlap.secondOrder);
        EXPECT_TRUE(Near(At(screen.Capture(), 40, 30), overlap.firstOnTop ? red : blue))
            << EnumName(overlap.firstLayer) << " " << overlap.firstOrder << " against "
            << EnumName(overlap.secondLayer);
        first.GetObject()->DestroyImmediately();
        second.GetObject()->DestroyImmediately();
        // Lets the destruction settle, so that the next pair is drawn without leftovers.
        RunFrames(1);
    }
}

TEST(Drawing, TintsFadesGreysAndMirrorsSprites) {
    const SmallScreen screen;
    AddSquare("tinted", {-2, 0, 0}, red);
    AddSquare("faded", {2, 0, 0}, Color::White().WithAlpha(0.5f));
    SpriteRenderer& grey = AddSquare("grey", {0, 2, 0}, Color::White());
    // Red on the left, blue on the right.
    Image halves(16, 8, red);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, blue);
    const Ref<Texture> picture = MakeRef<Texture>(halves);
    // Without smoothing the two colours do not blend where they meet.
    picture->SetSmooth(false);
    // At 8 pixels to a unit the 16 by 8 picture is 2 by 1 units, or 20 by 10 screen pixels. Around
    // (40, 50) its red half covers x from 30 to 40, where the check at 35 reads.
    grey.sprite = Sprite::Whole(picture, 8);
    grey.grey = true;
    SpriteRenderer& mirrored = AddSquare("mirrored", {0, -2, 0}, Color::White());
    mirrored.sprite = Sprite::Whole(picture, 8);
    mirrored.GetObject()->localScale = {-1, 1, 0};

    const Image image = screen.Capture();
    EXPECT_TRUE(Near(At(image, 20, 30), red));
    // White at half alpha over the black background gives 0.5 in each channel.
    EXPECT_TRUE(Near(At(image, 60, 30), Color(0.5f, 0.5f, 0.5f, 1)));
    const Color left = At(image, 35, 50);
    EXPECT_TRUE(Near(left, Color(left.r, left.r, left.r, 1))) << "grey has no colour";
    // Mirrored, and drawn although its z scale is 0: blue is now on the left.
    EXPECT_TRUE(Near(At(image, 35, 10), blue));
    EXPECT_TRUE(Near(At(image, 45, 10), red));
}

TEST(Camera, ShowsItsLayersInItsViewportWithScreenPointsFromTheBottomLeft) {
    const SmallScreen screen;
    // The viewport is given in fractions of the screen: this is the left half, 40 by 60 pixels.
    screen.camera->viewport = {0, 0, 0.5f, 1};
    screen.camera->cullingMask = 1u << 3;
    AddSquare("seen", {0, 0, 0}, red, 10).GetObject()->layer = 3;
    // At z = -1 this square is nearer than the red one and would cover it if the mask let layer 4
    // through.
    AddSquare("hidden", {0, 0, -1}, blue, 10).GetObject()->layer = 4;

    const Image image = screen.Capture();
    EXPECT_TRUE(Near(At(image, 20, 30), red));
    EXPECT_TRUE(Near(At(image, 60, 30), Color::Black())) << "outside the viewport";

    screen.camera->viewport = {0, 0, 1, 1};
    // Two units up from the middle: 30 + 2 * 10 = 50. The way back turns x = 50 into (50 - 40) /
    // 10 = 1.
    EXPECT_EQ(screen.camera->WorldToScreen({0, 2, 0}), Vec2(40, 50));
    const Vec3 world = screen.camera->ScreenToWorld({50, 30});
    EXPECT_NEAR(world.x, 1, 1e-4f);
    EXPECT_NEAR(world.y, 0, 1e-4f);
}

TEST(Camera, RendersIntoATextureOnDemandAndReadsItBack) {
    const SmallScreen screen;
    const Ref<Texture> target = Texture::CreateTarget(40, 30);
    screen.camera->targetTexture = target;
    AddSquare("square", {0, 0, 0}, red);

    EXPECT_TRUE(Near(At(screen.Capture(), 40, 30), Color::Black())) << "a camera with a target skips the screen";
    // The capture before this left the target alone, so the camera has to be told to draw into it.
    screen.camera->Render();
    const Image pixels = target->ReadBack();
    EXPECT_TRUE(Near(pixels.Pixel(20, 15), red));
    EXPECT_TRUE(Near(pixels.Pixel(1, 1), Color::Black()));

    for (const bool jpeg : {false, true}) {
        const Image decoded = Image::Decode(jpeg ? pixels.EncodeJpeg(95) : pixels.EncodePng());
        ASSERT_EQ(decoded.Width(), 40);
        // PNG loses nothing and must match exactly, while JPEG may be off by 12 steps of 255.
        EXPECT_TRUE(Near(decoded.Pixel(20, 15), red, jpeg ? 12 / 255.f : 0)) << (jpeg ? "JPEG" : "PNG");
    }
    EXPECT_THROW(Image::Decode(std::vector<uint8_t>{1, 2, 3}), std::runtime_error);
}

TEST(Camera, BlurSoftensEdges) {
    const SmallScreen screen;
    AddSquare("square", {0, 0, 0}, Color::White(), 4);
    // The square is 4 units wide and starts at pixel 20, so this reads its first white column.
    // Sharp, that is full white; blurred, black from outside mixes in.
    const float sharp = At(screen.Capture(), 20, 30).r;
    screen.camera->blur = 1;
    const float soft = At(screen.Capture(), 20, 30).r;
    EXPECT_EQ(sharp, 1.f);
    EXPECT_GT(soft, 0.1f);
    EXPECT_LT(soft, 0.9f);
}

TEST(ScreenMask, VeilsAllButItsHolesAndTakesNoMoreThanTen) {
    const SmallScreen screen;
    AddSquare("board", {0, 0, 0}, Color::White(), 10);
    ScreenMask& mask = *SceneObject::Create("mask")->AddComponent<ScreenMask>();
    mask.sortingLayer = SortingLayer::UI;
    mask.color = Color::Black();
    // The holes are in screen pixels. The first spans 10 to 30 both ways, the second 50 to 70 by
    // 30 to 50, and the checks read the middle of each and a point in neither.
    mask.SetHoles({{{10, 10, 20, 20}, false, 1}, {{50, 30, 20, 20}, true, 1}});

    const Image image = screen.Capture();
    EXPECT_TRUE(Near(At(image, 20, 20), Color::White(), 0.1f));
    EXPECT_TRUE(Near(At(image, 60, 40), Color::White(), 0.1f));
    EXPECT_TRUE(Near(At(image, 40, 50), Color::Black(), 0.1f));
    EXPECT_THROW(mask.SetHoles(std::vector<ScreenMask::Hole>(11)), std::length_error);
    // The refused list has changed nothing: the two holes set before are still there.
    EXPECT_EQ(mask.Holes().size(), 2u);
}

TEST(LineRenderer, DrawsThroughItsPoints) {
    const SmallScreen screen;
    LineRenderer& line = *SceneObject::Create("line")->AddComponent<LineRenderer>();
    // On the screen the line runs from (10, 30) to (70, 30) and up to (70, 50), 4 pixels wide. The
    // checks read a point on each stretch and one in the corner between them.
    line.points = {{-3, 0, 0}, {3, 0, 0}, {3, 2, 0}};
    line.width = 0.4f;
    line.color = blue;

    const Image image = screen.Capture();
    EXPECT_TRUE(Near(At(image, 20, 30), blue));
    EXPECT_TRUE(Near(At(image, 70, 40), blue));
    EXPECT_TRUE(Near(At(image, 50, 40), Color::Black()));
}

TEST(Renderer, BatchesDrawsThatShareATexture) {
    const SmallScreen screen;
    // Five columns and four rows, one unit apart and half a unit wide, so no squares overlap.
    for (int i = 0; i < 20; ++i)
        AddSquare(fmt::format("square {}", i), {i % 5 - 2, i / 5 - 2, 0}, red, 0.5f);
    Renderer& renderer = Service<Renderer>();
    screen.Capture();
    // The clear and one batch of squares.
    EXPECT_LE(renderer.DrawCalls(), 3);
}

TEST(Renderer, DrawsPicturesThatReachFarPastTheScreenWhereTheyBelong) {
    const SmallScreen screen;
    Image halves(16, 8, red);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, blue);
    const Ref<Texture> picture = MakeRef<Texture>(halves);
    picture->SetSmooth(false);
    // Sixty by thirty units, far more than the screen, with the line between its halves at x = 1.
    SpriteRenderer& huge = AddSquare("huge", {1, 0, 0}, Color::White());
    huge.sprite = Sprite::Whole(picture, 8);
    huge.GetObject()->localScale = {30, 30, 1};
    Image image = screen.Capture();
    // The picture spans x from -29 to 31 while the screen shows -4 to 4. The line between the
    // halves falls on pixel 50, so 45 is red and 55 is blue, and the corners must agree.
    EXPECT_TRUE(Near(At(image, 2, 2), red));
    EXPECT_TRUE(Near(At(image, 45, 30), red));
    EXPECT_TRUE(Near(At(image, 55, 30), blue));
    EXPECT_TRUE(Near(At(image, 78, 58), blue));
    // Mirrored, the halves change sides.
    huge.GetObject()->localScale = {-30, 30, 1};
    image = screen.Capture();
    EXPECT_TRUE(Near(At(image, 2, 2), blue));
    EXPECT_TRUE(Near(At(image, 78, 58), red));
}

TEST(Texture, APictureWithASourceIsHeldOnceWhileDrawnAndMadeAgainWhenRead) {
    Image halves(16, 8, red);
    for (int y = 0; y < 8; ++y)
        for (int x = 8; x < 16; ++x)
            halves.SetPixel(x, y, blue);
    int made = 0;
    // The second argument can make the pixels again, which allows the texture to let go of its own
    // copy. The counter shows when that happens.
    const Ref<Texture> picture = MakeRef<Texture>(halves, [&] {
        ++made;
        return halves;
    });
    picture->SetSmooth(false);
    EXPECT_TRUE(picture->HoldsPixels()) << "nothing has drawn it yet";
    // Every call has a screen of its own that goes away at the end, so the next call has to send
    // the picture afresh. At 2 pixels to a unit it is 8 units wide and fills the screen from side
    // to side.
    const auto drawn = [&] {
        const SmallScreen screen;
        SpriteRenderer& square = AddSquare("picture", {0, 0, 0}, Color::White());
        square.sprite = Sprite::Whole(picture, 2);
        const Image image = screen.Capture();
        EXPECT_TRUE(Near(At(image, 30, 30), red));
        EXPECT_TRUE(Near(At(image, 50, 30), blue));
    };
    drawn();
    EXPECT_FALSE(picture->HoldsPixels()) << "the renderer holds the pixels";
    EXPECT_EQ(made, 0);

    // Read, the pixels come back as they were, and stay while nothing sends them again.
    EXPECT_TRUE(Near(picture->Pixels().Pixel(2, 2), red));
    EXPECT_TRUE(Near(picture->Pixels().Pixel(12, 2), blue));
    // Two reads and one making: the first read brings the pixels back and the second finds them
    // there.
    EXPECT_EQ(made, 1);
    const Color grey = picture->Grey()->Pixels().Pixel(2, 2);
    EXPECT_TRUE(Near(grey, Color(grey.r, grey.r, grey.r, 1)));

    // A new renderer is sent the pixels again.
    drawn();
    EXPECT_FALSE(picture->HoldsPixels());

    // Changed in place, the texture keeps its own pixels from then on.
    picture->MutablePixels().SetPixel(0, 0, blue);
    drawn();
    EXPECT_TRUE(picture->HoldsPixels());
    EXPECT_TRUE(Near(picture->Pixels().Pixel(0, 0), blue));
}

// Counts the frames in which the cameras drew it.
class DrawCount : public Drawable {
public:
    void Draw(const DrawContext&) override { ++draws; }
    int draws = 0;
};

TEST(Screen, AScreenInMemoryDrawsOneFrameInSoManyButItsOverlaysInEveryFrameAndACaptureAtOnce) {
    const SmallScreen screen;
    // The last value draws one frame in four, so the 8 frames below draw the scene 8 / 4 = 2
    // times.
    Service<Screen>().Open({"test", {SmallScreen::width, SmallScreen::height}, false, true, 4});
    DrawCount& counted = *SceneObject::Create("counted")->AddComponent<DrawCount>();
    const Handle<SceneObject> owner = SceneObject::Create("overlay owner");
    int overlayDraws = 0;
    Service<Screen>().AddOverlay({owner.Get(), [&overlayDraws](Renderer&) { ++overlayDraws; }});

    RunFrames(8);
    EXPECT_EQ(counted.draws, 2);
    // The debug panels take their input while they draw.
    EXPECT_EQ(overlayDraws, 8);
    // A capture does not wait for the next drawn frame, so the count goes to 3 at once.
    screen.Capture();
    EXPECT_EQ(counted.draws, 3);
}

} // namespace
