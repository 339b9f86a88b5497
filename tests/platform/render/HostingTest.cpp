#include "platform/render/Hosting.h"
#include "platform/render/Renderer.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gmock/gmock.h>

namespace {

const Color panelColor = Color::FromBytes(240, 220, 180);
const Color hostedColor = Color::FromBytes(200, 70, 40);
const Color coverColor = Color::FromBytes(40, 120, 110);

// Stands for a UI system: it fills its panel, then draws the hosted subtree at the panel's place, shifted right.
class PanelHost : public Drawable {
public:
    void Draw(const DrawContext& context) override {
        context.renderer.FillRect({0, 0, 40, 60}, panelColor);
        if (hosted)
            DrawHosted(*hosted, context, glm::translate(Mat4(1), Vec3(shift, 0, 0)));
    }
    Handle<SceneObject> hosted;
    float shift = 0;
};

Color At(const Image& image, int x, int y) {
    return image.Pixel(x, image.Height() - 1 - y);
}

TEST(Hosting, AHostedSubtreeDrawsInItsHostsOrderAndPlaceOnly) {
    const SmallScreen screen;
    // Drawn on the UI layer, far above the Default layer that the hosted sprite is on.
    PanelHost& host = *SceneObject::Create("window")->AddComponent<PanelHost>();
    host.sortingLayer = SortingLayer::UI;
    SpriteRenderer& effect = AddSquare("effect", {-2, 0, 0}, hostedColor, 1);
    const Image unhosted = screen.Capture();
    EXPECT_TRUE(Near(At(unhosted, 20, 30), panelColor)) << "without hosting the panel covers the effect";

    effect.GetObject()->AddComponent<HostedDrawing>();
    host.hosted = effect.GetObject();
    host.shift = -1;
    const Image hosted = screen.Capture();
    EXPECT_TRUE(Near(At(hosted, 10, 30), hostedColor)) << "drawn by the host, over its panel, where it places it";
    EXPECT_TRUE(Near(At(hosted, 20, 30), panelColor)) << "and not again by the camera";

    // Something that sorts above the host covers what it hosts.
    SpriteRenderer& cover = AddSquare("cover", {-3, 0, 0}, coverColor, 2, SortingLayer::UI, 1);
    EXPECT_TRUE(Near(At(screen.Capture(), 10, 30), coverColor));
    cover.GetObject()->DestroyImmediately();
    RunFrames(1);

    // A hosted subtree that is switched off draws nothing.
    effect.GetObject()->SetActive(false);
    EXPECT_TRUE(Near(At(screen.Capture(), 10, 30), panelColor));
}

} // namespace
