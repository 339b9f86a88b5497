/*
 * Checks how a picture named by a web address or a content path ends up on an image. The fixture
 * runs a local server with a slow and a fast picture of different sizes, so the width shown tells
 * which answer was applied. The tests ask for pictures through GameUtils, run frames while real
 * time passes, and then look at the art name on the image and at the server's request count.
 */
#include "core/utils/GameUtils.h"

#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Texture.h"
#include "platform/widgets/Painter.h"
#include "support/Frames.h"
#include "support/TestServer.h"

#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <thread>

namespace {

struct Downloader : Component {};

// The side length is the picture's only mark: 3 for the slow answer, 2 for the fast one.
std::string Png(int side) {
    const std::vector<uint8_t> bytes = Image(side, side, Color::White()).EncodePng();
    return std::string(bytes.begin(), bytes.end());
}

// A picture server whose "/slow.png" answers after "/fast.png", and which counts what it was asked.
class PictureDownload : public testing::Test {
protected:
    void SetUp() override {
        // One test shows a picture from the installed content, so the library has to be open
        // first; a failure here ends the set-up before the server starts.
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        server.server.Get("/slow.png", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            // Long enough for the fast answer to overtake, and well inside the 600 ms that Settle
            // runs by default.
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            response.set_content(Png(3), "image/png");
        });
        server.server.Get("/fast.png", [this](const httplib::Request&, httplib::Response& response) {
            ++requests;
            response.set_content(Png(2), "image/png");
        });
        server.Start();
    }

    // Runs frames for a while of real time, so that answers arrive.
    static void Settle(int milliseconds = 600) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
        while (std::chrono::steady_clock::now() < until) {
            RunFrames();
            // The short sleep keeps the loop from spinning while the server works.
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }

    int ShownSide() const { return static_cast<int>(Service<UiArt>().Size(image->overrideArt).x); }

    TestServer server;
    // Atomic because the server's handlers raise it on their own threads while the test reads it.
    std::atomic<int> requests{0};
    Handle<Downloader> owner = SceneObject::Create("list")->AddComponent<Downloader>();
    Handle<UiImage> image = SceneObject::Create("avatar")->AddComponent<UiImage>();
};

} // namespace

TEST_F(PictureDownload, TheNewestRequestWinsWhicheverAnswersFirst) {
    GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), server.Url("/slow.png"), false);
    GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), server.Url("/fast.png"), false);
    Settle();
    // Both requests reach the server; the older one is not held back, only its late answer is
    // dropped.
    EXPECT_EQ(requests, 2);
    EXPECT_EQ(ShownSide(), 2);

    const Handle<UiImage> other = SceneObject::Create("other")->AddComponent<UiImage>();
    GameUtils::OverrideSpriteByURL(owner.Get(), other.Get(), server.Url("/slow.png"), false);
    // Lets the request get under way before the image is cleared, so that it is a pending answer
    // that must be ignored.
    RunFrames(2);
    GameUtils::ClearImageMap(other.Get());
    Settle();
    EXPECT_EQ(other->overrideArt, "");
}

TEST_F(PictureDownload, AContentPictureComesFirstAndACachedDownloadIsNotFetchedAgain) {
    GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), "effects/bird/body", true);
    RunFrames(2);
    EXPECT_EQ(image->overrideArt, "effects/bird/body");

    GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), server.Url("/fast.png"), true);
    Settle();
    const std::string first = image->overrideArt;
    EXPECT_EQ(ShownSide(), 2);
    // Emptied so that the next call has to set the art again. Getting the same name back while the
    // count stays at 1 shows that the first download was reused.
    image->overrideArt.clear();
    GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), server.Url("/fast.png"), true);
    Settle(100);
    EXPECT_EQ(image->overrideArt, first);
    EXPECT_EQ(requests, 1);

    // Without an owner there is nobody to run the download.
    GameUtils::OverrideSpriteByURL(nullptr, image.Get(), server.Url("/slow.png"), true);
    // Outlasts the slow handler's 300 ms; the count stays at the 1 left by the earlier fast
    // download.
    Settle(500);
    EXPECT_EQ(requests, 1);
}

// A sender's picture comes from outside: it may name a local file or a path out of the content, and neither is read.
TEST_F(PictureDownload, OnlyContentPathsAndWebAddressesAreFollowed) {
    // Covers a file scheme, an absolute path, parent steps at the start and after a folder, and a
    // scheme that is not a web one. In "effects/../../secret" the first step back only cancels the
    // folder, and the second leaves the content.
    for (const std::string url : {"file:///etc/hosts", "../../../../etc/hosts", "/etc/hosts", "effects/../../secret",
                                  "ftp://127.0.0.1/fast.png"}) {
        GameUtils::OverrideSpriteByURL(owner.Get(), image.Get(), url, true);
        Settle(50);
        EXPECT_EQ(image->overrideArt, "") << url;
    }
    EXPECT_EQ(requests, 0);
}
