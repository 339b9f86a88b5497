#pragma once

#include "platform/base/Json.h"
#include "platform/base/Log.h"

#include <string_view>

// The game's door to the analytics service: tracked events and user properties, sent through the analytics back end.
class TAUtil {
public:
    // Sends an event with the caller's member, file and line added to its properties (a new object when null).
    static void Track(std::string_view eventName, Json properties, std::string_view appId = "", CallSite where = {});
    // Sets each property (name to value) on the player; texts are sent as they are, other values as JSON text.
    static void UserSet(const Json& properties, std::string_view appId = "");
};
