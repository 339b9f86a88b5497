/*
 * Times single frames while the main dialog is on the stage. The dialog comes from a content
 * package, is attached under the stage's root and is shown through a panel component; each
 * iteration then runs the frame loop once.
 */
#include "platform/base/FrameLoop.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/StagePanel.h"

#include <benchmark/benchmark.h>

namespace {

// The home screen's HUD, every picture and text of it, drawn each frame through its panel on the 1280 by 720 screen.
void FullHudPanelPerFrame(benchmark::State& state) {
    // The dialog's package comes from the installed content, so without it the benchmark reports
    // an error and ends before opening a screen.
    if (!Service<ContentLibrary>().Open(ContentLibrary::FindInstalled())) {
        state.SkipWithError("no built content beside the benchmarks");
        return;
    }
    Service<Screen>().Open({"bench", {1280, 720}, false, true});
    SceneObject::Create("Camera")->AddComponent<Camera>()->clearColor = Color::FromBytes(247, 239, 220);
    Packages& packages = Service<Packages>();
    packages.AddPackage("Main");
    Widget& hud = CurrentStage().Root().AddChild(packages.Create("Main", "MainDialog"));
    const Handle<StagePanel> panel = SceneObject::Create("hud")->AddComponent<StagePanel>();
    panel->Show(&hud);
    panel->sortingLayer = SortingLayer::GameUI;
    // One frame runs untimed, so that work done only for the first drawing stays out of the
    // measurement.
    FrameLoop::RunFrame();
    for (auto _ : state)
        FrameLoop::RunFrame();
    ResetServices();
}
BENCHMARK(FullHudPanelPerFrame)->Iterations(60)->Unit(benchmark::kMillisecond);

} // namespace
