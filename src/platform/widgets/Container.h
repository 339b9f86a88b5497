#pragma once

#include "platform/widgets/Controller.h"
#include "platform/widgets/Transition.h"
#include "platform/widgets/Widget.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// A widget with children, controllers and transitions: the kind that packages design. The three are separate name
// spaces; lookups are case-sensitive, the first match wins and an absent name gives nothing.
class Container : public Widget {
public:
    explicit Container(WidgetKind kind = WidgetKind::Component) : Widget(kind) {}
    ~Container() override;

    // Builds children, controllers and transitions from a package's description of this component. A class bound to
    // the component's address overrides this, runs it first, and then takes its parts.
    virtual void ConstructFromDescription(const Json& description);

    // Writes the texts that the design gives for one use of this component, such as one kind of message.
    // False when it has no such preset.
    bool ApplyPreset(std::string_view preset);

    // Children, in drawing order.
    int ChildCount() const { return static_cast<int>(children.size()); }
    Widget& ChildAt(int index) const { return *children.at(index); }
    // Among direct children only.
    Widget* GetChild(std::string_view childName) const;
    // Throws WidgetCastError when the child is not a T.
    template <class T>
    T* GetChildAs(std::string_view childName) const {
        Widget* child = GetChild(childName);
        return child ? &child->Cast<T>() : nullptr;
    }
    Widget& AddChild(std::unique_ptr<Widget> child);
    Widget& AddChildAt(std::unique_ptr<Widget> child, int index);
    // The child is freed at the end of the frame.
    void RemoveChild(Widget& child);
    int ChildIndex(const Widget& child) const;
    void SetChildIndex(Widget& child, int index);

    Controller* GetController(std::string_view controllerName) const;
    Controller& AddController(std::string controllerName, std::vector<std::string> pages);
    Transition* GetTransition(std::string_view transitionName) const;
    Transition& AddTransition(std::string transitionName);
    const std::vector<std::unique_ptr<Controller>>& Controllers() const { return controllers; }
    const std::vector<std::unique_ptr<Transition>>& Transitions() const { return transitions; }

    // The package and item this component was built from; empty for one made in code.
    const std::string& PackageName() const { return packageName; }
    const std::string& ItemUrl() const { return itemUrl; }

    // Children outside the size are cut off.
    bool clipChildren = false;
    // An opaque component takes touches on its empty area too, as a window or a mask does.
    bool opaque = false;

    void Draw(Painter& painter, float parentAlpha) override;
    Widget* HitTest(Vec2 localPoint) override;

protected:
    void OnResized() override;
    void DrawChildren(Painter& painter, float alpha);
    // Takes a child out without freeing it.
    std::unique_ptr<Widget> Detach(Widget& child);

private:
    friend class Packages;
    friend class Widget;

    void BuildChild(const Json& description);
    void AttachGears(Widget& child, const Json& description);

    std::vector<std::unique_ptr<Widget>> children;
    std::vector<std::unique_ptr<Controller>> controllers;
    std::vector<std::unique_ptr<Transition>> transitions;
    std::string packageName;
    std::string itemUrl;
    Vec2 builtSize{0};
    Json presets;
};
