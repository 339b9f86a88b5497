#include "app/preloader/PreloaderCommands.h"

#include "analytics/TAUtil.h"
#include "analytics/ZFunnelLogic.h"
#include "app/content/AssetDownloadManager.h"
#include "app/content/AssetManager.h"
#include "app/context/ApplicationContext.h"
#include "app/loading/KTLoadingService.h"
#include "app/startup/Lua.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/render/Text.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Scenes.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "server/ConnectivityService.h"
#include "tables/ZTableManager.h"
#include "tools/tile/TileEditorBoard.h"
#include "ui/packages/UIPackageManager.h"
#include "ui/windows/CommonView.h"
#include "uibindings/Common.h"

#include <array>
#include <fmt/format.h>

namespace {

constexpr float manifestWaitLimit = 3.0f;
// When no window can ask the player, the download is tried again after this long.
constexpr float retryWithoutWindowDelay = 5.0f;
constexpr const char* baseGroup = "Base";
constexpr const char* firstRoomGroup = "Room1";
constexpr const char* mainSceneName = "main_scene";
constexpr const char* levelEditorSceneName = "level_editor";
constexpr const char* levelEditorBoardTemplate = TileEditorBoard::objectName;
constexpr const char* tryConnectTitle = "TryConnect";
constexpr const char* noConnectionMessage = "No connection. Please try again.";
constexpr const char* failedTitle = "Tips";
constexpr const char* failedMessage = "Failed to download the content";
constexpr const char* failedButton = "ok";
// Held for the whole run from the main scene on.
constexpr std::array<const char*, 2> mainScenePackages = {"Main", "Decoration"};
constexpr const char* tableFolder = "tables";
constexpr int32_t tableGroup = 0;

bool ManifestsEnded() {
    const OperationStatus status = ApplicationContext::Instance().UpdateManifestsStatus;
    return status == OperationStatus::Success || status == OperationStatus::Failed;
}

} // namespace

void Kestrova::Preloader::Commands::CheckConnectivityCommand::Execute() {
    Retain();
    if (Tobrin::NetworkStatusManager::IsInternetReachable()) {
        Release();
        return;
    }
    TAUtil::Track("open_panel", Json{{"popup", "NoConnection"}});
    std::unique_ptr<Common::UI_CommonWindow> window = Common::UI_CommonWindow::CreateInstance();
    if (!window) {
        Log::Error("the no-connection window cannot be shown; the preloader looks again later");
        StartRoutine(WaitForTheWindow(nullptr));
        return;
    }
    window->m_buttonOne->SetTitle(tryConnectTitle);
    window->m_message->SetText(noConnectionMessage);
    window->m_onebutton->SetSelectedIndex(0);
    window->m_buttonTwo1->SetVisible(false);
    window->m_buttonTwo2->SetVisible(false);
    window->m_Close->SetVisible(false);
    window->m_Close->SetTouchable(false);
    const Handle<Widget> shown = &CurrentStage().ShowPopup(std::move(window));
    shown->As<Common::UI_CommonWindow>()->m_buttonOne->SetClick(
        {this, [shown] {
             if (shown) {
                 CurrentStage().HidePopup(*shown);
                 shown->As<Common::UI_CommonWindow>()->Dispose();
             }
         }});
    StartRoutine(WaitForTheWindow(shown));
}

Routine Kestrova::Preloader::Commands::CheckConnectivityCommand::WaitForTheWindow(Handle<Widget> window) {
    // However the window goes, by its button, the back key or a tap beside it, the check runs again.
    if (window)
        co_await MessageBox::WaitUntilAnswered(window);
    else
        co_await Seconds(retryWithoutWindowDelay);
    Execute();
}

void LoadServerGlobalConfigCommand::Execute() {
    Service<KTLoadingService>().ReportProgress<LoadServerGlobalConfigCommand>(1.0f);
}

void AssetUpdateCommand::Execute() {
    Retain();
    StartRoutine(WaitForManifests());
}

Routine AssetUpdateCommand::WaitForManifests() {
    const double until = Time::Real() + manifestWaitLimit;
    co_await Until([until] { return ManifestsEnded() || Time::Real() >= until; });
    StartDownload();
}

void AssetUpdateCommand::StartDownload() {
    StartRoutine(_Execute());
}

Routine AssetUpdateCommand::_Execute() {
    // From here on the manifests that the background update brought count.
    Service<ContentDownloads>().SetManifestOverride(false);
    AssetDownloadManager& downloads = Service<AssetDownloadManager>();
    downloads.GetAllDownloadSizeAsync();
    co_await downloads.WaitUtilGetDownloadSizeFinish(baseGroup);
    baseDownload = downloads.StartDownload(baseGroup);
    co_await downloads.WaitUtilGetDownloadSizeFinish(firstRoomGroup);
    roomDownload = downloads.StartDownload(firstRoomGroup);
    baseDownload->updated.AddListener({this, &AssetUpdateCommand::ReportDownloads});
    roomDownload->updated.AddListener({this, &AssetUpdateCommand::ReportDownloads});
    co_await Until([this] { return baseDownload->IsDone() && roomDownload->IsDone(); });
    if (baseDownload->Status() == ContentDownloadStatus::Success &&
        roomDownload->Status() == ContentDownloadStatus::Success) {
        FinishWithScripts();
        co_return;
    }
    Log::Error("Failed to download the content");
    StartRoutine(AskToRetry());
}

Routine AssetUpdateCommand::AskToRetry() {
    // The player decides when to try again; a group that arrived already counts as done at once. However the window
    // goes, by its button or by a tap beside it, trying again is the only way on.
    const Handle<Widget> box = MessageBox::Show(failedTitle, failedMessage, {}, failedButton);
    if (box)
        co_await MessageBox::WaitUntilAnswered(box);
    else
        co_await Seconds(retryWithoutWindowDelay);
    StartDownload();
}

void AssetUpdateCommand::ReportDownloads() {
    const double done = double(baseDownload->DownloadedBytes() + roomDownload->DownloadedBytes());
    const double total = double(baseDownload->TotalSize() + roomDownload->TotalSize() + 1);
    Service<KTLoadingService>().ReportProgress<AssetUpdateCommand>(float(done / total));
}

void AssetUpdateCommand::FinishWithScripts() {
    // A broken start-up script must not keep the game from loading.
    try {
        Lua::Instance()->Hotfix();
    } catch (const std::exception& error) {
        Log::Error(fmt::format("the start-up script failed: {}", error.what()));
    }
    Service<KTLoadingService>().ReportProgress<AssetUpdateCommand>(1.0f);
    Release();
}

void ConfigSetupCommand::Execute() {
    try {
        ZTableManager::Instance().ReloadTables(tableFolder, tableGroup);
    } catch (const std::exception& error) {
        // The game cannot run on half its tables: hold the sequence here and say so.
        Retain();
        Log::Error(fmt::format("the config tables could not be loaded: {}", error.what()));
        ShowLoadError();
        return;
    }
    Service<KTLoadingService>().ReportProgress<ConfigSetupCommand>(1.0f);
}

void ConfigSetupCommand::ShowLoadError() {
    const Handle<SceneObject> note = SceneObject::Create("ConfigError");
    const Handle<TextRenderer> text = note->AddComponent<TextRenderer>();
    text->text = "The game's tables could not be loaded.\nPlease reinstall the game.";
    text->fontSize = 0.4f;
    text->color = Color::FromBytes(0x4a, 0x34, 0x28);
    text->sortingLayer = SortingLayer::UI;
}

LoadSceneCommand::LoadSceneCommand(std::string sceneName) : sceneName(std::move(sceneName)) {}

void LoadSceneCommand::Execute() {
    Retain();
    for (const char* package : mainScenePackages)
        if (UIPackageManager::Instance()->AddPackage(package))
            Service<Packages>().AddPackage(package);
    Service<Scenes>().Load(sceneName);
    ReportLoaded();
    OnSceneLoaded();
    Release();
}

void LoadSceneCommand::OnSceneLoaded() {}

LoadMainSceneCommand::LoadMainSceneCommand() : LoadSceneCommand(mainSceneName) {}

void LoadMainSceneCommand::OnSceneLoaded() {
    ZFunnelLogic::completeLoading();
}

void LoadMainSceneCommand::ReportLoaded() {
    Service<KTLoadingService>().ReportProgress<LoadMainSceneCommand>(1.0f);
}

LoadLevelEditorSceneCommand::LoadLevelEditorSceneCommand() : LoadSceneCommand(levelEditorSceneName) {}

void LoadLevelEditorSceneCommand::OnSceneLoaded() {
    // The editor's board is built in code; a template of that name in the bundles would win.
    if (!AssetManager::Instance()->CreateSceneObject(levelEditorBoardTemplate))
        TileEditorBoard::Open();
}

void LoadLevelEditorSceneCommand::ReportLoaded() {
    // This step has no weight of its own in the loading bar; it stands where the main scene's would.
    Service<KTLoadingService>().ReportProgress<LoadMainSceneCommand>(1.0f);
}
