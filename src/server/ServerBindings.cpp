/*
 * Wires the server client into the injection binder, then builds its communicator in a separate
 * step. Bind has to run first, because SetupServerCommunicator fetches the session model and the
 * mediator that it registers. The communicator given to the mediator is the same object that is
 * bound for other users, so both share one in-process server.
 */
#include "server/ServerBindings.h"
#include "app/login/LoginCommand.h"
#include "app/login/ReconnectCommands.h"

#include "app/context/ApplicationContext.h"
#include "app/inject/ApplicationLifecycle.h"
#include "core/configuration/ConfigurationSettings.h"
#include "platform/inject/Binder.h"
#include "server/ConnectivityService.h"
#include "server/GameServerMediatorService.h"
#include "server/ResponseHandlingService.h"
#include "server/SessionModel.h"
#include "server/VirtualServer.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

namespace {

template <class T>
void BindOnce(Binder& binder) {
    if (!binder.IsBound<T>())
        binder.Bind<T>().ToSingleton();
}

} // namespace

void ServerBindings::Bind(Binder& binder) {
    BindOnce<ShowPopupSignal>(binder);
    BindOnce<ReconnectSignal>(binder);
    BindOnce<ContextBeingDestroyedSignal>(binder);
    BindOnce<FullStateUpdateSignal>(binder);
    BindOnce<ResponseLoginSuccessSignal>(binder);
    // With no manager bound, a null reference is registered in its place; SessionModel tests for
    // null and falls back to the device's own id.
    if (!binder.IsBound<IConfigurationManager>())
        binder.Bind<IConfigurationManager>().ToValue(Ref<IConfigurationManager>());
    binder.Bind<GameServerResponseDispatcher>().ToSingleton();
    binder.Bind<IConnectivityService>().ToSingleton<ConnectivityService>();
    binder.Bind<IResponseHandlingService>().ToSingleton<ResponseHandlingService>();
    binder.Bind<ISessionModel>().ToSingleton<SessionModel>();
    binder.Bind<LongLiveTokenUtility>().ToSingleton();
    binder.Bind<IGameServerMediatorService>().ToSingleton<GameServerMediatorService>();
}

Ref<IServerCommunicator> ServerBindings::CreateServerCommunicator(Binder& injectionBinder) {
    return MakeRef<VirtualGameServerCommunicator>(ApplicationContext::Instance().ServerUrl() + "/command",
                                                  injectionBinder.Get<ISessionModel>());
}

void ServerBindings::SetupServerCommunicator(Binder& binder) {
    // Made once and kept in a local, since each call of CreateServerCommunicator builds a new
    // object.
    const Ref<IServerCommunicator> communicator = CreateServerCommunicator(binder);
    binder.Get<IGameServerMediatorService>()->SetCommunicator(GameCommunicationType::Main, communicator, {});
    binder.Bind<IServerCommunicator>().ToValue(communicator);
}
