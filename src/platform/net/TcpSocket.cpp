/*
 * Wraps one blocking TCP connection that one thread reads while another may close it. Connect
 * stores the descriptor, Read and Write use it, and Close only shuts the connection down; the
 * descriptor is closed by the destructor or by a later Connect. Both members are atomic because
 * Close may change the state while Read is waiting.
 */
#include "platform/net/TcpSocket.h"

#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Reads errno, so it must be called right after the call that failed, before another one can
// change it.
std::string LastError(const char* what) {
    return std::string(what) + ": " + std::strerror(errno);
}

// Splits the limit into seconds and microseconds: 2500 becomes 2 and 500000. A limit of 0 means
// waiting without end.
void SetTimeouts(int fd, int milliseconds) {
    timeval limit{.tv_sec = milliseconds / 1000, .tv_usec = static_cast<suseconds_t>(milliseconds % 1000) * 1000};
    setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
}

} // namespace

TcpSocket::~TcpSocket() {
    const int fd = descriptor.exchange(-1);
    if (fd >= 0)
        ::close(fd);
}

// Tries the addresses of the host in turn, IPv4 or IPv6, until one accepts. The time-out applies
// to each of them, so two silent addresses at 5000 can take 10 seconds. If all fail, the error
// tells of the last one.
void TcpSocket::Connect(const std::string& host, uint16_t port, int timeoutMilliseconds) {
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (const int failure = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found); failure != 0)
        throw SocketError(std::string("cannot resolve ") + host + ": " + gai_strerror(failure));
    std::string why = "no address";
    for (addrinfo* address = found; address; address = address->ai_next) {
        // SOCK_CLOEXEC keeps the descriptor out of programs that this process starts.
        const int fd = socket(address->ai_family, address->ai_socktype | SOCK_CLOEXEC, address->ai_protocol);
        if (fd < 0) {
            why = LastError("socket");
            continue;
        }
        // Set before connecting, because on Linux the send time-out also limits connect.
        SetTimeouts(fd, timeoutMilliseconds);
        if (connect(fd, address->ai_addr, address->ai_addrlen) == 0) {
            freeaddrinfo(found);
            if (const int previous = descriptor.exchange(fd); previous >= 0)
                ::close(previous);
            connected = true;
            return;
        }
        why = LastError("connect");
        ::close(fd);
    }
    freeaddrinfo(found);
    throw SocketError(why);
}

// `size` must be above 0: recv gives 0 for an empty buffer, which would be taken for the end of
// the connection.
std::optional<size_t> TcpSocket::Read(uint8_t* buffer, size_t size) {
    while (true) {
        // Read anew on each turn, so that a Close during an interrupted call is noticed.
        const int fd = descriptor;
        if (fd < 0 || !connected)
            return 0;
        const ssize_t count = recv(fd, buffer, size, 0);
        if (count > 0)
            return size_t(count);
        if (count == 0) {
            connected = false;
            return 0;
        }
        if (errno == EINTR)
            continue;
        if (errno == EAGAIN || errno == EWOULDBLOCK)
            return std::nullopt;
        // An error after Close is part of closing and counts as the end, not as a failure.
        if (!connected)
            return 0;
        throw SocketError(LastError("recv"));
    }
}

void TcpSocket::Write(const uint8_t* data, size_t size) {
    while (size > 0) {
        const int fd = descriptor;
        if (fd < 0 || !connected)
            throw SocketError("not connected");
        // send may take only a part, so the loop goes on with the rest. Without MSG_NOSIGNAL a
        // peer that is gone would raise SIGPIPE, which by default ends the process.
        const ssize_t count = send(fd, data, size, MSG_NOSIGNAL);
        if (count < 0) {
            if (errno == EINTR)
                continue;
            // A time-out ends up here as well, unlike in Read. Some bytes may already be out, so
            // sending the whole block again could repeat them.
            throw SocketError(LastError("send"));
        }
        data += count;
        size -= size_t(count);
    }
}

void TcpSocket::Close() {
    // Only shut down here: a thread blocked in Read still holds the descriptor, which goes with the object.
    connected = false;
    if (const int fd = descriptor; fd >= 0)
        shutdown(fd, SHUT_RDWR);
}

bool TcpSocket::IsConnected() const {
    return connected;
}
