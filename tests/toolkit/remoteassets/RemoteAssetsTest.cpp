#include "platform/base/Color.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/DataFolder.h"
#include "platform/render/Image.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "toolkit/remoteassets/ZImageManager.h"
#include "toolkit/remoteassets/ZTextManager.h"

#include <gmock/gmock.h>

#include <chrono>
#include <filesystem>
#include <mutex>
#include <thread>

namespace {

using testing::ElementsAre;

std::string Png(int side) {
    const std::vector<uint8_t> bytes = Image(side, side, Color::White()).EncodePng();
    return std::string(bytes.begin(), bytes.end());
}

class RemoteAssets : public testing::Test {
protected:
    RemoteAssets() {
        DataFolder::OpenAsService(folder.Path());
        server.server.Get(R"(/pic/(\w+))", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request.path);
            response.set_content(Png(4), "image/png");
        });
        server.server.Get("/junk", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request.path);
            response.set_content("not a picture", "text/plain");
        });
        server.server.Get(R"(/text/(\w+)\.txt)", [this](const httplib::Request& request, httplib::Response& response) {
            Note(request.path);
            response.set_content("text of " + request.matches[1].str(), "text/plain");
        });
        server.Start();
    }

    void Note(const std::string& path) {
        const std::scoped_lock guard(lock);
        served.push_back(path);
    }

    std::vector<std::string> Served() {
        const std::scoped_lock guard(lock);
        return served;
    }

    void RunUntil(const std::function<bool()>& done) {
        for (int i = 0; i < 400 && !done(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    Handle<UiImage> NewImage(const std::string& name) { return SceneObject::Create(name)->AddComponent<UiImage>(); }

    TempFolder folder;
    TestServer server;
    std::mutex lock;
    std::vector<std::string> served;
    Handle<ZImageManager> images = ZImageManager::Instance();
};

TEST_F(RemoteAssets, APictureIsFetchedKeptOnDiskAndInMemoryAndServedAgainWithoutTheNetwork) {
    const std::string url = server.Url("/pic/a");
    const std::string art = ZImageManager::ArtNameOf(ZImageManager::FileNameOf(url));
    const Handle<UiImage> first = NewImage("first");
    first->overrideArt = "stale";
    images->GetImage(first.Get(), "  " + url + " ");
    EXPECT_EQ(first->overrideArt, "");
    RunUntil([&] { return !first->overrideArt.empty(); });
    EXPECT_EQ(first->overrideArt, art);
    EXPECT_EQ(ZImageManager::FileNameOf(url).size(), 32u);
    ASSERT_TRUE(images->GetImagePathIfDownloaded(url));
    EXPECT_TRUE(std::filesystem::exists(*images->GetImagePathIfDownloaded(url)));

    const Handle<UiImage> second = NewImage("second");
    images->GetImage(second.Get(), url);
    EXPECT_EQ(second->overrideArt, art);
    bool known = false;
    images->DownloadImage(url, {Unowned, [&known](bool downloaded) { known = downloaded; }});
    EXPECT_TRUE(known);
    EXPECT_EQ(images->CachedSpriteCount(), 1u);
    EXPECT_THAT(Served(), ElementsAre("/pic/a"));

    images->GetImage(second.Get(), " ");
    EXPECT_EQ(second->overrideArt, "");
}

TEST_F(RemoteAssets, AComponentThatAsksAgainShowsOnlyItsLastPicture) {
    const Handle<UiImage> image = NewImage("image");
    images->GetImage(image.Get(), server.Url("/pic/a"));
    images->GetImage(image.Get(), server.Url("/pic/b"));
    RunUntil([this] { return Served().size() == 2 && images->ExecutingCount() == 0; });
    RunFrames(2);
    // Both arrive and are kept; the first one no longer reaches the image.
    EXPECT_EQ(image->overrideArt, ZImageManager::ArtNameOf(ZImageManager::FileNameOf(server.Url("/pic/b"))));
    EXPECT_TRUE(images->GetImagePathIfDownloaded(server.Url("/pic/a")));
    EXPECT_EQ(images->CachedSpriteCount(), 1u);
}

TEST_F(RemoteAssets, RequestsAreServedLastFirstAndAPromotedOneGoesNext) {
    for (const char* name : {"a", "b", "c"})
        images->DownloadImage(server.Url(std::string("/pic/") + name), {});
    images->DownloadImage(server.Url("/pic/d"), {Unowned, [](bool) {}});
    images->DownloadImage(server.Url("/pic/d"), {Unowned, [](bool) {}});
    images->PromoteRequestToHighest(server.Url("/pic/a"));
    RunUntil([this] { return Served().size() == 4; });
    EXPECT_THAT(Served(), ElementsAre("/pic/a", "/pic/d", "/pic/c", "/pic/b"));
}

TEST_F(RemoteAssets, AMalformedOrUnwritableDownloadFailsOnceAndBlocksNothing) {
    LogCapture capture;
    std::vector<bool> answers;
    const auto record = [&answers](bool downloaded) { answers.push_back(downloaded); };
    const Handle<UiImage> waiting = NewImage("waiting");
    images->GetImage(waiting.Get(), server.Url("/junk"));
    images->DownloadImage(server.Url("/junk"), {Unowned, record});
    // A folder that appears where the picture's file should go makes its write fail.
    const std::string blocked = server.Url("/pic/blocked");
    images->DownloadImage(blocked, {Unowned, record});
    std::filesystem::create_directories(folder.Path() / images->GetFilePath(ZImageManager::FileNameOf(blocked)) / "x");
    images->DownloadImage(server.Url("/missing"), {Unowned, record});
    images->DownloadImage(server.Url("/pic/after"), {Unowned, record});
    RunUntil([&answers] { return answers.size() == 4; });
    RunFrames(3);

    // Served last-first: the good one, the missing one, the unwritable one, the junk.
    EXPECT_THAT(answers, ElementsAre(true, false, false, false));
    EXPECT_EQ(waiting->overrideArt, "");
    EXPECT_EQ(images->ExecutingCount(), 0u);
    EXPECT_FALSE(images->IsWaiting(server.Url("/junk")));

    // Asked again, it is fetched again.
    images->DownloadImage(server.Url("/junk"), {Unowned, record});
    RunUntil([&answers] { return answers.size() == 5; });
    EXPECT_EQ(answers.back(), false);
    EXPECT_EQ(std::count(served.begin(), served.end(), "/junk"), 2);
}

TEST_F(RemoteAssets, TextsComeFromTheNetworkOnceThenFromTheFileThenFromMemory) {
    const Handle<ZTextManager> texts = ZTextManager::Instance();
    std::vector<std::optional<std::string>> answers;
    const ZTextManager::TextCallback record{
        Unowned, [&answers](std::optional<std::string> text) { answers.push_back(std::move(text)); }};
    const std::string url = server.Url("/text/greeting.txt");
    texts->GetText(url, record);
    // Asked twice while queued: one download, both hear it; a caller without a callback is fine.
    texts->GetText(url, record);
    texts->GetText(url, {});
    texts->GetText(server.Url("/text/missing"), record);
    texts->GetText("", record);
    RunUntil([&answers] { return answers.size() == 3; });
    ASSERT_EQ(answers.size(), 3u);
    EXPECT_EQ(answers[0], std::nullopt);
    EXPECT_EQ(answers[1], std::nullopt);
    EXPECT_EQ(answers[2], "text of greeting");
    EXPECT_EQ(texts->CachedTextCount(), 0u);

    texts->GetText(url, record);
    EXPECT_EQ(answers.back(), "text of greeting");
    EXPECT_EQ(texts->CachedTextCount(), 1u);
    texts->GetText(url, {});
    EXPECT_THAT(Served(), ElementsAre("/text/greeting.txt"));
    EXPECT_EQ(ZTextManager::ResourceNameOf(url), "greeting");
    EXPECT_EQ(ZTextManager::ResourceNameOf("plain"), "plain");
}

} // namespace
