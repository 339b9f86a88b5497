#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"

// Whether the game server can be reached now.
class IConnectivityService {
public:
    virtual ~IConnectivityService() = default;
    virtual bool IsInternetReachable() const = 0;
    // Queues the no-connection popup. Once it has closed, `relogin` signs in again; otherwise the callback runs.
    virtual void ShowNoConnection(bool relogin, Action callback) {}

    // How often the player has tried again from the no-connection popup.
    int ConnectionRetryCount = 0;
    // Raised when a request to the game server has been answered.
    Signal<> RequestSucceededSignal;
};
