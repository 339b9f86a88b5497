#pragma once

#include "platform/base/Ref.h"
#include "schema/serializer/Message.h"
#include "schema/serializer/Wire.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>

// Writes any record of the schema to bytes and reads bytes back into records. The generated Write and Read
// operations of each class live here too, declared next to their classes; nested records are written and read by
// direct calls, and only a root goes through its class's key.
namespace BackendSerializer {

// A class of the schema as the type-key table knows it: a record class or an enumeration.
struct KnownClass {
    int32_t key;
    const MessageInfo* (*message)();
    const EnumInfo* (*enumeration)();
};

// Every class by its key, built once; keys run from 0 without gaps.
const std::unordered_map<std::type_index, int32_t>& knownTypes();
std::span<const KnownClass> KnownClasses();
// The key of exactly that class, or -1.
int32_t GetKeyImpl(const std::type_info& type);
bool IsEnumerationKey(int32_t key);
// The schema has no date-time fields.
bool SerializeDateTimeKind();

// Writes the record with the operation of the key's class; a key outside the table writes nothing.
void Serialize(int32_t key, const Message& record, Writer& writer);
// Reads into the given record, or into a new one when it is null; a key outside the table reads nothing.
Ref<Message> Deserialize(int32_t key, Ref<Message> record, Reader& reader);
// An enumeration at the root is framed as a message whose field 1 is the value.
void SerializeEnum(int32_t key, int32_t value, Writer& writer);
int32_t DeserializeEnum(int32_t key, Reader& reader);

// Root entries. A root is written without any prefix and read into nothing, from all of the input.
std::string SerializeRoot(const Message& record);
Ref<Message> DeserializeRoot(const std::type_info& type, std::string_view bytes);

template <class T>
Ref<T> DeserializeRoot(std::string_view bytes) {
    return DeserializeRoot(typeid(T), bytes).template As<T>();
}

// With a length prefix: the header of the given field with wire type 2, the length, then the message. Reading
// takes one such message from the front of the input and moves the input past it.
std::string SerializeWithLengthPrefix(const Message& record, int field);
Ref<Message> DeserializeWithLengthPrefix(const std::type_info& type, std::string_view& input, int field);

template <class T>
Ref<T> DeserializeWithLengthPrefix(std::string_view& input, int field) {
    return DeserializeWithLengthPrefix(typeid(T), input, field).template As<T>();
}

// The schema's descriptors, with the envelope fields in every request and response, as a serialized
// FileDescriptorSet; for checking the codec against another reader of the same wire format.
std::string_view SchemaDescriptors();

} // namespace BackendSerializer
