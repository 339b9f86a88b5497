#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

// Thrown when a buffer is read past its end or given a length it cannot hold.
class ByteBufferError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Builds or parses the fields of one socket frame. Integers are little-endian; floats and doubles go most
// significant byte first, as the server reads them. A buffer is either writable or readable.
class ZByteBuffer {
public:
    // The most UTF-8 bytes a string field can carry: its length is 16 bits.
    static constexpr size_t MaxStringBytes = 65535;

    // An empty writable buffer.
    ZByteBuffer();
    // A readable buffer over the bytes.
    explicit ZByteBuffer(std::vector<uint8_t> data);
    // Empty writable for no data.
    explicit ZByteBuffer(const std::vector<uint8_t>* data);

    void WriteByte(uint8_t v);
    void WriteInt(int32_t v);
    void WriteShort(uint16_t v);
    void WriteLong(int64_t v);
    void WriteFloat(float v);
    void WriteDouble(double v);
    // Refuses a text of more than MaxStringBytes.
    void WriteString(const std::string& v);
    void WriteBytes(const std::vector<uint8_t>& v);

    uint8_t ReadByte();
    int32_t ReadInt();
    uint16_t ReadShort();
    int64_t ReadLong();
    float ReadFloat();
    double ReadDouble();
    std::string ReadString();
    // Refuses a negative length or one beyond the bytes left.
    std::vector<uint8_t> ReadBytes(int32_t len);
    // A signed 32-bit count, then that many bytes; the count is checked as above.
    std::vector<uint8_t> ReadBytes();

    std::vector<uint8_t> ToBytes();
    void Flush();
    void Close();

private:
    void Put(const void* bytes, size_t count, bool reversed);
    void Take(void* bytes, size_t count, bool reversed);
    void RequireWriter() const;
    void RequireReader(size_t count) const;

    std::vector<uint8_t> stream;
    size_t position = 0;
    bool writer = false;
    bool reader = false;
};
