/*
 * Keeps the scene's tree: ownership, activity, placement and destruction. An object in the tree is
 * owned by one list, its parent's children or the World's roots, and Siblings picks that list from
 * the parent pointer, so pointer and list have to change together. World placement is computed on
 * demand by walking up the parents, while activeInHierarchy is cached and recomputed by
 * RefreshActivity. Destruction runs the components' last steps, marks the branch dead and hands
 * its memory to the World until the frame ends.
 */
#include "platform/scene/SceneObject.h"

#include "platform/base/Service.h"
#include "platform/scene/World.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

namespace {

// glm::rotate multiplies on the right, so taking y, x, z builds Ry * Rx * Rz, which turns a point
// about z first.
Mat4 RotationMatrix(Vec3 degrees) {
    Mat4 matrix(1);
    for (const int axis : {1, 0, 2}) {
        Vec3 direction(0);
        direction[axis] = 1;
        if (degrees[axis] != 0)
            matrix = glm::rotate(matrix, glm::radians(degrees[axis]), direction);
    }
    return matrix;
}

// An axis with scale 0 keeps its value instead of dividing by zero: (6, 6, 6) by (2, 0, 1) gives
// (3, 6, 6).
Vec3 Unscale(Vec3 value, Vec3 scale) {
    for (int axis = 0; axis < 3; ++axis)
        if (scale[axis] != 0)
            value[axis] /= scale[axis];
    return value;
}

template <class T>
auto FindOwned(std::vector<std::unique_ptr<T>>& list, const T* wanted) {
    return std::find_if(list.begin(), list.end(), [wanted](const auto& owned) { return owned.get() == wanted; });
}

// The wanted object must be in the list. Its pointer is moved out first, so erasing removes an
// empty slot and not the object.
template <class T>
std::unique_ptr<T> TakeOut(std::vector<std::unique_ptr<T>>& list, const T* wanted) {
    const auto place = FindOwned(list, wanted);
    std::unique_ptr<T> taken = std::move(*place);
    list.erase(place);
    return taken;
}

} // namespace

SceneObject::SceneObject(std::string name) : name(std::move(name)) {}

SceneObject::~SceneObject() = default;

Handle<SceneObject> SceneObject::Create(std::string name, SceneObject* parent) {
    if (parent && !parent->IsAlive())
        ThrowMissingObject(typeid(SceneObject));
    std::unique_ptr<SceneObject> object(new SceneObject(std::move(name)));
    object->parent = parent;
    object->activeInHierarchy = !parent || parent->activeInHierarchy;
    // Fetched after the parent is set, which decides the list, and before the move below empties
    // `object`.
    auto& siblings = object->Siblings();
    return siblings.emplace_back(std::move(object)).get();
}

void SceneObject::Destroy() {
    if (!std::exchange(destroyPending, true))
        Service<World>().AtFrameEnd({this, &SceneObject::DestroyImmediately});
}

void SceneObject::DestroyImmediately() {
    if (dying || !IsAlive())
        return;
    // Flagged before any last step runs, so when a step destroys this object or a descendant
    // immediately, that call returns at once.
    Visit(Search::IncludeInactive, [](SceneObject& object) { return object.dying = object.destroyPending = true; });
    for (const auto& component : GetComponentsInChildren<Component>(Search::IncludeInactive))
        if (component)
            component->RunLastSteps();
    // One of those steps may have destroyed an ancestor, and this object with it.
    if (!IsAlive())
        return;
    Visit(Search::IncludeInactive, [](SceneObject& object) {
        for (const auto& component : object.components)
            component->MarkDead();
        object.activeInHierarchy = false;
        object.MarkDead();
        return true;
    });
    Service<World>().FreeAtFrameEnd(Detach());
}

void SceneObject::SetActive(bool value) {
    activeSelf = value;
    RefreshActivity();
}

// Stops when the cached flag is already right: activating a child of an inactive parent changes
// only activeSelf.
void SceneObject::RefreshActivity() {
    if (!IsAlive() || activeInHierarchy == (activeSelf && (!parent || parent->activeInHierarchy)))
        return;
    // Parents come first, so each child reads its parent's new value; components are refreshed
    // after the whole branch is up to date.
    Visit(Search::IncludeInactive, [](SceneObject& object) {
        object.activeInHierarchy = object.activeSelf && (!object.parent || object.parent->activeInHierarchy);
        return true;
    });
    RefreshComponents();
}

void SceneObject::RefreshComponents() {
    for (const auto& component : GetComponentsInChildren<Component>(Search::IncludeInactive))
        if (component)
            component->Refresh();
}

Handle<SceneObject> SceneObject::Root() {
    return parent ? parent->Root() : Handle(this);
}

void SceneObject::SetParent(SceneObject* newParent, Keep keep) {
    if (!IsAlive() || (newParent && !newParent->IsAlive()))
        ThrowMissingObject(typeid(SceneObject));
    if (newParent == parent)
        return;
    if (newParent && newParent->IsInside(this))
        throw std::invalid_argument("An object cannot be placed inside itself: " + name);

    // Measured before Detach, while the old parent still defines them.
    const Vec3 position = Position();
    const Vec3 rotation = Rotation();
    const Vec3 scale = WorldScale();
    std::unique_ptr<SceneObject> self = Detach();
    parent = newParent;
    Siblings().push_back(std::move(self));
    if (keep == Keep::World) {
        SetPosition(position);
        SetRotation(rotation);
        // A world scale of 6 under a parent of scale 2 becomes a local scale of 3.
        localScale = parent ? Unscale(scale, parent->WorldScale()) : scale;
    }
    RefreshActivity();
}

bool SceneObject::IsInside(const SceneObject* ancestor) const {
    return this == ancestor || (parent && parent->IsInside(ancestor));
}

Handle<SceneObject> SceneObject::Child(int index) const {
    return children.at(index).get();
}

std::vector<Handle<SceneObject>> SceneObject::Children() const {
    std::vector<Handle<SceneObject>> list;
    list.reserve(children.size());
    for (const auto& child : children)
        list.emplace_back(child.get());
    return list;
}

int SceneObject::SiblingIndex() const {
    return static_cast<int>(FindOwned(Siblings(), this) - Siblings().begin());
}

void SceneObject::SetSiblingIndex(int index) {
    if (!IsAlive())
        ThrowMissingObject(typeid(SceneObject));
    auto& siblings = Siblings();
    // Taken out first, so the index counts the others: moving A in A, B, C to 2 gives B, C, A.
    std::unique_ptr<SceneObject> self = TakeOut(siblings, this);
    siblings.insert(siblings.begin() + std::clamp(index, 0, static_cast<int>(siblings.size())), std::move(self));
}

void SceneObject::SetAsLastSibling() {
    SetSiblingIndex(static_cast<int>(Siblings().size()));
}

Handle<SceneObject> SceneObject::Find(std::string_view path) {
    if (path.empty())
        return this;
    const size_t slash = path.find('/');
    const std::string_view first = path.substr(0, slash);
    const std::string_view rest = slash == std::string_view::npos ? "" : path.substr(slash + 1);
    if (first == ".")
        return Find(rest);
    if (first == "..")
        return parent ? parent->Find(rest) : nullptr;
    // Names need not be unique: if the first "panel" has no "title", the next child named "panel"
    // is tried for "panel/title".
    for (const auto& child : children)
        if (child->name == first)
            if (const auto found = child->Find(rest))
                return found;
    return nullptr;
}

Handle<SceneObject> SceneObject::FindDescendant(std::string_view wanted) const {
    for (const auto& child : children) {
        if (child->name == wanted)
            return child.get();
        if (const auto found = child->FindDescendant(wanted))
            return found;
    }
    return nullptr;
}

std::string SceneObject::Path() const {
    return parent ? parent->Path() + "/" + name : name;
}

Vec3 SceneObject::Position() const {
    return parent ? parent->LocalToWorld(localPosition) : localPosition;
}

void SceneObject::SetPosition(Vec3 position) {
    localPosition = parent ? parent->WorldToLocal(position) : position;
}

Vec3 SceneObject::Rotation() const {
    return parent ? parent->Rotation() + localRotation : localRotation;
}

void SceneObject::SetRotation(Vec3 rotation) {
    localRotation = parent ? rotation - parent->Rotation() : rotation;
}

Vec3 SceneObject::WorldScale() const {
    return parent ? parent->WorldScale() * localScale : localScale;
}

Mat4 SceneObject::LocalMatrix() const {
    Mat4 matrix = RotationMatrix(localRotation);
    // Scaling the columns makes the scale act before the rotation; the position is added last.
    // With scale 2, position (5, 0, 0) and no rotation, (1, 0, 0) becomes (7, 0, 0).
    for (int axis = 0; axis < 3; ++axis)
        matrix[axis] *= localScale[axis];
    matrix[3] = Vec4(localPosition, 1);
    return matrix;
}

Mat4 SceneObject::WorldMatrix() const {
    return parent ? parent->WorldMatrix() * LocalMatrix() : LocalMatrix();
}

Vec3 SceneObject::LocalToWorld(Vec3 point) const {
    point = TransformPoint(LocalMatrix(), point);
    return parent ? parent->LocalToWorld(point) : point;
}

// Undoes LocalMatrix in reverse order, outermost parent first. The transpose of a pure rotation is
// its inverse. With the numbers from LocalMatrix, (7, 0, 0) minus the position is (2, 0, 0), and
// dividing by 2 gives (1, 0, 0).
Vec3 SceneObject::WorldToLocal(Vec3 point) const {
    const Vec3 offset = (parent ? parent->WorldToLocal(point) : point) - localPosition;
    return Unscale(TransformPoint(glm::transpose(RotationMatrix(localRotation)), offset), localScale);
}

Handle<Component> SceneObject::Attach(std::unique_ptr<Component> component) {
    if (!IsAlive())
        ThrowMissingObject(typeid(SceneObject));
    component->object = this;
    const Handle<Component> added = components.emplace_back(std::move(component)).get();
    // Comes last, when the component knows its object and can be found on it.
    added->Refresh();
    return added;
}

// The starting object is visited even when inactive; with ActiveOnly an inactive child is skipped
// with its whole branch. False from the visitor ends the entire walk.
bool SceneObject::Visit(Search search, const std::function<bool(SceneObject&)>& visitor) {
    if (!visitor(*this))
        return false;
    for (const auto& child : children)
        if ((search == Search::IncludeInactive || child->activeInHierarchy) && !child->Visit(search, visitor))
            return false;
    return true;
}

std::vector<std::unique_ptr<SceneObject>>& SceneObject::Siblings() const {
    return parent ? parent->children : Service<World>().roots;
}

std::unique_ptr<SceneObject> SceneObject::Detach() {
    // Has to come before the parent is cleared, since Siblings would then look among the roots.
    std::unique_ptr<SceneObject> self = TakeOut(Siblings(), this);
    parent = nullptr;
    return self;
}

void SceneObject::Release(Component& component) {
    Service<World>().FreeAtFrameEnd(TakeOut(components, &component));
}
