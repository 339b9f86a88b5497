#include "core/ZEventManager.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdlib>
#include <functional>
#include <new>

// Counts the allocations of the whole program, so that a benchmark can show that its loop makes none.
namespace {
std::atomic<long> allocations{0};
}

void* operator new(size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size ? size : 1))
        return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, size_t) noexcept {
    std::free(memory);
}

namespace {

struct Tick : ZGameEventBase<Tick> {
    static EventPtr<Tick> Create(int frame) {
        EventPtr<Tick> tick = ZGameEventBase::Create();
        tick->frame = frame;
        return tick;
    }

    int frame = 0;
};

struct Listener : Object {
    void OnTick(Tick* tick) { total += tick->frame; }
    long total = 0;
};

constexpr int listenerCount = 4;

// What the bus is measured against: four plain functions that call the same listeners' methods.
void PlainCalls(benchmark::State& state) {
    Listener listeners[listenerCount];
    std::vector<std::function<void(Tick*)>> functions;
    for (Listener& listener : listeners)
        functions.emplace_back([&listener](Tick* tick) { listener.OnTick(tick); });
    Tick tick;
    for (auto _ : state) {
        ++tick.frame;
        for (const auto& function : functions)
            function(&tick);
    }
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(PlainCalls);

// The same with functions that hold the methods themselves, as the bus's listeners do.
void PlainMethodCalls(benchmark::State& state) {
    Listener listeners[listenerCount];
    std::vector<std::function<void(Tick*)>> functions;
    for (Listener& listener : listeners)
        functions.emplace_back(std::bind_front(&Listener::OnTick, &listener));
    Tick tick;
    for (auto _ : state) {
        ++tick.frame;
        for (const auto& function : functions)
            function(&tick);
    }
    benchmark::DoNotOptimize(listeners[0].total);
}
BENCHMARK(PlainMethodCalls);

// A pooled event sent to four owner-bound listeners. Reports the allocations per send, which must be 0.
void PooledSend(benchmark::State& state) {
    const Handle<ZEventManager> manager = SceneObject::Create("events")->AddComponent<ZEventManager>();
    Listener listeners[listenerCount];
    for (Listener& listener : listeners)
        manager->Listen<Tick>({&listener, &Listener::OnTick});
    manager->Send(Tick::Create(0));
    int frame = 0;
    const long before = allocations.load();
    for (auto _ : state)
        manager->Send(Tick::Create(++frame));
    state.counters["allocations"] =
        benchmark::Counter(double(allocations.load() - before), benchmark::Counter::kAvgIterations);
    benchmark::DoNotOptimize(listeners[0].total);
    ResetServices();
}
BENCHMARK(PooledSend);

} // namespace
