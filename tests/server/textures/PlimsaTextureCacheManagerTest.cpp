#include "server/textures/PlimsaTextureCacheManager.h"

#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/render/Texture.h"
#include "support/Frames.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"

#include <gmock/gmock.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <thread>

namespace {

namespace Cache = PlimsaTextureCacheManager;

std::string Png(int side) {
    const std::vector<uint8_t> bytes = Image(side, side, Color::White()).EncodePng();
    return std::string(bytes.begin(), bytes.end());
}

class TextureCache : public testing::Test {
protected:
    TextureCache() {
        DataFolder::OpenAsService(folder.Path());
        server.server.Get(R"(/pic/(\d+))", [this](const httplib::Request& request, httplib::Response& response) {
            requests++;
            response.set_content(Png(std::stoi(request.matches[1].str())), "image/png");
        });
        server.Start();
    }

    // Runs the routine on the toolkit's host until it yields its result.
    template <class T>
    std::optional<T> Run(Routine routine) {
        std::optional<T> result;
        const auto handle = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<T>(std::move(routine));
        handle->GotValue.AddListener({Unowned, [&result](T value) { result = value; }});
        for (int i = 0; i < 500 && !result && handle->State() != YieldStateType::CaughtException; ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return result;
    }

    TempFolder folder;
    TestServer server;
    std::atomic<int> requests = 0;
    const Ref<Texture> fallback = MakeRef<Texture>(Image(1, 1, Color::Black()));
};

TEST_F(TextureCache, APictureIsFetchedOnceThenReadFromItsFileInsideTheDataFolder) {
    const std::string url = server.Url("/pic/4");
    EXPECT_EQ(std::filesystem::path(Cache::GetFilePath(url)).parent_path(), folder.Path());
    EXPECT_EQ(Cache::GetFileNameByURL(url), std::to_string(Cache::StableHash(url)) + ".png");

    const auto fetched = Run<TextureLoadData>(Cache::GetTexture(url, 5, fallback, true));
    ASSERT_TRUE(fetched && fetched->DidLoad);
    EXPECT_EQ(fetched->Texture_->Width(), 4);
    EXPECT_TRUE(std::filesystem::exists(Cache::GetFilePath(url)));
    EXPECT_TRUE(Cache::GetTextureCacheDate(url));

    const auto cached = Run<TextureLoadData>(Cache::GetTexture(url, 5, fallback, false));
    ASSERT_TRUE(cached && cached->DidLoad);
    EXPECT_EQ(cached->Texture_->Width(), 4);
    EXPECT_EQ(requests, 1);
}

TEST_F(TextureCache, ACacheFileIsRewrittenWholeAndAnUnreadableDateIsFetchedAgain) {
    const std::string url = server.Url("/pic/4");
    {
        std::ofstream stale(Cache::GetFilePath(url), std::ios::binary);
        stale << std::string(100000, 'x');
    }
    Cache::StoreTexture(MakeRef<Texture>(Image(2, 2, Color::White())), url);
    EXPECT_EQ(std::filesystem::file_size(Cache::GetFilePath(url)), Png(2).size());

    Service<Settings>().SetString(Cache::GetFilePrefsKey(url), "the fourth of never");
    const auto loaded = Run<TextureLoadData>(Cache::GetTexture(url, 5, fallback, true));
    ASSERT_TRUE(loaded && loaded->DidLoad);
    EXPECT_EQ(loaded->Texture_->Width(), 4);
    EXPECT_EQ(requests, 1);
}

TEST_F(TextureCache, FailedDecodesAndMissingPicturesGiveTheFallback) {
    const auto eight = Run<TextureLoadData>(Cache::GetTexture(server.Url("/pic/8"), 5, fallback, true));
    ASSERT_TRUE(eight);
    EXPECT_FALSE(eight->DidLoad);
    EXPECT_EQ(eight->Texture_, fallback);
    EXPECT_FALSE(Cache::GetTextureCacheDate(server.Url("/pic/8")));

    const auto notCached = Run<TextureLoadData>(Cache::GetTexture(server.Url("/pic/3"), 5, fallback, false));
    ASSERT_TRUE(notCached);
    EXPECT_FALSE(notCached->DidLoad);
    EXPECT_EQ(requests, 1);
}

TEST_F(TextureCache, ABatchAnswersEveryAddressInOrder) {
    const auto batch = Run<TexturesLoadData>(Cache::GetTextures(
        {server.Url("/pic/2"), "", server.Url("/pic/8"), server.Url("/pic/5")}, 5, fallback, true, 1));
    ASSERT_TRUE(batch && batch->DidLoad && batch->Textures);
    EXPECT_THAT(*batch->DidLoad, testing::ElementsAre(true, false, false, true));
    EXPECT_EQ((*batch->Textures)[3]->Width(), 5);
    EXPECT_EQ((*batch->Textures)[1], fallback);

    const auto handle = PDMonoHelper::HelperGameObject().StartPlimsaCoroutine<TexturesLoadData>(
        Cache::GetTextures({}, 5, fallback, true, 1));
    RunFrames(2);
    EXPECT_EQ(handle->State(), YieldStateType::CaughtException);
    const auto refused =
        Run<TexturesLoadData>(PlimsaTextureUtil::LoadTexturesFromUrls({server.Url("/pic/2")}, 5, fallback, 0));
    ASSERT_TRUE(refused);
    EXPECT_FALSE(refused->DidLoad);
}

TEST(TextureCacheSettings, WindowAndAddressHelpers) {
    Cache::CacheWindowDays(0);
    Cache::CacheWindowDays(-3);
    EXPECT_EQ(Cache::CacheWindowDays(), 7);
    Cache::CacheWindowDays(1);
    EXPECT_EQ(Cache::CacheWindowDays(), 1);

    const std::string url = "http://cdn.example/users/avatar.png";
    EXPECT_EQ(Kestrova::Utils::UrlUtils::GetIdFromImageUrl(url), "avatar" + std::to_string(Cache::StableHash(url)));
    EXPECT_EQ(Kestrova::Utils::UrlUtils::GetIdFromImageUrl("").size(), 36u);
    EXPECT_EQ(Kestrova::Utils::UrlUtils::CombineUriToString("http://a.example/b/c", "../d?x=1"),
              "http://a.example/d?x=1");

    bool failed = false;
    Kestrova::Utils::UrlImageUtil::LoadPictureByImageUrl("", 5).FailWith(
        {Unowned, [&failed](std::exception_ptr) { failed = true; }});
    EXPECT_TRUE(failed);
}

} // namespace
