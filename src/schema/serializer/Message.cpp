#include "schema/serializer/Message.h"

#include <nlohmann/json.hpp>

#include <fmt/format.h>

const FieldInfo* MessageInfo::FindField(std::string_view fieldName) const {
    for (const FieldInfo& field : fields)
        if (field.name == fieldName)
            return &field;
    return nullptr;
}

const FieldInfo* MessageInfo::FindField(int number) const {
    for (const FieldInfo& field : fields)
        if (field.number == number)
            return &field;
    return nullptr;
}

std::string EnumInfo::NameOf(int32_t value) const {
    for (const EnumMember& member : members)
        if (member.value == value)
            return std::string(member.name);
    return std::to_string(value);
}

const EnumMember* EnumInfo::FindMember(std::string_view memberName) const {
    for (const EnumMember& member : members)
        if (member.name == memberName)
            return &member;
    return nullptr;
}

bool EnumInfo::HasMember(int32_t value) const {
    for (const EnumMember& member : members)
        if (member.value == value)
            return true;
    return false;
}

Json ToJson(const Message& record) {
    Json object = Json::object();
    for (const FieldInfo& field : record.Info().fields)
        object[std::string(field.name)] = field.get(record);
    return object;
}

void FromJson(Message& record, const Json& object) {
    if (!object.is_object())
        throw InvalidRecordError(
            fmt::format("A {} is given as an object, not as {}", record.Info().fullName, object.dump()));
    for (const auto& [name, value] : object.items()) {
        const FieldInfo* field = record.Info().FindField(name);
        if (!field)
            throw InvalidRecordError(fmt::format("{} has no field {}", record.Info().fullName, name));
        field->set(record, value);
    }
}

#include "schema/serializer/Fields.h"

Json wire::JsonCodec<std::optional<std::string>>::To(const std::optional<std::string>& value) {
    if (!value)
        return nullptr;
    std::string text;
    for (const unsigned char byte : *value)
        text += fmt::format("{:02x}", byte);
    return text;
}

void wire::JsonCodec<std::optional<std::string>>::From(const Json& json, std::optional<std::string>& value) {
    if (json.is_null()) {
        value.reset();
        return;
    }
    const std::string text = json.is_string() ? json.get<std::string>() : std::string("?");
    if (text.size() % 2 != 0 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw InvalidRecordError("Expected bytes as hexadecimal text, not " + json.dump());
    std::string bytes;
    for (size_t i = 0; i < text.size(); i += 2)
        bytes.push_back(static_cast<char>(std::stoi(text.substr(i, 2), nullptr, 16)));
    value = std::move(bytes);
}

bool FieldInfo::IsList() const {
    return shape == FieldShape::Repeated || shape == FieldShape::Packed;
}
