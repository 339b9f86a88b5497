#pragma once

#include "platform/base/Json.h"
#include "platform/base/Log.h"

#include <functional>
#include <string_view>

// Where the views' analytics records go: opens, closes, initialisations and clicks. The analytics feature fills the
// sink when it starts; until then records go nowhere. A service.
struct ViewTracking {
    std::function<void(std::string_view eventName, Json properties, const CallSite& where)> sink;

    void Track(std::string_view eventName, Json properties, const CallSite& where) const {
        if (sink)
            sink(eventName, std::move(properties), where);
    }
};
