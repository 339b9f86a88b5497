#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Settings the server may send to override the deployment's; every value is absent until sent.
struct RemoteConfig {
    std::optional<bool> FPSMonitorDisableAlerts;
    std::optional<int32_t> FPSMonitorLowValueThreshold;
    std::optional<bool> FacebookOpenGraph;
    std::string FacebookOpenGraphInviteId;
    std::optional<bool> FacebookUseLocation;
    std::vector<std::string> DevEnvUrls;
};
