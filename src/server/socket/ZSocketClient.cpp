/*
 * Runs a TCP connection whose incoming bytes are cut into length-prefixed frames. Each
 * ConnectServer call starts a worker thread that connects, reports it and then loops in OnRead,
 * which feeds OnReceive; the callbacks run on that worker. A worker goes on only while its socket
 * is still the one in client, so replacing or clearing client is what ends it. The lock covers
 * client, replaced, memStream and position, and is released before a callback runs.
 */
#include "server/socket/ZSocketClient.h"

#include "core/logs/ZLogger.h"
#include "server/socket/ZByteBuffer.h"

#include <fmt/format.h>

namespace {

constexpr size_t lengthFieldBytes = 2;

} // namespace

ZSocketClient::ZSocketClient(std::function<void()> connectCallback, std::function<void()> disconnectCallback,
                             Receiver receiveCallback)
    : connectCallback(std::move(connectCallback)),
      disconnectCallback(std::move(disconnectCallback)),
      receiveCallback(std::move(receiveCallback)) {}

// The workers use this object, so they must be dealt with before its members go; destroying a
// std::thread that is still joinable would also end the program.
ZSocketClient::~ZSocketClient() {
    OnRemove();
}

// Drops a half-received frame. Neither Connect nor Close does this, so call it before a new
// connection, or old leftover bytes would be taken for the start of the new stream.
void ZSocketClient::Init() {
    const std::scoped_lock guard(lock);
    memStream.clear();
    position = 0;
}

bool ZSocketClient::IsConnected() const {
    const std::scoped_lock guard(lock);
    return client && client->IsConnected();
}

void ZSocketClient::Connect(const std::string& address, uint16_t port) {
    ConnectServer(address, port);
}

void ZSocketClient::ConnectServer(const std::string& host, uint16_t port) {
    auto socket = std::make_shared<TcpSocket>();
    {
        // The new socket must be in client before its worker starts, or IsCurrent would fail and
        // the worker would stop without reporting the connection. A former socket is kept in
        // replaced, for OnRemove to close.
        const std::scoped_lock guard(lock);
        if (client)
            replaced.push_back(client);
        client = socket;
    }
    try {
        workers.emplace_back(&ZSocketClient::Run, this, socket, host, port);
        ZLogger::Info("connect server {0} {1}", {host, port});
    } catch (const std::exception& error) {
        Close();
        ZLogger::Error("{0}", {error.what()});
    }
}

void ZSocketClient::Run(std::shared_ptr<TcpSocket> socket, std::string host, uint16_t port) {
    try {
        socket->Connect(host, port, TimeoutMilliseconds);
    } catch (const std::exception& error) {
        ZLogger::Error("network: OnConnect Exception: {0}, {1}", {EnumName(DisType::Exception), error.what()});
        // A failed attempt is only logged: neither the connect nor the disconnect callback runs.
        return;
    }
    OnConnect(socket);
    while (OnRead(socket)) {
    }
}

void ZSocketClient::OnConnect(const std::shared_ptr<TcpSocket>& socket) {
    if (!IsCurrent(socket))
        return;
    if (connectCallback)
        connectCallback();
}

bool ZSocketClient::OnRead(const std::shared_ptr<TcpSocket>& socket) {
    if (!IsCurrent(socket) || !socket->IsConnected())
        return false;
    try {
        const std::optional<size_t> count = socket->Read(byteBuffer.data(), byteBuffer.size());
        // Neither data nor an end of the connection: going round again lets the checks at the top
        // notice a Close or a newer socket.
        if (!count)
            return true;
        if (*count == 0) {
            // The peer closed the connection, unless Close did.
            if (IsCurrent(socket))
                OnDisconnected(DisType::Disconnect, "the connection was closed by the other side");
            return false;
        }
        // Inside the try block, so an exception thrown by the receive callback is handled like a
        // failed read and ends the connection.
        OnReceive(byteBuffer.data(), *count);
        // PrintBytes shows the whole array, so zeroing it keeps the tail of a longer read from
        // showing up behind a shorter one.
        byteBuffer.fill(0);
        return true;
    } catch (const std::exception& error) {
        if (IsCurrent(socket))
            OnDisconnected(DisType::Exception, error.what());
        return false;
    }
}

// A read may hold part of a frame or several, so bytes collect in memStream until a frame is
// whole. Given 03 00 61 62 63 05 00 41, the first frame is 61 62 63 and position moves to 5; the
// next announces 5 bytes but has 1, so 05 00 41 stays for the next read.
void ZSocketClient::OnReceive(const uint8_t* bytes, size_t length) {
    std::vector<std::vector<uint8_t>> frames;
    {
        const std::scoped_lock guard(lock);
        memStream.insert(memStream.end(), bytes, bytes + length);
        position = 0;
        while (memStream.size() - position > lengthFieldBytes) {
            // The low byte comes first, as ZByteBuffer::WriteShort lays it out, and the length
            // does not count its own two bytes.
            const size_t frameLength = size_t(memStream[position]) | size_t(memStream[position + 1]) << 8;
            if (memStream.size() - position - lengthFieldBytes < frameLength)
                break;
            const auto start = memStream.begin() + std::ptrdiff_t(position + lengthFieldBytes);
            frames.emplace_back(start, start + std::ptrdiff_t(frameLength));
            position += lengthFieldBytes + frameLength;
        }
        memStream.erase(memStream.begin(), memStream.begin() + std::ptrdiff_t(position));
        position = 0;
    }
    // Delivered after the lock is released, so a callback may call back into this client, for
    // example to send or close.
    for (std::vector<uint8_t>& frame : frames)
        if (receiveCallback)
            receiveCallback(std::move(frame));
}

// Uses up the caller's buffer: it is closed even when the message could not be sent. The bytes go
// out as they are, with no length field added.
void ZSocketClient::SendMessage(ZByteBuffer& buffer) {
    SessionSend(buffer.ToBytes());
    buffer.Close();
}

void ZSocketClient::SessionSend(const std::vector<uint8_t>& bytes) {
    WriteMessage(bytes);
}

void ZSocketClient::WriteMessage(const std::vector<uint8_t>& bytes) {
    std::shared_ptr<TcpSocket> socket;
    {
        const std::scoped_lock guard(lock);
        // The copied pointer keeps the socket alive if Close drops it meanwhile, and the write
        // itself runs without holding the lock.
        socket = client;
    }
    if (!socket || !socket->IsConnected()) {
        ZLogger::Error("network: WriteMessage client not connected");
        return;
    }
    OnWrite(socket, bytes);
}

void ZSocketClient::OnWrite(const std::shared_ptr<TcpSocket>& socket, const std::vector<uint8_t>& bytes) {
    try {
        socket->Write(bytes.data(), bytes.size());
    } catch (const std::exception& error) {
        // A failed write is only logged and leaves client in place; a disconnect is reported from
        // the reading side alone.
        ZLogger::Error("OnWrite--->>>{0}", {error.what()});
    }
}

void ZSocketClient::OnDisconnected(DisType kind, const std::string& message) {
    ZLogger::Warn("network: OnDisconnected: {0} {1}", {EnumName(kind), message});
    // Comes before the callback, so that the callback finds IsConnected false and can connect
    // again without the new socket being closed here.
    Close();
    if (disconnectCallback)
        disconnectCallback();
}

// Does not run the disconnect callback: the worker finds that its socket is no longer current and
// ends quietly. Calling it again does nothing.
void ZSocketClient::Close() {
    const std::scoped_lock guard(lock);
    if (!client)
        return;
    client->Close();
    client = nullptr;
}

void ZSocketClient::OnRemove() {
    // The sockets are closed and client is cleared before the joins, because a worker's loop ends
    // only once its socket is no longer current or connected.
    Close();
    {
        const std::scoped_lock guard(lock);
        for (const std::shared_ptr<TcpSocket>& socket : replaced)
            socket->Close();
        replaced.clear();
    }
    const std::thread::id self = std::this_thread::get_id();
    for (std::thread& worker : workers) {
        if (!worker.joinable())
            continue;
        // Removed from its own callback: the thread ends by itself once the callback returns.
        if (worker.get_id() == self)
            worker.detach();
        else
            worker.join();
    }
    workers.clear();
    const std::scoped_lock guard(lock);
    memStream.clear();
    position = 0;
}

size_t ZSocketClient::RemainingBytes() const {
    const std::scoped_lock guard(lock);
    // OnReceive sets position back to 0 before it releases the lock, so this is the size of the
    // incomplete frame still waiting.
    return memStream.size() - position;
}

void ZSocketClient::PrintBytes() const {
    std::string text;
    text.reserve(MAX_READ * 2);
    // Two hex digits for each byte, so 10 prints as 0A; the whole array is shown, not just the
    // bytes of the last read.
    for (const uint8_t byte : byteBuffer)
        text += fmt::format("{:02X}", byte);
    ZLogger::Error("{0}", {text});
}

// Compares the pointers, so a new connection to the same address counts as different, and after
// Close no worker's socket is current.
bool ZSocketClient::IsCurrent(const std::shared_ptr<TcpSocket>& socket) const {
    const std::scoped_lock guard(lock);
    return client == socket;
}
