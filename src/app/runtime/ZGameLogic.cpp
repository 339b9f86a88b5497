#include "app/runtime/ZGameLogic.h"

#include "legacy_dialogs/settings/ZMainSettingDialog.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"

#include "analytics/SorvellBI.h"
#include "analytics/ZNotificationLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "core/timers/LoopedCallback.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/PlayerData.h"
#include "events/Settings.h"
#include "events/Tile.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/canvas/Graphics.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"
#include "playerdata/ZUserData.h"
#include "ui/localization/ZLocalizeLabel.h"
#include "ui/windows/ZCommonMessageDialog.h"

#include <fmt/format.h>

namespace {

constexpr int homeFrameRate = 30;
constexpr int levelFrameRate = 60;
constexpr float dailyCheckInterval = 1.0f;
// The dialog that stays when the other-login notice clears the stack: the home screen.
constexpr int dialogsKeptForConflict = 1;

void SetFrameRate(int framesPerSecond) {
    Service<Application>().frameRateCap = framesPerSecond;
}

// A one-button message without a title; the button runs `pressed`.
Handle<ZCommonMessageDialog> ShowNotice(const std::string& textKey, const std::string& buttonKey, Action pressed) {
    if (!ZUIManager::Instance())
        return nullptr;
    const Handle<ZCommonMessageDialog> notice =
        ZCommonMessageDialog::Show(false, {Unowned, [pressed](int button) { pressed(); }});
    if (!notice)
        return nullptr;
    if (notice->titleBar)
        notice->titleBar->SetActive(false);
    if (notice->messageLabel)
        ZLocalizeLabel::SetText(*notice->messageLabel, textKey);
    if (notice->buttonOneLabel)
        ZLocalizeLabel::SetText(*notice->buttonOneLabel, buttonKey);
    return notice;
}

} // namespace

void ZGameLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::GameStart>({this, [this]() { OnGameStart(); }});
    events->Listen<GameEvents::GameToHome>({this, []() { SetFrameRate(homeFrameRate); }});
    events->Listen<GameEvents::EraseStartGame>({this, []() { SetFrameRate(levelFrameRate); }});
    events->Listen<GameEvents::Tile::TileStartGame>({this, []() { SetFrameRate(levelFrameRate); }});
    events->Listen<GameEvents::GameAskForQuit>({this, []() {
                                                    Log::Info("quitting was asked for");
                                                    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                                                        dialogs->PushDialogIfNotExist(
                                                            ZMainAndroidQuitDialog::DialogName);
                                                }});
    events->Listen<GameEvents::GameQuit>({this, [this]() { OnGameQuit(); }});
    events->Listen<GameEvents::GameVersionUpdate>(
        {this, [](GameEvents::GameVersionUpdate* update) { ZMainVersionUpdateDialog::Show(update->force); }});
    events->Listen<ZSettingEvents::HighQualityEnabled>(
        {this, [this](ZSettingEvents::HighQualityEnabled* quality) { OnHighQualityChanged(quality->enabled); }});
    events->Listen<GameEvents::CheckUserOffline>(
        {this, [this](GameEvents::CheckUserOffline* query) { OnCheckUserOffline(query->callback); }});
    events->Listen<GameEvents::ShowUserConflict>({this, [this]() { OnShowUserConflict(); }});
    events->Listen<GameEvents::LoginFinished>({this, [this]() { OnLoginFinished(); }});
}

void ZGameLogic::OnFrame() {
    if (ZGameRuntime::Instance()->IsIntroRunning())
        return;
    if (Service<Input>().WasBackPressed()) {
        Log::Info("the back key reached the dialog stack");
        if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
            dialogs->OnBackKey();
    }
}

void ZGameLogic::OnGameStart() {
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData(); userData && userData->NewUser)
        SorvellBI::Register("guest", "tile");
    SetFrameRate(homeFrameRate);
}

void ZGameLogic::OnGameQuit() {
    // The notifications of the closed game are planned as when it goes to the background.
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        if (const Handle<ZNotificationLogic> notifications = runtime->GetLogic<ZNotificationLogic>())
            notifications->OnApplicationPause(true);
    Service<Application>().Quit();
}

void ZGameLogic::OnHighQualityChanged(bool enabled) {
    const int frameRate = enabled ? levelFrameRate : homeFrameRate;
    SetFrameRate(frameRate);
    Log::Info(fmt::format("[ Game Quality ]: frameRate={}", frameRate));
}

void ZGameLogic::OnCheckUserOffline(Callback<void(bool)> answer) {
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance(); runtime && runtime->hasLoggedIn()) {
        answer(true);
        return;
    }
    // The player is told that the network is needed; the answer no comes with the button.
    if (!ShowNotice("TID_UI_NO_NETWORK_SYSTEM_DESC", "TID_UI_CONFIRM", {this, [answer] { answer(false); }}))
        answer(false);
}

void ZGameLogic::OnShowUserConflict() {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return;
    dialogs->ClearDialogsTillLevel(dialogsKeptForConflict);
    const Action signInAgain = {this, [this] {
                                    GetEventComp()->Send(GameEvents::ProcessConflict::Create());
                                    GetEventComp()->Send(GameEvents::StartLogin::Create());
                                }};
    if (const Handle<ZCommonMessageDialog> notice = ShowNotice("TID_UI_OTHER_LOGIN", "TID_UI_RECONNECT", signInAgain))
        notice->DisableBackKey();
}

bool ZGameLogic::RefreshNormalDayChange() {
    const int day = ZTimeUtils::TimeToDateInt(ZTimeUtils::GetNormalRefreshTime());
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (day == userData->lastRefreshNormalTime())
        return false;
    userData->lastRefreshNormalTime(day);
    return true;
}

bool ZGameLogic::OnDailyCheck() {
    if (RefreshNormalDayChange())
        GetEventComp()->Send(GameEvents::NormalDayRefresh::Create());
    return false;
}

void ZGameLogic::OnLoginFinished() {
    if (_updatePerSecHdl)
        _updatePerSecHdl->Stop();
    if (RefreshNormalDayChange())
        GetEventComp()->Send(GameEvents::NormalDayRefresh::Create());
    else
        GetEventComp()->Send(GameEvents::NormalDayNotRefreshWhenLogin::Create());
    _updatePerSecHdl =
        ZTimerManager::ScheduleTimedCallback(*GetObject(), dailyCheckInterval, {this, &ZGameLogic::OnDailyCheck});
}

void ZLoadingLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ShowLoadingDialogEvent>({this, [](GameEvents::ShowLoadingDialogEvent* event) {
                                                            const Action covered = event ? event->callback : Action();
                                                            if (const Handle<ZFUIManager> dialogs =
                                                                    ZFUIManager::Instance())
                                                                dialogs->ShowLoadingDialog(covered);
                                                            else
                                                                covered();
                                                        }});
    events->Listen<GameEvents::HideLoadingDialogEvent>({this, []() {
                                                            if (const Handle<ZFUIManager> dialogs =
                                                                    ZFUIManager::Instance())
                                                                dialogs->HideLoadingDialog();
                                                        }});
}

void ZLoginLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::StartLogin>(
        {this, [events]() { events->Send(GameEvents::LoadLocalUserData::Create()); }});
}

void ZAccountLogic::registerEvents() {
    GetEventComp()->Listen<GameEvents::UserProfilesMergeConflict>({this, []() {}});
}
