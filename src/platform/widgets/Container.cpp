/*
 * Builds a tree of widgets from a JSON description, then draws it and finds the widget under a
 * touch. Building goes in passes: controllers first, then the children, then the links between
 * them, then transitions, and last the look of the selected pages. Later passes look up by name
 * what earlier ones made, so their order matters. The container owns its children through one
 * vector whose order serves both drawing, first to last, and touch, last to first.
 */
#include "platform/widgets/Container.h"

#include "platform/widgets/Controls.h"
#include "platform/widgets/List.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Painter.h"
#include "platform/widgets/Stage.h"
#include "platform/widgets/Visuals.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace {

// A component made here is a bare container with no description applied; designed ones come from
// the package service in BuildChild.
std::unique_ptr<Widget> MakeWidget(WidgetKind kind) {
    switch (kind) {
    case WidgetKind::Component: return std::make_unique<Container>();
    case WidgetKind::Button: return std::make_unique<Button>();
    case WidgetKind::Label: return std::make_unique<Label>();
    case WidgetKind::ProgressBar: return std::make_unique<ProgressBar>();
    case WidgetKind::Slider: return std::make_unique<Slider>();
    case WidgetKind::Text: return std::make_unique<TextField>();
    case WidgetKind::RichText: return std::make_unique<RichTextField>();
    case WidgetKind::TextInput: return std::make_unique<TextInput>();
    case WidgetKind::Graph: return std::make_unique<Graph>();
    case WidgetKind::Picture: return std::make_unique<Picture>();
    case WidgetKind::Loader: return Service<Packages>().MakeLoader();
    case WidgetKind::RigLoader: return std::make_unique<RigLoader>();
    case WidgetKind::Group: return std::make_unique<Group>();
    case WidgetKind::List: return std::make_unique<List>();
    }
    throw std::invalid_argument("unknown widget kind");
}

} // namespace

// Members die in reverse order of declaration, which would free the controllers and transitions
// before the children; clearing here keeps both alive until the children are gone.
Container::~Container() {
    // Children go first, while their parent can still be asked about them.
    children.clear();
}

void Container::ConstructFromDescription(const Json& description) {
    packageName = description.value("package", std::string());
    itemUrl = description.value("url", std::string());
    if (auto found = description.find("size"); found != description.end())
        SetSize({found->at(0).get<float>(), found->at(1).get<float>()});
    builtSize = Size();
    // The component's own pivot, which a part placing it may override; windows open and close about it.
    if (auto found = description.find("pivot"); found != description.end())
        SetPivot({(*found)[0].get<float>(), (*found)[1].get<float>()});
    // The current values serve as defaults, so a key the description lacks leaves what a
    // constructor has already set.
    clipChildren = description.value("clip", clipChildren);
    opaque = description.value("opaque", opaque);
    presets = description.value("presets", Json::object());
    // No widget is attached yet, so selecting a page here only records the index. A page outside
    // the list throws.
    for (const Json& controller : description.value("controllers", Json::array()))
        AddController(controller.at("name"), controller.at("pages").get<std::vector<std::string>>())
            .SetSelectedIndex(controller.value("selected", 0));
    const Json none = Json::array();
    const Json& parts = description.contains("children") ? description["children"] : none;
    for (const Json& child : parts)
        BuildChild(child);
    // A second pass, because a child may name a group that stands later in the list. Part i is
    // matched to child i, so the container must have no children before building starts.
    for (size_t i = 0; i < parts.size(); ++i)
        AttachGears(*children.at(i), parts[i]);
    for (const Json& transition : description.value("transitions", Json::array())) {
        Transition& built = AddTransition(transition.at("name"));
        for (const Json& track : transition.at("tracks")) {
            const std::string target = track.value("target", std::string());
            // An empty target animates this component itself.
            Widget* widget = target.empty() ? this : GetChild(target);
            if (!widget)
                throw std::runtime_error("transition " + built.Name() + " animates a missing child " + target);
            built.AddTrack({widget, track.at("property"), track.value("from", Json()), track.at("to"),
                            track.value("start", 0.f), track.value("duration", 0.f),
                            track.value("ease", std::string("OutQuad"))});
        }
    }
    // Needed even for page 0, since selecting the page already selected does nothing. Controllers
    // apply in the order of the description, so when two set the same property of a child, the
    // later one has the last word. No change signal is raised.
    for (const auto& controller : controllers)
        controller->Apply();
}

void Container::BuildChild(const Json& description) {
    std::unique_ptr<Widget> child;
    if (auto nested = description.find("component"); nested != description.end()) {
        // A nested component is sought in this component's own package unless the part names
        // another, so packageName must be set before children are built.
        const std::string from = description.value("from", packageName);
        child = Service<Packages>().Create(from, nested->get<std::string>());
        if (!child)
            throw std::runtime_error("component " + nested->get<std::string>() + " is missing from " + from);
    } else {
        child = MakeWidget(ParseWidgetKind(description.at("kind").get<std::string>()));
    }
    // The child is added before Setup, so it already has its parent when its own settings are
    // read.
    Widget& added = AddChild(std::move(child));
    added.Setup(description);
}

// Runs once all siblings exist. A group name that matches no child is ignored, but one that
// matches a child of another kind throws.
void Container::AttachGears(Widget& child, const Json& description) {
    if (auto found = description.find("group"); found != description.end())
        if (Group* group = GetChildAs<Group>(found->get<std::string>()))
            group->AddMember(child);
    for (const Json& relation : description.value("relations", Json::array())) {
        // An unknown relation name throws through at().
        static const std::map<std::string, Relation, std::less<>> names{
            {"left", Relation::Left},        {"right", Relation::Right},  {"center-x", Relation::CenterX},
            {"width", Relation::Width},      {"top", Relation::Top},      {"bottom", Relation::Bottom},
            {"center-y", Relation::CenterY}, {"height", Relation::Height}};
        child.AddRelation(names.at(relation.get<std::string>()));
    }
    for (const Json& gear : description.value("gears", Json::array())) {
        Controller* controller = GetController(gear.at("controller").get<std::string>());
        if (!controller)
            throw std::runtime_error("child " + child.Name() + " follows a missing controller");
        // The set holds page indices: [0, 2] shows the child on pages 0 and 2 and hides it on page
        // 1. An empty set hides it on every page.
        if (auto shown = gear.find("show"); shown != gear.end())
            controller->AddVisibility(child, shown->get<std::set<int>>());
        // Kept in a named variable because items() only refers to the object, and a temporary
        // could be gone before the loop runs.
        const Json changes = gear.value("set", Json::object());
        for (const auto& [property, values] : changes.items())
            controller->AddProperty(child, property, values.get<std::vector<Json>>());
    }
    // The pair is a controller name and a page index, as in ["tab", 2].
    if (auto button = child.As<Button>(); button && description.contains("selects")) {
        button->relatedController = GetController(description.at("selects").at(0).get<std::string>());
        button->relatedPage = description.at("selects").at(1).get<int>();
    }
    // Chooses pages on the nested component's own controllers, not on this one's. Names it does
    // not have are skipped, but a page out of range throws.
    const Json pages = description.value("pages", Json::object());
    if (auto* nested = dynamic_cast<Container*>(&child))
        for (const auto& [controller, page] : pages.items())
            if (Controller* found = nested->GetController(controller))
                found->SetSelectedIndex(page.get<int>());
}

// Each entry maps a child's name to its text. Names without a child are skipped, and the result is
// still true.
bool Container::ApplyPreset(std::string_view preset) {
    const auto found = presets.find(preset);
    if (found == presets.end())
        return false;
    for (const auto& [child, text] : found->items())
        if (Widget* widget = GetChild(child))
            widget->SetProperty("text", text);
    return true;
}

Widget* Container::GetChild(std::string_view childName) const {
    for (const auto& child : children)
        if (child->Name() == childName && !child->IsDisposed())
            return child.get();
    return nullptr;
}

Widget& Container::AddChild(std::unique_ptr<Widget> child) {
    return AddChildAt(std::move(child), ChildCount());
}

// The index is clamped: with 3 children, 9 appends and -1 puts the child first. The returned
// reference outlasts later insertions, as the vector moves only the owning pointers.
Widget& Container::AddChildAt(std::unique_ptr<Widget> child, int index) {
    if (child->parent)
        throw std::logic_error("a widget that has a parent cannot be added elsewhere");
    child->parent = this;
    index = std::clamp(index, 0, ChildCount());
    return **children.insert(children.begin() + index, std::move(child));
}

// The child is marked disposed first, so lookups by name and drawing skip it even when there is no
// stage to retire it to and it stays in the vector.
void Container::RemoveChild(Widget& child) {
    child.disposed = true;
    if (Stage* stage = ExistingStage())
        stage->Retire(Detach(child));
}

// Gives null for a widget that is not a direct child. The parent is cleared because AddChildAt
// refuses a widget that still has one.
std::unique_ptr<Widget> Container::Detach(Widget& child) {
    const auto found = std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == &child; });
    if (found == children.end())
        return nullptr;
    std::unique_ptr<Widget> detached = std::move(*found);
    children.erase(found);
    detached->parent = nullptr;
    return detached;
}

int Container::ChildIndex(const Widget& child) const {
    for (int i = 0; i < ChildCount(); ++i)
        if (children[i].get() == &child)
            return i;
    return -1;
}

// The index counts places after the child is taken out: in A, B, C, moving A to 1 gives B, A, C. A
// widget that is not a child is left alone.
void Container::SetChildIndex(Widget& child, int index) {
    std::unique_ptr<Widget> moved = Detach(child);
    if (moved)
        AddChildAt(std::move(moved), index);
}

Controller* Container::GetController(std::string_view controllerName) const {
    for (const auto& controller : controllers)
        if (controller->Name() == controllerName)
            return controller.get();
    return nullptr;
}

Controller& Container::AddController(std::string controllerName, std::vector<std::string> pages) {
    return *controllers.emplace_back(std::make_unique<Controller>(std::move(controllerName), std::move(pages)));
}

Transition* Container::GetTransition(std::string_view transitionName) const {
    for (const auto& transition : transitions)
        if (transition->Name() == transitionName)
            return transition.get();
    return nullptr;
}

Transition& Container::AddTransition(std::string transitionName) {
    return *transitions.emplace_back(std::make_unique<Transition>(std::move(transitionName)));
}

void Container::OnResized() {}

// Alpha multiplies down the tree: 0.5 from the parent and 0.5 here hand 0.25 to the children.
void Container::Draw(Painter& painter, float parentAlpha) {
    if (!IsVisible())
        return;
    DrawChildren(painter, parentAlpha * Alpha());
}

void Container::DrawChildren(Painter& painter, float alpha) {
    if (clipChildren) {
        painter.PushClip(StageBounds());
    }
    for (size_t i = 0; i < children.size(); ++i) {
        Widget& child = *children[i];
        if (!child.IsVisible() || child.IsDisposed() || child.IsPlacedInPanel())
            continue;
        // A group is a sibling of its members, not their parent, so its visibility has to be
        // checked for each member.
        if (const Group* group = child.GetGroup().Get(); group && !group->IsVisible())
            continue;
        // Set afresh for each child, since a nested container sets the transforms of its own
        // children while it draws.
        painter.SetTransform(child.StageMatrix());
        child.Draw(painter, alpha);
        child.DrawCarried(painter);
    }
    // The flag is read a second time, so it must keep its value while the children draw, or push
    // and pop no longer pair.
    if (clipChildren)
        painter.PopClip();
}

Widget* Container::HitTest(Vec2 localPoint) {
    if (!IsVisible() || IsDisposed())
        return nullptr;
    const bool inside = Rect{0, 0, Size().x, Size().y}.Contains(localPoint);
    // Without clipping the search goes on, so a child that sticks out of the component can still
    // be touched.
    if (clipChildren && !inside)
        return nullptr;
    // An untouchable component shuts out its whole subtree.
    if (!IsTouchable())
        return nullptr;
    // Runs backwards so that the child drawn last, which lies on top, is asked first.
    for (int i = ChildCount() - 1; i >= 0; --i) {
        Widget& child = *children[i];
        if (const Group* group = child.GetGroup().Get(); group && !group->IsVisible())
            continue;
        const Vec2 point = child.StageToLocal(LocalToStage(localPoint));
        if (Widget* hit = child.HitTest(point))
            return hit;
    }
    // Null lets the parent's loop go on to the siblings underneath.
    return opaque && inside ? this : nullptr;
}
