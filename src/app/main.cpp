#include "app/Game.h"
#include "app/LaunchOptions.h"
#include "app/Version.h"
#include "platform/base/Log.h"
#include "platform/base/LogLine.h"
#include "platform/base/Service.h"
#include "platform/render/MainLoop.h"
#include "platform/render/Screen.h"

#include <CLI/CLI.hpp>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

constexpr int launchFailure = 2;
constexpr int gameFailure = 1;

// Where the game writes the whole of its log, every line that its observers see, for a script that follows the game:
// the console shows only the errors that the log channel lets through.
constexpr const char* wholeLogVariable = "DOVECROFT_LOG_FILE";

using File = std::unique_ptr<std::FILE, decltype(&std::fclose)>;

// Opens the file that the environment names and writes each line of the log to it; no file when none is named.
File OpenWholeLog() {
    const char* path = std::getenv(wholeLogVariable);
    if (!path || !*path)
        return {nullptr, &std::fclose};
    File file(std::fopen(path, "w"), &std::fclose);
    if (!file)
        throw LaunchError(std::string("cannot write the log file ") + path);
    // A script reads the file while the game runs.
    std::setvbuf(file.get(), nullptr, _IOLBF, BUFSIZ);
    Log::AddObserver([out = file.get()](const Log::Entry& entry) { Log::WriteLine(out, entry); });
    return file;
}

// Reads the options and plays until the player quits; returns the exit status.
int Launch(int argc, char** argv) {
    CLI::App app("Dovecroft, a landscape puzzle game", "dovecroft");
    app.set_version_flag("--version", GameVersion());
    LaunchOptions options;
    AddLaunchOptions(app, options);
    File wholeLog(nullptr, &std::fclose);
    try {
        app.parse(argc, argv);
        CompleteLaunchOptions(options);
        wholeLog = OpenWholeLog();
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
