#pragma once

#include <httplib.h>
#include <string>
#include <thread>

// An HTTP server on 127.0.0.1 and a free port, running on its own thread while the object lives. Routes are added to
// `server` before Start.
class TestServer {
public:
    TestServer() = default;
    TestServer(const TestServer&) = delete;
    ~TestServer();

    void Start();
    std::string Url(const std::string& path = "") const;

    httplib::Server server;

private:
    std::thread thread;
    int port = 0;
};
