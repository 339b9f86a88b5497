/*
 * Checks when the canvas filter accepts a touch: where no toolkit widget lies, or where the widget
 * under the point is hosted by the canvas's own object. Two graphs and an empty spot provide the
 * points.
 */
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "ui/components/ZMaskArea.h"

#include <gmock/gmock.h>

TEST(ToolkitCanvas, TakesTouchesWhereNoWidgetLiesAndThroughTheGraphThatHostsIt) {
    const Handle<SceneObject> canvasObject = SceneObject::Create("hud");
    const ToolkitCanvas& filter = *canvasObject->AddComponent<ToolkitCanvas>();
    EXPECT_TRUE(filter.IsRaycastValid({10, 10}));

    Stage& stage = CurrentStage();
    stage.SetScreenSize({1280, 720});
    auto host = std::make_unique<Graph>();
    host->SetSize({200, 200});
    Graph& graph = *host;
    stage.Root().AddChild(std::move(host));
    auto cover = std::make_unique<Graph>();
    cover->SetPosition({600, 0});
    cover->SetSize({200, 200});
    stage.Root().AddChild(std::move(cover));
    const Vec2 onHost = stage.StageToScreen({100, 100});
    const Vec2 onCover = stage.StageToScreen({700, 100});
    const Vec2 onNothing = stage.StageToScreen({1000, 600});
    EXPECT_TRUE(filter.IsRaycastValid(onNothing));
    EXPECT_FALSE(filter.IsRaycastValid(onCover));
    EXPECT_FALSE(filter.IsRaycastValid(onHost));
    // A graph hosted by some other object still blocks the touch; being hosted is not enough, the
    // host must be this canvas.
    graph.SetHosted(SceneObject::Create("elsewhere").Get());
    EXPECT_FALSE(filter.IsRaycastValid(onHost));
    graph.SetHosted(canvasObject.Get());
    EXPECT_TRUE(filter.IsRaycastValid(onHost));
}
