// dovecroft-test-server --port N [--max-energy N] [--now SECONDS]: the stand-in game server on 127.0.0.1, until SIGINT
// or SIGTERM.
#include "support/GameServerStandIn.h"

#include <CLI/CLI.hpp>
#include <csignal>
#include <cstdio>
#include <fmt/format.h>
#include <pthread.h>

namespace {

constexpr int serverFailure = 2;

// Reads the options and serves until a signal comes; returns the exit status.
int Serve(int argc, char** argv) {
    CLI::App app("A stand-in game server on 127.0.0.1 for trying the game with --server");
    int port = 8765;
    int maxEnergy = GameServerStandIn::defaultMaxEnergy;
    app.add_option("--port", port, "The port to listen on; 0 takes a free one")->check(CLI::Range(0, 65535));
    app.add_option("--max-energy", maxEnergy, "The MaxEnergy column that logins send");
    int64_t now = 0;
    CLI::Option* nowOption = app.add_option("--now", now, "The UTC time in seconds that the server's clock starts at");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        return app.exit(error) == 0 ? 0 : serverFailure;
    }
    // The server's threads inherit the mask, so that the signals reach only the wait below.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    GameServerStandIn server;
    server.maxEnergy = maxEnergy;
    if (nowOption->count() > 0)
        server.SetClock(now);
    try {
        server.Start(port);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return serverFailure;
    }
    std::printf("%s\n", server.Url().c_str());
    std::fflush(stdout);
    int received = 0;
    sigwait(&signals, &received);
    server.Stop();
    return 0;
}

} // namespace

// Whatever escapes the server, of any kind, ends it with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Serve(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft-test-server: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "dovecroft-test-server: the server stopped on an unknown error\n");
    }
    return serverFailure;
}
