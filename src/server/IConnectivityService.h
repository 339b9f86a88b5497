#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Signal.h"

// Whether a server request may be sent now, the no-connection popup, and the record that an answer came back.
class IConnectivityService {
public:
    virtual ~IConnectivityService() = default;

    // Seconds; nothing reads it.
    virtual int ConnectionRetryTimeout() const = 0;
    virtual int ConnectionRetryCount() const = 0;
    virtual void ConnectionRetryCount(int count) = 0;
    virtual bool IsInternetReachable() const = 0;
    virtual Signal<>& RequestSucceededSignal() = 0;
    // Queues the no-connection popup. Once it has closed, `relogin` signs in again; otherwise the callback runs.
    virtual void ShowNoConnection(bool relogin, Action callback) = 0;
    // A server answer came back.
    virtual void SuccessfulConnectionResponse() = 0;
};
