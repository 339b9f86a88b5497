#include "app/login/StartupCommands.h"

#include "app/loading/KTLoadingService.h"
#include "app/runtime/ZGameRuntime.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

void StartCommand::Execute() {}

void PreLoginCommand::Execute() {
    Service<KTLoadingService>().ReportProgress<PreLoginCommand>(1.0f);
}

void FacebookLoginCommand::Execute() {
    Service<KTLoadingService>().ReportProgress<FacebookLoginCommand>(1.0f);
}

void AppleLoginCommand::Execute() {
    Service<KTLoadingService>().ReportProgress<AppleLoginCommand>(1.0f);
}

void LoginCommand::Execute() {
    // No server answers here yet, so the game starts offline with the local data; the runtime stays offline.
    Log::Info("no game server is configured; starting offline");
    Service<KTLoadingService>().ReportProgress<LoginCommand>(1.0f);
}

void PostLoginCommand::Execute() {
    if (const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance())
        runtime->GetObject()->SetActive(true);
    else
        Log::Error("the main scene has no game runtime");
    Service<KTLoadingService>().ReportProgress<PostLoginCommand>(1.0f);
}

void StartupSequenceCompleteCommand::Execute() {
    Service<KTLoadingService>().ReportProgress<StartupSequenceCompleteCommand>(1.0f);
}
