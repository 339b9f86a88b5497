/*
 * Gives callers the outcomes of an unreachable server without opening a transfer.
 */
#include "server/OfflineGameServer.h"

#include "app/login/ReconnectCommands.h"
#include "platform/inject/Binder.h"

Promise<Ref<proto::LoginRes>> OfflineGameServerMediator::RequestLogin(RequestLoginData requestLoginData) {
    // Code 0 is the number for no answer, and the exception holds no response.
    return Promise<Ref<proto::LoginRes>>::Rejected(
        GameServerCommunicationException<proto::LoginRes>("no game server is configured", 0));
}

Promise<Ref<proto::SaveUserDataRes>>
OfflineGameServerMediator::RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) {
    return {};
}

bool OfflineConnectivityService::IsInternetReachable() const {
    return false;
}

void OfflineConnectivityService::Inject(Injector& inject) {
    // The signal is optional: when it is not bound the reference stays null, and a relogin in
    // ShowNoConnection then does nothing.
    if (inject.GetBinder().IsBound<ReconnectSignal>())
        inject(reconnectSignal);
}

void OfflineConnectivityService::ShowNoConnection(bool relogin, Action callback) {
    if (!relogin)
        return callback();
    if (reconnectSignal)
        reconnectSignal->Dispatch();
}
