#include "app/Game.h"
#include "app/LaunchOptions.h"
#include "app/Version.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/MainLoop.h"
#include "platform/render/Screen.h"

#include <CLI/CLI.hpp>

#include <cstdio>

namespace {

constexpr int launchFailure = 2;
constexpr int gameFailure = 1;

// Reads the options and plays until the player quits; returns the exit status.
int Launch(int argc, char** argv) {
    CLI::App app("Dovecroft, a landscape puzzle game", "dovecroft");
    app.set_version_flag("--version", GameVersion());
    LaunchOptions options;
    AddLaunchOptions(app, options);
    try {
        app.parse(argc, argv);
        CompleteLaunchOptions(options);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::Error& error) {
        std::fprintf(stderr, "dovecroft: %s\n", error.what());
        return launchFailure;
    } catch (const LaunchError& error) {
        std::fprintf(stderr, "dovecroft: %s\n", error.what());
        return launchFailure;
    }
    int status = 0;
    try {
        Service<Screen>().Open({"Dovecroft", options.size, options.fullscreen, false});
        StartGame(options);
        status = MainLoop::Run();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft: %s\n", error.what());
        status = gameFailure;
    }
    ResetServices();
    return status;
}

} // namespace

// Whatever escapes the game, of any kind, ends it with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Launch(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "dovecroft: the game stopped on an unknown error\n");
    }
    return gameFailure;
}
