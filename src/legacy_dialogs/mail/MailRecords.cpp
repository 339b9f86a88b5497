/*
 * Converts a player's mails between JSON and nested records, from the mail through its content
 * down to the sender and the rewards. Reading creates new nested objects instead of filling the
 * old ones. A missing key, or a text or number of the wrong type, becomes an empty text, 0 or
 * null, but a mail with no content throws. The sender's name and picture path are unescaped when
 * read and get their quotes escaped when written, while the other texts pass through unchanged.
 */
#include "legacy_dialogs/mail/MailRecords.h"

#include <nlohmann/json.hpp>

namespace ZJson {

namespace {

std::string Text(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}

int32_t Number(const Json& json, const char* key) {
    const auto found = json.find(key);
    // Fractions are accepted and lose the part after the point: 2.9 reads as 2.
    return found != json.end() && found->is_number() ? found->get<int32_t>() : 0;
}

Json Value(const Json& json, const char* key) {
    const auto found = json.find(key);
    return found != json.end() ? *found : Json();
}

} // namespace

std::string Unescape(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // A lone backslash at the very end has nothing to resolve and is kept as it is.
        if (text[i] != '\\' || i + 1 == text.size()) {
            out += text[i];
            continue;
        }
        const char next = text[++i];
        switch (next) {
        case 'n': out += '\n'; break;
        case 't': out += '\t'; break;
        case 'r': out += '\r'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        // An escaped quote or backslash also lands here and comes out as the bare character.
        default: out += next; break;
        }
    }
    return out;
}

std::string EscapeQuotes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        if (c == '"')
            out += '\\';
        out += c;
    }
    return out;
}

// MailFromData

void MailFromData::ReadJson(const Json& json) {
    id = Text(json, "id");
    name = Unescape(Text(json, "name"));
    img = Unescape(Text(json, "img"));
}

Json MailFromData::WriteJson() const {
    return Json{{"id", id}, {"name", EscapeQuotes(name)}, {"img", EscapeQuotes(img)}};
}

// MailDataReward

void MailDataReward::ReadJson(const Json& json) {
    itemId = Number(json, "id");
    itemCount = Number(json, "count");
}

Json MailDataReward::WriteJson() const {
    return Json{{"id", itemId}, {"count", itemCount}};
}

// MailData

void MailData::ReadJson(const Json& json) {
    rewards.clear();
    // An input that isn't an object ends with this empty object as extra, whereas an object
    // without the key gets null below.
    extra = Json::object();
    if (!json.is_object())
        return;
    if (const auto list = json.find("rewards"); list != json.end() && list->is_array())
        for (const Json& element : *list) {
            // An element of the wrong kind still adds a reward, with id 0 and count 0, so the list
            // keeps its length and order.
            auto reward = std::make_shared<MailDataReward>();
            if (element.is_object())
                reward->ReadJson(element);
            rewards.push_back(std::move(reward));
        }
    extra = Value(json, "extra");
}

Json MailData::WriteJson() const {
    Json json = Json::object();
    if (!rewards.empty()) {
        Json list = Json::array();
        for (const Ref<MailDataReward>& reward : rewards)
            if (reward)
                list.push_back(reward->WriteJson());
        json["rewards"] = std::move(list);
    }
    json["extra"] = extra;
    return json;
}

// MailContent

void MailContent::ReadJson(const Json& json) {
    type = Text(json, "type");
    from = std::make_shared<MailFromData>();
    if (const auto sender = json.find("from"); sender != json.end() && sender->is_object())
        from->ReadJson(*sender);
    message = Text(json, "message");
    message_id = Text(json, "message_id");
    message_params = Value(json, "message_params");
    title = Text(json, "title");
    title_id = Text(json, "title_id");
    title_params = Value(json, "title_params");
    data = std::make_shared<MailData>();
    data->ReadJson(Value(json, "data"));
}

Json MailContent::WriteJson() const {
    Json json = Json::object();
    json["type"] = type;
    if (from)
        json["from"] = from->WriteJson();
    json["message"] = message;
    json["message_id"] = message_id;
    json["message_params"] = message_params;
    json["title"] = title;
    json["title_id"] = title_id;
    json["title_params"] = title_params;
    if (data)
        json["data"] = data->WriteJson();
    return json;
}

// Mail

void Mail::ReadJson(const Json& json) {
    id = Text(json, "_id");
    content = std::make_shared<MailContent>();
    // When this throws, the id and a blank content are already set, while the receiver and the
    // time keep their old values.
    content->ReadJson(json.at("content"));
    to = Text(json, "to");
    createdTime = Number(json, "created_time");
}

Json Mail::WriteJson() const {
    // A null content is written as an empty object, because a missing key would make ReadJson
    // throw.
    return Json{{"_id", id},
                {"content", content ? content->WriteJson() : Json::object()},
                {"to", to},
                {"created_time", createdTime}};
}

} // namespace ZJson
