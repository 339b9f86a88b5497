#pragma once

#include "platform/base/NamedEnum.h"
#include "platform/net/TcpSocket.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class ZByteBuffer;

NAMED_ENUM(DisType, Exception, Disconnect);

// A persistent TCP connection that reads frames of a 16-bit little-endian length and that many bytes, and hands
// each whole frame to the receive callback. What it writes goes out as given, without framing.
//
// The connection runs on a thread of its own, and so do the three callbacks: a receiver that touches the game must
// hand the frame to the main thread first.
class ZSocketClient {
public:
    static constexpr size_t MAX_READ = 8192;
    static constexpr int TimeoutMilliseconds = 1000;

    using Receiver = std::function<void(std::vector<uint8_t>)>;

    ZSocketClient(std::function<void()> connectCallback, std::function<void()> disconnectCallback,
                  Receiver receiveCallback);
    ZSocketClient(const ZSocketClient&) = delete;
    ZSocketClient& operator=(const ZSocketClient&) = delete;
    ~ZSocketClient();

    void Init();
    bool IsConnected() const;
    // Connects in the background; only the connect callback tells that it worked.
    void Connect(const std::string& address, uint16_t port);
    void ConnectServer(const std::string& host, uint16_t port);
    // Sends the buffer's bytes, then closes the buffer.
    void SendMessage(ZByteBuffer& buffer);
    void SessionSend(const std::vector<uint8_t>& bytes);
    // Drops the bytes with an error line while not connected.
    void WriteMessage(const std::vector<uint8_t>& bytes);
    void Close();
    // Closes and waits for the connection's thread.
    void OnRemove();
    size_t RemainingBytes() const;
    void PrintBytes() const;

private:
    void Run(std::shared_ptr<TcpSocket> socket, std::string host, uint16_t port);
    void OnConnect(const std::shared_ptr<TcpSocket>& socket);
    // False once reading should stop.
    bool OnRead(const std::shared_ptr<TcpSocket>& socket);
    void OnWrite(const std::shared_ptr<TcpSocket>& socket, const std::vector<uint8_t>& bytes);
    void OnReceive(const uint8_t* bytes, size_t length);
    void OnDisconnected(DisType kind, const std::string& message);
    bool IsCurrent(const std::shared_ptr<TcpSocket>& socket) const;

    mutable std::mutex lock;
    std::shared_ptr<TcpSocket> client;
    // Connections replaced by a later Connect; they are shut down on removal.
    std::vector<std::shared_ptr<TcpSocket>> replaced;
    std::vector<std::thread> workers;
    // Received bytes not yet delivered, from `position` on.
    std::vector<uint8_t> memStream;
    size_t position = 0;
    std::function<void()> connectCallback;
    std::function<void()> disconnectCallback;
    Receiver receiveCallback;
    std::array<uint8_t, MAX_READ> byteBuffer{};
};
