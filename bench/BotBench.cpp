/*
 * Plays complete bot games without a display, each from a freshly seeded random source, and
 * reports the speed as games per second.
 */
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "support/Match3Boards.h"
#include "tools/bot/ZBotTask.h"

#include <benchmark/benchmark.h>

namespace {

// Whole headless games of the bot; one iteration is one game.
void BotWholeGame(benchmark::State& state) {
    UseShippedElementRows();
    UseShippedRuleRows();
    const Ref<ZEraseMapData> page = PlainBotPage();
    int32_t seed = 1;
    for (auto _ : state) {
        // Seeds run 1, 2, 3 and on, so each iteration starts from a different seed.
        ZEraseRandom::Reseed(seed++);
        ZMatch3::ZBotTask game(page, {}, false);
        game.Run();
        benchmark::DoNotOptimize(game.score());
        // Overwritten in each iteration: the report shows the last game's ticks.
        state.counters["ticks"] = static_cast<double>(game.ticks());
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BotWholeGame)->Unit(benchmark::kMillisecond);

} // namespace
