#include "platform/widgets/StagePanel.h"

#include "platform/base/Service.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

namespace {
// Every panel of the run, so that one can ask whether another draws the whole stage.
struct AllStagePanels {
    std::vector<Handle<StagePanel>> panels;
};
} // namespace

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

void StagePanel::OnDestroyed() {
    Show(nullptr);
    std::erase_if(Service<AllStagePanels>().panels,
                  [this](const Handle<StagePanel>& panel) { return !panel || panel.Get() == this; });
}

bool StagePanel::WholeStageDrawnBesides(const StagePanel* except) {
    return std::ranges::any_of(Service<AllStagePanels>().panels, [except](const Handle<StagePanel>& panel) {
        return panel && panel.Get() != except && !panel->shown && panel->IsActiveAndEnabled();
    });
}

bool StagePanel::DrawsOver(const Widget& widget, SortingLayer layer, int order) {
    const auto above = [layer, order](const StagePanel& panel) {
        return panel.sortingLayer != layer ? panel.sortingLayer > layer : panel.sortingOrder > order;
    };
    const std::vector<Handle<StagePanel>>& panels = Service<AllStagePanels>().panels;
    for (const Widget* at = &widget; at; at = at->Parent().Get())
        if (at->IsPlacedInPanel())
            for (const Handle<StagePanel>& panel : panels)
                if (panel && panel->shown.Get() == at && panel->IsActiveAndEnabled())
                    return above(*panel);
    return std::ranges::any_of(panels, [&above](const Handle<StagePanel>& panel) {
        return panel && !panel->shown && panel->IsActiveAndEnabled() && above(*panel);
    });
}

void StagePanel::Draw(const DrawContext& context) {
    Stage& stage = CurrentStage();
    const Vec2 viewport{context.viewport.width, context.viewport.height};
    if (viewport.x >= 1 && viewport.y >= 1 && stage.ScreenSize() != viewport)
        stage.SetScreenSize(viewport);
    Painter painter(context, glm::translate(Mat4(1), Vec3(context.viewport.x, context.viewport.y, 0)));
    Paint(painter);
}

void StagePanel::Paint(Painter& painter) {
    if (!shown) {
        CurrentStage().Draw(painter);
        return;
    }
    if (!shown->IsShown())
        return;
    float alpha = 1;
    for (const Widget* above = shown->Parent().Get(); above; above = above->Parent().Get())
        alpha *= above->Alpha();
    painter.SetTransform(shown->StageMatrix());
    shown->Draw(painter, alpha);
    shown->DrawCarried(painter);
}

void StagePanel::Describe(Description<StagePanel>& type) {
    type.Field("sortingLayer", &StagePanel::sortingLayer).Field("sortingOrder", &StagePanel::sortingOrder);
}
REGISTER_COMPONENT(StagePanel);
