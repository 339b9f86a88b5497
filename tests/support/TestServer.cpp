#include "support/TestServer.h"

#include <fmt/format.h>

void TestServer::Start() {
    // Closing each connection after one answer lets the server stop without waiting for idle clients.
    server.set_keep_alive_max_count(1);
    port = server.bind_to_any_port("127.0.0.1");
    thread = std::thread([this] { server.listen_after_bind(); });
    while (!server.is_running())
        std::this_thread::yield();
}

TestServer::~TestServer() {
    server.stop();
    if (thread.joinable())
        thread.join();
}

std::string TestServer::Url(const std::string& path) const {
    return fmt::format("http://127.0.0.1:{}{}", port, path);
}
