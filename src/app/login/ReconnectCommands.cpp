#include "app/login/ReconnectCommands.h"

#include "app/inject/GameContexts.h"
#include "app/login/LoginContext.h"
#include "core/DelayedDispatcher.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Scenes.h"

void ReconnectCommand::Inject(Injector& inject) {
    inject(logoutToPreloaderSignal);
    inject(loginContext);
}

void ReconnectCommand::Execute() {
    LogoutToPreloaderData data;
    data.SessionType = loginContext && loginContext->LoginSequenceFinished ? KTLoadingContext::SessionType()
                                                                           : KTSessionType::ManualLoginSelection;
    logoutToPreloaderSignal->Dispatch(data);
}

void LogoutToPreloaderCommand::Inject(Injector& inject) {
    inject(DelayedDispatcher);
}

void LogoutToPreloaderCommand::Execute() {
    const LogoutToPreloaderData data = Value<LogoutToPreloaderData>();
    DelayedDispatcher->Dispatch({Unowned, [data] { ProcessReload(data); }}, DELAY_BEFORE_RELOGOUT);
}

void LogoutToPreloaderCommand::ProcessReload(LogoutToPreloaderData data) {
    PerfromReload(data);
}

void LogoutToPreloaderCommand::PerfromReload(LogoutToPreloaderData data) {
    KTLogoutContext::SetNextSessionType(data.SessionType);
    PreloaderUtils::SaveLastUsedSessionType(data.SessionType);
    Service<Scenes>().Load(PRELOADER_SCENE_NAME);
}

void FullStateUpdateCommand::Execute() {
    Log::Info("FullStateUpdateCommand Execute");
}
