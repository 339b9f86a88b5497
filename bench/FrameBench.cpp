#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

#include <benchmark/benchmark.h>

namespace {

// What the frame loop itself costs for a scene of idle components.
void IdleFrame(benchmark::State& state) {
    for (int i = 0; i < state.range(0); ++i)
        SceneObject::Create("idle")->AddComponent<Component>();
    for (auto _ : state)
        FrameLoop::RunFrame();
    ResetServices();
}
BENCHMARK(IdleFrame)->Arg(2000);

} // namespace
