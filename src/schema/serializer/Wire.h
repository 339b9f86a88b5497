#pragma once

#include <google/protobuf/io/coded_stream.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

enum class WireType : uint8_t {
    Varint = 0,
    Fixed64 = 1,
    LengthDelimited = 2,
    StartGroup = 3,
    EndGroup = 4,
    Fixed32 = 5
};

// Appends fields in the published binary wire format to a byte string.
class Writer {
public:
    explicit Writer(std::string& output);

    void Header(int field, WireType type);
    void Varint(uint64_t value);
    // Sign-extended, so a negative value takes ten bytes.
    void Int32(int32_t value);
    void Int64(int64_t value);
    void Bool(bool value);
    void Float(float value);
    // The length, then the bytes.
    void String(std::string_view value);

    // Everything written between the two calls is preceded by its length.
    size_t BeginSubItem();
    void EndSubItem(size_t start);

    // Bytes that are already encoded, such as a record's unknown fields.
    void Append(std::string_view encoded);

private:
    std::string& output;
};

// Reads fields in the published binary wire format from bytes that it does not own. Every fault in the input
// throws MalformedInputError: a truncated value, a length past the end of its parent, an unreadable wire type or
// nesting deeper than any record of the schema.
class Reader {
public:
    // Where the reader continues after a sub-item.
    using Limit = google::protobuf::io::CodedInputStream::Limit;

    explicit Reader(std::string_view input);

    // The number of the next field, or 0 at the end of the input or of the current sub-item.
    int ReadFieldHeader();
    int FieldNumber() const;
    WireType GetWireType() const;
    // Consumes the next header when it is that of the given field with the current wire type.
    bool TryFieldHeader(int field);
    // Fails unless the current field has that wire type.
    void Expect(WireType type) const;

    // Values of the current field, which must have the matching wire type.
    int32_t ReadInt32();
    int64_t ReadInt64();
    bool ReadBool();
    float ReadFloat();
    std::string ReadString();
    // Adds the field's bytes to the end of those already held, or holds them when there are none.
    void AppendBytes(std::optional<std::string>& bytes);

    // Element values inside a packed run, without a header.
    uint64_t ReadRawVarint();
    float ReadRawFloat();

    // Limits reading to the length-delimited value of the current field.
    Limit BeginSubItem();
    void EndSubItem(Limit limit);
    // Inside a packed run: whether another element remains.
    bool HasPackedElement();
    // What remains of the current sub-item, or of the input.
    size_t BytesLeft();

    void SkipField();
    // Adds the current field, header and value, to a record's store of unknown fields.
    void AppendUnknown(std::string& store);

    bool AtEnd();
    size_t Position() const;

private:
    [[noreturn]] void Fail(std::string_view fault) const;
    uint32_t ReadLength();
    void CopyValue(uint32_t tag, std::string* store, int groupDepth);

    google::protobuf::io::CodedInputStream input;
    uint32_t tag = 0;
    int depth = 0;
};
