/*
 * Gives widgets their shared behaviour: placement, mapping to the stage, visibility, loading from
 * JSON, properties by name and clicks. A resize runs from SetSize to FollowParent in the children,
 * which may call SetSize in turn, so a change travels down the tree through relations. Mapping
 * goes the other way: StageMatrix climbs the parent pointers, and the point conversions, bounds
 * and carried drawing are built on it. Groups sit outside the parent chain, so moving, following
 * and visibility each treat them separately.
 */
#include "platform/widgets/Widget.h"

#include "platform/base/Time.h"
#include "platform/base/TypeName.h"
#include "platform/render/Hosting.h"
#include "platform/widgets/Container.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"

#include <glm/gtc/matrix_transform.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <utility>

namespace {

// Indexed by the numeric value of WidgetKind, so the names must stay in the enum's order; a kind
// added to the enum needs its name at the same place.
constexpr std::array kindNames{"component", "button", "label", "progress", "slider", "text",  "richtext",
                               "input",     "graph",  "image", "loader",   "rig",    "group", "list"};

} // namespace

// A value beyond the table makes at() throw std::out_of_range.
std::string_view WidgetKindName(WidgetKind kind) {
    return kindNames.at(static_cast<size_t>(kind));
}

// The match is exact, case included, and the index found is the enum value: "image" stands at
// index 9, which is WidgetKind::Picture.
WidgetKind ParseWidgetKind(std::string_view name) {
    for (size_t i = 0; i < kindNames.size(); ++i)
        if (name == kindNames[i])
            return static_cast<WidgetKind>(i);
    throw std::invalid_argument("unknown widget kind " + std::string(name));
}

// The carrier is held only by a handle and is kept across scenes, so it has to be destroyed
// explicitly. The test skips one that was never made or is already gone.
Widget::~Widget() {
    MarkDead();
    if (carrier)
        carrier->Destroy();
}

// The handle is tested on each call, so a carrier destroyed elsewhere is replaced by a new one.
// The object's name uses the widget's name at that moment and does not follow a later SetName.
SceneObject& Widget::Carrier() {
    if (!carrier) {
        carrier = SceneObject::Create("carried by " + name);
        carrier->KeepAcrossScenes();
        carrier->AddComponent<HostedDrawing>();
    }
    return *carrier;
}

void Widget::DrawCarried(Painter& painter) const {
    if (!carrier)
        return;
    // Flips y and puts the origin at the bottom edge: in a widget 50 high, a carried point at y 10
    // lands at 50 - 10 = 40 from the top.
    painter.SetTransform(StageMatrix());
    painter.DrawScene(*carrier, glm::scale(glm::translate(Mat4(1), Vec3(0, size.y, 0)), Vec3(1, -1, 1)));
}

// Members of a group move by the same difference, not to the same place: a group going from x 10
// to 15 takes a member from 40 to 45. A member that is itself a group passes the move on. The cast
// relies on only Group objects having this kind.
void Widget::SetPosition(Vec2 value) {
    const Vec2 moved = value - position;
    position = value;
    if (kind == WidgetKind::Group)
        for (const auto& member : static_cast<Group*>(this)->Members())
            if (member)
                member->SetPosition(member->Position() + moved);
}

// The new size is stored and OnResized has run before the children follow, so both see the final
// size. Children get the old size too, since relations work from the difference.
void Widget::SetSize(Vec2 value) {
    const Vec2 old = size;
    size = value;
    if (old != value)
        OnResized();
    if (auto* container = dynamic_cast<Container*>(this))
        for (const auto& child : container->children)
            child->FollowParent(old, value);
}

namespace {

// How far relations move and stretch a part when its parent grows by `grown`.
std::pair<Vec2, Vec2> RelationChange(const std::vector<Relation>& relations, Vec2 grown) {
    // For a parent growing from 100 to 140 wide, Right moves by 40, CenterX moves by 20 and Width
    // stretches by 40. Values are assigned, not added, so of two moving relations on one axis the
    // later one counts. Left and Top need no change because positions are measured from that
    // corner.
    Vec2 moved{0}, stretched{0};
    for (const Relation relation : relations) {
        switch (relation) {
        case Relation::Left:
        case Relation::Top: break;
        case Relation::Right: moved.x = grown.x; break;
        case Relation::CenterX: moved.x = grown.x / 2; break;
        case Relation::Width: stretched.x = grown.x; break;
        case Relation::Bottom: moved.y = grown.y; break;
        case Relation::CenterY: moved.y = grown.y / 2; break;
        case Relation::Height: stretched.y = grown.y; break;
        }
    }
    return {moved, stretched};
}

} // namespace

// With Right on both a group and its member, and a parent 40 wider, the group's SetPosition brings
// the member 40 and the member's own share is 40 - 40 = 0. Only the movement is subtracted,
// because resizing a group does not stretch its members.
void Widget::FollowParent(Vec2 oldParentSize, Vec2 newParentSize) {
    const Vec2 grown = newParentSize - oldParentSize;
    auto [moved, stretched] = RelationChange(relations, grown);
    // A group moves its members along when it follows the same parent, so a member takes only what its own relations
    // add to the group's.
    if (const Group* owner = group.Get())
        moved -= RelationChange(owner->relations, grown).first;
    if (moved != Vec2{0})
        SetPosition(position + moved);
    // A parent that shrinks by more than the widget's size leaves it at zero, not negative.
    if (stretched != Vec2{0})
        SetSize(glm::max(Vec2{0}, size + stretched));
}

Mat4 Widget::StageMatrix() const {
    // The steps apply to a point from last to first: pivot to the origin, scale, rotate, then back
    // to the pivot's place in the parent. At position (10, 20), size (100, 50), pivot (0.5, 0.5)
    // and scale 2, the corner (0, 0) becomes (-50, -25), then (-100, -50), and ends at (-40, -5),
    // while the centre stays at (60, 45).
    Mat4 local = glm::translate(Mat4(1), Vec3(position + pivot * size, 0));
    if (rotation != 0)
        local = glm::rotate(local, glm::radians(rotation), Vec3(0, 0, 1));
    local = glm::scale(local, Vec3(scale, 1));
    local = glm::translate(local, Vec3(-pivot * size, 0));
    return parent ? parent->StageMatrix() * local : local;
}

Vec2 Widget::LocalToStage(Vec2 point) const {
    return Vec2(TransformPoint(StageMatrix(), Vec3(point, 0)));
}

// Needs an invertible matrix, so no scale on the way up to the top may be zero.
Vec2 Widget::StageToLocal(Vec2 point) const {
    return Vec2(TransformPoint(glm::inverse(StageMatrix()), Vec3(point, 0)));
}

Rect Widget::StageBounds() const {
    const Mat4 matrix = StageMatrix();
    // Starting from reversed extremes lets the first corner set both. All four corners are needed
    // because rotation can make any of them the outermost: a 100 by 50 widget at the origin,
    // turned 90 degrees about its top-left corner, spans (-50, 0) to (0, 100).
    Vec2 low{1e30f}, high{-1e30f};
    for (const Vec2 corner : {Vec2{0, 0}, Vec2{size.x, 0}, Vec2{0, size.y}, size}) {
        const Vec2 point(TransformPoint(matrix, Vec3(corner, 0)));
        low = glm::min(low, point);
        high = glm::max(high, point);
    }
    return Rect::FromCorners(low, high);
}

bool Widget::IsShown() const {
    for (const Widget* widget = this; widget; widget = widget->parent) {
        if (!widget->visible || widget->disposed)
            return false;
        // A group is not an ancestor of its members, so the parent walk would miss a hidden one.
        // The call also checks the group's own parents and any group it belongs to.
        if (const Group* owner = widget->group.Get(); owner && !owner->IsShown())
            return false;
        if (!widget->parent) {
            const Stage* stage = ExistingStage();
            return stage && widget == &const_cast<Stage*>(stage)->Root();
        }
    }
    return false;
}

Handle<Container> Widget::Parent() const {
    return parent;
}

Widget* Widget::Root() {
    Widget* top = this;
    while (top->parent)
        top = top->parent;
    return top;
}

// Null when there is no stage or when the widget's tree is not attached to the stage's root or
// popup layer.
Stage* Widget::GetStage() const {
    Stage* stage = ExistingStage();
    const Widget* top = this;
    while (top->parent)
        top = top->parent;
    return stage && (top == &stage->Root() || top == &stage->PopupLayer()) ? stage : nullptr;
}

void Widget::Dispose() {
    if (disposed)
        return;
    // Set before the removal, so a Dispose called again during RemoveChild returns at once.
    disposed = true;
    if (parent)
        parent->RemoveChild(*this);
}

// Absent keys keep the current value, except the name, which becomes empty. The position is
// written directly, so a group's members are not shifted while loading, whereas the size goes
// through SetSize and reaches OnResized and the children.
void Widget::Setup(const Json& description) {
    name = description.value("name", std::string());
    if (auto found = description.find("at"); found != description.end())
        position = {found->at(0).get<float>(), found->at(1).get<float>()};
    if (auto found = description.find("size"); found != description.end())
        SetSize({found->at(0).get<float>(), found->at(1).get<float>()});
    if (auto found = description.find("pivot"); found != description.end())
        pivot = {found->at(0).get<float>(), found->at(1).get<float>()};
    if (auto found = description.find("scale"); found != description.end())
        scale = {found->at(0).get<float>(), found->at(1).get<float>()};
    rotation = description.value("rotation", rotation);
    alpha = description.value("alpha", alpha);
    visible = description.value("visible", visible);
    touchable = description.value("touchable", touchable);
    grayed = description.value("grayed", grayed);
    if (auto found = description.find("tint"); found != description.end())
        tint = Color::Parse(found->get<std::string>()).value_or(Color::White());
    clickCooldown = description.value("cooldown", clickCooldown);
}

void Widget::Draw(Painter&, float) {}

// The point is already in the widget's own space, so scale and rotation play no part in the test.
Widget* Widget::HitTest(Vec2 localPoint) {
    if (!visible || !touchable || disposed)
        return nullptr;
    return Rect{0, 0, size.x, size.y}.Contains(localPoint) ? this : nullptr;
}

// Position, size and graying go through their setters so that members, children and overrides
// react. A single number for "scale" sets both axes, and "visible" also accepts a number, with
// nonzero meaning shown. An unknown name throws.
void Widget::SetProperty(std::string_view property, const Json& value) {
    if (property == "x")
        SetPosition({value.get<float>(), position.y});
    else if (property == "y")
        SetPosition({position.x, value.get<float>()});
    else if (property == "at")
        SetPosition({value.at(0).get<float>(), value.at(1).get<float>()});
    else if (property == "width")
        SetSize({value.get<float>(), size.y});
    else if (property == "height")
        SetSize({size.x, value.get<float>()});
    else if (property == "size")
        SetSize({value.at(0).get<float>(), value.at(1).get<float>()});
    else if (property == "alpha")
        alpha = value.get<float>();
    else if (property == "scale")
        scale = value.is_array() ? Vec2{value.at(0).get<float>(), value.at(1).get<float>()} : Vec2{value.get<float>()};
    else if (property == "scaleX")
        scale.x = value.get<float>();
    else if (property == "scaleY")
        scale.y = value.get<float>();
    else if (property == "rotation")
        rotation = value.get<float>();
    else if (property == "visible")
        visible = value.is_boolean() ? value.get<bool>() : value.get<float>() != 0;
    else if (property == "grayed")
        SetGrayed(value.get<bool>());
    else if (property == "touchable")
        touchable = value.get<bool>();
    else if (property == "tint")
        tint = Color::Parse(value.get<std::string>()).value_or(Color::White());
    else
        throw std::invalid_argument(std::string(WidgetKindName(kind)) + " " + name + " has no property " +
                                    std::string(property));
}

// Unlike SetProperty, an unknown name does not throw but gives a JSON null.
Json Widget::GetProperty(std::string_view property) const {
    if (property == "x")
        return position.x;
    if (property == "y")
        return position.y;
    if (property == "width")
        return size.x;
    if (property == "height")
        return size.y;
    if (property == "alpha")
        return alpha;
    if (property == "scale" || property == "scaleX")
        return scale.x;
    if (property == "scaleY")
        return scale.y;
    if (property == "rotation")
        return rotation;
    if (property == "visible")
        return visible;
    return nullptr;
}

void Widget::Click(Vec2 stagePoint) {
    if (clickCooldown > 0) {
        const double now = Time::UnscaledNow();
        // Ignored clicks do not renew the wait: with a cooldown of 1, clicks at 0, 0.6 and 1.1
        // seconds are accepted, ignored and accepted. The far negative start of lastClick lets the
        // first click through.
        if (now - lastClick < clickCooldown)
            return;
        lastClick = now;
    }
    // One event is passed by reference up the whole chain, so target stays the widget that was
    // clicked, and a listener that sets stopped keeps the click from the parents. Listeners on the
    // same widget share one Dispatch, which this loop does not interrupt.
    ClickEvent event{this, stagePoint};
    // A listener may close the window that holds this widget; handles keep the walk safe.
    for (Handle<Widget> current = this; current && !event.stopped;
         current = Handle<Widget>(static_cast<Widget*>(current->parent))) {
        current->onClick.Dispatch(event);
    }
}

void Widget::ThrowCastError(const std::type_info& wanted) const {
    throw WidgetCastError("the " + std::string(WidgetKindName(kind)) + " " + (name.empty() ? "(unnamed)" : name) +
                          " is not a " + TypeName(wanted));
}
