#include "analytics/TAUtil.h"

#include "platform/base/Service.h"
#include "platform/sdk/Reporting.h"

#include <nlohmann/json.hpp>

void TAUtil::Track(std::string_view eventName, Json properties, std::string_view appId, CallSite where) {
    (void)appId;
    if (!properties.is_object())
        properties = Json::object();
    properties["member_name"] = where.Member();
    properties["file_path"] = where.File();
    properties["line_number"] = where.Line();
    Service<Analytics>().LogEvent(std::string(eventName), properties);
}

void TAUtil::UserSet(const Json& properties, std::string_view appId) {
    (void)appId;
    if (!properties.is_object())
        return;
    for (const auto& [name, value] : properties.items())
        Service<Analytics>().SetUserProperty(name, value.is_string() ? value.get<std::string>() : value.dump());
}
