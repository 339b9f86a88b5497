/*
 * Decides which panel draws which part of the stage, and answers whether a widget lies over a
 * given layer and order. The shared state is the run-wide list of panels and the placedInPanel
 * flag on widgets, which marks what a panel has taken from the stage's own drawing. Popup layers
 * are gathered anew before each paint and each DrawsOver() question, so both work from the current
 * state. Disabling a panel gives back its gathered windows but keeps the widget set by Show(),
 * which is let go only on destruction or by another Show().
 */
#include "platform/widgets/StagePanel.h"

#include "platform/base/Service.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/WidgetPanel.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace {
// Every panel of the run, so that one can ask whether another draws the whole stage.
struct AllStagePanels {
    std::vector<Handle<StagePanel>> panels;
};
} // namespace

// The old widget's flag is cleared before the new one's is set, so showing the same widget twice
// ends with the flag on. The other order would leave it off.
void StagePanel::Show(Widget* widget) {
    if (shown)
        shown->placedInPanel = false;
    shown = widget;
    if (widget)
        widget->placedInPanel = true;
}

void StagePanel::OnCreated() {
    Service<AllStagePanels>().panels.emplace_back(this);
}

void StagePanel::OnDisabled() {
    Release();
}

void StagePanel::OnDestroyed() {
    Show(nullptr);
    Release();
    // Dead handles are swept out along with this panel.
    std::erase_if(Service<AllStagePanels>().panels,
                  [this](const Handle<StagePanel>& panel) { return !panel || panel.Get() == this; });
}

bool StagePanel::WholeStageDrawnBesides(const StagePanel* except) {
    return std::ranges::any_of(Service<AllStagePanels>().panels, [except](const Handle<StagePanel>& panel) {
        return panel && panel.Get() != except && !panel->shown && !panel->popupLayer && panel->IsActiveAndEnabled();
    });
}

// Climbs from the widget through its parents. The nearest placed one that an active panel draws
// decides alone; panels drawing the whole stage are asked only if there is none.
bool StagePanel::DrawsOver(const Widget& widget, SortingLayer layer, int order) {
    GatherPopupLayers();
    // The order counts only within the same layer, and a tie is not above: order 5 against order 5
    // answers false.
    const auto above = [layer, order](const StagePanel& panel) {
        return panel.sortingLayer != layer ? panel.sortingLayer > layer : panel.sortingOrder > order;
    };
    const std::vector<Handle<StagePanel>>& panels = Service<AllStagePanels>().panels;
    for (const Widget* at = &widget; at; at = at->Parent().Get())
        if (at->IsPlacedInPanel())
            for (const Handle<StagePanel>& panel : panels)
                if (panel && panel->IsActiveAndEnabled() && panel->Draws(*at))
                    return above(*panel);
    return std::ranges::any_of(panels, [&above](const Handle<StagePanel>& panel) {
        return panel && !panel->shown && !panel->popupLayer && panel->IsActiveAndEnabled() && above(*panel);
    });
}

// Compares by identity, so a child of a drawn window answers false; DrawsOver() climbs the parents
// for that reason.
bool StagePanel::Draws(const Widget& widget) const {
    if (shown.Get() == &widget)
        return true;
    if (!popupLayer)
        return false;
    if (holdsStagePopups && &widget == &CurrentStage().PopupLayer())
        return true;
    return std::ranges::any_of(gathered, [&widget](const Handle<Widget>& window) { return window.Get() == &widget; });
}

void StagePanel::GatherPopupLayers() {
    // The first popup layer that is on holds the stage's own popups; the whole stage draws them while none is.
    bool stagePopupsHeld = false;
    for (const Handle<StagePanel>& panel : Service<AllStagePanels>().panels)
        if (panel && panel->popupLayer) {
            panel->Gather();
            // At most one panel holds the popups. With a disabled popup layer first and two active
            // ones after it, the second gets true and the third false.
            panel->holdsStagePopups = !stagePopupsHeld && panel->IsActiveAndEnabled();
            stagePopupsHeld = stagePopupsHeld || panel->holdsStagePopups;
        }
    CurrentStage().PopupLayer().placedInPanel = stagePopupsHeld;
}

void StagePanel::Gather() {
    std::vector<Handle<Widget>> windows;
    // An inactive panel collects nothing, so the loop below gives back whatever it drew before.
    if (IsActiveAndEnabled())
        for (const Handle<WidgetPanel>& panel : GetObject()->GetComponentsInChildren<WidgetPanel>())
            if (panel->IsEnabled() && panel->IsCreated())
                if (Container* window = panel->ui())
                    windows.emplace_back(window);
    for (const Handle<Widget>& window : gathered)
        if (window &&
            std::ranges::none_of(windows, [&window](const Handle<Widget>& kept) { return kept.Get() == window.Get(); }))
            window->placedInPanel = false;
    for (const Handle<Widget>& window : windows)
        window->placedInPanel = true;
    gathered = std::move(windows);
}

void StagePanel::Release() {
    for (const Handle<Widget>& window : gathered)
        if (window)
            window->placedInPanel = false;
    gathered.clear();
    if (holdsStagePopups) {
        holdsStagePopups = false;
        // Asks for an existing stage only, so that a panel going away does not create one.
        if (Stage* stage = ExistingStage())
            stage->PopupLayer().placedInPanel = false;
    }
}

void StagePanel::Draw(const DrawContext& context) {
    Stage& stage = CurrentStage();
    const Vec2 viewport{context.viewport.width, context.viewport.height};
    // A viewport under one pixel is ignored, and the stage is resized only on a real change.
    if (viewport.x >= 1 && viewport.y >= 1 && stage.ScreenSize() != viewport)
        stage.SetScreenSize(viewport);
    Painter painter(context, glm::translate(Mat4(1), Vec3(context.viewport.x, context.viewport.y, 0)));
    Paint(painter);
}

void StagePanel::Paint(Painter& painter) {
    GatherPopupLayers();
    if (popupLayer) {
        PaintPopupLayer(painter);
        return;
    }
    if (!shown) {
        CurrentStage().Draw(painter);
        return;
    }
    if (!shown->IsShown())
        return;
    float alpha = 1;
    // The widget is drawn without its parents, so their alphas are multiplied in here: parents at
    // 0.5 and 0.8 give 0.4.
    for (const Widget* above = shown->Parent().Get(); above; above = above->Parent().Get())
        alpha *= above->Alpha();
    painter.SetTransform(shown->StageMatrix());
    shown->Draw(painter, alpha);
    shown->DrawCarried(painter);
}

void StagePanel::PaintPopupLayer(Painter& painter) {
    Stage& stage = CurrentStage();
    Container& root = stage.Root();
    if (!root.IsVisible())
        return;
    // The root's child order sets the drawing order; the gathered list only tells which windows
    // take part.
    for (int i = 0; i < root.ChildCount(); ++i) {
        Widget& window = root.ChildAt(i);
        if (!window.IsVisible() || window.IsDisposed() || !Draws(window))
            continue;
        painter.SetTransform(window.StageMatrix());
        window.Draw(painter, root.Alpha());
        window.DrawCarried(painter);
    }
    if (holdsStagePopups) {
        Container& popups = stage.PopupLayer();
        painter.SetTransform(popups.StageMatrix());
        popups.Draw(painter, 1);
    }
}

void StagePanel::Describe(Description<StagePanel>& type) {
    type.Field("sortingLayer", &StagePanel::sortingLayer)
        .Field("sortingOrder", &StagePanel::sortingOrder)
        .Field("popupLayer", &StagePanel::popupLayer);
}
REGISTER_COMPONENT(StagePanel);
