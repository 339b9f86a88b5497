#pragma once

#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "platform/base/Signal.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class Container;
class Group;
class Painter;
class Stage;
struct StagePointer;

// Thrown when a part is taken as a kind that it is not.
class WidgetCastError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// What a widget is, as a package names it.
enum class WidgetKind {
    Component,
    Button,
    Label,
    ProgressBar,
    Slider,
    Text,
    RichText,
    TextInput,
    Graph,
    Picture,
    Loader,
    RigLoader,
    Group,
    List,
};

// The edges and middles of a parent that a relation keeps a child's distance to when the parent is resized.
enum class Relation { Left, Right, CenterX, Width, Top, Bottom, CenterY, Height };

// A click as a listener sees it, bubbling from the widget that was touched up to the stage.
struct ClickEvent {
    Handle<class Widget> target;
    Vec2 stagePoint{};
    bool stopped = false;
};

// A drawable, touchable rectangle of the widget toolkit. Coordinates grow to the right and downwards; a position is
// the top-left corner in the parent's space, and scale and rotation turn about the pivot.
class Widget : public Object {
public:
    explicit Widget(WidgetKind kind) : kind(kind) {}
    ~Widget() override;

    WidgetKind Kind() const { return kind; }
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

    // Placement
    Vec2 Position() const { return position; }
    void SetPosition(Vec2 value);
    Vec2 Size() const { return size; }
    // Children with relations follow the new size.
    void SetSize(Vec2 value);
    Vec2 Pivot() const { return pivot; }
    void SetPivot(Vec2 value) { pivot = value; }
    Vec2 Scale() const { return scale; }
    void SetScale(Vec2 value) { scale = value; }
    float Rotation() const { return rotation; }
    void SetRotation(float degrees) { rotation = degrees; }
    // Keeps the current distance to that edge or middle of the parent when the parent is resized.
    void AddRelation(Relation relation) { relations.push_back(relation); }
    // The group that shows, hides and moves this widget with its other members.
    Handle<Group> GetGroup() const { return group; }

    // Points between this widget's own space and the stage's.
    Vec2 LocalToStage(Vec2 point) const;
    Vec2 StageToLocal(Vec2 point) const;
    Mat4 StageMatrix() const;
    // The rectangle on the stage that holds the widget, turned or not.
    Rect StageBounds() const;

    // Look
    bool IsVisible() const { return visible; }
    void SetVisible(bool value) { visible = value; }
    // Visible here and in every parent, and on a stage.
    bool IsShown() const;
    float Alpha() const { return alpha; }
    void SetAlpha(float value) { alpha = value; }
    bool IsGrayed() const { return grayed; }
    virtual void SetGrayed(bool value) { grayed = value; }
    Color tint = Color::White();

    // Input
    bool IsTouchable() const { return touchable; }
    void SetTouchable(bool value) { touchable = value; }
    // Seconds during which a second click is ignored; 0 for none.
    float clickCooldown = 0;
    // Raised for a click on this widget or on one of its children, child first.
    Signal<ClickEvent&> onClick;
    // Replaces all listeners, or adds one; a listener may ignore the event.
    void SetClick(Callback<void(ClickEvent&)> listener) { onClick.SetListener(std::move(listener)); }
    void AddClick(Callback<void(ClickEvent&)> listener) { onClick.AddListener(std::move(listener)); }

    // Scene components that the widget carries (particles, a rig, sprites, a canvas) go on this object, made on first
    // use and destroyed with the widget. It is drawn over the widget, in the widget's place in the drawing order, with
    // its origin at the widget's bottom-left corner, y up, one world unit to one of the widget's points; a canvas on
    // it fills the widget when its screen size is the widget's size.
    SceneObject& Carrier();
    Handle<SceneObject> CarriedObject() const { return carrier; }
    // Draws what the widget carries, with the widget's own transform set on the painter.
    void DrawCarried(Painter& painter) const;

    // Drawn by a StagePanel in the scene's drawing order rather than in its parent's.
    bool IsPlacedInPanel() const { return placedInPanel; }

    // Hierarchy
    Handle<Container> Parent() const;
    // The container at the top of this widget's tree.
    Widget* Root();
    Stage* GetStage() const;
    // Takes the widget off its parent at once and frees it at the end of the frame.
    void Dispose();
    bool IsDisposed() const { return disposed; }

    // The same widget as a kind of its own; empty when it is not one.
    template <class T>
    Handle<T> As() {
        return dynamic_cast<T*>(this);
    }
    // The same, throwing WidgetCastError when it is not one.
    template <class T>
    T& Cast() {
        T* same = dynamic_cast<T*>(this);
        if (!same)
            ThrowCastError(typeid(T));
        return *same;
    }

    // For containers and their builders: reads placement, look and the kind's own values from a package.
    virtual void Setup(const Json& description);
    // Draws the widget and what it holds, with the parent's alpha.
    virtual void Draw(Painter& painter, float parentAlpha);
    // The deepest touchable widget under a point in this widget's space, or null.
    virtual Widget* HitTest(Vec2 localPoint);
    // For the stage: a pointer went down on, moved over or was released over this widget.
    virtual void OnPointer(const StagePointer& event) {}
    // Where text comes from and what the pages of a controller set, by property name.
    virtual void SetProperty(std::string_view property, const Json& value);
    virtual Json GetProperty(std::string_view property) const;
    // Raises onClick here and in each parent, unless cooling down.
    void Click(Vec2 stagePoint);

protected:
    virtual void OnResized() {}
    [[noreturn]] void ThrowCastError(const std::type_info& wanted) const;

private:
    friend class Container;
    friend class Group;
    friend class StagePanel;

    void FollowParent(Vec2 oldParentSize, Vec2 newParentSize);

    WidgetKind kind;
    std::string name;
    Container* parent = nullptr;
    Vec2 position{0};
    Vec2 size{0};
    Vec2 pivot{0};
    Vec2 scale{1};
    float rotation = 0;
    float alpha = 1;
    bool visible = true;
    bool touchable = true;
    bool grayed = false;
    bool disposed = false;
    bool placedInPanel = false;
    double lastClick = -1e9;
    std::vector<Relation> relations;
    Handle<Group> group;
    Handle<SceneObject> carrier;
};

// Kind names as packages spell them, both ways.
std::string_view WidgetKindName(WidgetKind kind);
WidgetKind ParseWidgetKind(std::string_view name);
