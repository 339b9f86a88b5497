#include "app/runtime/ZGameLogic.h"

#include "legacy_dialogs/settings/ZMainSettingDialog.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "core/timers/LoopedCallback.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/scene/SceneObject.h"

namespace {

constexpr int homeFrameRate = 30;
constexpr float dailyCheckInterval = 1.0f;

void SetFrameRate(int framesPerSecond) {
    Service<Application>().frameRateCap = framesPerSecond;
}

} // namespace

void ZGameLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::GameStart>({this, [this]() { OnGameStart(); }});
    events->Listen<GameEvents::GameAskForQuit>({this, []() {
                                                    Log::Info("quitting was asked for");
                                                    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
                                                        dialogs->PushDialogIfNotExist(
                                                            ZMainAndroidQuitDialog::DialogName);
                                                }});
    events->Listen<GameEvents::GameVersionUpdate>(
        {this, [](GameEvents::GameVersionUpdate* update) { ZMainVersionUpdateDialog::Show(update->force); }});
    events->Listen<GameEvents::GameQuit>({this, [this]() { OnGameQuit(); }});
    events->Listen<GameEvents::CheckUserOffline>({this, [](GameEvents::CheckUserOffline* query) {
                                                      // Signed in, the answer comes at once; otherwise the player is
                                                      // told that the network is needed and the answer is no.
                                                      const bool signedIn = ZGameRuntime::Instance()->hasLoggedIn();
                                                      if (!signedIn)
                                                          Log::Info("TID_UI_NO_NETWORK_SYSTEM_DESC");
                                                      query->callback(signedIn);
                                                  }});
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
    SetFrameRate(homeFrameRate);
}

void ZGameLogic::OnGameQuit() {
    Service<Application>().Quit();
}

bool ZGameLogic::RefreshNormalDayChange() {
    const int day = ZTimeUtils::TimeToDateInt(ZTimeUtils::GetNormalRefreshTime());
    if (day == lastRefreshNormalTime)
        return false;
    lastRefreshNormalTime = day;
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
