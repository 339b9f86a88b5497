/*
 * Drives the connectivity check and the asset update as the player meets them: a failure puts a
 * common window on the popup layer, and answering it makes the command try again. Both tests first
 * open the installed content, bind the Common classes and add their package, which the windows are
 * built from. Frames are run by hand, so the tests decide when waiting work may move on.
 */
#include "app/preloader/PreloaderCommands.h"

#include "app/context/ApplicationContext.h"
#include "app/preloader/PreloaderUIView.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/inject/Context.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"
#include "server/ConnectivityService.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "uibindings/Common.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <iterator>
#include <thread>

namespace {

using Status = Tobrin::NetworkStatusManager::ReachableStatus;

// A type of its own, because the context binds commands to a signal by its type.
class Signalled : public Signal<> {};

// Stands for the next step of the sequence. The count is static because the context makes the
// command itself, so the test has to reset it first.
struct Marker : Command {
    void Execute() override { ++reached; }
    static inline int reached = 0;
};

// Gives the last child of the popup layer, the one on top, or null when no popup is open.
Common::UI_CommonWindow* ShownWindow() {
    Stage& stage = CurrentStage();
    if (!stage.HasPopup())
        return nullptr;
    return stage.PopupLayer().ChildAt(stage.PopupLayer().ChildCount() - 1).As<Common::UI_CommonWindow>().Get();
}

TEST(PreloaderConnectivity, HoldsThePreloaderOnATryAgainWindowHoweverItClosesUntilTheNetworkIsBack) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Common::CommonBinder::BindAll();
    Service<Packages>().AddPackage("Common");
    Marker::reached = 0;
    Context context;
    // In sequence, Marker runs only after the connectivity check has let go, so its count shows
    // whether the check still holds.
    context.BindCommands<Signalled>()
        .To<Kestrova::Preloader::Commands::CheckConnectivityCommand>()
        .To<Marker>()
        .InSequence();

    // Overrides reachability on a shared singleton, which is why the test puts Real back at its
    // end.
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceFalse;
    context.Injection().Get<Signalled>()->Dispatch();
    Common::UI_CommonWindow* window = ShownWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->m_message->Text(), "No connection. Please try again.");
    EXPECT_EQ(window->m_buttonOne->Title(), "TryConnect");
    EXPECT_FALSE(window->m_Close->IsVisible());

    // A tap beside the window closes it; still offline, so the check shows it again.
    CurrentStage().HidePopup(*window);
    RunFrames(2);
    ASSERT_TRUE(ShownWindow());
    EXPECT_EQ(Marker::reached, 0);

    // The network returns before the window closes, so the check that follows passes and Marker
    // runs exactly once.
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::ForceTrue;
    CurrentStage().HidePopup(*ShownWindow());
    RunFrames(2);
    EXPECT_FALSE(ShownWindow());
    EXPECT_EQ(Marker::reached, 1) << "the sequence goes on";
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Status::Real;
}

// A host offers a signed newer Base whose bundle it cannot serve at first. The window that says so stands centred over
// the loading screen, with its one button; the button, or the back key, tries again.
TEST(AssetUpdateCommand, AFailedDownloadAsksOverTheLoadingScreenAndTheButtonOrTheBackKeyTriesAgain) {
    // The test host signs the manifest with this key, and the downloads are given the matching
    // public key, so the signature can be verified.
    constexpr const char* secretKey = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";
    TempFolder data;
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    const std::filesystem::path installed = ContentLibrary::FindInstalled();
    ASSERT_TRUE(Service<ContentLibrary>().Open(installed, data.Path() / "content"));
    Common::CommonBinder::BindAll();
    Service<Packages>().AddPackage("Common");
    // The host serves the installed bundle again, offered as version 2. Size and hash are computed
    // from the real bytes, so the manifest matches what is downloaded.
    std::ifstream file(installed / "base.zip", std::ios::binary);
    const std::string bundle((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string manifest =
        ContentManifest{"Base", 2, {{"base.zip", static_cast<int64_t>(bundle.size()), ContentFiles::Sha256Hex(bundle)}}}
            .ToJson();
    // Atomic because the request handlers run on the server's threads while the test flips it.
    // Like the manifest and bundle, it is declared before the server and so outlives the handlers
    // that refer to it.
    std::atomic<bool> serving = false;
    TestServer server;
    server.server.Get("/Base/manifest.json", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(manifest, "application/json");
    });
    server.server.Get("/Base/manifest.sig", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(ContentFiles::Sign(manifest, secretKey), "text/plain");
    });
    // Only the bundle fails at first. The manifest and its signature are served throughout, so the
    // update is known before it can be fetched.
    server.server.Get("/Base/base.zip", [&](const httplib::Request&, httplib::Response& response) {
        if (serving)
            response.set_content(bundle, "application/zip");
        else
            response.status = 503;
    });
    server.Start();
    Service<ContentDownloads>().Configure(server.Url(), ContentFiles::PublicKeyOf(secretKey));
    // Runs frames until the condition holds or 400 rounds have passed, at least two seconds with 5
    // ms of sleep each. The sleep gives the server and the download real time. Giving up is
    // silent, so callers check the condition again afterwards.
    const auto run = [](const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };
    // The command runs here without the step before it, so the manifests are fetched and their
    // success recorded by hand.
    const Ref<ContentManifestUpdate> update = Service<ContentDownloads>().UpdateManifests({"Base"});
    run([&] { return update->IsDone(); });
    ApplicationContext::Instance().UpdateManifestsStatus = OperationStatus::Success;
    SceneObject::Create("LoginMain")->AddComponent<PreloaderUIView>()->Build();

    LogCapture log;
    const auto command = std::make_shared<AssetUpdateCommand>();
    command->Execute();
    run([] { return ShownWindow() != nullptr; });
    Common::UI_CommonWindow* window = ShownWindow();
    ASSERT_TRUE(window);
    EXPECT_EQ(window->m_title->Text(), "Tips");
    EXPECT_EQ(window->m_message->Text(), "Failed to download the content");
    EXPECT_EQ(window->m_buttonOne->Title(), "ok");
    EXPECT_FALSE(window->m_Close->IsVisible());
    // Half of the space left over on each axis: a layer 1000 wide and a window 600 wide give x =
    // 200.
    EXPECT_EQ(window->Position(), (CurrentStage().PopupLayer().Size() - window->Size()) / 2.f) << "centred";
    EXPECT_TRUE(StagePanel::DrawsOver(*window, SortingLayer::UI, PreloaderUIView::SORTING_ORDER))
        << "drawn over the loading screen";

    // Its button tries again; the host still fails, so the window comes back.
    window->m_buttonOne->Click({});
    // The window goes at the click, before the retry has an outcome; the next one appears once the
    // second attempt has failed too.
    EXPECT_FALSE(ShownWindow());
    run([] { return ShownWindow() != nullptr; });
    ASSERT_TRUE(ShownWindow());

    // Set before the key press, so that the retry it starts finds the bundle.
    serving = true;
    Service<Input>().Push(KeyEvent{Key::Back, true});
    RunFrames();
    Service<Input>().Push(KeyEvent{Key::Back, false});
    EXPECT_FALSE(ShownWindow()) << "the back key answers the window";
    // The command stays retained while it waits for the download or the player, so losing that
    // state marks its end.
    run([&] { return !command->IsRetained(); });
    EXPECT_FALSE(command->IsRetained()) << "the download did not end";
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Base")->version, 2);
}

} // namespace
