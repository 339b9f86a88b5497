/*
 * Plays two birds and a particle burst from the installed bundles, then judges them by their state
 * and by the pixels they leave. SetUp opens the library and a screen and points a camera at a
 * texture; Draw renders into that texture and reads it back, and At finds the pixel for a world
 * point. The random numbers are seeded before the burst is built, and time has to run before the
 * drawing, as it brings the flap event and the particles.
 */
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/effects/Rig.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "support/Drawing.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

constexpr int sheetWidth = 320;
constexpr int sheetHeight = 200;

// The game's own effects, loaded from the built bundles, drawn onto a cream sheet that is also written out as a
// picture for a look by eye.
class EffectsContent : public testing::Test {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so the body never meets a camera
    // that was not made.
    void SetUp() override {
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        Service<Screen>().Open({"test", {sheetWidth, sheetHeight}, false, true});
        const Handle<SceneObject> eye = SceneObject::Create("Camera");
        eye->localPosition = {0, 0, -10};
        camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 2;
        camera->clearColor = Color::FromBytes(250, 240, 222);
        // As large as the sheet, so that the pixel At works out is the same one in the image from
        // Draw.
        camera->targetTexture = Texture::CreateTarget(sheetWidth, sheetHeight);
    }

    Image Draw() {
        camera->Render();
        return camera->targetTexture->ReadBack();
    }

    // A pixel at a world point of the sheet.
    Color At(const Image& image, Vec2 world) {
        const Vec2 screen = camera->WorldToScreen(Vec3(world, 0));
        // Screen heights count up from the bottom and image rows down from the top: a screen y of
        // 0 gives row 199, and 199 gives row 0.
        return image.Pixel(static_cast<int>(screen.x), sheetHeight - 1 - static_cast<int>(screen.y));
    }

    Handle<Camera> camera;
};

TEST_F(EffectsContent, TheBirdRigAndTheSparkleBurstLoadPlayAndDraw) {
    const LogCapture log;
    const Handle<SceneObject> bird = SceneObject::Create("bird");
    bird->localPosition = {-1.6f, -1.2f, 0};
    Rig& rig = *bird->AddComponent<Rig>();
    rig.rigPath = "assets/arts/effects/bird";
    rig.startAnimation = "idle";
    const Handle<SceneObject> teal = SceneObject::Create("teal bird");
    teal->localPosition = {0, -1.2f, 0};
    Rig& tealRig = *teal->AddComponent<Rig>();
    tealRig.rigPath = "assets/arts/effects/bird";
    tealRig.startSkin = "teal";
    tealRig.startAnimation = "wave";

    // A fixed seed keeps the particle count and the gold pixels counted below the same from run to
    // run.
    Random::Seed(11);
    const auto burstTemplate = Service<Assets>().Load<TemplateAsset>("assets/arts/effects/sparkle_burst");
    ASSERT_TRUE(burstTemplate->Succeeded()) << burstTemplate->Error();
    const Handle<SceneObject> burst = TreeBuilder::Build(burstTemplate->Get<TemplateAsset>()->tree);
    burst->localPosition = {1.6f, 0, 0};
    const Handle<ParticleSystem> sparkles = burst->GetComponent<ParticleSystem>();
    ASSERT_TRUE(sparkles);
    EXPECT_EQ(sparkles->sortingLayer, SortingLayer::Effect);

    std::vector<std::string> flaps;
    RunFrames(1);
    // Attached after the first frame, so the single "flap" expected below belongs to the 0.3 s
    // that follow.
    tealRig.eventFired.AddListener({teal, [&](int, std::string event) { flaps.push_back(event); }});
    RunSeconds(0.3);
    ASSERT_TRUE(rig.Data());
    EXPECT_THAT(flaps, testing::ElementsAre("flap"));
    EXPECT_GT(sparkles->ParticleCount(), 20);

    const Image sheet = Draw();
    sheet.Save(testing::TempDir() + "effects.png");
    // The robin's breast is warm, the seaside skin's is teal; both sit on the cream ground.
    const Color warm = At(sheet, {-1.7f, -0.7f});
    // Both samples lie 0.1 left of and 0.5 above their bird's origin: (-1.6, -1.2) gives (-1.7,
    // -0.7), and (0, -1.2) gives (-0.1, -0.7). Whoever moves a bird must move its sample too.
    const Color sea = At(sheet, {-0.1f, -0.7f});
    EXPECT_GT(warm.r, warm.b + 0.2f) << "warm feathers";
    EXPECT_GT(sea.g, sea.r + 0.1f) << "teal feathers";
    int gold = 0;
    for (int y = 0; y < sheetHeight; ++y)
        for (int x = sheetWidth / 2 + 20; x < sheetWidth; ++x) {
            const Color pixel = sheet.Pixel(x, y);
            // Adds 0 or 1. The cream ground passes the red and green limits with about 0.98 and
            // 0.94; its blue of about 0.87 is what keeps it out of the count.
            gold += pixel.r > 0.9f && pixel.g > 0.7f && pixel.b < 0.6f;
        }
    EXPECT_GT(gold, 50) << "gold sparkles on the right";
    EXPECT_THAT(log.errors, testing::IsEmpty());

    RunSeconds(2.5);
    EXPECT_FALSE(sparkles->IsAlive()) << "the burst is over by itself";
}

} // namespace
