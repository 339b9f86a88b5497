/*
 * Covers packing textures into an atlas, pointing meshes at its sprites and loading pictures to
 * pack. The sources are plain coloured squares and oblongs, so a single pixel tells which one
 * landed in a rectangle. The first two tests call the manager and the atlas directly. The loading
 * tests start a coroutine that fetches PNGs from a local server, and the fixture runs frames until
 * it finishes or throws, then hands back the atlas it yielded, if there was one.
 */
#include "toolkit/textures/TextureAtlas.h"

#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/render/Texture.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TestServer.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>

#include <chrono>
#include <thread>

namespace {

using namespace PlimsaTools::Textures;
using testing::HasSubstr;

Ref<Texture> Square(int width, int height, Color color) {
    return MakeRef<Texture>(Image(width, height, color));
}

// The comparisons are strict, so rectangles that only share an edge do not overlap: one from 0
// with width 300 and one starting at 300 fail on 300 < 300. Packing side by side without a gap is
// therefore allowed.
bool Overlap(const Rect& a, const Rect& b) {
    return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

TEST(TextureAtlas, PackedTexturesKeepTheirPixelsInRectanglesThatNeverOverlap) {
    // Together these cover 2,104,096 pixels, about half of the 4,194,304 in a 2048 by 2048 square,
    // so there is room to pack them without scaling.
    const std::vector<Ref<Texture>> textures{Square(300, 200, Color::FromBytes(255, 0, 0)),
                                             Square(1000, 900, Color::FromBytes(0, 255, 0)),
                                             Square(1500, 100, Color::FromBytes(0, 0, 255)),
                                             Square(64, 64, Color::White()), Square(900, 1100, Color::Black())};
    const auto atlas =
        PlimsaTextureAtlasManager::PackTextures(textures, std::vector<std::string>{"a", "b", "c", "d", "e"});
    ASSERT_TRUE(atlas->AtlasTexture());
    EXPECT_EQ(atlas->AtlasTexture()->Width(), 2048);
    ASSERT_EQ(atlas->RectCount(), 5);
    std::vector<Rect> pixels;
    for (const char* key : {"a", "b", "c", "d", "e"})
        pixels.push_back(*atlas->GetSpriteRectByKey(key));
    // Starting j at i + 1 compares each pair once, which makes ten pairs for five textures.
    for (size_t i = 0; i < pixels.size(); ++i) {
        EXPECT_GE(pixels[i].x, 0);
        EXPECT_LE(pixels[i].x + pixels[i].width, 2048);
        EXPECT_LE(pixels[i].y + pixels[i].height, 2048);
        for (size_t j = i + 1; j < pixels.size(); ++j)
            EXPECT_FALSE(Overlap(pixels[i], pixels[j])) << i << " and " << j;
    }
    // Everything fits at full size, and each rectangle shows its own texture.
    EXPECT_EQ(pixels[0].width, 300);
    EXPECT_EQ(pixels[1].height, 900);
    const Image& packed = atlas->AtlasTexture()->Pixels();
    EXPECT_EQ(packed.Pixel(static_cast<int>(pixels[0].x) + 5, static_cast<int>(pixels[0].y) + 5),
              Color::FromBytes(255, 0, 0));
    // Offset 63 is the last pixel of a 64-pixel side, so this also fails if the texture was shrunk
    // or shifted inside its rectangle.
    EXPECT_EQ(packed.Pixel(static_cast<int>(pixels[3].x) + 63, static_cast<int>(pixels[3].y) + 63), Color::White());
    EXPECT_EQ(atlas->AtlasMaterial()->shader->name, "Diffuse");
    EXPECT_EQ(atlas->AtlasMaterial()->mainTexture, atlas->AtlasTexture());

    // More than fits is shrunk, still without overlaps.
    const auto shrunk = PlimsaTextureAtlasManager::PackTextures(
        {Square(2048, 2048, Color::FromBytes(255, 0, 0)), Square(2048, 2048, Color::FromBytes(0, 255, 0))},
        std::nullopt);
    // Without keys there is nothing to look up by name, but both rectangles still exist and are
    // counted.
    EXPECT_FALSE(shrunk->GetRectByKey("a"));
    EXPECT_EQ(shrunk->RectCount(), 2);
}

TEST(TextureAtlas, MeshesAreRemappedFromTheCoordinatesTheyFirstHadAndBadKeysOrIndexesWarn) {
    const ToolkitLog log;
    // Keys that do not match the textures in number give no lookup.
    const auto atlas = PlimsaTextureAtlasManager::PackTextures(
        {Square(1024, 1024, Color::FromBytes(255, 0, 0)), Square(512, 512, Color::FromBytes(0, 255, 0))},
        std::vector<std::string>{"only"});
    const Handle<SceneObject> quad = SceneObject::Create("quad");
    // The corners run from 0 to 1, so after a remap uv[0] is the sprite rectangle's origin and
    // uv[2] its far corner.
    quad->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(Mesh{{{0, 0}, {1, 0}, {1, 1}, {0, 1}}});
    const Handle<MeshRenderer> renderer = quad->AddComponent<MeshRenderer>();
    atlas->SetMeshSpriteByKey(renderer.Get(), "only");
    // With two textures the valid indexes are 0 and 1; -1 and 2 lie just outside either end.
    atlas->SetMeshSpriteByIndex(renderer.Get(), -1);
    atlas->SetMeshSpriteByIndex(renderer.Get(), 2);
    EXPECT_THAT(log.All(), HasSubstr("SetMeshSpriteByKey: No such key found only."));
    EXPECT_THAT(log.All(), HasSubstr("SetMeshSpriteByIndex: No such index found -1."));
    EXPECT_THAT(log.All(), HasSubstr("SetMeshSpriteByIndex: No such index found 2."));
    // The three refused calls only warned: none of them gave the renderer the atlas material.
    EXPECT_FALSE(renderer->material);

    atlas->SetMeshUVAndMaterialForSprite({0.5f, 0.5f, 0.25f, 0.25f}, renderer.Get());
    // Held by reference, so uv[2] further down shows the second remap without being fetched again.
    const auto& uv = quad->GetComponent<MeshFilter>()->mesh->uv;
    EXPECT_EQ(uv[0], Vec2(0.5f, 0.5f));
    // The corner (1, 1) becomes origin plus size: 0.5 + 1 * 0.25 = 0.75.
    EXPECT_EQ(uv[2], Vec2(0.75f, 0.75f));
    atlas->SetMeshUVAndMaterialForSprite({0, 0, 0.5f, 0.5f}, renderer.Get());
    // The second remap starts again from the original corner: 1 * 0.5 = 0.5. Had it built on the
    // 0.75 left by the first, the result would be 0.375, and a mesh could not be switched between
    // sprites repeatedly.
    EXPECT_EQ(uv[2], Vec2(0.5f, 0.5f));
    EXPECT_EQ(renderer->material, atlas->AtlasMaterial());
    quad->DestroyImmediately();
}

class AtlasLoading : public testing::Test {
protected:
    AtlasLoading() {
        // The number in the path is the side of the white picture returned, so /pic/16 gives 16 by
        // 16 and the width of a packed sprite identifies its URL. A path such as /missing matches
        // no route and gets the library's 404.
        server.server.Get(R"(/pic/(\d+))", [](const httplib::Request& request, httplib::Response& response) {
            const int side = std::stoi(request.matches[1].str());
            const std::vector<uint8_t> png = Image(side, side, Color::White()).EncodePng();
            response.set_content(std::string(png.begin(), png.end()), "image/png");
        });
        server.Start();
    }

    // Drives a loading routine to its end. The optional stays empty when the routine yields no
    // value, which is distinct from yielding a null atlas. The exception state is reported through
    // failed.
    std::optional<std::shared_ptr<PDTextureAtlas>> Run(Routine routine, bool* failed = nullptr) {
        std::optional<std::shared_ptr<PDTextureAtlas>> result;
        const auto handle =
            PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<std::shared_ptr<PDTextureAtlas>>(std::move(routine));
        handle->GotValue.AddListener({Unowned, [&result](std::shared_ptr<PDTextureAtlas> atlas) { result = atlas; }});
        // Gives up after 500 turns, at least 2.5 seconds of sleeping, so a stuck routine cannot
        // hang the run. The sleep leaves real time for the requests, which frames alone would not.
        for (int i = 0; i < 500 && handle->State() != YieldStateType::Finished &&
                        handle->State() != YieldStateType::CaughtException;
             ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        // Only a caught exception counts as failure; a routine that ran out of turns leaves this
        // false and, if it yielded nothing, an empty result.
        if (failed)
            *failed = handle->State() == YieldStateType::CaughtException;
        return result;
    }

    TestServer server;
};

TEST_F(AtlasLoading, LoadedPicturesArePackedAndAFailedOneDropsOutWithItsKey) {
    const LogCapture capture;
    const auto atlas = Run(PlimsaTextureAtlasManager::LoadAndPackTextures(
        {server.Url("/pic/16"), server.Url("/missing"), server.Url("/pic/32")},
        std::vector<std::string>{"first", "second", "third"}, nullptr, 5, 1, nullptr, false));
    ASSERT_TRUE(atlas && *atlas);
    EXPECT_EQ((*atlas)->RectCount(), 2);
    EXPECT_EQ((*atlas)->GetSpriteRectByKey("first")->width, 16);
    // The width of 32 shows that keys stay with their own URLs. If the failed download only closed
    // the gap in the textures, "second" would name this picture.
    EXPECT_EQ((*atlas)->GetSpriteRectByKey("third")->width, 32);
    EXPECT_FALSE((*atlas)->GetRectByKey("second"));
}

TEST_F(AtlasLoading, InvalidParametersGiveNoAtlasAndAFailedBatchFailsTheRoutine) {
    const ToolkitLog log;
    bool failed = false;
    // Three addresses with two keys are refused outright: the routine finishes normally but yields
    // nothing. PackTextures is more lenient and packs such input without a key lookup.
    EXPECT_FALSE(Run(
        PlimsaTextureAtlasManager::LoadAndPackTextures(
            {server.Url("/pic/16"), server.Url("/pic/16"), server.Url("/pic/16")}, std::vector<std::string>{"a", "b"}),
        &failed));
    EXPECT_FALSE(failed);
    EXPECT_THAT(log.All(), HasSubstr("LoadAndPackTextures: Invalid parameters received!"));

    EXPECT_FALSE(Run(PlimsaTextureAtlasManager::LoadAndPackTextures({server.Url("/pic/16")}, std::nullopt, nullptr, 5,
                                                                    0, nullptr, true),
                     &failed));
    // Here the routine itself ends in an exception, unlike the refused parameters above, so a
    // caller must watch the state as well as the value.
    EXPECT_TRUE(failed);
}

} // namespace
