#pragma once

// Whether the game server can be reached now.
class IConnectivityService {
public:
    virtual ~IConnectivityService() = default;
    virtual bool IsInternetReachable() const = 0;
};
