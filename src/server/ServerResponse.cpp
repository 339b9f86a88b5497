/*
 * Turns responses and messages into log text and holds the shared default settings. MessageText
 * converts the message to JSON, strips the session members from that copy at every depth, and puts
 * the message's name in front.
 */
#include "server/ServerResponse.h"

#include <fmt/format.h>

namespace {

// Members that identify a session; a text meant for a log leaves them out.
constexpr std::string_view secretMembers[] = {"sessionToken", "_sessionToken", "sessionCode"};

void DropSecrets(Json& json) {
    if (json.is_object()) {
        // Erasing comes before the walk, so no member is removed while the object is being
        // iterated, and dropped values are not descended into.
        for (const std::string_view member : secretMembers)
            json.erase(std::string(member));
        for (auto& [name, value] : json.items())
            DropSecrets(value);
    } else if (json.is_array()) {
        for (auto& value : json)
            DropSecrets(value);
    }
}

} // namespace

std::string ServerResponse::ToString() const {
    return fmt::format(
        "\n[ServerResponse]\nResponseStatus: {}\nResponseData: {} bytes\nErrorMessage: {}\nRetryCount: {}",
        EnumName(ResponseStatus), ResponseData.size(), ErrorMessage, RetryCount);
}

const RequestParameters& RequestParameters::DefaultParameters() {
    static const RequestParameters parameters;
    return parameters;
}

const CommunicatorSettings& CommunicatorSettings::Default() {
    static const CommunicatorSettings DefaultSettings;
    return DefaultSettings;
}

std::string ServerResponseText::MessageText(const Message& message) {
    Json json = ToJson(message);
    DropSecrets(json);
    return std::string(message.Info().name) + " " + json.dump();
}
