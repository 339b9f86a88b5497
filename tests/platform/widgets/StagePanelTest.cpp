#include "platform/widgets/StagePanel.h"

#include "platform/canvas/Canvas.h"
#include "platform/canvas/Graphics.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

const Color barColor = Color::FromBytes(240, 225, 190);
const Color counterColor = Color::FromBytes(40, 130, 120);
const Color tileColor = Color::FromBytes(210, 80, 40);
const Color sunkColor = Color::FromBytes(90, 60, 200);
const Color canvasColor = Color::FromBytes(230, 200, 40);
const Color overCanvasColor = Color::FromBytes(200, 40, 160);
const Color dialogColor = Color::FromBytes(250, 250, 250);

Graph& AddGraph(Container& parent, Rect rect, Color color) {
    auto graph = std::make_unique<Graph>();
    graph->SetPosition(rect.Min());
    graph->SetSize(rect.Size());
    graph->fill = color;
    return parent.AddChild(std::move(graph)).Cast<Graph>();
}

StagePanel& AddPanel(const char* name, Widget* shown, SortingLayer layer, int order = 0) {
    StagePanel& panel = *SceneObject::Create(name)->AddComponent<StagePanel>();
    panel.Show(shown);
    panel.sortingLayer = layer;
    panel.sortingOrder = order;
    return panel;
}

// One frame of the camera holds the world's sprites, a widget HUD in two panels, a canvas and the stage's own windows,
// each in its place in the shared sorting order. The screen is 80 by 60 pixels, 10 to a world unit, and both UI
// systems are designed at that size, so their units are the screen's pixels.
TEST(StagePanel, WidgetsCanvasesAndSpritesShareOneDrawingOrder) {
    const SmallScreen screen;
    Stage& stage = CurrentStage();
    stage.SetDesignSize({80, 60});
    // The HUD: a bar across the top on "GameUI" and a counter at its left on "UponGameUI".
    AddPanel("bar", &AddGraph(stage.Root(), {0, 0, 80, 20}, barColor), SortingLayer::GameUI);
    AddPanel("counter", &AddGraph(stage.Root(), {0, 0, 20, 20}, counterColor), SortingLayer::UponGameUI);
    // A window of the stage's own, drawn by the panel of the whole stage.
    AddGraph(stage.Root(), {65, 35, 15, 25}, dialogColor);
    AddPanel("stage", nullptr, SortingLayer::UI);

    // A flying tile sorts between the HUD's layers; a board tile on "Element" lies under the bar.
    AddSquare("flying", {-1.5f, 2, 0}, tileColor, 2, SortingLayer::GameUI, 1000);
    AddSquare("board", {4, 1.5f, 0}, sunkColor, 2, SortingLayer::Element);

    // A canvas strip along the bottom on "Effect", over a board tile and under a "GameUI" sprite.
    const Handle<SceneObject> hud = SceneObject::Create("canvas");
    Canvas& canvas = *hud->AddComponent<Canvas>();
    canvas.scaler.referenceResolution = {80, 60};
    canvas.sortingLayer = SortingLayer::Effect;
    const Handle<SceneObject> strip = SceneObject::Create("strip", hud);
    RectTransform& area = RectOf(*strip);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.sizeDelta = {80, 15};
    strip->AddComponent<UiPanel>()->color = canvasColor;
    AddSquare("under the strip", {-3, -2, 0}, sunkColor, 2, SortingLayer::Element);
    AddSquare("over the strip", {1, -2.5f, 0}, overCanvasColor, 2, SortingLayer::GameUI);

    const Image shot = screen.Capture();
    struct Probe {
        IntVec2 pixel;
        Color color;
        const char* why;
    };
    const Probe probes[] = {
        {{25, 10}, tileColor, "a tile on GameUI 1000 over the bar on GameUI 0"},
        {{17, 10}, counterColor, "the counter on UponGameUI over the tile"},
        {{50, 10}, barColor, "the bar"},
        {{75, 10}, barColor, "the bar over a tile on Element"},
        {{75, 23}, sunkColor, "that tile below the bar"},
        {{10, 50}, canvasColor, "the canvas on Effect over a tile on Element"},
        {{10, 42}, sunkColor, "that tile above the canvas"},
        {{50, 55}, overCanvasColor, "a sprite on GameUI over the canvas"},
        {{70, 55}, dialogColor, "the stage's window on UI over the canvas"},
        {{40, 35}, Color::Black(), "nothing"},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(Near(shot.Pixel(probe.pixel.x, probe.pixel.y), probe.color)) << probe.why;
}

TEST(StagePanel, AWindowInAPanelIsDrawnOnceAndComesBackWhenThePanelGoes) {
    const SmallScreen screen;
    Stage& stage = CurrentStage();
    stage.SetDesignSize({80, 60});
    Graph& window = AddGraph(stage.Root(), {0, 0, 80, 60}, barColor);
    AddPanel("stage", nullptr, SortingLayer::UI);
    AddSquare("tile", {0, 0, 0}, tileColor, 2, SortingLayer::UponGameUI);
    StagePanel& panel = AddPanel("back", &window, SortingLayer::Ground);
    EXPECT_TRUE(Near(screen.Capture().Pixel(40, 30), tileColor)) << "drawn by its panel only, under the tile";

    panel.GetObject()->Destroy();
    RunFrames(1);
    EXPECT_FALSE(window.IsPlacedInPanel());
    EXPECT_TRUE(Near(screen.Capture().Pixel(40, 30), barColor)) << "drawn with the stage again, over the tile";
}

// A canvas strip of the screen's pixels, lower-left corner and size, on "UI" at that order.
Canvas& AddCanvasStrip(const char* name, Vec2 corner, Vec2 size, Color color, int order) {
    const Handle<SceneObject> object = SceneObject::Create(name);
    Canvas& canvas = *object->AddComponent<Canvas>();
    canvas.scaler.referenceResolution = {80, 60};
    canvas.sortingLayer = SortingLayer::UI;
    canvas.sortingOrder = order;
    const Handle<SceneObject> strip = SceneObject::Create("strip", object);
    RectTransform& area = RectOf(*strip);
    area.anchorMin = area.anchorMax = area.pivot = Vec2{0};
    area.anchoredPosition = corner;
    area.sizeDelta = size;
    strip->AddComponent<UiPanel>()->color = color;
    return canvas;
}

// The stage's windows lie under an engine dialog's canvas, while its popups, drawn by the popup layer, lie over it and
// under the tips above the popups. Without the popup layer they go back to the stage's place in the order.
TEST(StagePanel, ThePopupLayerDrawsTheStagesPopupsOverDialogsAndUnderTips) {
    const SmallScreen screen;
    Stage& stage = CurrentStage();
    stage.SetDesignSize({80, 60});
    AddGraph(stage.Root(), {0, 0, 80, 60}, barColor);
    AddPanel("stage", nullptr, SortingLayer::UI, 100);
    StagePanel& popupLayer = AddPanel("popups", nullptr, SortingLayer::UI, 300);
    popupLayer.popupLayer = true;
    AddCanvasStrip("dialog", {0, 0}, {40, 60}, dialogColor, 150);
    AddCanvasStrip("tip", {0, 0}, {20, 60}, canvasColor, 320);
    auto made = std::make_unique<Graph>();
    made->SetSize({40, 20});
    made->fill = counterColor;
    Widget& popup = stage.ShowPopup(std::move(made), Vec2{10, 20});

    Image shot = screen.Capture();
    EXPECT_TRUE(Near(shot.Pixel(30, 30), counterColor)) << "the popup over the dialog";
    EXPECT_TRUE(Near(shot.Pixel(15, 30), canvasColor)) << "the tip over the popup";
    EXPECT_TRUE(Near(shot.Pixel(35, 10), dialogColor)) << "the dialog over the stage's window";
    EXPECT_TRUE(Near(shot.Pixel(60, 30), barColor)) << "the stage's window";
    EXPECT_TRUE(StagePanel::DrawsOver(popup, SortingLayer::UI, 150));
    EXPECT_FALSE(StagePanel::DrawsOver(popup, SortingLayer::UI, 320));

    popupLayer.SetEnabled(false);
    shot = screen.Capture();
    EXPECT_TRUE(Near(shot.Pixel(30, 30), dialogColor)) << "the popup back with the stage, under the dialog";
    EXPECT_TRUE(Near(shot.Pixel(45, 30), counterColor)) << "over the stage's window still";
    EXPECT_FALSE(StagePanel::DrawsOver(popup, SortingLayer::UI, 150));
}

} // namespace
