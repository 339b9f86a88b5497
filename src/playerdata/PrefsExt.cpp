#include "playerdata/PrefsExt.h"

#include "platform/base/Log.h"

void PrefsExt::LogFailure(const std::exception& error, std::string_view key) {
    // The library's messages quote the text they failed on, which may be a token.
    std::string kind = "the value cannot be converted";
    if (dynamic_cast<const nlohmann::json::parse_error*>(&error))
        kind = "the stored text is not JSON";
    else if (dynamic_cast<const nlohmann::json::type_error*>(&error) ||
             dynamic_cast<const nlohmann::json::out_of_range*>(&error))
        kind = "the stored JSON is not a record of that kind";
    Log::Error(kind + " :" + std::string(key));
}
