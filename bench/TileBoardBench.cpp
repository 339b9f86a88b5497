#include <nlohmann/json.hpp>

#include "core/ZEventManager.h"
#include "platform/base/Clock.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"
#include "tile/M3Const.h"
#include "tile/M3GameManager.h"
#include "tile/M3ItemView.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The shipped layout with the most tiles; layouts come and go, so it is looked for.
Ref<M3LevelLayout> LargestShippedLayout() {
    const std::filesystem::path folder = std::filesystem::path(TESTS_DIR) / ".." / "content" / "base" / "LeveLayout";
    Ref<M3LevelLayout> largest;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(text, entry.path().string());
        if (layout && (!largest || layout->TileCount() > largest->TileCount()))
            largest = layout;
    }
    return largest;
}

// The frame time that 99 frames in 100 stay within, in microseconds.
double Percentile99(std::vector<double> micros) {
    if (micros.empty())
        return 0;
    std::sort(micros.begin(), micros.end());
    return micros.at(std::min(micros.size() - 1, micros.size() * 99 / 100));
}

// A frame of a built board on the largest layout, with a tap in every other frame: the board's own work (taps,
// moves, clears), drawing aside. Besides the mean, "p99_us" reports the 99th percentile of single frames.
void TileBoardFrame(benchmark::State& state) {
    // The tiles' faces are the shipped pictures.
    if (!Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())) {
        state.SkipWithError("no built content beside the benchmarks");
        return;
    }
    ProvideService<Clock>(std::make_unique<VirtualClock>(testStartTime));
    SceneObject::Create("events")->AddComponent<ZEventManager>();
    TemplateLibrary& library = Service<TemplateLibrary>();
    library.Add(M3Const::M3_LAYER_PREFAB_PATH,
                Json{{"name", "M3Layer"}, {"components", {{"M3LayerView", Json::object()}}}});
    library.Add(M3Const::M3_ITEM_PREFAB_PATH,
                Json{{"name", "M3Item"},
                     {"components",
                      {{"M3ItemView", {{"m_ItemIcon", "Icon"}, {"m_Collider2D", "."}}},
                       {"BoxCollider2D", {{"size", {0.94, 0.94}}}}}},
                     {"children", {{{"name", "Icon"}, {"components", {{"SpriteRenderer", Json::object()}}}}}}});
    Service<Input>().SetScreen({1280, 720}, 160);
    const Handle<SceneObject> object = SceneObject::Create("Board");
    const Handle<M3GameManager> board = object->AddComponent<M3GameManager>();
    const Handle<SceneObject> eye = SceneObject::Create("Eye", object.Get());
    eye->localPosition = {0, 0, -60};
    board->m_GameCamera = eye->AddComponent<Camera>();
    const Ref<M3LevelLayout> layout = LargestShippedLayout();
    board->SetLevelSource(layout, 8);
    RunSeconds(2);
    Input& input = Service<Input>();
    int frame = 0;
    std::vector<double> frameMicros;
    for (auto _ : state) {
        const auto started = std::chrono::steady_clock::now();
        if (frame % 2 == 0) {
            for (const Ref<M3Item>& item : board->m_TopItemList)
                if (item->CanSelect() && item->m_ItemView) {
                    const Vec2 at = board->m_GameCamera->WorldToScreen(item->m_ItemView->GetObject()->Position());
                    input.Push(PointerEvent{0, PointerPhase::Began, at});
                    break;
                }
        } else {
            input.Push(PointerEvent{0, PointerPhase::Ended, input.MousePosition()});
        }
        // A full bar is emptied now and then, so that taps go on meeting tiles.
        if (board->Banner().M3ItemCount() >= M3Const::M3_BANNER_CACHE_ITEM_COUNT - 1)
            board->Banner().Back(M3Const::M3_BANNER_CACHE_ITEM_COUNT);
        FrameLoop::RunFrame();
        frameMicros.push_back(
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - started).count());
        ++frame;
    }
    state.counters["p99_us"] = Percentile99(std::move(frameMicros));
    state.counters["tiles"] = layout ? layout->TileCount() : 0;
    ResetServices();
}
BENCHMARK(TileBoardFrame)->Unit(benchmark::kMicrosecond);

} // namespace
