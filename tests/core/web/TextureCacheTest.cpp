/*
 * Tests the picture cache against a real temporary folder, along with the small web request and
 * response types. The fixture opens that folder as the data folder before a test creates a cache,
 * and WriteAged plants files of a chosen age in it. Several tests open a second cache on the same
 * name to see what the first one, or the test itself, left on disk.
 */
#include "core/web/TextureCache.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/render/Texture.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace fs = std::filesystem;

namespace {

class TextureCacheTest : public testing::Test {
protected:
    TextureCacheTest() { DataFolder::OpenAsService(data.Path()); }

    // Real encoded bytes are needed, since the cache refuses data it cannot decode.
    static std::string Png() {
        const std::vector<uint8_t> bytes = Image(2, 2, Color::White()).EncodePng();
        return std::string(bytes.begin(), bytes.end());
    }

    fs::path Folder() const { return CacheTextures::GetCacheDirectory("avatars"); }

    // Creates the folder itself, because it is called before a cache exists. The age is set by
    // moving the file's modification time back by days of 86400 seconds, converted to the clock
    // the filesystem library uses.
    void WriteAged(const std::string& id, int days) const {
        fs::create_directories(Folder());
        const fs::path file = Folder() / (id + ".png");
        // The unnamed stream is closed at the end of this statement, so its write is finished
        // before the modification time is set and cannot renew it.
        std::ofstream(file, std::ios::binary) << Png();
        const auto when = std::chrono::sys_seconds(std::chrono::seconds(Time::UtcSeconds() - int64_t{days} * 86400));
        fs::last_write_time(file, std::chrono::file_clock::from_sys(when));
    }

    TempFolder data;
};

} // namespace

// Cleaning happens in the constructor: with a limit of 7 days the file of 8 days goes and the one
// of 6 stays. A limit of 0 then removes that one as well.
TEST_F(TextureCacheTest, OldFilesGoWhenTheCacheOpens) {
    WriteAged("old", 8);
    WriteAged("young", 6);
    CacheTextures cache("avatars", 7);
    EXPECT_FALSE(fs::exists(Folder() / "old.png"));
    EXPECT_EQ(cache.Peek("young")->Source(), TextureSource::Ram);
    EXPECT_EQ(cache.Count(), 1);
    CacheTextures none("avatars", 0);
    EXPECT_FALSE(fs::exists(Folder() / "young.png"));
}

TEST_F(TextureCacheTest, PushedPicturesAreFoundByTheNextCache) {
    {
        // The inner block ends this cache before the next one opens, so the picture can only come
        // back from the disk.
        CacheTextures cache("avatars", 7);
        const auto missing = cache.Peek("player1");
        // For an unknown id Peek still returns an entry, one without a texture, so callers check
        // the texture.
        EXPECT_FALSE(missing->GetTexture());
        EXPECT_EQ(missing->Source(), TextureSource::Undefined);
        RawTexture raw{Png()};
        const auto pushed = cache.Push("player1", raw, TextureSource::WWW);
        EXPECT_TRUE(pushed->GetTexture());
        // Push takes the bytes out of the caller's raw texture, which must not be used as a source
        // again.
        EXPECT_TRUE(raw.Data.empty());
        EXPECT_TRUE(pushed->GetSprite());
    }
    CacheTextures reopened("avatars", 7);
    EXPECT_EQ(reopened.GetOrCreate("player1")->Source(), TextureSource::Disk);
    EXPECT_EQ(reopened.Peek("player1")->Source(), TextureSource::Ram);
}

TEST_F(TextureCacheTest, BadBytesAreNeitherStoredNorKept) {
    CacheTextures cache("avatars", 7);
    // The capture has to be in place before the push, or the error line would be missed.
    const LogCapture capture;
    RawTexture bad{"not a picture"};
    cache.Push("broken", bad, TextureSource::WWW);
    EXPECT_THAT(capture.errors, testing::Contains("the data can not be loaded"));
    EXPECT_FALSE(fs::exists(Folder() / "broken.png"));

    // The file is planted behind the first cache's back, so a second cache is opened to meet it.
    // It must yield no texture and delete the file.
    std::ofstream(Folder() / "damaged.png") << "damaged";
    CacheTextures again("avatars", 7);
    EXPECT_FALSE(again.Peek("damaged")->GetTexture());
    EXPECT_FALSE(fs::exists(Folder() / "damaged.png"));
}

TEST_F(TextureCacheTest, NamesAndIdsThatLeadOutOfTheCacheAreRefused) {
    // This file lies outside the cache folder. Its size of 4, the length of "keep", shows that no
    // push wrote over it.
    const fs::path outside = data.Path() / "settings.png";
    std::ofstream(outside) << "keep";
    const LogCapture capture;
    CacheTextures cache("avatars", 7);
    for (const std::string id : {"../../settings", "a/b", "..", ""}) {
        EXPECT_FALSE(cache.GetOrCreate(id)) << id;
        RawTexture raw{Png()};
        EXPECT_FALSE(cache.Push(id, raw, TextureSource::WWW)) << id;
    }
    EXPECT_EQ(fs::file_size(outside), 4u);

    // A limit of 0 would clear whatever folder the cache opened, so a name leading upwards must be
    // refused before the cleaning too, not only when pictures are requested.
    CacheTextures escaping("../..", 0);
    EXPECT_FALSE(escaping.GetOrCreate("settings"));
    EXPECT_TRUE(fs::exists(outside));
}

// A form content type is put first and the caller's headers follow it. A missing request counts as
// length 0.
TEST(WebRequestExtensionTest, BuildsFormPostsAndFormatsResponses) {
    const HttpRequest request = WebRequestExtension::Post("https://host/command", "a=1", {{"X-Id", "7"}});
    EXPECT_EQ(request.method, "POST");
    ASSERT_EQ(request.headers.size(), 2u);
    EXPECT_EQ(request.headers[0].second, "application/x-www-form-urlencoded");
    EXPECT_EQ(request.headers[1].first, "X-Id");
    // A header given by the caller replaces the one set before, so the server sees one content type.
    const HttpRequest typed = WebRequestExtension::Post("https://host/command", "bytes",
                                                        {{"content-type", "application/x-protobuf"}, {"X-Id", "7"}});
    EXPECT_EQ(typed.headers, (HttpHeaders{{"content-type", "application/x-protobuf"}, {"X-Id", "7"}}));
    EXPECT_EQ(WebRequestExtension::GetContentLength(nullptr), 0u);

    WebResponse<std::string> response{200, "", true, 3, "abc"};
    EXPECT_EQ(response.ToString(), "IsSuccess=True, ResponseCode=200,Error=, Result=abc");
    EXPECT_EQ(WebHeadRequestResult{1234}.ToString(), "ContentLength=1234");

    // An empty response leaves the wait open, and the first real one settles it: the 404 that
    // comes later does not replace the 200.
    YieldWebResponse<std::string> waiting;
    waiting.SetWebResponse({});
    EXPECT_FALSE(waiting.IsDone());
    waiting.SetWebResponse(response);
    waiting.SetWebResponse({404, "missing", false, 0, ""});
    EXPECT_TRUE(waiting.IsDone());
    EXPECT_EQ(waiting.GetWebResponse().ResponseCode, 200);
}
