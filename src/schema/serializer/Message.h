#pragma once

#include "platform/base/Json.h"
#include "platform/base/Ref.h"

#include <cstdint>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

// Bytes that are not a well-formed record of the class they were read as. Nothing read from them is kept.
class MalformedInputError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A record that cannot be written as asked: of another class, or holding an empty element in a list.
class InvalidRecordError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct MessageInfo;
struct EnumInfo;

// The base of every record of the schema: the fields live in the generated class, and whatever a read met and did
// not know is kept here and written again after the known fields.
class Message {
public:
    virtual ~Message() = default;

    // The field table of the record's own class.
    virtual const MessageInfo& Info() const = 0;

    // Unknown fields, each as its header and value, in order of arrival.
    std::string unknownFields;
};

enum class FieldKind : uint8_t { Int32, Int64, Bool, Float, String, Bytes, Enum, Message };
enum class FieldShape : uint8_t { Single, Repeated, Packed, Map };

// One field of a record class, with access to its value as JSON.
struct FieldInfo {
    int number;
    std::string_view name;
    FieldKind kind;
    FieldShape shape;
    // The kind of a map's keys; the value kind is `kind`.
    FieldKind keyKind;
    // The class of a message value, or the enumeration of an enumeration value.
    const MessageInfo& (*message)();
    const EnumInfo& (*enumeration)();

    Json (*get)(const Message& record);
    void (*set)(Message& record, const Json& value);
    // Takes the field's value over from another record of the same class; sub-records are then shared.
    void (*copy)(Message& to, const Message& from);

    bool IsList() const;
};

// The field table of a record class, fields in ascending number, inherited envelope fields included.
struct MessageInfo {
    std::string_view name;
    // With namespaces and enclosing classes, separated by dots.
    std::string_view fullName;
    std::span<const FieldInfo> fields;
    Ref<Message> (*create)();

    // Null when the class has no such field; names count case.
    const FieldInfo* FindField(std::string_view fieldName) const;
    const FieldInfo* FindField(int number) const;
};

struct EnumMember {
    std::string_view name;
    int32_t value;
};

struct EnumInfo {
    std::string_view name;
    std::string_view fullName;
    std::span<const EnumMember> members;

    // A number without a member is given as that number.
    std::string NameOf(int32_t value) const;
    const EnumMember* FindMember(std::string_view memberName) const;
    bool HasMember(int32_t value) const;
};

// The record as one JSON object of its fields, by name: enumerations by member name, bytes as hexadecimal text,
// absent sub-records as null, map keys as text.
Json ToJson(const Message& record);
// Sets the fields named in an object onto the record; a name that the class lacks fails.
void FromJson(Message& record, const Json& object);
