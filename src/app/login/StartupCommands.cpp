#include "app/login/StartupCommands.h"

#include "analytics/SorvellBI.h"
#include "analytics/ZPlatformUtils.h"
#include "app/content/AssetDownloadManager.h"
#include "app/loading/KTLoadingService.h"
#include "app/login/LoginContext.h"
#include "app/preloader/PreloaderCommands.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "match3/rules/ZEraseDefine.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentDownloads.h"
#include "platform/content/Settings.h"
#include "platform/inject/Binder.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Widget.h"
#include "playerdata/ZGameSettings.h"
#include "playerdata/ZUserData.h"
#include "server/SessionModel.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"
#include "ui/windows/CommonView.h"

#include <fmt/format.h>

namespace {

constexpr const char* userSetLanguageKey = "UserSetLanguage";
constexpr int64_t millisecondsPerSecond = 1000;
// The object layer of the interface: the one that the interface's camera draws and the world's cameras leave out.
constexpr int interfaceLayer = 0;
// The one-button window of a failed download, and the pause before another try where it cannot be shown.
constexpr const char* failedTitle = "Tips";
constexpr const char* failedMessage = "Failed to download the content";
constexpr const char* failedButton = "ok";
constexpr float retryWithoutWindowDelay = 5.0f;

// The room the player is in, in the current house; the first room while the home has none.
int32_t CurrentRoomId() {
    constexpr int32_t firstRoom = 1;
    const Ref<Data::UserData>& data = ZGameRuntime::UserData()->GetData();
    if (!data || !data->ownedHouses)
        return firstRoom;
    const auto& houses = data->ownedHouses->houses;
    const size_t house = size_t(data->ownedHouses->houseIndex);
    if (house >= houses.size() || !houses[house])
        return firstRoom;
    const auto& rooms = houses[house]->rooms;
    const size_t room = size_t(houses[house]->roomIndex);
    return room < rooms.size() && rooms[room] ? rooms[room]->roomId : firstRoom;
}

} // namespace

void BaseStartupCommand::Inject(Injector& inject) {
    inject(loginContext);
    if (inject.GetBinder().IsBound<ISessionModel>())
        inject(SessionModel);
}

void BaseStartupCommand::Execute() {
    InternalExecute(false);
}

void StartCommand::InternalExecute(bool forceFail) {
    // The prompt layers stand in front of both dialog stacks for the whole run: tips, flying icons and fades.
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance()) {
        dialogs->LoadPromptLayer("Dialogs/Common_Prompt_Layer");
        dialogs->LoadPromptLayer("Dialogs/Image_Prompt_Layer");
    }
    ZLocalizationManager::Instance()->Init();
    // Texts that greet the player by name read it from the player data, which is made by the time they show.
    ZLocalizationManager::SetUserNameSource([] { return ZGameRuntime::UserData()->GetUserName(); });
    ZGameSettings::Instance()->Init();
    // The language chosen in the language panel wins over the one that the settings restored; a player who never
    // chose one gets the device's, as the preloader did.
    const std::string chosen =
        Service<Settings>().GetString(userSetLanguageKey, ZPlatformUtils::Instance()->GetSystemLanguage());
    ZGameSettings::Instance()->currentLanguage(chosen);
    // The classic board is drawn with the interface, by the interface's camera.
    ZEraseDefine::M3_LAYER = interfaceLayer;
    ZEraseDefine::M3_ELEMENT_LAYER = interfaceLayer;
}

void PreLoginCommand::InternalExecute(bool forceFail) {
    Service<KTLoadingService>().ReportProgress<PreLoginCommand>(1.0f);
}

void PostLoginCommand::InternalExecute(bool forceFail) {
    InitializeLoginSettingsModel();
    if (loginContext && loginContext->LoginResponse) {
        const int64_t seconds = loginContext->LoginResponse->_serverTimestamp / millisecondsPerSecond;
        ServerTimeTranslator::Instance().SetCurrentServerTimestamp(double(seconds));
    }
    Service<KTLoadingService>().ReportProgress<PostLoginCommand>(1.0f);
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        runtime->GetObject()->SetActive(true);
    else
        Log::Error("the main scene has no game runtime");
}

void PostLoginCommand::InitializeLoginSettingsModel() {}

void PostLoginCommand::ExecuteCoro() {
    if (!IsRetained())
        Retain();
    StartRoutine(_Execute());
}

Routine PostLoginCommand::_Execute() {
    Service<ContentDownloads>().SetManifestOverride(false);
    AssetDownloadManager& downloads = Service<AssetDownloadManager>();
    downloads.GetAllDownloadSizeAsync();
    const std::string group = fmt::format("Room{}", CurrentRoomId());
    co_await downloads.WaitUtilGetDownloadSizeFinish(group);
    const Ref<ContentDownload> download = downloads.StartDownload(group);
    // The download's own signal holds the listener, so it holds the download weakly: a strong hold would keep it
    // alive for ever.
    download->updated.AddListener({Host(), [weak = std::weak_ptr<ContentDownload>(download)] {
                                       const Ref<ContentDownload> running = weak.lock();
                                       if (!running)
                                           return;
                                       SorvellBI::DOWNLOAD_VERSION();
                                       const double total = double(running->TotalSize() + 1);
                                       Service<KTLoadingService>().ReportProgress<AssetUpdateCommand>(
                                           float(double(running->DownloadedBytes()) / total));
                                   }});
    co_await Until([download] { return download->IsDone(); });
    if (download->Status() == ContentDownloadStatus::Success) {
        Service<KTLoadingService>().ReportProgress<AssetUpdateCommand>(1.0f);
        Release();
        co_return;
    }
    ShowDownloadFailure();
    // The player decides when to try again: however the window goes, by its button or by a tap beside it, trying
    // again is the only way on.
    const Handle<Widget> box = MessageBox::Show(failedTitle, failedMessage, {}, failedButton);
    if (box)
        co_await MessageBox::WaitUntilAnswered(box);
    else
        co_await Seconds(retryWithoutWindowDelay);
    ExecuteCoro();
}

void PostLoginCommand::ShowDownloadFailure() {
    Log::Error(failedMessage);
}

void StartupSequenceCompleteCommand::Inject(Injector& inject) {
    BaseStartupCommand::Inject(inject);
    inject(startupSequenceCompleteSignal);
}

void StartupSequenceCompleteCommand::InternalExecute(bool forceFail) {
    if (forceFail) {
        Retain();
        return;
    }
    ReportToAnalytics();
    if (startupSequenceCompleteSignal)
        startupSequenceCompleteSignal->Dispatch();
    Service<KTLoadingService>().ReportProgress<StartupSequenceCompleteCommand>(1.0f);
    if (loginContext)
        loginContext->LoginSequenceFinished = true;
    SendStartGameEvent();
}

void StartupSequenceCompleteCommand::ReportToAnalytics() {}

void StartupSequenceCompleteCommand::SendStartGameEvent() {}
