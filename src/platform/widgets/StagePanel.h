#pragma once

#include "platform/render/Drawable.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Widget.h"

#include <vector>

class Painter;

// Puts the widget toolkit into the scene's drawing order. A panel draws the whole stage (its root, then its popups),
// or one window of the stage's root that it was given, as one drawable on its sorting layer and order, through the
// camera that sees its object's layer: a HUD bar on "GameUI" lies under tiles sorted above it and a counter on
// "UponGameUI" over them. A window given to a panel stays on the stage for input and lookups; the stage's own
// drawing leaves it out.
//
// A popup layer panel draws the windows of the widget panels on its object and below it, in their order on the
// stage, and then the stage's own popups: so the toolkit's popups lie at the popup layer's order, over the dialogs
// of both UI systems, rather than with the rest of the stage.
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
    // Takes the windows that the popup layers draw now away from the whole stage's drawing, and gives back those
    // they no longer draw.
    static void GatherPopupLayers();

    // Draws the popup layer rather than the whole stage or one window.
    bool popupLayer = false;

    // The stage follows the viewport's size, so that its design size fills the camera's view.
    void Draw(const DrawContext& context) override;
    // Draws what the panel shows with a painter whose UI space is the stage's points scaled to pixels.
    void Paint(Painter& painter);

protected:
    void OnCreated() override;
    void OnDisabled() override;
    void OnDestroyed() override;

private:
    // Whether this panel draws that widget of the stage as a whole.
    bool Draws(const Widget& widget) const;
    void Gather();
    void Release();
    void PaintPopupLayer(Painter& painter);

    Handle<Widget> shown;
    // The popup layer's windows, in no particular order.
    std::vector<Handle<Widget>> gathered;
    bool holdsStagePopups = false;
};
