#pragma once

// What the generated writers, readers and field tables share: one template per kind of field.

#include "schema/serializer/Message.h"
#include "schema/serializer/RecordMap.h"
#include "schema/serializer/Wire.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace wire {

template <class T>
constexpr bool isScalar = std::is_arithmetic_v<T> || std::is_enum_v<T>;

template <class T>
constexpr WireType ElementWireType = std::is_same_v<T, float> ? WireType::Fixed32 : WireType::Varint;

// A writer checks the record's class first, since a derived record would lose its own fields.
template <class T>
void CheckClass(const Message& record) {
    if (typeid(record) != typeid(T))
        throw InvalidRecordError(std::string("Unexpected sub-type: ") + std::string(record.Info().fullName));
}

[[noreturn]] inline void FailAbsentElement(std::string_view field) {
    throw InvalidRecordError("A list holds an absent element: " + std::string(field));
}

template <class T>
void WriteValue(Writer& writer, T value) {
    if constexpr (std::is_same_v<T, bool>)
        writer.Bool(value);
    else if constexpr (std::is_same_v<T, float>)
        writer.Float(value);
    else if constexpr (std::is_same_v<T, int64_t>)
        writer.Int64(value);
    else
        writer.Int32(static_cast<int32_t>(value));
}

// Scalars are always written, also when they are 0.
template <class T>
void WriteScalar(Writer& writer, int field, T value) {
    writer.Header(field, ElementWireType<T>);
    WriteValue(writer, value);
}

// Text is written only when it is not empty.
inline void WriteText(Writer& writer, int field, const std::string& value) {
    if (value.empty())
        return;
    writer.Header(field, WireType::LengthDelimited);
    writer.String(value);
}

// Bytes are written whenever present, also when empty.
inline void WriteBytes(Writer& writer, int field, const std::optional<std::string>& value) {
    if (!value)
        return;
    writer.Header(field, WireType::LengthDelimited);
    writer.String(*value);
}

// Each element as it is, empty ones included.
inline void WriteTexts(Writer& writer, int field, const std::vector<std::string>& values) {
    for (const std::string& value : values) {
        writer.Header(field, WireType::LengthDelimited);
        writer.String(value);
    }
}

// A present list is written even when empty, as its header and the length 0.
template <class T>
void WritePacked(Writer& writer, int field, const std::vector<T>& values) {
    writer.Header(field, WireType::LengthDelimited);
    const size_t start = writer.BeginSubItem();
    for (const T value : values)
        WriteValue(writer, value);
    writer.EndSubItem(start);
}

template <class T>
void WriteUnpacked(Writer& writer, int field, const std::vector<T>& values) {
    for (const T value : values)
        WriteScalar(writer, field, value);
}

template <class T>
bool IsDefault(const T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        return value.empty();
    else if constexpr (isScalar<T>)
        return value == T{};
    else
        return !value;
}

// Inside a map entry, a key or value that equals its kind's default is left out.
template <class T>
void WriteEntryPart(Writer& writer, int field, const T& value) {
    if (IsDefault(value))
        return;
    if constexpr (std::is_same_v<T, std::string>)
        WriteText(writer, field, value);
    else
        WriteScalar(writer, field, value);
}

template <class T>
void ReadScalar(Reader& reader, T& field) {
    if constexpr (std::is_same_v<T, bool>)
        field = reader.ReadBool();
    else if constexpr (std::is_same_v<T, float>)
        field = reader.ReadFloat();
    else if constexpr (std::is_same_v<T, int64_t>)
        field = reader.ReadInt64();
    else
        field = static_cast<T>(reader.ReadInt32());
}

template <class T>
T ReadRawElement(Reader& reader) {
    if constexpr (std::is_same_v<T, float>)
        return reader.ReadRawFloat();
    else if constexpr (std::is_same_v<T, bool>)
        return reader.ReadRawVarint() != 0;
    else if constexpr (std::is_same_v<T, int64_t>)
        return static_cast<int64_t>(reader.ReadRawVarint());
    else
        return static_cast<T>(static_cast<int32_t>(reader.ReadRawVarint()));
}

// Both forms are taken for every list of scalars: a packed run, or one element per field.
template <class T>
void ReadScalars(Reader& reader, int field, std::vector<T>& values) {
    if (reader.GetWireType() == WireType::LengthDelimited) {
        const Reader::Limit limit = reader.BeginSubItem();
        // Each element takes at least one byte, so this is bounded by the input.
        values.reserve(values.size() + reader.BytesLeft() / (std::is_same_v<T, float> ? 4 : 1));
        while (reader.HasPackedElement())
            values.push_back(ReadRawElement<T>(reader));
        reader.EndSubItem(limit);
        return;
    }
    do {
        reader.Expect(ElementWireType<T>);
        values.push_back(ReadRawElement<T>(reader));
    } while (reader.TryFieldHeader(field));
}

inline void ReadTexts(Reader& reader, int field, std::vector<std::string>& values) {
    do
        values.push_back(reader.ReadString());
    while (reader.TryFieldHeader(field));
}

template <class T>
void ReadEntryPart(Reader& reader, T& value) {
    if constexpr (std::is_same_v<T, std::string>)
        value = reader.ReadString();
    else
        ReadScalar(reader, value);
}

// JSON forms of field values.

template <class T>
struct JsonCodec;

template <class T>
Json ToJsonValue(const T& value) {
    return JsonCodec<T>::To(value);
}

template <class T>
void FromJsonValue(const Json& json, T& value) {
    JsonCodec<T>::From(json, value);
}

template <class T>
    requires std::is_arithmetic_v<T>
struct JsonCodec<T> {
    static Json To(T value) { return value; }
    static void From(const Json& json, T& value) {
        if (!json.is_number() && !json.is_boolean())
            throw InvalidRecordError("Expected a number, not " + json.dump());
        value = json.get<T>();
    }
};

template <class T>
    requires std::is_enum_v<T>
struct JsonCodec<T> {
    static Json To(T value) {
        const EnumInfo& info = EnumSchema(T{});
        const auto number = static_cast<int32_t>(value);
        if (info.HasMember(number))
            return info.NameOf(number);
        return number;
    }
    static void From(const Json& json, T& value) {
        if (json.is_string()) {
            const EnumMember* member = EnumSchema(T{}).FindMember(json.get<std::string>());
            if (!member)
                throw InvalidRecordError(std::string(EnumSchema(T{}).fullName) + " has no member " + json.dump());
            value = static_cast<T>(member->value);
        } else if (json.is_number_integer()) {
            value = static_cast<T>(json.get<int32_t>());
        } else {
            throw InvalidRecordError("Expected a member name or number, not " + json.dump());
        }
    }
};

template <>
struct JsonCodec<std::string> {
    static Json To(const std::string& value) { return value; }
    static void From(const Json& json, std::string& value) {
        if (!json.is_string())
            throw InvalidRecordError("Expected a text, not " + json.dump());
        value = json.get<std::string>();
    }
};

// Bytes as hexadecimal text.
template <>
struct JsonCodec<std::optional<std::string>> {
    static Json To(const std::optional<std::string>& value);
    static void From(const Json& json, std::optional<std::string>& value);
};

template <class T>
struct JsonCodec<Ref<T>> {
    static Json To(const Ref<T>& value) { return value ? ToJson(*value) : Json(); }
    static void From(const Json& json, Ref<T>& value) {
        if (json.is_null()) {
            value = nullptr;
            return;
        }
        Ref<T> record = MakeRef<T>();
        FromJson(*record, json);
        value = std::move(record);
    }
};

template <class T>
struct JsonCodec<std::vector<T>> {
    static Json To(const std::vector<T>& values) {
        Json list = Json::array();
        for (const auto& value : values)
            list.push_back(ToJsonValue<T>(value));
        return list;
    }
    static void From(const Json& json, std::vector<T>& values) {
        if (!json.is_array())
            throw InvalidRecordError("Expected a list, not " + json.dump());
        std::vector<T> read;
        for (const Json& item : json) {
            T value{};
            FromJsonValue(item, value);
            read.push_back(std::move(value));
        }
        values = std::move(read);
    }
};

template <class K, class V>
struct JsonCodec<RecordMap<K, V>> {
    static Json To(const RecordMap<K, V>& map) {
        Json object = Json::object();
        for (const auto& [key, value] : map) {
            if constexpr (std::is_same_v<K, std::string>)
                object[key] = ToJsonValue(value);
            else
                object[std::to_string(key)] = ToJsonValue(value);
        }
        return object;
    }
    static void From(const Json& json, RecordMap<K, V>& map) {
        if (!json.is_object())
            throw InvalidRecordError("Expected an object, not " + json.dump());
        RecordMap<K, V> read;
        for (const auto& [name, item] : json.items()) {
            V value{};
            FromJsonValue(item, value);
            if constexpr (std::is_same_v<K, std::string>)
                read[name] = std::move(value);
            else
                read[static_cast<K>(std::stoll(name))] = std::move(value);
        }
        map = std::move(read);
    }
};

template <class>
struct MemberOf;

template <class C, class T>
struct MemberOf<T C::*> {
    using Class = C;
    using Type = T;
};

// The accessors of one field's table entry, made from a pointer to the member.
template <auto member>
Json GetField(const Message& record) {
    using C = typename MemberOf<decltype(member)>::Class;
    return ToJsonValue(static_cast<const C&>(record).*member);
}

template <auto member>
void SetField(Message& record, const Json& value) {
    using C = typename MemberOf<decltype(member)>::Class;
    FromJsonValue(value, static_cast<C&>(record).*member);
}

template <auto member>
void CopyField(Message& to, const Message& from) {
    using C = typename MemberOf<decltype(member)>::Class;
    static_cast<C&>(to).*member = static_cast<const C&>(from).*member;
}

} // namespace wire
