/*
 * Puts a package component on the stage on behalf of a scene component. The first call of ui()
 * builds it, places it and hands it to the stage's root, which owns it from then on, while the
 * panel keeps only a handle. Enabling and disabling toggle its visibility, and a shared list of
 * panels decides the order of their components among the root's children.
 */
#include "platform/widgets/WidgetPanel.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/StableSort.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"

#include <vector>

namespace {

// The panels with a component on the stage, in the order they were built.
struct ShownPanels {
    // Handles, so a destroyed panel leaves an empty entry, which the next SetSortingOrder removes.
    std::vector<Handle<WidgetPanel>> panels;
};

} // namespace

void WidgetPanel::Describe(Description<WidgetPanel>& type) {
    type.Field("packageName", &WidgetPanel::packageName)
        .Field("componentName", &WidgetPanel::componentName)
        .Field("sortingOrder", &WidgetPanel::sortingOrder);
}
REGISTER_COMPONENT(WidgetPanel);

// Tests created and not root, so a component that failed to build or was disposed elsewhere gives
// null until ResetUI allows another try.
Container* WidgetPanel::ui() {
    if (!created)
        CreateUI();
    return root.Get();
}

void WidgetPanel::CreateUI() {
    created = true;
    std::unique_ptr<Container> made = Service<Packages>().Create(packageName, componentName);
    if (!made) {
        Log::Error("No component " + componentName + " in the package " + packageName);
        return;
    }
    made->SetVisible(GetObject()->IsActiveInHierarchy() && IsEnabled());
    // The handle is taken before ownership moves to the stage's root. Both it and the list entry
    // must be in place before SetSortingOrder, which drops panels without a root.
    root = made.get();
    Stage& stage = CurrentStage();
    PlaceOnStage(*made, stage.Root().Size(), stage.DesignSize());
    stage.Root().AddChild(std::move(made));
    Service<ShownPanels>().panels.emplace_back(this);
    SetSortingOrder(sortingOrder);
}

// Both sides must reach the design size to count as a screen. With a design of 1000 by 600 and a
// stage of 1200 by 600, a 1000 by 600 component is widened to 1200, while a 400 by 200 one is put
// at (400, 200).
void WidgetPanel::PlaceOnStage(Widget& component, Vec2 stageSize, Vec2 designSize) {
    const Vec2 size = component.Size();
    if (size.x >= designSize.x && size.y >= designSize.y) {
        // A screen: it covers the whole stage, whatever its shape, and keeps covering it.
        component.SetPosition({0, 0});
        component.SetSize(stageSize);
        component.AddRelation(Relation::Width);
        component.AddRelation(Relation::Height);
    } else {
        // A window: in the middle of the stage, and kept there when the screen changes shape.
        component.SetPosition((stageSize - size) / 2.f);
        component.AddRelation(Relation::CenterX);
        component.AddRelation(Relation::CenterY);
    }
}

// The next ui() builds afresh from the package and component names set by then.
void WidgetPanel::ResetUI() {
    if (root)
        root->Dispose();
    root = nullptr;
    created = false;
}

void WidgetPanel::SetSortingOrder(int order) {
    sortingOrder = order;
    std::vector<Handle<WidgetPanel>>& panels = Service<ShownPanels>().panels;
    // Must come before the sort and the loop, which both dereference the handles.
    std::erase_if(panels, [](const Handle<WidgetPanel>& panel) { return !panel || !panel->root; });
    StableSort(panels, [](const Handle<WidgetPanel>& a, const Handle<WidgetPanel>& b) {
        return a->sortingOrder < b->sortingOrder;
    });
    Container& stageRoot = CurrentStage().Root();
    // Moving each panel to the end in ascending order leaves the highest last and other children
    // of the root ahead of them. Equal orders keep their earlier sequence.
    for (const Handle<WidgetPanel>& panel : panels)
        stageRoot.SetChildIndex(*panel->root, stageRoot.ChildCount() - 1);
}

void WidgetPanel::OnEnabled() {
    if (root)
        root->SetVisible(true);
}

void WidgetPanel::OnDisabled() {
    if (root)
        root->SetVisible(false);
}

// The component belongs to the stage's root, so it would outlive the panel if it were not
// disposed.
void WidgetPanel::OnDestroyed() {
    ResetUI();
}
