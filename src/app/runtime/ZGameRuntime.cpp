#include "app/runtime/ZGameRuntime.h"

#include "analytics/FirebaseLogic.h"
#include "analytics/SorvellBI.h"
#include "analytics/ZBiLogic.h"
#include "analytics/ZFunnelLogic.h"
#include "analytics/ZNotificationLogic.h"
#include "analytics/ZPlatformUtils.h"
#include "analytics/ZRatingLogic.h"
#include "analytics/ZShareLogic.h"
#include "analytics/ZSorvellLogic.h"
#include "analytics/ZTakePhotoLogic.h"
#include "app/context/ApplicationContext.h"
#include "app/context/LaunchIntent.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameLogic.h"
#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Settings.h"
#include "events/Store.h"
#include "home/ZGameHomeLogic.h"
#include "home/ZResourceLogic.h"
#include "home/ZRoomChapterLogic.h"
#include "legacy_dialogs/ZMainLoginDialog.h"
#include "live/LiveEventLogics.h"
#include "live/ZChestLogic.h"
#include "live/ZDailyQuestLogic.h"
#include "live/ZMonthlySignInLogic.h"
#include "live/ZPopDialogLogic.h"
#include "match3/session/ZEraseGameLogic.h"
#include "match3/session/ZEraseLogic.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserDataLogic.h"
#include "server/ConnectivityService.h"
#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"
#include "store/AdsLogic.h"
#include "store/ZAdsManager.h"
#include "store/ZPurchaseLogic.h"
#include "story/ZIntroLogic.h"
#include "story/ZIntroManager.h"
#include "story/ZStoryLogic.h"
#include "tables/ZTableManager.h"
#include "tile/ZTileLogic.h"
#include "tools/match3/ZEditorEraseDialog.h"
#include "tools/options/TesterOptions.h"
#include "tools/tile/TileEditorBoard.h"
#include "tools/tile/ZEditorTileLogic.h"
#include "ui/audio/ZAudioLogic.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

namespace {

constexpr int32_t logicTaskWeight = 1;
constexpr const char* noIntroLogic = "Error intro logic is null";
// The store is readied under a placeholder user; purchases name the player when they are reported.
constexpr const char* storeUserId = "00000";

template <class Logic>
ZGameRuntime::LogicMaker Make() {
    return [](ZGameRuntime& runtime) { runtime.AddLogicInactive<Logic>(); };
}

// The player data's sync logic reaches the server through the game context's bindings.
void MakeUserDataLogic(ZGameRuntime& runtime) {
    const Handle<ZUserDataLogic> logic = runtime.AddLogicInactive<ZUserDataLogic>();
    if (!FindComponent<KTGameRoot>())
        return;
    logic->ConnectivityService = KTGameRoot::GetInstance<IConnectivityService>();
    logic->ServerMediator = KTGameRoot::GetInstance<IGameServerMediatorService>();
}

// The purchases report their receipts through the game context's server client.
void MakePurchaseLogic(ZGameRuntime& runtime) {
    const Handle<ZPurchaseLogic> logic = runtime.AddLogicInactive<ZPurchaseLogic>();
    if (FindComponent<KTGameRoot>())
        logic->ServerMediator = KTGameRoot::GetInstance<IGameServerMediatorService>();
}

// The tile level's windows go through the game context's popup queue.
void MakeTileGameLogic(ZGameRuntime& runtime) {
    const Handle<ZTileGameLogic> logic = runtime.AddLogicInactive<ZTileGameLogic>();
    if (FindComponent<KTGameRoot>())
        logic->showPopupSignal = KTGameRoot::GetInstance<ShowPopupSignal>();
}

// The editor's play test opens the level's windows through the same queue.
void MakeEditorTileLogic(ZGameRuntime& runtime) {
    const Handle<ZEditorTileLogic> logic = runtime.AddLogicInactive<ZEditorTileLogic>();
    if (FindComponent<KTGameRoot>())
        logic->showPopupSignal = KTGameRoot::GetInstance<ShowPopupSignal>();
}

// The home's windows and its input mask go through the game context's popup queue.
void MakeHomeLogic(ZGameRuntime& runtime) {
    const Handle<ZGameHomeLogic> logic = runtime.AddLogicInactive<ZGameHomeLogic>();
    if (!FindComponent<KTGameRoot>())
        return;
    logic->ShowPopupSignal = KTGameRoot::GetInstance<ShowPopupSignal>();
    logic->maskSignal = KTGameRoot::GetInstance<ChangeMaskVisibleSignal>();
    logic->maskColorSignal = KTGameRoot::GetInstance<ChangeMaskColorSignal>();
}

void Send(auto event) {
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(std::move(event));
}

} // namespace

std::vector<ZGameRuntime::LogicMaker> ZGameRuntime::MainLogics() {
    // The features add their logic here in this order as they arrive: player data after the loading logic; after the
    // game logic the beginner pack, home, both match-3 logics, audio, pop-up dialogs, chests, intro, story,
    // notifications, share, photos; after the account logic monthly sign-in, funnel, room chapters, new features,
    // adverts, resources, daily gift, daily pop rewards, balloon, roulette, letters, notifications, first-start pop,
    // analytics, advert logic, stages, purchases, rating, VIP, heartbeat, win streak, the tile logic and the tile
    // level's logic, which, listening last, ends a level first.
    return {Make<ZLoadingLogic>(),
            MakeUserDataLogic,
            Make<ZLoginLogic>(),
            Make<ZGameLogic>(),
            Make<ZBeginnerPackLogic>(),
            MakeHomeLogic,
            Make<ZEraseLogic>(),
            Make<ZEraseGameLogic>(),
            Make<ZAudioLogic>(),
            Make<ZPopDialogLogic>(),
            Make<ZChestLogic>(),
            Make<ZIntroLogic>(),
            Make<ZStoryLogic>(),
            Make<ZNotificationLogic>(),
            Make<ZShareLogic>(),
            Make<ZTakePhotoLogic>(),
            Make<ZAccountLogic>(),
            Make<ZMonthlySignInLogic>(),
            Make<ZDailyQuestLogic>(),
            Make<ZFunnelLogic>(),
            Make<ZRoomChapterLogic>(),
            Make<ZNewFeatureLogic>(),
            Make<ZAdsManager>(),
            Make<ZResourceLogic>(),
            Make<ZDailyGiftLogic>(),
            Make<ZDailyPopRewardsLogic>(),
            Make<BalloonLogic>(),
            Make<RouletteLogic>(),
            Make<LetterLogic>(),
            Make<NotificationLogic>(),
            Make<ActivityFirstStartPopLogic>(),
            Make<ZSorvellLogic>(),
            Make<AdsLogic>(),
            Make<StageLogic>(),
            MakePurchaseLogic,
            Make<ZRatingLogic>(),
            Make<VIPLogic>(),
            Make<FirebaseLogic>(),
            Make<ZWinStreakLogic>(),
            Make<ZTileLogic>(),
            MakeTileGameLogic};
}

std::vector<ZGameRuntime::LogicMaker> ZGameRuntime::EditorLogics() {
    return {Make<ZLoadingLogic>(), Make<ZAudioLogic>(), MakeEditorTileLogic};
}

Ref<Config::GameConfig::Row> ZGameRuntime::GameConfig() const {
    return ZTableManager::Instance().GetGameConfigByID(1);
}

bool ZGameRuntime::hasLoggedIn() const {
    return !_isOffline;
}

void ZGameRuntime::SetHasLoggedIn(bool value) {
    _isOffline = !value;
}

bool ZGameRuntime::isOffline() const {
    return !Service<NetworkReachability>().IsReachable() || _isOffline;
}

bool ZGameRuntime::IsIntroRunning() const {
    const Handle<ZIntroLogic> intro = GetLogic<ZIntroLogic>();
    return intro && intro->IsIntroRunning();
}

int ZGameRuntime::GetIntroRunningGroup() const {
    const Handle<ZIntroLogic> intro = GetLogic<ZIntroLogic>();
    return intro ? intro->GetRunningGroup() : -1;
}

std::string ZGameRuntime::GetIntroRunningStepName() const {
    const Handle<ZIntroLogic> intro = GetLogic<ZIntroLogic>();
    return intro ? intro->GetRunningStepName() : noIntroLogic;
}

bool ZGameRuntime::IsIntroMaskActive() const {
    const Handle<ZIntroLogic> intro = GetLogic<ZIntroLogic>();
    return intro && intro->IsMaskActive();
}

bool ZGameRuntime::IsIntroStepFinished(int gp, const std::string& step) const {
    const Handle<ZIntroLogic> intro = GetLogic<ZIntroLogic>();
    return !intro || Service<ZIntroManager>().IsGroupFinished(gp) || intro->IsStepFinished(step);
}

void ZGameRuntime::UpdateLoadingUI(float progress) {
    if (const Handle<ZMainLoginDialog> login = _loginDialog)
        login->SetLoadingProgress(progress);
}

void ZGameRuntime::CreateLoginDialog() {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    _loginDialog = dialogs ? dialogs->PushDialog(ZMainLoginDialog::DialogName).As<ZMainLoginDialog>() : nullptr;
}

void ZGameRuntime::DestroyLoginDialog() {
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->PopDialog(_loginDialog.As<ZGameDialogBase>());
    _loginDialog = nullptr;
}

Handle<ZMainLoginDialog> ZGameRuntime::loginDialog() const {
    return _loginDialog;
}

void ZGameRuntime::SetLoginDialog(Handle<ZMainLoginDialog> dialog) {
    _loginDialog = std::move(dialog);
}

void ZGameRuntime::RateApp() {}

void ZGameRuntime::ConsolePrint(const std::string& key, const std::string& value) {
    if (const Handle<ZEventManager> manager = ZEventManager::Instance())
        manager->Send(GameEvents::DebugSetValue::Create(key, value));
}

void ZGameRuntime::ShowSystemGdpr() {
    const Ref<Config::GameConfig::Row> config = ZTableManager::Instance().GetGameConfigByID(1);
    ZPlatformUtils::Instance()->ShowSystemGdpr(
        LocalizationUtil::Translate("TID_UI_IMPORTANT_NEWS"), LocalizationUtil::Translate("TID_UI_PRIVACY_UPDATA"),
        LocalizationUtil::Translate("TID_UI_PRIVACY_POLICY_URL"), config ? config->privacyLink : std::string(),
        LocalizationUtil::Translate("TID_UI_ACCEPT"), std::string());
    ZBiLogic::sendGdprProvisionBi("show");
}

void ZGameRuntime::OnGdprAgreed() {
    Service<Settings>().SetInt(KEY_GDPR_AGREED, 1);
    ZBiLogic::sendGdprProvisionBi("confirm");
}

void ZGameRuntime::OnGdprCancel() {}

void ZGameRuntime::OnGdprOpenUlr() {
    ZBiLogic::sendGdprProvisionBi("open_url");
}

std::vector<Handle<ZLogicBase>> ZGameRuntime::Logics() const {
    std::vector<Handle<ZLogicBase>> logics;
    for (const auto& [type, logic] : _logics)
        logics.push_back(logic);
    return logics;
}

void ZGameRuntime::OnCreated() {
    ZGameRuntimeBase::OnCreated();
    // The login sequence activates the runtime.
    GetObject()->SetActive(false);
}

void ZGameRuntime::OnViewDestroyed() {
    ZGameRuntimeBase::OnViewDestroyed();
    TesterOptions::AtRuntimeDestroyed();
}

void ZGameRuntime::OnViewStarted() {
    ZGameRuntimeBase::OnViewStarted();
    _initTaskMgr.AddTask(
        [this](InitTask& task) {
            AddLogicTasks();
            task.Done();
        },
        logicTaskWeight);
    _initTaskMgr.onProgresEvent.AddListener({this, &ZGameRuntime::UpdateLoadingUI});
    _initTaskMgr.onFinishEvent.AddListener({this, &ZGameRuntime::_OnLoadingFinished});
    StartRoutine(_initTaskMgr.Execute());
}

void ZGameRuntime::AddLogicTasks() {
    const std::vector<LogicMaker> makers = ApplicationContext::IsLevelEditorMode() ? EditorLogics() : MainLogics();
    for (const LogicMaker& make : makers)
        _initTaskMgr.AddTask(
            [this, make](InitTask& task) {
                make(*this);
                task.Done();
            },
            logicTaskWeight);
}

void ZGameRuntime::_OnLoadingFinished() {
    SorvellBI::INIT_COMPLETE();
    for (const Handle<ZLogicBase>& logic : Logics())
        if (logic)
            logic->GetObject()->SetActive(true);
    // The classic editor stands in for the home screen. The loaded document is not announced, so that no home room,
    // story or pop-up opens over it; its play tests never touch the player's records.
    if (Service<LaunchIntent>().classicEditorStart && ApplicationContext::Instance().IsWhite) {
        Send(GameEvents::LoadingFinish::Create());
        TesterOptions::AtLoadingFinished(false);
        ZMatch3Editor::ZEditorEraseDialog::Open();
        return;
    }
    Send(GameEvents::LoadingFinish::Create());
    if (ApplicationContext::IsLevelEditorMode()) {
        TesterOptions::AtLoadingFinished(false);
        TileEditorBoard::Open();
        return;
    }

    if (const Handle<ZMainLoginDialog> login = _loginDialog) {
        login->SetLoadingProgress(1);
        login->StartAuth();
    } else {
        Send(GameEvents::StartLogin::Create());
    }
    Send(GameEvents::GameStart::Create());
    TesterOptions::AtLoadingFinished(true);
    Send(GameEvents::IAP_Init::Create(storeUserId));
    // The logics listen now; the loaded document is announced to them, and the home enters the player's room.
    if (UserData()->GetData())
        UserData()->OnLoaded();
    Send(GameEvents::LoginFinished::Create());
    Log::Info("the game's logics are running");
}

namespace {

// The facade outlives the runtime object, which a reconnect reloads with the main scene.
struct RuntimeUserData {
    Ref<ZUserData> userData;
};

} // namespace

Ref<ZUserData> ZGameRuntime::UserData() {
    RuntimeUserData& runtime = Service<RuntimeUserData>();
    if (!runtime.userData)
        runtime.userData = MakeRef<ZUserData>();
    return runtime.userData;
}

void ZGameRuntime::SetUserData(Ref<ZUserData> userData) {
    Service<RuntimeUserData>().userData = std::move(userData);
}
