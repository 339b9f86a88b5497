// A content host for journeys: serves a folder over HTTP on 127.0.0.1, ranges included, until it is stopped. It
// writes its address to a file once it listens and logs every request with its range. Optionally it drops the
// connection of the first bundle request after some bytes, as a lost network would.

#include "support/TestServer.h"

#include <CLI/CLI.hpp>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <mutex>
#include <sstream>

namespace fs = std::filesystem;

namespace {

constexpr int hostFailure = 1;

std::atomic<bool> stopping = false;

std::string ReadWhole(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream contents;
    contents << file.rdbuf();
    return contents.str();
}

// Reads the options and serves until a signal comes; returns the exit status.
int Host(int argc, char** argv) {
    CLI::App app("Serves a folder as a content host", "dovecroft-content-host");
    std::string folder, addressFile, logFile;
    size_t cutAfter = 0;
    app.add_option("--folder", folder, "What to serve")->required()->check(CLI::ExistingDirectory);
    app.add_option("--address-file", addressFile, "Where to write the address once listening")->required();
    app.add_option("--log", logFile, "Where to log the requests")->required();
    app.add_option("--cut-after", cutAfter, "Drop the first bundle request after this many bytes");
    CLI11_PARSE(app, argc, argv);

    std::mutex logging;
    std::ofstream log(logFile, std::ios::app);
    bool cut = cutAfter > 0;
    TestServer host;
    host.server.Get(R"(/(.+))", [&](const httplib::Request& request, httplib::Response& response) {
        const std::string name = request.matches[1];
        {
            const std::lock_guard lock(logging);
            log << name << " " << request.get_header_value("Range") << std::endl;
        }
        const fs::path path = fs::path(folder) / name;
        if (name.find("..") != std::string::npos || !fs::is_regular_file(path)) {
            response.status = 404;
            return;
        }
        auto body = std::make_shared<std::string>(ReadWhole(path));
        if (cut && path.extension() == ".zip") {
            cut = false;
            const size_t limit = std::min(cutAfter, body->size());
            response.set_content_provider(body->size(), "application/zip",
                                          [body, limit](size_t offset, size_t, httplib::DataSink& sink) {
                                              if (offset < limit)
                                                  sink.write(body->data() + offset, limit - offset);
                                              std::this_thread::sleep_for(std::chrono::milliseconds(100));
                                              return false;
                                          });
            return;
        }
        response.set_content(*body, "application/octet-stream");
    });
    host.Start();
    std::ofstream(addressFile) << host.Url() << std::endl;
    std::signal(SIGTERM, [](int) { stopping = true; });
    std::signal(SIGINT, [](int) { stopping = true; });
    while (!stopping)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    return 0;
}

} // namespace

// Whatever escapes the host, of any kind, ends it with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Host(argc, argv);
    } catch (const std::exception& error) {
        std::cerr << "dovecroft-content-host: " << error.what() << "\n";
    } catch (...) {
        std::cerr << "dovecroft-content-host: the host stopped on an unknown error\n";
    }
    return hostFailure;
}
