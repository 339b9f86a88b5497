#pragma once

#include "platform/base/Object.h"

class ZGameEventComponent;

// What a socket connection's owner shows while it waits: the waiting overlay with a connection message. Call them
// on the main thread.

class DefaultHandler {
public:
    explicit DefaultHandler(Handle<ZGameEventComponent> ec);
    virtual ~DefaultHandler() = default;

    // Shows the overlay once for a run of true, and hides it once when it turns false.
    void ShowWaiting(bool value);

protected:
    Handle<ZGameEventComponent> _ec;
    bool watingDisplay = false;
};

class MatchingHandler : public DefaultHandler {
public:
    explicit MatchingHandler(Handle<ZGameEventComponent> ec);
};

// The same while a game reconnects.
class GameHandler {
public:
    void ShowWaiting(bool value);

private:
    bool watingDisplay = false;
};
