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

class Injector;
class ReconnectSignal;

// A network that never reaches a game server. It has no window to tell the player so: asked to, it goes on as if
// the player had closed that window at once.
class OfflineConnectivityService : public IConnectivityService {
public:
    void Inject(Injector& inject);
    bool IsInternetReachable() const override;
    // A relogin goes back to the preloader, where the player chooses again; otherwise the callback runs.
    void ShowNoConnection(bool relogin, Action callback) override;

    Ref<ReconnectSignal> reconnectSignal;
};
