/*
 * Turns whole records into bytes and back: the root functions find a key from the class's type,
 * then hand over to the operations chosen by that key. A class without a key is refused with an
 * exception. The length-prefixed pair frames each message so that several can follow one another
 * in one buffer.
 */
#include "schema/serializer/BackendSerializer.h"

#include "platform/base/TypeName.h"

#include <fmt/format.h>

namespace {

// Serialize and Deserialize quietly do nothing for a key outside the table, so -1 is stopped here;
// otherwise an unknown class would pass as an empty record.
int32_t RootKey(const std::type_info& type) {
    const int32_t key = BackendSerializer::GetKeyImpl(type);
    if (key < 0)
        throw InvalidRecordError("The serializer knows no class " + TypeName(type));
    return key;
}

} // namespace

int32_t BackendSerializer::GetKeyImpl(const std::type_info& type) {
    const auto& keys = knownTypes();
    const auto found = keys.find(type);
    return found == keys.end() ? -1 : found->second;
}

bool BackendSerializer::SerializeDateTimeKind() {
    return false;
}

void BackendSerializer::SerializeEnum(int32_t key, int32_t value, Writer& writer) {
    if (!IsEnumerationKey(key))
        throw InvalidRecordError(fmt::format("Key {} is not that of an enumeration", key));
    // The value 5 becomes the bytes 08 05: field 1 with wire type 0, then the varint.
    writer.Header(1, WireType::Varint);
    writer.Int32(value);
}

int32_t BackendSerializer::DeserializeEnum(int32_t key, Reader& reader) {
    if (!IsEnumerationKey(key))
        throw InvalidRecordError(fmt::format("Key {} is not that of an enumeration", key));
    std::optional<int32_t> value;
    // Header 0 ends the loop. Other fields are skipped, and if field 1 is repeated the last value
    // wins.
    while (const int field = reader.ReadFieldHeader()) {
        if (field == 1)
            value = reader.ReadInt32();
        else
            reader.SkipField();
    }
    if (!value)
        throw MalformedInputError("Malformed input: an enumeration without its value");
    return *value;
}

std::string BackendSerializer::SerializeRoot(const Message& record) {
    std::string bytes;
    Writer writer(bytes);
    // For a polymorphic record typeid gives the actual class, so a plain Message reference is
    // enough to write the whole record.
    Serialize(RootKey(typeid(record)), record, writer);
    return bytes;
}

Ref<Message> BackendSerializer::DeserializeRoot(const std::type_info& type, std::string_view bytes) {
    const int32_t key = RootKey(type);
    Reader reader(bytes);
    return Deserialize(key, nullptr, reader);
}

std::string BackendSerializer::SerializeWithLengthPrefix(const Message& record, int field) {
    std::string bytes;
    Writer writer(bytes);
    writer.Header(field, WireType::LengthDelimited);
    // The body's length is known only once it is written, so `start` is kept for closing the
    // frame.
    const size_t start = writer.BeginSubItem();
    Serialize(RootKey(typeid(record)), record, writer);
    writer.EndSubItem(start);
    return bytes;
}

Ref<Message> BackendSerializer::DeserializeWithLengthPrefix(const std::type_info& type, std::string_view& input,
                                                            int field) {
    const int32_t key = RootKey(type);
    Reader reader(input);
    // An empty input has no header and fails here, so a caller reading message after message has
    // to stop once the view is empty.
    if (reader.ReadFieldHeader() != field)
        throw MalformedInputError(fmt::format("Malformed input: the length prefix of field {} is missing", field));
    const Reader::Limit limit = reader.BeginSubItem();
    Ref<Message> record = Deserialize(key, nullptr, reader);
    reader.EndSubItem(limit);
    // The view moves only after the whole message is read; if reading throws, it still points at
    // that message's start.
    input.remove_prefix(reader.Position());
    return record;
}
