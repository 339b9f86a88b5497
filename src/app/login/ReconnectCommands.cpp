/*
 * Prepares a return to the preloader scene in one command and carries such a request out in
 * another. After a delay the second may sign out, then stores the session kind and loads the
 * scene.
 */
#include "app/login/ReconnectCommands.h"

#include "app/inject/GameContexts.h"
#include "app/login/LoginContext.h"
#include "core/DelayedDispatcher.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/inject/Binder.h"
#include "platform/scene/Scenes.h"
#include "server/signin/KTFacebookService.h"

void ReconnectCommand::Inject(Injector& inject) {
    inject(logoutToPreloaderSignal);
    inject(loginContext);
}

void ReconnectCommand::Execute() {
    LogoutToPreloaderData data;
    // A null context counts as an unfinished sequence and gives ManualLoginSelection.
    data.SessionType = loginContext && loginContext->LoginSequenceFinished ? KTLoadingContext::SessionType()
                                                                           : KTSessionType::ManualLoginSelection;
    logoutToPreloaderSignal->Dispatch(data);
}

void LogoutToPreloaderCommand::Inject(Injector& inject) {
    inject(DelayedDispatcher);
    // Injected only when bound; otherwise ProcessReload goes straight to the reload.
    if (inject.GetBinder().IsBound<IKTFacebookService>())
        inject(KTFacebookService);
}

void LogoutToPreloaderCommand::Execute() {
    ParamLogoutToPreloaderData = Value<LogoutToPreloaderData>();
    DelayedDispatcher->Dispatch(
        {Unowned, [data = ParamLogoutToPreloaderData, facebook = KTFacebookService] { ProcessReload(data, facebook); }},
        DELAY_BEFORE_RELOGOUT);
}

void LogoutToPreloaderCommand::ProcessReload(LogoutToPreloaderData data, Ref<IKTFacebookService> facebook) {
    if (data.LogOutFacebook && facebook && facebook->IsLoggedIn()) {
        facebook->Logout().Finally({Unowned, [data] { PerfromReload(data); }});
        // Without this return the scene would load at once and again after the sign-out.
        return;
    }
    PerfromReload(data);
}

void LogoutToPreloaderCommand::PerfromReload(LogoutToPreloaderData data) {
    // Both stores come before the load, so the session kind is in place when the preloader starts.
    KTLogoutContext::SetNextSessionType(data.SessionType);
    PreloaderUtils::SaveLastUsedSessionType(data.SessionType);
    Service<Scenes>().Load(PRELOADER_SCENE_NAME);
}

void FullStateUpdateCommand::Execute() {
    Log::Info("FullStateUpdateCommand Execute");
}
