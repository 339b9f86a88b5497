/*
 * Takes the start-up of the game through its stages, from the first component over content
 * updates, the loading bar and login to the texts shown to the player. Most work runs as routines,
 * so the tests start it and then let frames or seconds pass before they look at the result.
 * Services are provided or configured before the code that uses them runs, and a local HTTP server
 * plays the content host. Several tests write to the shared application context and put it back at
 * the end, as it outlives them.
 */
#include "analytics/TAUtil.h"
#include "app/Version.h"
#include "app/content/AssetDownloadManager.h"
#include "app/content/AssetManager.h"
#include "app/context/ApplicationContext.h"
#include "app/loading/KTLoadingService.h"
#include "app/login/LoginCommand.h"
#include "app/login/SignInCommands.h"
#include "app/login/StartupCommands.h"
#include "app/preloader/PreloaderCommands.h"
#include "app/preloader/PreloaderUtils.h"
#include "app/runtime/InitTaskMgr.h"
#include "app/startup/Lua.h"
#include "app/startup/VNStartup.h"
#include "core/performance/BuildSettings.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "platform/scene/SceneObject.h"
#include "platform/sdk/NativeHelper.h"
#include "platform/sdk/Reporting.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Story.h"
#include "server/ConnectivityService.h"
#include "server/ZMainThreadRunner.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "support/TempFolder.h"
#include "support/TestServer.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <thread>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

// A start-up component past its first frame, stopped at the content that this test does without.
Handle<VNStartup> StartedWithoutContent() {
    const Handle<SceneObject> object = SceneObject::Create("startup");
    // Inactive while the component is added, so the start-up does not run yet and the error can be
    // put in its way first. Switching the object on then sets it off.
    object->SetActive(false);
    const Handle<VNStartup> startup = object->AddComponent<VNStartup>();
    startup->_initializeVersions.error = "no content in this test";
    object->SetActive(true);
    RunFrames();
    return startup;
}

// A build for the Chinese market starts in Chinese whatever was chosen; others keep a listed choice.
TEST(VNStartup, TheStartLanguageIsTheListedChoiceOrChineseForAChineseBuild) {
    const Handle<SceneObject> object = SceneObject::Create("startup");
    // Stays inactive, so InitLanguage is tried alone, without the rest of the start-up.
    object->SetActive(false);
    const Handle<VNStartup> startup = object->AddComponent<VNStartup>();
    // PT is a listed language and kr is not: a stored kr falls back to EN, or to CHS in a Chinese
    // build, where even PT gives way.
    const struct {
        const char* stored;
        bool chineseBuild;
        const char* started;
    } cases[] = {{"PT", false, "PT"}, {"kr", false, "EN"}, {"PT", true, "CHS"}, {"kr", true, "CHS"}};
    for (const auto& [stored, chineseBuild, started] : cases) {
        Service<Settings>().SetString("UserSetLanguage", stored);
        BuildSettings::Current()->IsChinese = chineseBuild;
        EXPECT_EQ(startup->InitLanguage(), started) << stored << " " << chineseBuild;
    }
}

// From its creation on, an asset whose path holds one of the start-up's load keys is looked up by its bare name, as the
// load mode forms it, and every other as asked; once the start-up is gone, every path again as asked.
TEST(VNStartup, AnAssetWhosePathHoldsALoadKeyIsLookedUpByItsBareName) {
    const Handle<VNStartup> startup = StartedWithoutContent();
    // An empty result means that the path holds no load key and is to be used as asked. The
    // folders 1.Scenes and 2.Scenes differ by one character, and only the first is covered.
    const struct {
        const char* path;
        std::optional<std::string> byName, withoutExtension;
    } cases[] = {{"Assets/1.Scenes/home/main_scene.scene", "main_scene.scene", "main_scene"},
                 {"Assets/1.Scenes/plain", "plain", "plain"},
                 {"Assets/2.Scenes/home.scene", std::nullopt, std::nullopt}};
    for (const auto& [path, byName, withoutExtension] : cases) {
        EXPECT_EQ(startup->LoadByName(path), byName) << path;
        EXPECT_EQ(startup->LoadByNameWithoutExtension(path), withoutExtension) << path;
    }

    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const char* table = "assets/arts/tables/rewards";
    LogCapture log;
    // The keys are read at each lookup: replacing or clearing them takes effect with the next
    // load, without installing anything again.
    startup->loadKeys = {"arts/tables/"};
    EXPECT_TRUE(Service<Assets>().Load<JsonAsset>("assets/arts/texts/common")->Succeeded());
    const AssetHandle byName = Service<Assets>().Load<JsonAsset>(table);
    // The path holds the key, so only its last part, rewards, is looked up. No asset goes by that
    // bare name, and the error tells what the path was turned into.
    EXPECT_THAT(byName->Error(), testing::HasSubstr("looked up as 'rewards'"));
    EXPECT_FALSE(Service<Assets>().Exists(typeid(JsonAsset), table));
    startup->loadKeys.clear();
    EXPECT_TRUE(Service<Assets>().Load<JsonAsset>(table)->Succeeded());
    // Set again before the start-up is destroyed, so that the last load can succeed only because
    // the start-up's lookup is gone, not because there are no keys.
    startup->loadKeys = {"arts/tables/"};
    startup->GetObject()->Destroy();
    RunFrames();
    EXPECT_TRUE(Service<Assets>().Load<JsonAsset>(table)->Succeeded());
}

// The start-up makes this thread the main one: its own work runs at once, a worker's in the next frame.
TEST(VNStartup, MakesTheMainThreadRunnerThatHandsOtherThreadsWorkToTheNextFrame) {
    const Handle<VNStartup> startup = StartedWithoutContent();
    ASSERT_TRUE(FindComponent<ZMainThreadRunner>());

    int onMain = 0;
    ZMainThreadRunner::CallInMainThread([&onMain] { ++onMain; });
    EXPECT_EQ(onMain, 1);
    const std::thread::id main = std::this_thread::get_id();
    std::thread::id ranOn;
    // Joined at once, so the worker has handed its work over before the check. A default thread id
    // means that nothing has run yet; had the worker run the work itself, its own id would stand
    // here.
    std::thread([&] { ZMainThreadRunner::CallInMainThread([&ranOn] { ranOn = std::this_thread::get_id(); }); }).join();
    EXPECT_EQ(ranOn, std::thread::id());
    RunFrames();
    EXPECT_EQ(ranOn, main);
}

// What the start-up reports to analytics, in order, with each event's properties.
struct RecordedAnalytics : Analytics {
    bool IsSending() const override { return true; }
    void SetDefaultApp(const std::string& appId) override { defaultApp = appId; }
    void LogEvent(const std::string& name, const Json& parameters) override {
        // Notes the app in force when the first event arrives. If that event came before
        // SetDefaultApp, an empty name would be kept and the comparison in the test would fail;
        // without any event the value stays unset.
        if (events.empty())
            appOfFirstEvent = defaultApp;
        events.emplace_back(name, parameters);
    }
    void SetUserProperties(const Json&, int64_t) override {}
    void SetUserId(const std::string&) override {}
    Json PresetProperties() const override { return {{"#os", "Linux"}}; }

    std::string defaultApp;
    std::optional<std::string> appOfFirstEvent;

    std::vector<std::string> Names(std::string_view prefix) const {
        std::vector<std::string> names;
        for (const auto& [name, parameters] : events)
            if (name.starts_with(prefix))
                names.push_back(name);
        return names;
    }

    // The properties of the last event of that name; null when there was none.
    Json Last(std::string_view name) const {
        // Searched from the back, so a later event of the same name hides the earlier ones.
        for (auto event = events.rbegin(); event != events.rend(); ++event)
            if (event->first == name)
                return event->second;
        return nullptr;
    }

    std::vector<std::pair<std::string, Json>> events;
};

// A content host that cannot answer for Base's manifest at first and later offers a signed version 2.
TEST(VNStartup, AFailedManifestUpdateIsReportedAndTriedAgainEvery30SecondsUntilItSucceeds) {
    constexpr const char* secretKey = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";
    TempFolder data;
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled(), data.Path() / "content"));
    // The service takes ownership. The plain pointer is kept to read the records and is good only
    // while this object remains the provided service.
    auto* analytics = new RecordedAnalytics;
    ProvideService<Analytics>(std::unique_ptr<Analytics>(analytics));
    constexpr const char* appId = "0123456789abcdef0123456789abcdef";
    // Stored before the component starts, because the start-up picks the analytics app from this
    // setting ahead of its first event.
    Service<Settings>().SetString(TAUtil::appIdSetting, appId);
    ApplicationContext& context = ApplicationContext::Instance();
    // Reachability is forced, so the outcome does not hang on the network of the machine. The
    // manager is shared, hence the return to Real at the end.
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Tobrin::NetworkStatusManager::ReachableStatus::ForceTrue;
    const Handle<VNStartup> startup = StartedWithoutContent();
    EXPECT_EQ(analytics->appOfFirstEvent, appId) << "the analytics app is chosen before the first event";
    // The preset properties travel as JSON text inside a single property, not as nested JSON.
    EXPECT_EQ(analytics->Last("ta_preset_properties").value("properties", ""), R"({"#os":"Linux"})");
    // Lets frames and real time pass together, since the HTTP answers arrive in their own time: at
    // most 400 rounds of 5 ms, about 2 s plus the frames. It gives up silently, so each use is
    // followed by a check of the status.
    const auto run = [](const std::function<bool()>& until) {
        for (int i = 0; i < 400 && !until(); ++i) {
            RunFrames();
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    };

    // Without a content host nothing can be updated: the update ends at once, the status stays as it was, and nothing
    // is reported.
    context.UpdateManifestsStatus = OperationStatus::Processing;
    startup->StartRoutine(startup->UpdateManifests({"Base"}));
    // 31 s outlast the 30 s between two attempts, so a retry would have shown up by now.
    RunSeconds(31);
    EXPECT_EQ(context.UpdateManifestsStatus, OperationStatus::Processing);
    EXPECT_TRUE(analytics->Names("asset_manifests").empty());

    // Atomic, because the server's handlers read it on other threads while the test sets it.
    std::atomic<bool> serving = false;
    const std::string manifest = ContentManifest{"Base", 2, {{"base.zip", 1, ContentFiles::Sha256Hex("x")}}}.ToJson();
    // Declared after the flag and the manifest, which its handlers use by reference, so it is
    // destroyed before them.
    TestServer server;
    server.server.Get("/Base/manifest.json", [&](const httplib::Request&, httplib::Response& response) {
        if (serving)
            response.set_content(manifest, "application/json");
        else
            response.status = 503;
    });
    // Signs the very text that is served, with the private key whose public half goes to Configure
    // below. The signature is on offer from the start, so it is the 503 for the manifest that
    // makes the first update fail.
    server.server.Get("/Base/manifest.sig", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(ContentFiles::Sign(manifest, secretKey), "text/plain");
    });
    server.Start();
    Service<ContentDownloads>().Configure(server.Url(), ContentFiles::PublicKeyOf(secretKey));
    // Set anew, because the poll below waits for the status to leave Processing.
    context.UpdateManifestsStatus = OperationStatus::Processing;
    startup->StartRoutine(startup->UpdateManifests({"Base"}));
    run([&] { return context.UpdateManifestsStatus != OperationStatus::Processing; });
    EXPECT_EQ(context.UpdateManifestsStatus, OperationStatus::Failed);
    EXPECT_THAT(analytics->Names("asset_manifests"), testing::ElementsAre("asset_manifests_update_fail"));

    // 29 s are still inside the wait. The host is switched on before the next 1.5 s, which bring
    // the total to 30.5 s and so past the moment of the retry.
    RunSeconds(29);
    EXPECT_EQ(analytics->Names("asset_manifests").size(), 1u) << "the retry waits 30 s";
    serving = true;
    RunSeconds(1.5);
    run([&] { return context.UpdateManifestsStatus == OperationStatus::Success; });
    EXPECT_EQ(context.UpdateManifestsStatus, OperationStatus::Success);
    EXPECT_THAT(analytics->Names("asset_manifests"),
                testing::ElementsAre("asset_manifests_update_fail", "asset_manifests_update_retry",
                                     "asset_manifests_update_success"));
    EXPECT_EQ(analytics->Last("asset_manifests_update_success").value("manifests_version", ""), "Base 2");
    EXPECT_EQ(Service<ContentDownloads>().OfferedVersion("Base"), 2);
    Tobrin::NetworkStatusManager::Instance().reachableStatus = Tobrin::NetworkStatusManager::ReachableStatus::Real;
}

// Without a content host the update cannot run, so it never counts as ended: the preloader's content step waits its
// 3 s for it, no longer, and goes on with the installed content.
TEST(VNStartup, WithoutAContentHostThePreloaderWaitsItsThreeSecondsForTheUpdateAndGoesOn) {
    TempFolder data;
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled(), data.Path() / "content"));
    ASSERT_TRUE(Service<ContentDownloads>().IsOffline());
    ApplicationContext& context = ApplicationContext::Instance();
    const Handle<VNStartup> startup = StartedWithoutContent();
    // Set by hand, as an update without a host leaves the status as it finds it. Processing is
    // what the content step waits on.
    context.UpdateManifestsStatus = OperationStatus::Processing;
    startup->StartRoutine(startup->UpdateManifests({"Base", "Room1"}));
    RunFrames();
    EXPECT_EQ(context.UpdateManifestsStatus, OperationStatus::Processing);

    const auto command = std::make_shared<AssetUpdateCommand>();
    command->Execute();
    // 2.9 s lie just under the 3 s. The loop that follows allows at most 60 steps of 0.1 s and
    // stops once the command lets go, so a step that never ends fails the test and does not hang
    // it.
    RunSeconds(2.9);
    EXPECT_TRUE(command->IsRetained()) << "the content step went on before its wait was over";
    for (int frame = 0; frame < 60 && command->IsRetained(); ++frame)
        RunSeconds(0.1);
    EXPECT_FALSE(command->IsRetained()) << "the content step did not go on after its wait";
    EXPECT_EQ(context.UpdateManifestsStatus, OperationStatus::Processing);
    // The context is shared, so the status is put back for the tests that follow.
    context.UpdateManifestsStatus = OperationStatus::Idle;
}

// In the server's content mode the manifests and their signatures come through the game server, other files from
// the content host; without a game server, everything from the host.
TEST(VNStartup, InTheServersContentModeTheManifestsComeThroughTheGameServer) {
    const Handle<VNStartup> startup = StartedWithoutContent();
    ApplicationContext& context = ApplicationContext::Instance();
    // Only addresses are formed in this test and nothing is fetched, so the key just has to have
    // an acceptable form.
    Service<ContentDownloads>().Configure("http://content.test/tile", std::string(64, 'a'));
    startup->InstallDownloadUrlMapper();
    ContentDownloads& downloads = Service<ContentDownloads>();
    // No game server is set yet, so even the manifest comes from the host.
    EXPECT_EQ(downloads.AddressOf("Base/manifest.json"), "http://content.test/tile/Base/manifest.json");

    // Fills the place of the server in use. The mapper looks there each time it forms an address,
    // so it need not be installed again.
    context.Servers.at(static_cast<size_t>(context._serverName)) = "http://game.test";
    // Escaped, because the identifier becomes part of a query.
    const std::string device = "?udid=" + Http::EscapeForm(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier());
    const std::string served = "http://game.test/api/download/Linux/" + GameVersion() + "/Base/";
    EXPECT_EQ(downloads.AddressOf("Base/manifest.json"), served + "manifest.json" + device);
    EXPECT_EQ(downloads.AddressOf("Base/manifest.sig"), served + "manifest.sig" + device);
    EXPECT_EQ(downloads.AddressOf("Base/base.zip"), "http://content.test/tile/Base/base.zip");
    context.Servers.fill("");
}

// The fold over the comma operator reports the steps one after the other in the order given, each
// as finished.
template <class... Steps>
void ReportAll(KTLoadingService& loading) {
    (loading.ReportProgress<Steps>(1.0f), ...);
}

TEST(KTLoadingService, WeighsTheTenStepsIntoOneBarThatCompletesOnlyWhenAllReport) {
    KTLoadingService& loading = Service<KTLoadingService>();
    float last = -1;
    int completions = 0;
    // Both listeners refer to locals and have no owner whose end would remove them. The Reset
    // further down drops them while those locals still exist.
    loading.ProgressUpdated.AddListener({Unowned, [&](float progress) { last = progress; }});
    loading.ProgressComplete.AddListener({Unowned, [&] { ++completions; }});

    ReportAll<LoadServerGlobalConfigCommand, AssetUpdateCommand, ConfigSetupCommand, LoadMainSceneCommand>(loading);
    // These four steps together weigh 180 of 640, so the bar stands at 0.28125.
    EXPECT_FLOAT_EQ(last, 180.0f / 640.0f);
    ReportAll<PreLoginCommand, FacebookLoginCommand, AppleLoginCommand, LoginCommand, PostLoginCommand>(loading);
    // Nine of the ten steps are in, and that is not enough: completion waits for the last one.
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(loading.IsLoaded());
    loading.ReportProgress<StartupSequenceCompleteCommand>(1.0f);
    EXPECT_EQ(last, 1.0f);
    EXPECT_EQ(completions, 1);
    EXPECT_TRUE(loading.IsLoaded());

    // StartCommand is not one of the ten steps and has no weight, so a report for it is refused
    // with an exception.
    EXPECT_THROW(loading.ReportProgress<StartCommand>(1.0f), std::logic_error);
    loading.Reset();
    EXPECT_FALSE(loading.IsLoaded());
    // PreLoginCommand weighs 10. The 2.0 counts as 1.0 and gives 10 / 640; unclamped it would give
    // 20 / 640. With the listeners gone, the value is read through RefreshProgress.
    loading.ReportProgress<PreLoginCommand>(2.0f);
    EXPECT_EQ(completions, 1) << "a reset drops the subscribers";
    EXPECT_FLOAT_EQ(loading.RefreshProgress(), 10.0f / 640.0f) << "reports are clamped to 1";
}

TEST(InitTaskMgr, StartsATaskInOnePassRetiresItInTheNextAndReportsEachShare) {
    const Handle<SceneObject> host = SceneObject::Create("host");
    // The queue is not a component itself, so this one carries its routine from frame to frame.
    const Handle<HostedCommandHelper> runner = host->AddComponent<HostedCommandHelper>();
    InitTaskMgr queue;
    std::vector<float> progress;
    std::string calls;
    bool finished = false;
    queue.onProgresEvent.AddListener({Unowned, [&](float value) { progress.push_back(value); }});
    queue.onFinishEvent.AddListener({Unowned, [&] { finished = true; }});
    // The shares follow the weights. The first task has 1 and the second 2, and the first adds a
    // third with 1 before it is done, so the total is already 4 when it is counted. That gives
    // 1/4, 3/4 and 4/4 after the opening 0; with the total of 3 from the outset, the first share
    // would have been a third.
    queue.AddTask(
        [&](InitTask& task) {
            calls += 'a';
            // A task added while the queue runs joins its end and its total.
            queue.AddTask(
                [&](InitTask& late) {
                    calls += 'c';
                    late.Done();
                },
                1);
            task.Done();
        },
        1);
    queue.AddTask(
        [&](InitTask& task) {
            calls += 'b';
            task.Done();
        },
        2);

    runner->StartRoutine(queue.Execute());
    // The first pass runs inside StartRoutine, before any frame.
    EXPECT_EQ(calls, "a");
    RunFrames(1);
    EXPECT_EQ(calls, "a") << "the first task retires in the second pass";
    RunFrames(1);
    EXPECT_EQ(calls, "ab");
    // Enough frames to retire the second task, start and retire the late one, and finish.
    RunFrames(4);
    EXPECT_EQ(calls, "abc");
    EXPECT_TRUE(finished);
    EXPECT_THAT(progress, testing::ElementsAre(0.0f, 0.25f, 0.75f, 1.0f));
}

TEST(AssetDownloadManager, ShowsSizesAndSpeeds) {
    // Sizes are divided in whole numbers: 1536 / 1024 gives 1 and shows as 1.00KB, while a speed
    // keeps its fraction and shows as 1.50KB/s. Negative values show as zero in both.
    const struct {
        int64_t bytes;
        const char* size;
    } sizes[] = {{512, "512.00B"}, {1536, "1.00KB"}, {1048576, "1.00MB"}, {-5, "0.00B"}};
    for (const auto& c : sizes)
        EXPECT_EQ(AssetDownloadManager::GetDisplaySize(c.bytes), c.size) << c.bytes;
    EXPECT_EQ(AssetDownloadManager::GetDisplaySpeed(1536), "1.50KB/s");
    EXPECT_EQ(AssetDownloadManager::GetDisplaySpeed(3 * 1048576.0f), "3.00MB/s");
    EXPECT_EQ(AssetDownloadManager::GetDisplaySpeed(-1), "0.00B/s");
}

TEST(AssetDownloadManager, AnUnlistedGroupHasNothingToDownloadAndIsReportedOnce) {
    AssetDownloadManager& downloads = Service<AssetDownloadManager>();
    LogCapture log;
    EXPECT_FALSE(downloads.NeedDownload("Room99"));
    // An unlisted group still yields a download object, which ends in success, so a caller can
    // wait on it as on any other.
    const Ref<ContentDownload> download = downloads.StartDownload("Room99");
    Routine wait = downloads.WaitUtilGetDownloadSizeFinish("Room99");
    EXPECT_FALSE(wait.MoveNext()) << "the wait ends at once";
    RunFrames(2);
    EXPECT_EQ(download->Status(), ContentDownloadStatus::Success);
    EXPECT_FALSE(downloads.HaveDownloadResources());
    // Three calls named the unlisted group, and a single error was logged for them.
    EXPECT_EQ(log.errors.size(), 1u);
}

// A content host that offers version 2 of the first room: the installed bundle under a new version, signed with a
// published test key that signs nothing but tests.
TEST(PostLoginCommand, EachStepOfTheCurrentRoomsDownloadIsReportedToTheCollector) {
    constexpr const char* secretKey = "9d68b2611d09c6f951f6cec145ff2f35cd9047342d34e1508eb9f3485dc22c1f";
    TempFolder data;
    ASSERT_EQ(DataFolder::OpenAsService(data.Path()), "");
    const std::filesystem::path installed = ContentLibrary::FindInstalled();
    ASSERT_TRUE(Service<ContentLibrary>().Open(installed, data.Path() / "content"));
    // Read as binary, so that the size and hash below fit the bytes served.
    std::ifstream file(installed / "room1.zip", std::ios::binary);
    // The extra parentheses around the first iterator keep this line from being taken for a
    // function declaration.
    const std::string bundle((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bundle.empty());
    const std::string manifest =
        ContentManifest{
            "Room1", 2, {{"room1.zip", static_cast<int64_t>(bundle.size()), ContentFiles::Sha256Hex(bundle)}}}
            .ToJson();
    TestServer server;
    server.server.Get("/Room1/manifest.json", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(manifest, "application/json");
    });
    server.server.Get("/Room1/manifest.sig", [&](const httplib::Request&, httplib::Response& response) {
        // The line end after the signature is there on purpose: the client has to accept a
        // signature that ends with one.
        response.set_content(ContentFiles::Sign(manifest, secretKey) + "\n", "text/plain");
    });
    server.server.Get("/Room1/room1.zip", [&](const httplib::Request&, httplib::Response& response) {
        response.set_content(bundle, "application/zip");
    });
    server.Start();
    Service<ContentDownloads>().Configure(server.Url(), ContentFiles::PublicKeyOf(secretKey));
    // The manifest of version 2 has to be known before the command runs, since the command
    // downloads what the manifests offer.
    const Ref<Operation> update = Service<ContentDownloads>().UpdateManifests();
    for (int i = 0; i < 400 && !update->IsDone(); ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(update->IsDone());

    // Capturing starts only now, so lines from the manifest update are not among those searched.
    LogCapture log;
    const auto command = std::make_shared<PostLoginCommand>();
    command->ExecuteCoro();
    for (int i = 0; i < 400 && command->IsRetained(); ++i) {
        RunFrames();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_FALSE(command->IsRetained()) << "the download did not end";
    // The library names version 2, so the download was not just fetched but taken into use.
    EXPECT_EQ(Service<ContentLibrary>().FindGroup("Room1")->version, 2);
    int reported = 0;
    // Reports are found in the log by the word they begin with. Their number is left open, but one
    // is required at the end, since a loop without a match would check nothing.
    for (const std::string& line : log.lines)
        if (line.starts_with("SorvellBI") && line.find(R"("event":"downloadVersion")") != std::string::npos) {
            EXPECT_THAT(line, testing::HasSubstr(R"("data":{"data":1,"version":)"));
            ++reported;
        }
    EXPECT_GE(reported, 1);
}

TEST(PreloaderUtils, KeepsTheLastUserIdOnStorageAtOnceAndTheSessionKindAsANumber) {
    TempFolder temp;
    ASSERT_EQ(DataFolder::OpenAsService(temp.Path()), "");
    // Read back below through a new Settings object, so the value has to come from storage and not
    // from the memory of the shared service.
    PreloaderUtils::SaveLastUserId("guest-4711");
    // A run killed now still finds the id on the next start.
    EXPECT_EQ(Settings().GetString(PreloaderUtils::PREFS_LAST_USER_ID), "guest-4711");

    // Nothing is stored in the new data folder, and that reads as no kind rather than as a default
    // one.
    EXPECT_EQ(PreloaderUtils::LoadLastUsedSessionType(), std::nullopt);
    PreloaderUtils::SaveLastUsedSessionType(KTSessionType::Apple);
    // Apple is stored as 2. Renumbering the kinds would change the meaning of values already on
    // players' devices.
    EXPECT_EQ(Service<Settings>().GetInt(PreloaderUtils::PREFS_LAST_USED_SESSION_TYPE), 2);
    EXPECT_EQ(PreloaderUtils::LoadLastUsedSessionType(), KTSessionType::Apple);
    // A number that stands for no kind reads as none and is not forced into the enum.
    Service<Settings>().SetInt(PreloaderUtils::PREFS_LAST_USED_SESSION_TYPE, -7);
    EXPECT_EQ(PreloaderUtils::LoadLastUsedSessionType(), std::nullopt);
}

TEST(AssetManager, NormalisesPathsUnderTheArtRoot) {
    using AssetKind = AssetManager::AssetKind;
    // Each path is put into lower case and under assets/arts/, without a second prefix if it
    // already starts there. An extension is added by kind only when the last part has none:
    // icon.jpg keeps its own as a texture, and the dot in the folder Level.v2 does not count, so
    // board becomes board.asset.
    const struct {
        const char* path;
        AssetKind kind;
        const char* fixed;
    } cases[] = {
        {"prefabs/effects/fx/Sfx_EC_UI_Change_stars", AssetKind::Template,
         "assets/arts/prefabs/effects/fx/sfx_ec_ui_change_stars.prefab"},
        {"tables/0/AdConfig_0.bytes", AssetKind::Other, "assets/arts/tables/0/adconfig_0.bytes"},
        {"Assets/arts/ui/Icon", AssetKind::Texture, "assets/arts/ui/icon.png"},
        {"ui/icon.jpg", AssetKind::Texture, "assets/arts/ui/icon.jpg"},
        {"configs/Level.v2/board", AssetKind::Data, "assets/arts/configs/level.v2/board.asset"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AssetManager::FixedPathName(c.path, c.kind), c.fixed) << c.path;
    // Here the path starts at Assets but outside the art folder, so arts is put in behind it:
    // Assets/Luas becomes assets/arts/luas.
    EXPECT_EQ(AssetManager::BundleAddress("Assets/Luas/hotfix.lua.txt"), "assets/arts/luas/hotfix.lua.txt");
}

TEST(Lua, FindsModulesByDottedPathAndSkipsTheStartUpScriptWithoutABridge) {
    const Handle<Lua> lua = Lua::Instance();
    // Handed over by reference: the loader rewrites the name into its path form, a.b.c into a/b/c,
    // even when it finds no module.
    std::string module = "a.b.c";
    LogCapture log;
    EXPECT_EQ(lua->RuntimeLoader(module), std::nullopt);
    EXPECT_EQ(module, "a/b/c");
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("Assets/Luas/a/b/c.lua.txt")));
    EXPECT_NO_THROW(lua->Hotfix());
}

TEST(Lua, ReadsModulesFromTheAuthoredFolderInSimulation) {
    TempFolder folder;
    std::filesystem::create_directories(folder.Path() / "Assets/Luas/a/b");
    std::ofstream(folder.Path() / "Assets/Luas/a/b/c.lua.txt") << "return 'authored'";
    // The simulation loader reads below this folder, so it is set before the first module is asked
    // for.
    Service<ScriptSimulation>().folder = folder.Path();
    const Handle<Lua> lua = Lua::Instance();
    std::string module = "a.b.c";
    EXPECT_EQ(lua->SimulationLoader(module), "return 'authored'");
    EXPECT_EQ(module, "a/b/c");
    std::string missing = "a.b.gone";
    EXPECT_EQ(lua->SimulationLoader(missing), std::nullopt);
    // The environment finds the same module through its loader.
    lua->env->DoString("assert(require('a.b.c') == 'authored')", "=test");
}

} // namespace

TEST(StartCommand, LetsTextsGreetThePlayerByTheNameInThePlayerData) {
    PlayerDataWorld world;
    // Has to be set before the command runs, because the command passes the name on to the texts,
    // where it replaces the word UserName.
    world.userData->SetUserName("Mira");
    auto table = MakeRef<Config::StringConfig>();
    auto greeting = MakeRef<Config::StringConfig::Row>();
    greeting->Id = "TID_GREETING";
    greeting->En = "Welcome home, UserName";
    table->rows = {greeting};
    // Makes this table of one row the one that translations read.
    Config::Table<Config::StringConfig>(table).Init(false);
    StartCommand().InternalExecute(false);
    EXPECT_EQ(LocalizationUtil::Translate("TID_GREETING"), "Welcome home, Mira");
}

// A player who never picked a language starts in the device's, when the texts have it, and keeps a picked one.
TEST(StartCommand, TheLanguageIsTheOnePickedOrElseTheDevicesOne) {
    struct SpanishDevice : NativeHelper {
        // The language is the last of the three facts. The device gives it as es in lower case,
        // and it comes out as ES in the settings.
        DeviceFacts Device() const override { return {"Desktop", "Linux", "es"}; }
        void Share(std::string, std::string, Callback<void(bool)>) override {}
        void SendEmail(std::string, std::string, std::string, Callback<void(bool)>) override {}
    };
    ProvideService<NativeHelper>(std::make_unique<SpanishDevice>());
    PlayerDataWorld world;
    auto table = MakeRef<Config::StringConfig>();
    auto available = MakeRef<Config::StringConfig::Row>();
    // This row tells which languages the texts have: a 1 in a column marks that language as
    // available. English, Spanish and Portuguese are marked here, so both languages tried below
    // can be chosen.
    available->Id = "TID_LANGUAGE_AVAILABLE";
    available->En = "1";
    available->Es = "1";
    available->Pt = "1";
    table->rows = {available};
    Config::Table<Config::StringConfig>(table).Init(false);

    StartCommand().InternalExecute(false);
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "ES");
    // The device still says es, but from here on there is a stored choice, and it goes first.
    Service<Settings>().SetString("UserSetLanguage", "PT");
    StartCommand().InternalExecute(false);
    EXPECT_EQ(ZGameSettings::Instance()->currentLanguage(), "PT");
}
