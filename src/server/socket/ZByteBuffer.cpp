/*
 * Writes and reads the typed fields of a frame over one byte vector. The typed methods all go
 * through Put, which appends at the end, or Take, which reads at position and moves it on, and
 * these two check the mode and the bounds. Fields carry no type mark, so they must be read in the
 * order and with the types they were written.
 */
#include "server/socket/ZByteBuffer.h"

#include <algorithm>
#include <bit>
#include <cstring>

// Put and Take copy a value's bytes as they lie in memory, so on a big-endian host each multi-byte
// field would come out in the opposite order.
static_assert(std::endian::native == std::endian::little, "the frame fields are laid out for a little-endian host");

ZByteBuffer::ZByteBuffer() : writer(true) {}

ZByteBuffer::ZByteBuffer(std::vector<uint8_t> data) : stream(std::move(data)), reader(true) {}

// Copies the bytes, so the caller may change or drop its vector afterwards.
ZByteBuffer::ZByteBuffer(const std::vector<uint8_t>* data) {
    if (data) {
        stream = *data;
        reader = true;
    } else {
        writer = true;
    }
}

void ZByteBuffer::RequireWriter() const {
    if (!writer)
        throw ByteBufferError("the buffer is not writable");
}

void ZByteBuffer::RequireReader(size_t count) const {
    if (!reader)
        throw ByteBufferError("the buffer is not readable");
    // position never passes stream.size(), so the subtraction cannot wrap, whereas position +
    // count could overflow for a huge count.
    if (count > stream.size() - position)
        throw ByteBufferError("read past the end of the buffer");
}

// Reverses only the bytes just added, from start on. WriteInt(1) appends 01 00 00 00, while
// WriteFloat(1.0f) appends 3F 80 00 00.
void ZByteBuffer::Put(const void* bytes, size_t count, bool reversed) {
    RequireWriter();
    const auto* from = static_cast<const uint8_t*>(bytes);
    const size_t start = stream.size();
    stream.insert(stream.end(), from, from + count);
    if (reversed)
        std::reverse(stream.begin() + std::ptrdiff_t(start), stream.end());
}

void ZByteBuffer::Take(void* bytes, size_t count, bool reversed) {
    // Checked before anything is copied, so a refused read leaves position where it was.
    RequireReader(count);
    std::memcpy(bytes, stream.data() + position, count);
    position += count;
    if (reversed)
        std::reverse(static_cast<uint8_t*>(bytes), static_cast<uint8_t*>(bytes) + count);
}

void ZByteBuffer::WriteByte(uint8_t v) {
    Put(&v, 1, false);
}

void ZByteBuffer::WriteInt(int32_t v) {
    Put(&v, sizeof v, false);
}

void ZByteBuffer::WriteShort(uint16_t v) {
    Put(&v, sizeof v, false);
}

void ZByteBuffer::WriteLong(int64_t v) {
    Put(&v, sizeof v, false);
}

void ZByteBuffer::WriteFloat(float v) {
    Put(&v, sizeof v, true);
}

void ZByteBuffer::WriteDouble(double v) {
    Put(&v, sizeof v, true);
}

// The length counts bytes, not characters, and goes first: "abc" becomes 03 00 61 62 63. The size
// is checked before the cast, which would otherwise cut 65536 down to 0.
void ZByteBuffer::WriteString(const std::string& v) {
    if (v.size() > MaxStringBytes)
        throw ByteBufferError("a string field holds at most 65535 bytes");
    WriteShort(uint16_t(v.size()));
    Put(v.data(), v.size(), false);
}

// Writes no length. For a block that ReadBytes() without an argument is to read, call WriteInt
// with the size first.
void ZByteBuffer::WriteBytes(const std::vector<uint8_t>& v) {
    Put(v.data(), v.size(), false);
}

uint8_t ZByteBuffer::ReadByte() {
    uint8_t v = 0;
    Take(&v, 1, false);
    return v;
}

int32_t ZByteBuffer::ReadInt() {
    int32_t v = 0;
    Take(&v, sizeof v, false);
    return v;
}

uint16_t ZByteBuffer::ReadShort() {
    uint16_t v = 0;
    Take(&v, sizeof v, false);
    return v;
}

int64_t ZByteBuffer::ReadLong() {
    int64_t v = 0;
    Take(&v, sizeof v, false);
    return v;
}

float ZByteBuffer::ReadFloat() {
    float v = 0;
    Take(&v, sizeof v, true);
    return v;
}

double ZByteBuffer::ReadDouble() {
    double v = 0;
    Take(&v, sizeof v, true);
    return v;
}

std::string ZByteBuffer::ReadString() {
    const uint16_t length = ReadShort();
    std::string v(length, '\0');
    Take(v.data(), length, false);
    return v;
}

std::vector<uint8_t> ZByteBuffer::ReadBytes(int32_t len) {
    if (len < 0)
        throw ByteBufferError("a byte block cannot have a negative length");
    // Checked before the vector is made, so a huge count in a bad frame throws here and does not
    // allocate that much memory.
    RequireReader(size_t(len));
    std::vector<uint8_t> v(static_cast<size_t>(len));
    Take(v.data(), v.size(), false);
    return v;
}

std::vector<uint8_t> ZByteBuffer::ReadBytes() {
    return ReadBytes(ReadInt());
}

// Returns a copy of the whole stream, whatever position is, and leaves the buffer usable.
std::vector<uint8_t> ZByteBuffer::ToBytes() {
    Flush();
    return stream;
}

void ZByteBuffer::Flush() {}

// Clears both modes, so later reads and writes throw; there is no way to open the buffer again.
void ZByteBuffer::Close() {
    writer = false;
    reader = false;
    stream.clear();
    position = 0;
}
