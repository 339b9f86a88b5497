#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "support/Match3Boards.h"
#include "tools/bot/ZBotTask.h"

#include <benchmark/benchmark.h>

namespace {

// A plain 9 × 9 page of five colours and 25 moves, refilled from the top row.
Ref<ZEraseMapData> PlainPage() {
    auto page = MakeRef<ZEraseMapData>();
    page->width = 9;
    page->height = 9;
    page->mode = ZMapMode::MOVE;
    page->limit = 25;
    ZEraseMapData::LayerData objects;
    objects.layer = "OBJECT";
    objects.elements.assign(81, "RANDOM");
    page->layers.push_back(objects);
    page->creators.push_back(
        Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 10}, {"NORMAL_D", 10}, {"NORMAL_E", 10}}));
    for (int32_t x = 0; x < 9; ++x)
        page->genPositions.push_back({x, 8, 0});
    // Out of reach, so that every game plays all its moves.
    page->targets = {{"NORMAL_A", 1000}};
    return page;
}

// Whole headless games of the bot; one iteration is one game.
void BotWholeGame(benchmark::State& state) {
    UseShippedElementRows();
    UseShippedRuleRows();
    const Ref<ZEraseMapData> page = PlainPage();
    int32_t seed = 1;
    for (auto _ : state) {
        ZEraseRandom::Reseed(seed++);
        ZMatch3::ZBotTask game(page, {}, false);
        game.Run();
        benchmark::DoNotOptimize(game.score());
        state.counters["ticks"] = static_cast<double>(game.ticks());
    }
    state.counters["games/s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BotWholeGame)->Unit(benchmark::kMillisecond);

} // namespace
