/*
 * Decides whether a request may go out by joining three things: a configured server address, the
 * device's network report or its forced value, and the result of the last ping. Answers from the
 * server and the ping loop both write that last result. When there is no connection, the popup's
 * closing leads either to a reconnect or to the caller's callback, and the start-up command uses
 * this to hold its sequence.
 */
#include "server/ConnectivityService.h"
#include "app/context/ApplicationContext.h"
#include "app/login/LoginCommand.h"
#include "app/login/ReconnectCommands.h"

#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/net/Http.h"
#include "server/ResponseHandlingService.h"
#include "ui/popup/PopupView.h"
#include "ui/popup/ShowPopupData.h"

// Reachability

Tobrin::NetworkStatusManager& Tobrin::NetworkStatusManager::Instance() {
    return Service<NetworkStatusManager>();
}

bool Tobrin::NetworkStatusManager::IsInternetReachable() {
    // A forced state answers before the reachability service is looked up.
    switch (Instance().reachableStatus) {
    case ReachableStatus::ForceTrue: return true;
    case ReachableStatus::ForceFalse: return false;
    case ReachableStatus::Real: break;
    }
    return Service<NetworkReachability>().IsReachable();
}

std::unique_ptr<NetworkReachability> NetworkReachability::MakeDefault() {
    return std::make_unique<NetworkReachability>();
}

bool NetworkReachability::IsReachable() const {
    return true;
}

// The service

namespace {

// Without a game server address the game plays offline: no request can be sent, whatever the device reports.
bool HasGameServer() {
    return !ApplicationContext::Instance().ServerUrl().empty();
}

} // namespace

void ConnectivityService::Inject(Injector& inject) {
    inject(ShowPopupSignal_);
    inject(ReconnectSignal_);
}

void ConnectivityService::OnInjected() {
    PostConstruction();
}

void ConnectivityService::PostConstruction() {
    // Replaces a signal that the accessor may have made earlier, so listeners belong on it only
    // after injection.
    requestSucceededSignal = std::make_unique<Signal<>>();
}

ConnectivityService::~ConnectivityService() {
    Deconstruct();
}

int ConnectivityService::ConnectionRetryTimeout() const {
    return CONNECTION_RETRY_TIMEOUT;
}

int ConnectivityService::ConnectionRetryCount() const {
    return connectionRetryCount;
}

void ConnectivityService::ConnectionRetryCount(int count) {
    connectionRetryCount = count;
}

bool ConnectivityService::IsInternetReachable() const {
    // The ping result starts as true and only the ping loop clears it, so without that loop the
    // first two conditions decide.
    return HasGameServer() && Tobrin::NetworkStatusManager::IsInternetReachable() && _lastPingReachable;
}

Signal<>& ConnectivityService::RequestSucceededSignal() {
    if (!requestSucceededSignal)
        requestSucceededSignal = std::make_unique<Signal<>>();
    return *requestSucceededSignal;
}

void ConnectivityService::ShowNoConnection(bool relogin, Action callback) {
    // Offline by configuration there is nothing to connect to, so no window asks the player to try again: the
    // follow-up runs as if it had been closed at once.
    if (!HasGameServer())
        return OnConnectionRelogin(relogin, callback);
    auto context = MakeRef<ClosePopupContext>();
    // The follow-up is attached before the popup is dispatched, so it is in place however soon the
    // popup closes.
    context->ClosedPromise.Finally({this, [this, relogin, callback] { OnConnectionRelogin(relogin, callback); }});
    if (ShowPopupSignal_)
        ShowPopupSignal_->Dispatch(MakeRef<ShowPopupData>(PopupType::NoConnection, std::any(context),
                                                          PopupPriorityType::Critical, PopupAction::Tail, false,
                                                          GameState::All));
}

void ConnectivityService::OnConnectionRelogin(bool relogin, Action callback) {
    // A relogin takes the place of the callback, which is then not called.
    if (relogin) {
        if (ReconnectSignal_)
            ReconnectSignal_->Dispatch();
    } else if (callback) {
        callback();
    }
}

void ConnectivityService::SuccessfulConnectionResponse() {
    // Tells the next round of the ping loop that the server has already proved reachable.
    _connectivityCheckedExternally = true;
    _lastPingReachable = true;
    RequestSucceededSignal().Dispatch();
}

void ConnectivityService::StartPingCheck() {
    if (!pingRoutine.IsRunning())
        pingRoutine = Scheduler::Start(this, CheckPing());
}

void ConnectivityService::Deconstruct() {
    if (pingRoutine.IsRunning())
        pingRoutine.Stop();
    pingRoutine = {};
}

Routine ConnectivityService::CheckPing() {
    for (;;) {
        co_await RealSeconds{CONNECTION_PING_CHECK_TIME};
        // Asks the device's state and not this service's own IsInternetReachable, which includes
        // the last ping result: one failed ping would then keep the loop from ever pinging again.
        if (!Tobrin::NetworkStatusManager::IsInternetReachable()) {
            _lastPingReachable = false;
            continue;
        }
        // An answer spares one round only. If one arrives at 4 s, the check at 10 s skips its
        // ping, and the next round pings unless another answer has come.
        if (_connectivityCheckedExternally) {
            _connectivityCheckedExternally = false;
            _lastPingReachable = true;
            continue;
        }
        const std::string url = Service<Settings>().GetString(CONNECTION_PING_CHECK_URL, "");
        const Ref<HttpTransfer> ping = Service<Http>().Get(url);
        co_await Ref<Operation>(ping);
        _lastPingReachable = ping->Succeeded();
    }
}

// The start-up check

void CheckConnectivityCommand::Inject(Injector& inject) {
    inject(ConnectivityService_);
}

void CheckConnectivityCommand::Execute() {
    if (!ConnectivityService_ || ConnectivityService_->IsInternetReachable())
        return;
    // Retain has to come first: without a server address the follow-up runs inside
    // ShowNoConnection, and its Release would otherwise precede the Retain.
    Retain();
    ConnectivityService_->ShowNoConnection(false, {this, [this] { Release(); }});
}
