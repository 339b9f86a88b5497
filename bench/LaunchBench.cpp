#include "app/Game.h"
#include "app/LaunchOptions.h"
#include "app/preloader/PreloaderUtils.h"
#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/Screen.h"
#include "support/TempFolder.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <chrono>

namespace {

constexpr double frameSeconds = 1.0 / 60;
// A returning player must reach the game's logics within this long, the screen's own waits included.
constexpr double launchBudget = 3;
constexpr double giveUpAfter = 30;
constexpr int64_t benchStartTime = 1768392000;

// A player who played as a guest before launches the game again: it signs in by itself and goes through the
// content update, the tables and the login to the runtime's logics. Counts the game seconds that took.
void ReturningPlayerLaunch(benchmark::State& state) {
    double gameSeconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        TempFolder data;
        ProvideService<Clock>(std::make_unique<VirtualClock>(benchStartTime));
        LaunchOptions options;
        options.dataDir = data.Path();
        CompleteLaunchOptions(options);
        PreloaderUtils::SaveLastUsedSessionType(KTSessionType::Device);
        Service<Screen>().Open({"Dovecroft", options.size, false, true});
        bool running = false;
        const int observer = Log::AddObserver([&running](const Log::Entry& entry) {
            running = running || entry.text == "the game's logics are running";
        });
        state.ResumeTiming();

        StartGame(options);
        VirtualClock& clock = dynamic_cast<VirtualClock&>(Service<Clock>());
        int frames = 0;
        while (!running && frames * frameSeconds < giveUpAfter) {
            clock.Advance(frameSeconds);
            FrameLoop::RunFrame();
            ++frames;
        }

        state.PauseTiming();
        Log::RemoveObserver(observer);
        gameSeconds = frames * frameSeconds;
        ResetServices();
        state.ResumeTiming();
        if (!running || gameSeconds > launchBudget) {
            state.SkipWithError(fmt::format("a returning player's launch took {:.2f} game seconds, more than {}",
                                            gameSeconds, launchBudget)
                                    .c_str());
            break;
        }
    }
    state.counters["game_seconds"] = gameSeconds;
}
BENCHMARK(ReturningPlayerLaunch)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
