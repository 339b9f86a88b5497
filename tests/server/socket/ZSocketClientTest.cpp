#include "server/socket/ZSocketClient.h"
#include "server/socket/ZByteBuffer.h"

#include <gmock/gmock.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <netinet/in.h>
#include <sys/socket.h>
#include <system_error>
#include <unistd.h>

namespace {

using namespace std::chrono_literals;
using Bytes = std::vector<uint8_t>;

// A loopback server that accepts one connection.
class LoopbackServer {
public:
    // Throws when the loopback port cannot be had, which fails the test at its cause rather than at a connect.
    LoopbackServer() {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        Check(listener, "socket");
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        Check(bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address), "bind");
        Check(listen(listener, 1), "listen");
        socklen_t length = sizeof address;
        Check(getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length), "getsockname");
        port = ntohs(address.sin_port);
    }
    ~LoopbackServer() {
        if (peer >= 0)
            close(peer);
        close(listener);
    }

    void Accept() { peer = accept(listener, nullptr, nullptr); }
    void Send(const Bytes& bytes) { ASSERT_EQ(send(peer, bytes.data(), bytes.size(), 0), ssize_t(bytes.size())); }
    Bytes Receive(size_t count) {
        Bytes bytes(count);
        size_t got = 0;
        while (got < count) {
            const ssize_t n = recv(peer, bytes.data() + got, count - got, 0);
            if (n <= 0)
                break;
            got += size_t(n);
        }
        bytes.resize(got);
        return bytes;
    }
    void Hang() {
        close(peer);
        peer = -1;
    }

    uint16_t port = 0;

private:
    static void Check(int result, const char* call) {
        if (result < 0)
            throw std::system_error(errno, std::generic_category(), call);
    }

    int listener = -1;
    int peer = -1;
};

// What the client's callbacks heard, from its own thread.
struct Heard {
    template <class Predicate>
    bool WaitFor(Predicate predicate) {
        std::unique_lock guard(lock);
        return changed.wait_for(guard, 5s, [&] { return predicate(*this); });
    }
    void Note(const std::function<void(Heard&)>& change) {
        {
            const std::scoped_lock guard(lock);
            change(*this);
        }
        changed.notify_all();
    }

    std::mutex lock;
    std::condition_variable changed;
    bool connected = false;
    int disconnects = 0;
    std::vector<Bytes> frames;
};

class SocketClient : public testing::Test {
protected:
    SocketClient()
        : client([this] { heard.Note([](Heard& h) { h.connected = true; }); },
                 [this] { heard.Note([](Heard& h) { h.disconnects++; }); },
                 [this](Bytes frame) { heard.Note([&](Heard& h) { h.frames.push_back(std::move(frame)); }); }) {
        client.Init();
        client.Connect("127.0.0.1", server.port);
        server.Accept();
        EXPECT_TRUE(heard.WaitFor([](Heard& h) { return h.connected; }));
    }

    LoopbackServer server;
    Heard heard;
    ZSocketClient client;
};

TEST_F(SocketClient, FramesAreDeliveredWholeInArrivalOrder) {
    server.Send({2, 0, 'h', 'i', 1, 0, '!'});
    ASSERT_TRUE(heard.WaitFor([](Heard& h) { return h.frames.size() == 2; }));

    // One frame over three reads, then a lone length field that waits for its payload.
    server.Send({3, 0});
    std::this_thread::sleep_for(20ms);
    server.Send({'a', 'b'});
    std::this_thread::sleep_for(20ms);
    server.Send({'c', 5, 0});
    ASSERT_TRUE(heard.WaitFor([](Heard& h) { return h.frames.size() == 3; }));
    EXPECT_THAT(heard.frames, testing::ElementsAre(Bytes{'h', 'i'}, Bytes{'!'}, Bytes{'a', 'b', 'c'}));
    EXPECT_TRUE(heard.WaitFor([this](Heard&) { return client.RemainingBytes() == 2; }));
}

TEST_F(SocketClient, WritesGoOutAsGivenAndAClosedPeerEndsTheConnection) {
    ZByteBuffer buffer;
    buffer.WriteShort(4);
    buffer.WriteFloat(1.0f);
    client.SendMessage(buffer);
    EXPECT_EQ(server.Receive(6), (Bytes{4, 0, 0x3F, 0x80, 0, 0}));

    server.Hang();
    ASSERT_TRUE(heard.WaitFor([](Heard& h) { return h.disconnects == 1; }));
    EXPECT_FALSE(client.IsConnected());
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(heard.disconnects, 1) << "a closed stream is not read again";
    client.WriteMessage({1});
}

TEST(ByteBuffer, FieldsReadBackAsWritten) {
    ZByteBuffer out;
    out.WriteByte(7);
    out.WriteShort(65535);
    out.WriteInt(-2);
    out.WriteLong(int64_t(1) << 40);
    out.WriteDouble(0.5);
    out.WriteString("héllo");
    out.WriteInt(2);
    out.WriteBytes({9, 8});
    const Bytes bytes = out.ToBytes();
    EXPECT_EQ(Bytes(bytes.begin() + 3, bytes.begin() + 7), (Bytes{0xFE, 0xFF, 0xFF, 0xFF}));

    ZByteBuffer in(bytes);
    EXPECT_EQ(in.ReadByte(), 7);
    EXPECT_EQ(in.ReadShort(), 65535);
    EXPECT_EQ(in.ReadInt(), -2);
    EXPECT_EQ(in.ReadLong(), int64_t(1) << 40);
    EXPECT_EQ(in.ReadDouble(), 0.5);
    EXPECT_EQ(in.ReadString(), "héllo");
    EXPECT_EQ(in.ReadBytes(), (Bytes{9, 8}));
    EXPECT_THROW(in.ReadByte(), ByteBufferError);
}

TEST(ByteBuffer, LengthsThatDoNotFitAreRefused) {
    EXPECT_THROW(ZByteBuffer().WriteString(std::string(65536, 'x')), ByteBufferError);
    EXPECT_NO_THROW(ZByteBuffer().WriteString(std::string(65535, 'x')));

    const auto counted = [](int32_t count) {
        ZByteBuffer out;
        out.WriteInt(count);
        out.WriteBytes({1, 2, 3});
        return ZByteBuffer(out.ToBytes());
    };
    for (const int32_t count : {-1, 4, 2147483647}) {
        ZByteBuffer in = counted(count);
        EXPECT_THROW(in.ReadBytes(), ByteBufferError) << count;
    }
    EXPECT_EQ(counted(3).ReadBytes(), (Bytes{1, 2, 3}));
}

} // namespace
