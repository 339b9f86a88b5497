#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <string>

class Container;
class Widget;
template <class T>
class Description;

// Hosts one component of a designed package on a scene object. The component is built on first use and put on the
// stage, above the panels of a lower sorting order; it shows while the object is active and is disposed with it.
// A component of the design size or larger is a screen and is stretched over the whole stage; a smaller one is a
// window and is centred on it. Either keeps its place when the screen changes shape.
class WidgetPanel : public Component {
public:
    static void Describe(Description<WidgetPanel>& type);

    // The hosted component, built on first use; null when its package or the component is missing.
    virtual Container* ui();
    bool IsCreated() const { return created; }
    // Disposes the hosted component, so that the next use of ui() builds it anew.
    void ResetUI();

    int SortingOrder() const { return sortingOrder; }
    // Restacks the panels on the stage at once.
    void SetSortingOrder(int order);
    // Where a built component goes on a stage of that size.
    static void PlaceOnStage(Widget& component, Vec2 stageSize, Vec2 designSize);

    std::string packageName;
    std::string componentName;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void OnDestroyed() override;

    // Builds the component and puts it on the stage.
    void CreateUI();

private:
    int sortingOrder = 0;
    Handle<Container> root;
    bool created = false;
};
