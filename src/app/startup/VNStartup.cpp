/*
 * Takes the game from process launch to the preloader scene. `BeforeSceneLoad` prepares logging
 * and the UI classes; the component's `OnCreated` then sends the first analytics events and asks
 * the server about the device, and `OnStarted` runs `StartupRoutine`. That routine stops with an
 * on-screen note when the content could not be opened; otherwise it reads the first packages and
 * either calls `StartLoad` or leaves that to the tester. The `IsWhite` flag in the application
 * context links the server's answer to that choice, and `UpdateManifestsStatus` there reports on
 * the background update.
 */
#include "app/startup/VNStartup.h"
#include "tools/options/TesterOptions.h"

#include "analytics/TAUtil.h"
#include "analytics/ZFunnelLogic.h"
#include "analytics/ZPlatformUtils.h"
#include "analytics/ZSorvellLogic.h"

#include "app/Version.h"
#include "app/context/ApplicationContext.h"
#include "app/startup/Lua.h"
#include "core/logs/ZLogManager.h"
#include "core/performance/Memory.h"
#include "core/toolkit/PlimsaUniqueIdentifierUtil.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/Settings.h"
#include "platform/input/Input.h"
#include "platform/net/Http.h"
#include "platform/render/OptionsPanel.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/scene/World.h"
#include "platform/sdk/Reporting.h"
#include "platform/widgets/Packages.h"
#include "server/ConnectivityService.h"
#include "server/ZHttpClient.h"
#include "server/ZMainThreadRunner.h"
#include "tables/ZTableManager.h"
#include "toolkit/timers/StopWatch.h"
#include "ui/packages/UIPackageManager.h"
#include "uibindings/AAAPackage.h"
#include "uibindings/AvoidAdvertising.h"
#include "uibindings/Backpack.h"
#include "uibindings/BluePrint.h"
#include "uibindings/ChrishtmasSale.h"
#include "uibindings/Common.h"
#include "uibindings/DailyGift.h"
#include "uibindings/DailyTrading.h"
#include "uibindings/Decoration.h"
#include "uibindings/Facebook.h"
#include "uibindings/Intro.h"
#include "uibindings/Loading.h"
#include "uibindings/Login.h"
#include "uibindings/Main.h"
#include "uibindings/Makeover.h"
#include "uibindings/Match3.h"
#include "uibindings/Rategame.h"
#include "uibindings/RoomSwitch.h"
#include "uibindings/Roulette.h"
#include "uibindings/Setting.h"
#include "uibindings/Shop.h"
#include "uibindings/StageReward.h"
#include "uibindings/Story.h"
#include "uibindings/VIP.h"
#include "uibindings/WinStreak.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

// Seconds. It serves both as the wait for a network and as the pause after a failed attempt, so
// without a network two attempts lie at least 60 s apart.
constexpr float manifestRetryDelay = 30.0f;
constexpr const char* whiteListPath = "/api/is_white";
// Where the game server hands out the content's version files in its content mode.
constexpr const char* serverDownloadPath = "/api/download/";
// The leading slash is part of the match in `DownloadUrl`: "base/manifest.json" fits, a bare
// "manifest.json" does not.
constexpr const char* manifestFileSuffix = "/manifest.json";
constexpr const char* signatureFileSuffix = "/manifest.sig";
constexpr int64_t httpOk = 200;
constexpr const char* preloaderSceneName = "preloader_scene";
constexpr const char* defaultLanguage = "EN";
constexpr const char* chineseLanguage = "CHS";
// How long the preloaded package descriptions are kept: for good, or the few seconds until the loading screen.
constexpr float keepForGood = -1;
constexpr float loginPackageCacheSeconds = 5;

// "a/b/c.png" gives "c.png", a path without a slash comes back whole, and one that ends in a slash
// gives an empty name.
std::string FileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

} // namespace

// Logging comes first so that the later steps can already report errors. A package added to the
// game needs its binder in this list too.
void EntryPoint::BeforeSceneLoad() {
    ZLogManager::Init(LogLevel::Error);
    // Errors and failures also reach the analytics service.
    ZLogManager::AddTarget(std::make_shared<TALogTarget>(LogLevel::Error, 500));
    LowMemoryTrigger::LowMemoryTriggerInitialize();
    // The toolkit's stop watch calls back on this thread.
    StopWatch::SynchronizationContextCatcher();
    // Every package's classes are known before any of its components is made.
    AAAPackage::AAAPackageBinder::BindAll();
    Login::LoginBinder::BindAll();
    Main::MainBinder::BindAll();
    Common::CommonBinder::BindAll();
    Decoration::DecorationBinder::BindAll();
    Intro::IntroBinder::BindAll();
    Story::StoryBinder::BindAll();
    Setting::SettingBinder::BindAll();
    Loading::LoadingBinder::BindAll();
    RoomSwitch::RoomSwitchBinder::BindAll();
    Match3::Match3Binder::BindAll();
    Shop::ShopBinder::BindAll();
    BluePrint::BluePrintBinder::BindAll();
    Backpack::BackpackBinder::BindAll();
    Roulette::RouletteBinder::BindAll();
    Rategame::RategameBinder::BindAll();
    DailyGift::DailyGiftBinder::BindAll();
    VIP::VIPBinder::BindAll();
    AvoidAdvertising::AvoidAdvertisingBinder::BindAll();
    DailyTrading::DailyTradingBinder::BindAll();
    Facebook::FacebookBinder::BindAll();
    ChrishtmasSale::ChrishtmasSaleBinder::BindAll();
    WinStreak::WinStreakBinder::BindAll();
    StageReward::StageRewardBinder::BindAll();
    Makeover::MakeoverBinder::BindAll();
}

void EntryPoint::AfterSceneLoad() {}

void VNStartup::OnCreated() {
    // A second instance, such as one from a scene that is loaded again, removes itself here. It
    // returns before the lines below, so the launch events and the server request are not sent
    // twice.
    if (const Handle<VNStartup> first = FindComponent<VNStartup>(); first && first.Get() != this) {
        GetObject()->Destroy();
        return;
    }
    // The routines started on this component, the manifest update among them, have to outlive the
    // change to the preloader scene.
    GetObject()->KeepAcrossScenes();
    // The analytics service learns its app before the first event, which goes there.
    Log::Guard([] { Service<Analytics>().SetDefaultApp(TAUtil::appId()); });
    TAUtil::Track("engine_start", Json::object());
    TAUtil::Init();
    // Sent this early to give the answer time to arrive before `StartupRoutine` reads the flag.
    IsWhiteReq();
    TAUtil::Track("ta_preset_properties", Json{{"properties", Service<Analytics>().PresetProperties().dump()}});
    ZSorvellLogic::APP_OPEN();
    SetupCustomLoad();
    ZPlatformUtils::Instance()->ClearNotifications();
}

void VNStartup::SetupCustomLoad() {
    // The look-up asks this component's keys as they stand; once it is gone, every path is looked up as asked.
    const Handle<VNStartup> self(this);
    // The mode is read once, here; changing `loadMode` later has no effect until this runs again.
    // `loadKeys`, in contrast, is read at each look-up.
    switch (loadMode) {
    case LoadMode::LoadByName:
        Service<Assets>().SetCustomLoadPath(
            [self](const std::string& path) { return self ? self->LoadByName(path) : std::nullopt; });
        break;
    case LoadMode::LoadByNameWithoutExtension:
        Service<Assets>().SetCustomLoadPath(
            [self](const std::string& path) { return self ? self->LoadByNameWithoutExtension(path) : std::nullopt; });
        break;
    }
}

void VNStartup::IsWhiteReq() {
    ApplicationContext& context = ApplicationContext::Instance();
    // The flag is already set, so there is nothing left to ask.
    if (context.IsWhite)
        return;
    const Json request = {{"udid", PlimsaUniqueIdentifierUtil::GetUniqueIdentifier()}};
    ZHttpClient::HttpPost(this, context.ServerUrl() + whiteListPath, request.dump(),
                          {this, &VNStartup::OnWhiteListAnswer}, true);
}

void VNStartup::OnWhiteListAnswer(int64_t responseCode, const std::string& text) {
    if (responseCode != httpOk)
        return;
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so ends at the next check.
    const Json answer = Json::parse(text, nullptr, false);
    if (!answer.is_object())
        return;
    // A missing key counts as false. The type is tested before the value is taken, because
    // `get<bool>` throws on another type; the number 1 or the string "true" therefore counts as a
    // no.
    const Json found = answer.value("is_white", Json(false));
    const bool isWhite = found.is_boolean() && found.get<bool>();
    Log::Info(fmt::format("isWhite {}", isWhite ? "True" : "False"));
    if (!isWhite)
        return;
    // This function only ever sets the flag; a no leaves it as it was.
    ApplicationContext::Instance().IsWhite = true;
    Service<OptionsPanel>().SetOpeningGesture(true);
}

void VNStartup::OnStarted() {
    StartRoutine(StartupRoutine());
}

// Runs the steps in a fixed order: language, content check, packages, then the choice of who
// starts the load. Each early end leaves the later steps undone.
Routine VNStartup::StartupRoutine() {
    // From here on other threads can hand work to this one; the runner stays for the life of the process.
    ZMainThreadRunner::Instance();
    ZMainThreadRunner::Init();
    InitLanguage();
    // `_initializeVersions` and `testerStart` are read after this frame, so whoever fills them
    // must have done so by then.
    co_await NextFrame();
    TAUtil::Track("asset_initialize_start", Json::object());
    // An empty error text is the sign of success. Ending here means that neither the packages nor
    // the preloader are touched without usable content.
    if (!_initializeVersions.error.empty()) {
        TAUtil::Track("asset_initialize_fail", Json{{"error", _initializeVersions.error}});
        ShowInitializeError();
        co_return;
    }
    TAUtil::Track("asset_initialize_success", Json::object());
    PreloadPackages();
    ApplicationContext& context = ApplicationContext::Instance();
    TesterOptions::AtStartup(!testerStart);
    // The flag is read once, at this moment. An answer from the server that comes later does not
    // hold back a load that has begun.
    if (!context.IsWhite) {
        StartLoad();
    } else if (testerStart) {
        Log::Info("a tester's device: starting as chosen at launch");
        // Set before the load starts, so that whatever `StartLoad` sets off sees the chosen mode.
        context.Mode = *testerStart;
        StartLoad();
    } else {
        Log::Info("a tester's device: start-up waits for the tester");
    }
}

// Called before `PreloadPackages`, so the note is a plain text object and uses none of the UI
// packages.
void VNStartup::ShowInitializeError() {
    // Without its content the game cannot go on; say so, and let the player leave with the back key.
    failed = true;
    Log::Error("the installed content could not be opened: " + _initializeVersions.error);
    const Handle<SceneObject> note = SceneObject::Create("InitializeError");
    const Handle<TextRenderer> text = note->AddComponent<TextRenderer>();
    text->text = "The game's content could not be opened.\nPlease reinstall the game.\nPress back to quit.";
    text->fontSize = 0.4f;
    text->color = Color::FromBytes(0x4a, 0x34, 0x28);
    text->sortingLayer = SortingLayer::UI;
}

void VNStartup::OnFrame() {
    // `failed` keeps the back key from quitting here during a normal run. The exit code 1 marks
    // the failure.
    if (failed && Service<Input>().WasBackPressed())
        Service<Application>().Quit(1);
}

// Chinese wins over the stored choice. Otherwise the stored language, or the system's when none is
// stored, counts only if `LanguageList` holds it exactly: "ES" stays "ES", while "FR" or "es"
// becomes "EN".
std::string VNStartup::InitLanguage() {
    const std::string stored =
        Service<Settings>().GetString("UserSetLanguage", ZPlatformUtils::Instance()->GetSystemLanguage());
    if (ApplicationContext::Instance().IsChinese())
        return chineseLanguage;
    return std::ranges::find(LanguageList, stored) != LanguageList.end() ? stored : defaultLanguage;
}

// A key may stand anywhere in the path. With the key "1.Scenes", "Assets/1.Scenes/room.unity"
// gives "room.unity"; a path without a key gives nothing.
std::optional<std::string> VNStartup::LoadByName(const std::string& assetPath) const {
    for (const std::string& key : loadKeys)
        if (assetPath.find(key) != std::string::npos)
            return FileName(assetPath);
    return std::nullopt;
}

std::optional<std::string> VNStartup::LoadByNameWithoutExtension(const std::string& assetPath) const {
    const std::optional<std::string> name = LoadByName(assetPath);
    if (!name)
        return std::nullopt;
    // Cuts at the last dot only: "room.unity" becomes "room" and "room.v2.unity" becomes
    // "room.v2".
    const size_t dot = name->find_last_of('.');
    return dot == std::string::npos ? *name : name->substr(0, dot);
}

// Only the descriptions are read here; `AddFirstPackages` adds the two shared packages later, from
// `StartLoad`. The login package gets a short life because only the first screens need it soon.
void VNStartup::PreloadPackages() {
    UIPackageManager& packages = *UIPackageManager::Instance();
    packages.PreloadAsset("AAAPackage", keepForGood);
    packages.PreloadAsset("Common", keepForGood);
    packages.PreloadAsset("Login", loginPackageCacheSeconds);
}

// A package goes to the package service only when the manager reports that it was added, so a
// failed one is not announced there.
void VNStartup::AddFirstPackages() {
    // The shared pieces of every window, held for the whole run.
    for (const char* name : {"AAAPackage", "Common"})
        if (UIPackageManager::Instance()->AddPackage(name))
            Service<Packages>().AddPackage(name);
}

// Meant to run once per launch: a second call would start another update routine and load the
// preloader scene again.
void VNStartup::StartLoad() {
    TesterOptions::AtLoadStart();
    ZFunnelLogic::appLaunch();
    ZFunnelLogic::startLoad();
    // The table and the shared packages are requested before the scene load at the end, since the
    // preloader follows on from them.
    ZTableManager::Instance().LoadStartupTable("tables", 0);
    AddFirstPackages();
    Lua::Instance()->Setup();
    ApplicationContext& context = ApplicationContext::Instance();
    if (context.OtaMode != OTAMode::LOCAL) {
        if (context.OtaMode == OTAMode::SERVER)
            InstallDownloadUrlMapper();
        // Set before the routine starts, because the routine may write its own result, and a later
        // assignment would overwrite it. In local mode the status is not touched at all.
        context.UpdateManifestsStatus = OperationStatus::Processing;
        StartRoutine(UpdateManifests(_initializeVersions.manifests));
    }
    // The scene load does not wait for the manifests; the update goes on beside it.
    Service<Scenes>().Load(preloaderSceneName);
}

// The list is taken by value because the routine outlives the call: a reference parameter could
// dangle after the first `co_await`, while the copy lives in the routine itself and serves each
// attempt.
Routine VNStartup::UpdateManifests(std::vector<std::string> manifests) {
    ApplicationContext& context = ApplicationContext::Instance();
    ContentDownloads& downloads = Service<ContentDownloads>();
    // One loop for every attempt, so that retrying while failing does not pile routines up.
    while (true) {
        // Without a content host or its key nothing can be updated: the update ends and the status stays as it was,
        // so that the preloader does not take an update that never ran for one that succeeded.
        if (!autoUpdate || downloads.IsOffline())
            co_return;
        // Without a network an attempt waits once, then goes on whatever the network says.
        if (!Tobrin::NetworkStatusManager::IsInternetReachable())
            co_await Seconds(manifestRetryDelay);
        // Each attempt asks for a new update and judges only that one, so an earlier failure does
        // not carry over.
        const Ref<ContentManifestUpdate> update = downloads.UpdateManifests(manifests);
        co_await update;
        if (!update->Failed()) {
            context.UpdateManifestsStatus = OperationStatus::Success;
            Log::Info(fmt::format("Success to update versions with version: {0}", update->Version()));
            TAUtil::Track("asset_manifests_update_success", Json{{"manifests_version", update->Version()}});
            co_return;
        }
        // The status stays Failed through the pause and the next attempt, until one succeeds. A
        // reader must therefore not take Failed as final: a failure at 0 s may turn into Success
        // soon after 30 s.
        context.UpdateManifestsStatus = OperationStatus::Failed;
        TAUtil::Track("asset_manifests_update_fail", Json::object());
        co_await Seconds(manifestRetryDelay);
        TAUtil::Track("asset_manifests_update_retry", Json::object());
    }
}

void VNStartup::InstallDownloadUrlMapper() {
    // The mapper is kept by the download service, so it holds a handle rather than a bare pointer
    // and gives no address once this component is gone.
    const Handle<VNStartup> self(this);
    Service<ContentDownloads>().SetAddressMapper(
        [self](const std::string& file) { return self ? self->DownloadUrl(file) : std::nullopt; });
}

std::optional<std::string> VNStartup::DownloadUrl(const std::string& file) const {
    const std::string server = ApplicationContext::Instance().ServerUrl();
    const bool isVersionFile = file.ends_with(manifestFileSuffix) || file.ends_with(signatureFileSuffix);
    // No address means that the file is left to the default source. The server is looked up at
    // each call, so a change of server counts from the next file on.
    if (server.empty() || !isVersionFile)
        return std::nullopt;
    // For "base/manifest.json" the result is the server, "/api/download/", the platform name, "/",
    // the game version, "/base/manifest.json" and "?udid=" with the id. The id is escaped so that
    // a character such as "&" cannot end the parameter early.
    return fmt::format("{}{}{}/{}/{}?udid={}", server, serverDownloadPath, ContentDownloads::platformName,
                       GameVersion(), file, Http::EscapeForm(PlimsaUniqueIdentifierUtil::GetUniqueIdentifier()));
}
