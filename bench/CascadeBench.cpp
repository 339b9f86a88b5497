#include "core/ZEventManager.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseMapBoard.h"
#include "platform/base/Clock.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/Match3Boards.h"
#include "ui/components/ZUICamera.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <vector>

namespace {

constexpr float frameTime = 1.0f / 60;
constexpr int maxFramesPerCascade = 60 * 30;

// A full 9 × 9 board with two colour pieces side by side at the bottom: swapped, they wipe the whole board, which
// refills and cascades on.
Ref<ZEraseMapData> WipePage() {
    const Ref<ZEraseMapData> page = PlainBotPage();
    page->layers.front().elements[3] = "COLOR_ERASE";
    page->layers.front().elements[4] = "COLOR_ERASE";
    return page;
}

// One frame of a classic session on screen, as the session logic gives it: the fixed steps of the rules, the
// controller's frame and the frame loop with the views, tweens and effects, but nothing drawn.
void Frame(ZEraseMapController& controller, float& steps) {
    for (steps += frameTime; steps >= Time::fixedStep; steps -= Time::fixedStep)
        controller.FixedUpdate();
    controller.Update(frameTime);
    RunFrames(1);
}

// The processor time this thread has used, in milliseconds: a frame's own work, whatever else the machine runs.
double ThreadMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// Every frame of a full-board cascade, from the swap of the two colour pieces until the board waits again. The
// counters give the frame's time at the 99th percentile and at worst, in milliseconds, on the wall clock and in this
// thread's processor time (its own work, which a loaded machine does not stretch).
void ClassicFullBoardCascade(benchmark::State& state) {
    ProvideService<Clock>(std::make_unique<VirtualClock>(testStartTime));
    Random::Seed(1);
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    UseShippedElementRows();
    UseShippedRuleRows();
    UseShippedLevelRows();
    const Handle<SceneObject> camera = SceneObject::Create("UICamera");
    camera->AddComponent<ZUICamera>();
    std::vector<double> frames;
    std::vector<double> work;
    int32_t seed = 1;
    for (auto _ : state) {
        state.PauseTiming();
        ZEraseRandom::Reseed(seed++);
        const auto runtime = MakeRef<ZEraseRuntimeData>(1, std::vector<Ref<ZEraseMapData>>{WipePage()},
                                                        std::vector<std::string>{}, nullptr, ZGameMode::NORMAL);
        const auto controller = MakeRef<ZEraseMapController>(runtime, nullptr, false);
        controller->Start();
        float steps = 0;
        for (int frame = 0; frame < maxFramesPerCascade && !controller->isWaitingForInput(); ++frame)
            Frame(*controller, steps);
        state.ResumeTiming();
        controller->DragElement({3, 0}, ZDirection::RIGHT);
        for (int frame = 0; frame < maxFramesPerCascade; ++frame) {
            const auto start = std::chrono::steady_clock::now();
            const double startWork = ThreadMilliseconds();
            Frame(*controller, steps);
            work.push_back(ThreadMilliseconds() - startWork);
            frames.push_back(
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count());
            if (frame > 0 && controller->isWaitingForInput() && !controller->eraseMapBoard()->animPlayer()->isRunning())
                break;
        }
        state.PauseTiming();
        controller->Release();
        RunFrames(2);
        state.ResumeTiming();
    }
    camera->DestroyImmediately();
    std::sort(frames.begin(), frames.end());
    std::sort(work.begin(), work.end());
    if (!frames.empty()) {
        state.counters["frames"] = static_cast<double>(frames.size());
        state.counters["p99_ms"] = frames[std::min(frames.size() - 1, frames.size() * 99 / 100)];
        state.counters["worst_ms"] = frames.back();
        state.counters["p99_cpu_ms"] = work[std::min(work.size() - 1, work.size() * 99 / 100)];
        state.counters["worst_cpu_ms"] = work.back();
    }
    ResetServices();
}
BENCHMARK(ClassicFullBoardCascade)->Iterations(12)->Unit(benchmark::kMillisecond);

} // namespace
