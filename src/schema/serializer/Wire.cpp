#include "schema/serializer/Wire.h"

#include "schema/serializer/Message.h"

#include <bit>
#include <climits>
#include <fmt/format.h>

using google::protobuf::io::CodedInputStream;
using google::protobuf::io::CodedOutputStream;

namespace {

// Far deeper than the schema nests (a save inside a login response is six levels), yet bounded, so that hostile
// input cannot exhaust the stack.
constexpr int maxDepth = 64;
constexpr int maxVarintBytes = 10;

constexpr uint32_t MakeTag(int field, WireType type) {
    return (static_cast<uint32_t>(field) << 3) | static_cast<uint32_t>(type);
}

void AppendVarint(std::string& output, uint64_t value) {
    uint8_t buffer[maxVarintBytes];
    const uint8_t* end = CodedOutputStream::WriteVarint64ToArray(value, buffer);
    output.append(reinterpret_cast<const char*>(buffer), end - buffer);
}

} // namespace

Writer::Writer(std::string& output) : output(output) {}

void Writer::Header(int field, WireType type) {
    uint8_t buffer[maxVarintBytes];
    const uint8_t* end = CodedOutputStream::WriteVarint32ToArray(MakeTag(field, type), buffer);
    output.append(reinterpret_cast<const char*>(buffer), end - buffer);
}

void Writer::Varint(uint64_t value) {
    AppendVarint(output, value);
}

void Writer::Int32(int32_t value) {
    AppendVarint(output, static_cast<uint64_t>(static_cast<int64_t>(value)));
}

void Writer::Int64(int64_t value) {
    AppendVarint(output, static_cast<uint64_t>(value));
}

void Writer::Bool(bool value) {
    output.push_back(value ? 1 : 0);
}

void Writer::Float(float value) {
    uint8_t buffer[4];
    CodedOutputStream::WriteLittleEndian32ToArray(std::bit_cast<uint32_t>(value), buffer);
    output.append(reinterpret_cast<const char*>(buffer), 4);
}

void Writer::String(std::string_view value) {
    AppendVarint(output, value.size());
    output.append(value);
}

size_t Writer::BeginSubItem() {
    return output.size();
}

void Writer::EndSubItem(size_t start) {
    uint8_t buffer[maxVarintBytes];
    const uint8_t* end = CodedOutputStream::WriteVarint64ToArray(output.size() - start, buffer);
    output.insert(start, reinterpret_cast<const char*>(buffer), end - buffer);
}

void Writer::Append(std::string_view encoded) {
    output.append(encoded);
}

namespace {

int CheckedSize(std::string_view input) {
    if (input.size() > static_cast<size_t>(INT_MAX))
        throw MalformedInputError("Malformed input: larger than 2 GiB");
    return static_cast<int>(input.size());
}

} // namespace

Reader::Reader(std::string_view input) : input(reinterpret_cast<const uint8_t*>(input.data()), CheckedSize(input)) {
    // A limit over the whole input lets every length be checked against what remains.
    this->input.PushLimit(static_cast<int>(input.size()));
}

void Reader::Fail(std::string_view fault) const {
    throw MalformedInputError(fmt::format("Malformed input at byte {}: {}", input.CurrentPosition(), fault));
}

int Reader::ReadFieldHeader() {
    tag = input.ReadTagNoLastTag();
    if (tag == 0) {
        if (input.BytesUntilLimit() != 0)
            Fail("a field header is truncated or names field 0");
        return 0;
    }
    const uint32_t type = tag & 7;
    if (type > static_cast<uint32_t>(WireType::Fixed32) || tag >> 3 == 0)
        Fail(fmt::format("field header {:#x} is invalid", tag));
    if (type == static_cast<uint32_t>(WireType::EndGroup))
        Fail("a group ends that never began");
    return static_cast<int>(tag >> 3);
}

int Reader::FieldNumber() const {
    return static_cast<int>(tag >> 3);
}

WireType Reader::GetWireType() const {
    return static_cast<WireType>(tag & 7);
}

bool Reader::TryFieldHeader(int field) {
    return input.ExpectTag(MakeTag(field, GetWireType()));
}

void Reader::Expect(WireType type) const {
    if (GetWireType() != type)
        Fail(fmt::format("field {} has wire type {}, not {}", FieldNumber(), static_cast<int>(GetWireType()),
                         static_cast<int>(type)));
}

uint64_t Reader::ReadRawVarint() {
    uint64_t value;
    if (!input.ReadVarint64(&value))
        Fail("a number is truncated or too long");
    return value;
}

float Reader::ReadRawFloat() {
    uint32_t bits;
    if (!input.ReadLittleEndian32(&bits))
        Fail("a 32-bit value is truncated");
    return std::bit_cast<float>(bits);
}

int32_t Reader::ReadInt32() {
    if (GetWireType() != WireType::Varint)
        Expect(WireType::Varint);
    return static_cast<int32_t>(ReadRawVarint());
}

int64_t Reader::ReadInt64() {
    if (GetWireType() != WireType::Varint)
        Expect(WireType::Varint);
    return static_cast<int64_t>(ReadRawVarint());
}

bool Reader::ReadBool() {
    if (GetWireType() != WireType::Varint)
        Expect(WireType::Varint);
    return ReadRawVarint() != 0;
}

float Reader::ReadFloat() {
    if (GetWireType() != WireType::Fixed32)
        Expect(WireType::Fixed32);
    return ReadRawFloat();
}

uint32_t Reader::ReadLength() {
    uint32_t length;
    if (!input.ReadVarint32(&length))
        Fail("a length is truncated");
    if (length > static_cast<uint32_t>(input.BytesUntilLimit()))
        Fail(fmt::format("a length of {} runs past the end of its parent", length));
    return length;
}

std::string Reader::ReadString() {
    if (GetWireType() != WireType::LengthDelimited)
        Expect(WireType::LengthDelimited);
    std::string value;
    if (!input.ReadString(&value, static_cast<int>(ReadLength())))
        Fail("a text is truncated");
    return value;
}

void Reader::AppendBytes(std::optional<std::string>& bytes) {
    std::string value = ReadString();
    if (bytes)
        bytes->append(value);
    else
        bytes = std::move(value);
}

Reader::Limit Reader::BeginSubItem() {
    if (GetWireType() != WireType::LengthDelimited)
        Expect(WireType::LengthDelimited);
    const uint32_t length = ReadLength();
    if (++depth > maxDepth)
        Fail("records are nested too deeply");
    return input.PushLimit(static_cast<int>(length));
}

void Reader::EndSubItem(Limit limit) {
    if (input.BytesUntilLimit() != 0)
        Fail("a length-delimited value ends inside one of its fields");
    input.PopLimit(limit);
    --depth;
}

bool Reader::HasPackedElement() {
    return input.BytesUntilLimit() > 0;
}

size_t Reader::BytesLeft() {
    return static_cast<size_t>(std::max(input.BytesUntilLimit(), 0));
}

void Reader::CopyValue(uint32_t valueTag, std::string* store, int groupDepth) {
    if (store)
        AppendVarint(*store, valueTag);
    switch (static_cast<WireType>(valueTag & 7)) {
    case WireType::Varint: {
        const uint64_t value = ReadRawVarint();
        if (store)
            AppendVarint(*store, value);
        break;
    }
    case WireType::Fixed64: {
        uint64_t value;
        if (!input.ReadLittleEndian64(&value))
            Fail("a 64-bit value is truncated");
        if (store) {
            uint8_t buffer[8];
            CodedOutputStream::WriteLittleEndian64ToArray(value, buffer);
            store->append(reinterpret_cast<const char*>(buffer), 8);
        }
        break;
    }
    case WireType::LengthDelimited: {
        const uint32_t length = ReadLength();
        const void* data;
        int available;
        if (store)
            AppendVarint(*store, length);
        // The bytes are copied in pieces as the buffer offers them, so no length can make a large allocation.
        for (uint32_t left = length; left > 0;) {
            if (!input.GetDirectBufferPointer(&data, &available))
                Fail("a length-delimited value is truncated");
            const int piece = static_cast<int>(std::min<uint32_t>(left, available));
            if (store)
                store->append(static_cast<const char*>(data), piece);
            input.Skip(piece);
            left -= piece;
        }
        break;
    }
    case WireType::StartGroup: {
        if (groupDepth + depth >= maxDepth)
            Fail("groups are nested too deeply");
        const uint32_t end = MakeTag(static_cast<int>(valueTag >> 3), WireType::EndGroup);
        for (;;) {
            const uint32_t inner = input.ReadTagNoLastTag();
            if (inner == end)
                break;
            if (inner == 0 || (inner & 7) > 5 || inner >> 3 == 0 || (inner & 7) == 4)
                Fail("a group is not closed");
            CopyValue(inner, store, groupDepth + 1);
        }
        if (store)
            AppendVarint(*store, end);
        break;
    }
    case WireType::Fixed32: {
        uint32_t value;
        if (!input.ReadLittleEndian32(&value))
            Fail("a 32-bit value is truncated");
        if (store) {
            uint8_t buffer[4];
            CodedOutputStream::WriteLittleEndian32ToArray(value, buffer);
            store->append(reinterpret_cast<const char*>(buffer), 4);
        }
        break;
    }
    default: Fail("an invalid wire type");
    }
}

void Reader::SkipField() {
    CopyValue(tag, nullptr, 0);
}

void Reader::AppendUnknown(std::string& store) {
    CopyValue(tag, &store, 0);
}

bool Reader::AtEnd() {
    return input.BytesUntilLimit() == 0;
}

size_t Reader::Position() const {
    return static_cast<size_t>(input.CurrentPosition());
}
