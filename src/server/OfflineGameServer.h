#pragma once

#include "server/IConnectivityService.h"
#include "server/IGameServerMediatorService.h"

// The game server of a game with no server address: every login fails at once, as with no answer, so that the game
// starts offline, and uploads wait for a server that never answers.
class OfflineGameServerMediator : public IGameServerMediatorService {
public:
    Promise<Ref<proto::LoginRes>> RequestLogin(RequestLoginData requestLoginData) override;
    Promise<Ref<proto::SaveUserDataRes>>
    RequestSaveUserData(std::vector<Ref<proto::SaveUserDataReq::Data>> datas) override;
};

// A network that never reaches a game server.
class OfflineConnectivityService : public IConnectivityService {
public:
    bool IsInternetReachable() const override;
};
