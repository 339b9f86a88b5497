#pragma once

#include "platform/base/Json.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <string>
#include <vector>

// The mails that the game server keeps for a player, as they travel in JSON. Readers never fail on a missing key:
// texts read as empty, numbers as 0.
namespace ZJson {

// Who sent a mail. Name and picture are stored with their escape sequences resolved.
class MailFromData {
public:
    void ReadJson(const Json& json);
    Json WriteJson() const;

    std::string id;
    std::string name;
    // A content path of the sender's picture.
    std::string img;
};

class MailDataReward {
public:
    void ReadJson(const Json& json);
    Json WriteJson() const;

    int32_t itemId = 0;
    int32_t itemCount = 0;
};

// What a mail carries.
class MailData {
public:
    void ReadJson(const Json& json);
    Json WriteJson() const;

    std::vector<Ref<MailDataReward>> rewards;
    Json extra;
};

class MailContent {
public:
    static constexpr const char* SystemType = "system";
    static constexpr const char* FriendEnergyType = "friend_energy";

    void ReadJson(const Json& json);
    Json WriteJson() const;

    // "system", "friend_energy", or anything else for a mail from a friend.
    std::string type;
    Ref<MailFromData> from;
    std::string message;
    // The text key of the message, used when `message` is empty.
    std::string message_id;
    Json message_params;
    std::string title;
    std::string title_id;
    // An object whose field "p" lists the parameters of the title key.
    Json title_params;
    Ref<MailData> data;
};

class Mail {
public:
    // Throws nlohmann::json::exception when "content" is missing.
    void ReadJson(const Json& json);
    Json WriteJson() const;

    std::string id;
    Ref<MailContent> content = std::make_shared<MailContent>();
    // The receiver's user id.
    std::string to;
    // Unix seconds.
    int32_t createdTime = 0;
};

// Resolves backslash escape sequences; an unknown one keeps its character.
std::string Unescape(const std::string& text);
// Puts a backslash before every double quote.
std::string EscapeQuotes(const std::string& text);

} // namespace ZJson
