#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "platform/base/Scheduler.h"
#include "platform/inject/Binder.h"
#include "platform/inject/Command.h"
#include "server/IConnectivityService.h"

#include <memory>

class ReconnectSignal;
class ShowPopupSignal;

namespace Tobrin {

// The device's report of whether any network is there, which the debug options can force either way.
class NetworkStatusManager {
public:
    NESTED_NAMED_ENUM(ReachableStatus, Real = 0, ForceTrue = 1, ForceFalse = 2);

    static NetworkStatusManager& Instance();
    static bool IsInternetReachable();

    ReachableStatus reachableStatus = ReachableStatus::Real;
};

} // namespace Tobrin

// Whether the operating system reports a network. A service; a desktop is taken as connected, and a request that
// cannot reach its server says so itself.
class NetworkReachability {
public:
    static std::unique_ptr<NetworkReachability> MakeDefault();
    virtual ~NetworkReachability() = default;
    virtual bool IsReachable() const;
};

// Answers whether a server request may be sent now, shows the no-connection popup with its follow-up, and records
// that an answer has come back. Without a game server address the game is offline: nothing may be sent, and the
// popup's follow-up runs at once, since there is nothing the player could connect to.
class ConnectivityService : public Object, public IConnectivityService {
public:
    static constexpr int CONNECTION_RETRY_TIMEOUT = 30;
    static constexpr float CONNECTION_PING_CHECK_TIME = 10;
    // The setting that holds the address the reachability check asks; empty means no check.
    static constexpr const char* CONNECTION_PING_CHECK_URL = "connectivity.ping_url";

    void Inject(Injector& inject);
    void OnInjected();
    // Makes the answer signal once the injections are in.
    void PostConstruction();
    ~ConnectivityService() override;

    int ConnectionRetryTimeout() const override;
    int ConnectionRetryCount() const override;
    void ConnectionRetryCount(int count) override;
    bool IsInternetReachable() const override;
    Signal<>& RequestSucceededSignal() override;
    void ShowNoConnection(bool relogin, Action callback) override;
    void SuccessfulConnectionResponse() override;

    // The reachability check, which nothing in the game starts: every 10 s, asks the check address unless an answer
    // has come back meanwhile.
    void StartPingCheck();
    void Deconstruct();

    Ref<ShowPopupSignal> ShowPopupSignal_;
    Ref<ReconnectSignal> ReconnectSignal_;

private:
    Routine CheckPing();
    void OnConnectionRelogin(bool relogin, Action callback);

    bool _connectivityCheckedExternally = false;
    bool _lastPingReachable = true;
    RoutineHandle pingRoutine;
    int connectionRetryCount = 0;
    std::unique_ptr<Signal<>> requestSucceededSignal;
};

// Holds the main scene's start-up on the no-connection popup while the device is offline; once the popup has
// closed, for whatever reason, the sequence goes on.
class CheckConnectivityCommand : public Command {
public:
    void Inject(Injector& inject) override;
    void Execute() override;

    Ref<IConnectivityService> ConnectivityService_;
};
