#pragma once

#include "platform/base/Geometry.h"
#include "platform/scene/Component.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// Which placement an object keeps when it gets a new parent.
enum class Keep { World, Local };

// Whether a search looks at inactive objects too.
enum class Search { ActiveOnly, IncludeInactive };

// A node of the scene: a place, children and components. The World owns it; everyone else keeps a Handle.
class SceneObject final : public Object {
public:
    // A new, active, empty object.
    static Handle<SceneObject> Create(std::string name, SceneObject* parent = nullptr);
    ~SceneObject() override;

    // Destroys the object with its components and children at the end of the frame; until then it lives on.
    void Destroy();
    // Kills them now. Their memory stays until the frame ends, so an object may do this to itself.
    void DestroyImmediately();
    bool IsDestroyPending() const { return destroyPending; }
    // Spares this root object when a scene is loaded.
    void KeepAcrossScenes() { keptAcrossScenes = true; }

    // Activity
    void SetActive(bool value);
    bool IsActiveSelf() const { return activeSelf; }
    bool IsActiveInHierarchy() const { return activeInHierarchy; }

    // Hierarchy
    Handle<SceneObject> Parent() const { return parent; }
    Handle<SceneObject> Root();
    void SetParent(SceneObject* newParent, Keep keep = Keep::World);
    // True for the object itself too.
    bool IsInside(const SceneObject* ancestor) const;
    int ChildCount() const { return static_cast<int>(children.size()); }
    Handle<SceneObject> Child(int index) const;
    // A copy, so the hierarchy may change while it is walked.
    std::vector<Handle<SceneObject>> Children() const;
    int SiblingIndex() const;
    // An index past the end means last.
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    // The descendant at a path of names such as "panel/title", active or not; ".." is the parent, "." this object.
    Handle<SceneObject> Find(std::string_view path);
    // The first descendant of that name, depth first, active or not.
    Handle<SceneObject> FindDescendant(std::string_view wanted) const;
    std::string Path() const;

    // Placement in the world. Rotations are Euler angles in degrees, applied about z, then x, then y.
    Vec3 Position() const;
    void SetPosition(Vec3 position);
    // The sum of the rotations down to this object: exact as long as they turn about one axis.
    Vec3 Rotation() const;
    void SetRotation(Vec3 rotation);
    Vec3 WorldScale() const;
    Mat4 LocalMatrix() const;
    Mat4 WorldMatrix() const;
    Vec3 LocalToWorld(Vec3 point) const;
    // An axis that is scaled to nothing counts as unscaled.
    Vec3 WorldToLocal(Vec3 point) const;

    // Components. T may be a base class or an interface; a search that finds nothing gives an empty handle.
    template <class T, class... Args>
    Handle<T> AddComponent(Args&&... args) {
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        const Handle<T> added = component.get();
        Attach(std::move(component));
        return added;
    }
    Handle<Component> Attach(std::unique_ptr<Component> component);

    template <class T>
    Handle<T> GetComponent() const {
        for (const auto& component : components)
            if (T* match = dynamic_cast<T*>(component.get()))
                return match;
        return nullptr;
    }
    template <class T>
    Handle<T> GetOrAddComponent() {
        const Handle<T> found = GetComponent<T>();
        return found ? found : AddComponent<T>();
    }
    template <class T>
    std::vector<Handle<T>> GetComponents() const {
        std::vector<Handle<T>> found;
        Collect(found);
        return found;
    }
    // These look at this object first, active or not, and then at the others in hierarchy order.
    template <class T>
    Handle<T> GetComponentInChildren(Search search = Search::ActiveOnly) {
        Handle<T> found;
        Visit(search, [&](SceneObject& object) { return !(found = object.GetComponent<T>()); });
        return found;
    }
    template <class T>
    std::vector<Handle<T>> GetComponentsInChildren(Search search = Search::ActiveOnly) {
        std::vector<Handle<T>> found;
        Visit(search, [&](SceneObject& object) { return object.Collect(found), true; });
        return found;
    }
    template <class T>
    Handle<T> GetComponentInParent() const {
        const Handle<T> found = GetComponent<T>();
        return found || !parent ? found : parent->GetComponentInParent<T>();
    }

    // Walks this object and its descendants, parents first, while `visitor` answers true. It must not change the tree.
    bool Visit(Search search, const std::function<bool(SceneObject&)>& visitor);

    std::string name;
    std::string tag;
    // From 0 to 31; cameras choose what they draw by it.
    int layer = 0;

    Vec3 localPosition{0};
    Vec3 localRotation{0};
    Vec3 localScale{1};

private:
    friend class Component;
    friend class TreeBuilder;
    friend class World;

    explicit SceneObject(std::string name);

    template <class T>
    void Collect(std::vector<Handle<T>>& found) const {
        for (const auto& component : components)
            if (T* match = dynamic_cast<T*>(component.get()))
                found.emplace_back(match);
    }

    std::vector<std::unique_ptr<SceneObject>>& Siblings() const;
    std::unique_ptr<SceneObject> Detach();
    void Release(Component& component);
    void RefreshActivity();
    void RefreshComponents();

    SceneObject* parent = nullptr;
    std::vector<std::unique_ptr<SceneObject>> children;
    std::vector<std::unique_ptr<Component>> components;
    bool activeSelf = true;
    bool activeInHierarchy = true;
    bool beingBuilt = false;
    bool destroyPending = false;
    bool dying = false;
    bool keptAcrossScenes = false;
};
