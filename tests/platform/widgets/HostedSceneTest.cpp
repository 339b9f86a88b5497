/*
 * Paints UI that contains scene objects offscreen and probes single pixels to see which layer
 * ended up on top. HostedSquare supplies the scene content, and each layer has its own flat
 * colour, so one pixel names the layer that covers it. The tests put that content under a canvas,
 * inside a stage widget and on a widget's carrier object. They also follow its lifetime when the
 * widget changes or is disposed of.
 */
#include "platform/base/Service.h"
#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/Rig.h"
#include "platform/render/Hosting.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"
#include "platform/widgets/Visuals.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

const Color panelColor = Color::FromBytes(240, 225, 190);
const Color effectColor = Color::FromBytes(210, 80, 40);
const Color coverColor = Color::FromBytes(40, 130, 120);

// A flat square of `side` world units around its object, marked as hosted by a UI.
Handle<SceneObject> HostedSquare(float side, SceneObject* parent = nullptr) {
    const Handle<SceneObject> effect = SceneObject::Create("effect", parent);
    // This mark leaves the drawing to the UI that holds the object; the end of the canvas test
    // checks that a camera then skips it.
    effect->AddComponent<HostedDrawing>();
    SpriteRenderer& square = *effect->AddComponent<SpriteRenderer>();
    // The number is the inverse of the wanted size: a side of 0.4 passes 2.5, and a larger number
    // gives a smaller square.
    square.sprite = Sprite::Whole(Texture::White(), 1.f / side);
    square.color = effectColor;
    return effect;
}

class HostedScene : public testing::Test {
protected:
    // At the design size of both UI systems, so that their units are the picture's pixels.
    static Image Paint(const std::function<void(Painter&)>& draw) {
        // The black background lets a probe tell "nothing drawn here" from every colour used by
        // the layers.
        return PaintOffscreen({1280, 720}, Color::Black(), draw);
    }
};

TEST_F(HostedScene, ACanvasDrawsAHostedObjectInItsOwnOrder) {
    const Handle<SceneObject> root = SceneObject::Create("hud");
    Canvas& canvas = *root->AddComponent<Canvas>();
    canvas.SetScreenSize({1280, 720});
    // With anchors and pivot all at zero, the position is the lower left corner in canvas units
    // and sizeDelta is the full size, so a Rect carries over directly. Children draw in the order
    // they are created, which is why the cover has to be placed last.
    const auto place = [&](const char* name, Rect rect, Color color) {
        const Handle<SceneObject> object = SceneObject::Create(name, root);
        RectTransform& area = RectOf(*object);
        area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
        area.anchoredPosition = rect.Min();
        area.sizeDelta = rect.Size();
        object->AddComponent<UiPanel>()->color = color;
        return object;
    };
    const Handle<SceneObject> panel = place("panel", {0, 0, 100, 100}, panelColor);
    // A square of 40 pixels at the panel's middle: canvas units are pixels, so the effect is scaled up to them.
    const Handle<SceneObject> effect = HostedSquare(1, panel);
    // The effect spans 30 to 70 on both axes and the cover begins at x = 60. So x = 50 shows the
    // effect, x = 65 the cover above it, and 30 pixels higher, at canvas height 80, the bare
    // panel.
    effect->localPosition = {50, 50, 0};
    effect->localScale = {40, 40, 1};
    place("cover", {60, 0, 100, 100}, coverColor);

    const Image shot = Paint([&](Painter& painter) { canvas.Paint(painter); });
    // The canvas is y up from the bottom of the screen, the painter y down.
    constexpr int middle = 720 - 50;
    EXPECT_TRUE(Near(shot.Pixel(50, middle), effectColor)) << "over the panel that holds it";
    EXPECT_TRUE(Near(shot.Pixel(20, middle), panelColor));
    EXPECT_TRUE(Near(shot.Pixel(65, middle), coverColor)) << "under a panel drawn later";
    EXPECT_TRUE(Near(shot.Pixel(50, middle - 30), panelColor)) << "40 pixels high, no more";

    // Cameras leave it to the canvas.
    const SmallScreen screen;
    // The hud is switched off and the new square has no UI around it, so only a camera could put
    // it on the screen. The black pixel shows that none did.
    root->SetActive(false);
    HostedSquare(2)->localPosition = {0, 0, 0};
    EXPECT_TRUE(Near(screen.Capture().Pixel(40, 30), Color::Black()));
}

TEST_F(HostedScene, AGraphHostsASubtreeAndARigLoaderPlaysARig) {
    // The rig below comes out of the installed content, so without it the test stops here.
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Stage& stage = CurrentStage();
    stage.SetScreenSize({1280, 720});
    auto frame = std::make_unique<Graph>();
    frame->SetSize({100, 100});
    frame->fill = panelColor;
    const Handle<SceneObject> effect = HostedSquare(0.4f);
    frame->SetHosted(effect);
    // The stage takes over the widget, so from here on it is reached through the reference that
    // AddChild returns.
    Graph& shown = stage.Root().AddChild(std::move(frame)).Cast<Graph>();
    auto cover = std::make_unique<Graph>();
    cover->SetPosition({70, 0});
    cover->SetSize({30, 100});
    cover->fill = coverColor;
    stage.Root().AddChild(std::move(cover));

    Image shot = Paint([&](Painter& painter) { stage.Draw(painter); });
    // 0.4 units at 100 pixels each, around the graph's middle.
    EXPECT_TRUE(Near(shot.Pixel(50, 50), effectColor));
    // The square is 40 pixels high and covers 30 to 70, so 25 lies just above it and shows the
    // graph's own fill.
    EXPECT_TRUE(Near(shot.Pixel(50, 25), panelColor));
    EXPECT_TRUE(Near(shot.Pixel(80, 50), coverColor));
    shown.SetHosted(nullptr);

    auto loader = std::make_unique<RigLoader>();
    loader->SetPosition({100, 0});
    loader->SetSize({100, 100});
    loader->animation = "wave";
    loader->SetUrl("effects/bird");
    RigLoader& bird = stage.Root().AddChild(std::move(loader)).Cast<RigLoader>();
    const Handle<Rig> rig = bird.GetRig();
    ASSERT_TRUE(rig);
    // Advances the rig without any drawing. The check on the track time asks for 0.25 of the 0.3
    // seconds, which leaves room for frame rounding.
    RunSeconds(0.3);
    EXPECT_EQ(rig->Current(0)->Animation(), "wave");
    EXPECT_GT(rig->Current(0)->trackTime, 0.25f) << "the rig runs its own frames";
    shot = Paint([&](Painter& painter) { stage.Draw(painter); });
    // The loader's box covers x from 100 to 200 and y from 0 to 100. The picture is artwork, so
    // the check asks only for clearly more red than blue.
    const Color breast = shot.Pixel(150, 45);
    EXPECT_GT(breast.r, breast.b + 0.2f) << "the robin stands in the loader's box";

    // The loader drops its rig as soon as the address changes, while the rig object itself is
    // looked at again after a frame has run.
    bird.SetUrl("ui/icons/star");
    EXPECT_FALSE(bird.GetRig()) << "a picture is no rig";
    RunFrames(1);
    EXPECT_FALSE(rig) << "the rig that was shown has gone";
}

TEST_F(HostedScene, AWidgetCarriesSceneComponentsAndACanvas) {
    Stage& stage = CurrentStage();
    stage.SetScreenSize({1280, 720});
    auto holder = std::make_unique<Graph>();
    holder->SetPosition({200, 100});
    holder->SetSize({100, 100});
    holder->fill = panelColor;
    Graph& shown = stage.Root().AddChild(std::move(holder)).Cast<Graph>();
    // A canvas of the widget's size with a strip along its bottom, and a sprite of 20 points over its middle.
    SceneObject& carried = shown.Carrier();
    Canvas& canvas = *carried.AddComponent<Canvas>();
    // Reference and screen size are equal, so one canvas unit stays one pixel.
    canvas.scaler.referenceResolution = {100, 100};
    canvas.SetScreenSize({100, 100});
    const Handle<SceneObject> strip = SceneObject::Create("strip", &carried);
    RectTransform& area = RectOf(*strip);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.sizeDelta = {100, 30};
    strip->AddComponent<UiPanel>()->color = coverColor;
    const Handle<SceneObject> effect = HostedSquare(1, &carried);
    effect->localPosition = {50, 50, 0};
    effect->localScale = {20, 20, 1};

    const Image shot = Paint([&](Painter& painter) { stage.Draw(painter); });
    // The canvas runs upwards and the stage downwards. The strip from 0 to 30 therefore lies at y
    // = 170 to 200 on the stage, and 215 is already outside the widget.
    EXPECT_TRUE(Near(shot.Pixel(250, 185), coverColor)) << "the canvas's strip at the widget's bottom";
    EXPECT_TRUE(Near(shot.Pixel(250, 150), effectColor)) << "the sprite at the widget's middle";
    EXPECT_TRUE(Near(shot.Pixel(250, 110), panelColor)) << "the widget itself beneath";
    EXPECT_TRUE(Near(shot.Pixel(250, 215), Color::Black())) << "nothing below the widget";

    // The stage's touch target is the widget that shows the object, and the object goes with the widget.
    EXPECT_EQ(stage.HitTest({250, 150}), &shown);
    EXPECT_EQ(stage.HitTest({250, 150})->CarriedObject().Get(), &carried);
    // Taken before Dispose, because afterwards the handle is what tells whether the object still
    // exists. It must be empty once the frames have run.
    const Handle<SceneObject> kept = shown.CarriedObject();
    shown.Dispose();
    RunFrames(2);
    EXPECT_FALSE(kept);
}

} // namespace
