#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Thrown by a socket operation that failed; the text says why.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One TCP connection with blocking calls, for a caller that runs them on a thread of its own. Close may come from
// any thread and wakes a blocked Read, which then gives 0; the descriptor itself goes with the object.
class TcpSocket {
public:
    TcpSocket() = default;
    TcpSocket(const TcpSocket&) = delete;
    TcpSocket& operator=(const TcpSocket&) = delete;
    ~TcpSocket();

    // Send and receive time-outs apply to each call; Nagle's delay is switched off. Throws SocketError.
    void Connect(const std::string& host, uint16_t port, int timeoutMilliseconds);
    // The bytes read, up to `size`; 0 once the peer or Close ended the connection; nothing when none came within
    // the time-out. Throws SocketError.
    std::optional<size_t> Read(uint8_t* buffer, size_t size);
    // Writes all of them. Throws SocketError.
    void Write(const uint8_t* data, size_t size);
    void Close();
    bool IsConnected() const;

private:
    std::atomic<int> descriptor = -1;
    std::atomic<bool> connected = false;
};
