#include "app/inject/GameContexts.h"

#include "app/context/ApplicationContext.h"
#include "app/inject/ApplicationLifecycle.h"
#include "app/login/LoginCommand.h"
#include "app/login/LoginContext.h"
#include "app/login/ReconnectCommands.h"
#include "app/login/StartupCommands.h"
#include "app/preloader/PreloaderCommands.h"
#include "app/preloader/PreloaderUIView.h"
#include "core/DelayedDispatcher.h"
#include "core/ZSingleton.h"
#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Service.h"
#include "server/OfflineGameServer.h"

namespace {

struct NextSession {
    std::optional<KTSessionType> kind;
};

} // namespace

void KTCommonContext::MapBindings() {
    Injection().Bind<IDelayedDispatcher>().ToSingleton<DelayedDispatcher>();
    BindCommands<LogoutToPreloaderSignal>().To<LogoutToPreloaderCommand>();
}

void KTPreloaderContext::MapBindings() {
    KTCommonContext::MapBindings();
    BindMediator<PreloaderUIView, PreloaderUIMediator>();
    BindCommands<PreStartSignal>()
        .To<LoadServerGlobalConfigCommand>()
        .To<AssetUpdateCommand>()
        .To<ConfigSetupCommand>()
        .To<LoadMainSceneCommand>()
        .InSequence();
}

void KTGameContext::MapBindings() {
    KTCommonContext::MapBindings();
    BindMediator<ApplicationLifecycleView, ApplicationLifecycleMediator>();
    BindCommands<ApplicationPauseSignal>().To<ApplicationPauseCommand>();
    BindCommands<ApplicationQuitSignal>().To<ApplicationQuitCommand>();
    BindCommands<ApplicationFocusSignal>().To<ApplicationFocusCommand>();
    Injection().Bind<ApplicationBackSignal>().ToSingleton();
    Injection().Bind<ContextBeingDestroyedSignal>().ToSingleton();
    // The one clock of the game, which the rest of the game reads too.
    Injection().Bind<IServerTimeTranslator>().ToValue(Ref<IServerTimeTranslator>(
        std::shared_ptr<IServerTimeTranslator>(std::shared_ptr<void>(), &ServerTimeTranslator::Instance())));
    Injection().Bind<LoginContext>().ToSingleton();
    Injection().Bind<LoginSettingsModel>().ToSingleton();
    Injection().Bind<ShowLoginPopupSignal>().ToSingleton();
    Injection().Bind<ResponseLoginSuccessSignal>().ToSingleton();
    Injection().Bind<StartupSequenceCompleteSignal>().ToSingleton();
    // The game server client takes these places once it exists; until then the game plays offline.
    Injection().Bind<IGameServerMediatorService>().ToSingleton<OfflineGameServerMediator>();
    Injection().Bind<IConnectivityService>().ToSingleton<OfflineConnectivityService>();
    BindCommands<ReconnectSignal>().To<ReconnectCommand>();
    BindCommands<FullStateUpdateSignal>().To<FullStateUpdateCommand>();
    BindCommands<StartSignal>()
        .To<StartCommand>()
        .To<PreLoginCommand>()
        .To<FacebookLoginCommand>()
        .To<AppleLoginCommand>()
        .To<LoginCommand>()
        .To<PostLoginCommand>()
        .To<StartupSequenceCompleteCommand>()
        .InSequence();
}

void KTGameContext::Start() {
    KTCommonContext::Start();
    Injection().Get<StartSignal>()->Dispatch();
}

void KTPreloaderBootstrap::OnCreated() {
    MakeContext<KTPreloaderContext>().Start();
}

void KTGameRoot::OnCreated() {
    Service<SingletonViewRoot>().root = GetObject();
    MakeContext<KTGameContext>().Start();
}

void KTLogoutContext::SetNextSessionType(std::optional<KTSessionType> nextSessionType) {
    Service<NextSession>().kind = nextSessionType;
}

std::optional<KTSessionType> KTLogoutContext::AutoUseSessionType() {
    return Service<NextSession>().kind;
}
