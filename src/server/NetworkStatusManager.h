#pragma once

#include <optional>

// Whether the internet can be reached: forced either way by a developer or a test, else what the platform reports
// through the game context's connectivity service (reachable when there is none yet). A service.
class NetworkStatusManager {
public:
    static bool IsInternetReachable();

    // Empty follows the platform.
    std::optional<bool> forced;
};
