#include "server/OfflineGameServer.h"

Promise<Ref<proto::LoginRes>> OfflineGameServerMediator::RequestLogin(RequestLoginData requestLoginData) {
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
