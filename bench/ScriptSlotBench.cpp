#include "match3/rules/board/ZCoordinate.h"

#include <benchmark/benchmark.h>

// The body of ZCoordinate::IsInBox as the linker knows it, past its script slot.
extern "C" bool __real__ZNK11ZCoordinate7IsInBoxEii(const ZCoordinate* self, int32_t w, int32_t h);

namespace {

// A call as the game makes it: through the method's empty script slot.
void BM_CallThroughEmptySlot(benchmark::State& state) {
    ZCoordinate cell(3, 4);
    int32_t width = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cell);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(cell.IsInBox(width, 5));
    }
}
BENCHMARK(BM_CallThroughEmptySlot);

// The same body called directly: the difference to the above is what an empty slot costs.
void BM_CallTheBodyDirectly(benchmark::State& state) {
    ZCoordinate cell(3, 4);
    int32_t width = 5;
    for (auto _ : state) {
        benchmark::DoNotOptimize(cell);
        benchmark::DoNotOptimize(width);
        benchmark::DoNotOptimize(__real__ZNK11ZCoordinate7IsInBoxEii(&cell, width, 5));
    }
}
BENCHMARK(BM_CallTheBodyDirectly);

} // namespace
