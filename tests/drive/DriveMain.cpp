#include "app/Game.h"
#include "app/LaunchOptions.h"
#include "drive/Driver.h"
#include "platform/base/Application.h"
#include "platform/base/Clock.h"
#include "platform/base/Log.h"
#include "platform/base/LogLine.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/net/OpenUrl.h"
#include "platform/render/Screen.h"

#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>

namespace {

constexpr int launchFailure = 2;
constexpr int driveFailure = 1;

// Notes what the game hands the desktop, so that a journey can check it without a browser opening.
class NotingOpener : public DesktopOpener {
public:
    bool Open(std::string_view target) override {
        Log::Info("the device would open " + std::string(target));
        return true;
    }
};

// Reads the options and plays the script on standard input; returns the exit status.
int Drive(int argc, char** argv) {
    // A run on a virtual clock has nobody listening: it plays into the silent device rather than the machine's.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    CLI::App app("Runs Dovecroft on a virtual clock without a display, from a script on standard input",
                 "dovecroft-drive");
    LaunchOptions options;
    AddLaunchOptions(app, options);
    uint64_t seed = 1;
    int64_t now =
        std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
    app.add_option("--seed", seed, "Seed of every random choice")->capture_default_str();
    app.add_option("--now", now, "Unix time at the start")->check(CLI::NonNegativeNumber);
    try {
        app.parse(argc, argv);
        CompleteLaunchOptions(options);
    } catch (const CLI::Success& done) {
        return app.exit(done);
    } catch (const CLI::Error& error) {
        std::fprintf(stderr, "dovecroft-drive: %s\n", error.what());
        return launchFailure;
    } catch (const LaunchError& error) {
        std::fprintf(stderr, "dovecroft-drive: %s\n", error.what());
        return launchFailure;
    }
    // The journeys and the soak follow the run by the lines of the platform's log, so the driver prints every one of
    // them; the game's console, which shows only errors once the log channel is set up, is left out so that no line
    // shows twice.
    Log::SetHandler([](const Log::Entry&) {});
    Log::AddObserver([](const Log::Entry& entry) { Log::WriteLine(stderr, entry); });
    int status = 0;
    try {
        ProvideService<Clock>(std::make_unique<VirtualClock>(now));
        Random::Seed(seed);
        // Nobody watches the frames: drawing four of them in a game second keeps the drawing code running while
        // it leaves the time to the game; a shot draws its own.
        Service<Screen>().Open({"Dovecroft", options.size, false, true, 15});
        Driver driver(seed, std::cout, std::cerr);
        // Pages, mail and files a run asks for are noted, not handed to the machine's browser or programs.
        ProvideService<DesktopOpener>(std::make_unique<NotingOpener>());
        StartGame(options);
        status = driver.RunScript(std::cin);
        // The script's end closes the game as a player closing its window does, and as the game's own quit does: the
        // main loop's quit hooks run, which write the settings among other things.
        Service<Application>().quitting.Dispatch();
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft-drive: %s\n", error.what());
        status = driveFailure;
    }
    ResetServices();
    return status;
}

} // namespace

// Whatever escapes the run, of any kind, ends it with a line and a failure status rather than an abort.
int main(int argc, char** argv) {
    try {
        return Drive(argc, argv);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "dovecroft-drive: %s\n", error.what());
    } catch (...) {
        std::fprintf(stderr, "dovecroft-drive: the run stopped on an unknown error\n");
    }
    return driveFailure;
}
