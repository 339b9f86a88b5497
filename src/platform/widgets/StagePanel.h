#pragma once

#include "platform/render/Drawable.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Widget.h"

class Painter;

// Puts the widget toolkit into the scene's drawing order. A panel draws the whole stage (its root, then its popups),
// or one window of the stage's root that it was given, as one drawable on its sorting layer and order, through the
// camera that sees its object's layer: a HUD bar on "GameUI" lies under tiles sorted above it and a counter on
// "UponGameUI" over them. A window given to a panel stays on the stage for input and lookups; the stage's own
// drawing leaves it out.
class StagePanel : public Drawable {
public:
    StagePanel() { sortingLayer = SortingLayer::UI; }

    static void Describe(Description<StagePanel>& type);

    // Shows one widget of the stage in this panel; null shows the whole stage.
    void Show(Widget* widget);
    Handle<Widget> Shown() const { return shown; }
    // Whether a panel other than `except`, active and enabled, draws the whole stage.
    static bool WholeStageDrawnBesides(const StagePanel* except);
    // Whether the widget is drawn over what lies on that sorting layer at that order: by the panel that shows it or
    // the window it stands in, else by a panel that draws the whole stage.
    static bool DrawsOver(const Widget& widget, SortingLayer layer, int order);

    // The stage follows the viewport's size, so that its design size fills the camera's view.
    void Draw(const DrawContext& context) override;
    // Draws what the panel shows with a painter whose UI space is the stage's points scaled to pixels.
    void Paint(Painter& painter);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    Handle<Widget> shown;
};
