/*
 * Paces the program's frames and turns termination signals into an orderly quit. The signal
 * handler only sets a flag, and the loop picks it up between frames, so the quit itself never runs
 * inside a handler. Every pass handles events first, then the quit request, then the pause, and
 * only then runs a frame.
 */
#include "platform/render/MainLoop.h"

#include "platform/base/Application.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/render/Screen.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>

namespace MainLoop {
namespace {

volatile std::sig_atomic_t terminated = 0;

extern "C" void OnTermination(int) {
    terminated = 1;
}

// How often a paused game looks for its window to come back.
constexpr auto pausedPoll = std::chrono::milliseconds(50);

} // namespace

void CatchTermination() {
    std::signal(SIGTERM, OnTermination);
    std::signal(SIGINT, OnTermination);
}

bool TakeTermination() {
    const bool was = terminated != 0;
    terminated = 0;
    return was;
}

int Run() {
    using Clock = std::chrono::steady_clock;
    CatchTermination();
    Application& application = Service<Application>();
    Screen& screen = Service<Screen>();
    Clock::time_point nextFrame = Clock::now();
    while (true) {
        screen.PumpEvents();
        if (TakeTermination())
            application.Quit();
        if (application.IsQuitRequested())
            break;
        if (application.IsPaused()) {
            std::this_thread::sleep_for(pausedPoll);
            // Restarts the pace, so the pause does not count as lateness.
            nextFrame = Clock::now();
            continue;
        }
        FrameLoop::RunFrame();
        const int cap = std::max(application.frameRateCap, 1);
        // Counted from the last deadline, not from now, so small oversleeps do not add up. At a
        // cap of 50, a frame that takes 5 ms leaves about 15 ms of sleep.
        nextFrame += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / cap));
        const Clock::time_point now = Clock::now();
        // After a stall the pace starts afresh rather than rushing to catch up.
        if (nextFrame < now)
            nextFrame = now;
        std::this_thread::sleep_until(nextFrame);
    }
    application.quitting.Dispatch();
    return application.ExitStatus();
}

} // namespace MainLoop
