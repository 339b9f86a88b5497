#pragma once

#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

#include <memory>
#include <vector>

// Owns every scene object and runs the components' steps in the frame. A service.
class World : public Object {
public:
    World();

    std::vector<Handle<SceneObject>> Roots() const;

    // Walks the active objects in hierarchy order while `visitor` answers true. It must not change the tree.
    void VisitActive(const std::function<bool(SceneObject&)>& visitor) const;

    // Destroys at once every root that is not kept across scenes.
    void ClearScene();

private:
    friend class Component;
    friend class SceneObject;

    void Enlist(Component& component);
    void AtFrameEnd(Action destruction);
    void FreeAtFrameEnd(std::unique_ptr<Object> dead);

    void RunStarts();
    void RunStep(void (Component::*step)());
    void Broadcast(const std::function<void(Component&)>& message) const;
    void RunDestructions();
    void DestroyEverything();

    std::vector<std::unique_ptr<SceneObject>> roots;
    // The components that take frame steps, in the order they were enabled.
    std::vector<Handle<Component>> enlisted;
    std::vector<Handle<Component>> unstarted;
    std::vector<Action> destructions;
    std::vector<std::unique_ptr<Object>> graveyard;
};

// Scene-wide searches see active objects only.

// The first object whose name is the path's first step and that holds the rest of the path.
Handle<SceneObject> FindObject(std::string_view path);
Handle<SceneObject> FindObjectWithTag(std::string_view tag);

template <class T>
Handle<T> FindComponent() {
    Handle<T> found;
    Service<World>().VisitActive([&](SceneObject& object) { return !(found = object.GetComponent<T>()); });
    return found;
}

template <class T>
std::vector<Handle<T>> FindComponents() {
    std::vector<Handle<T>> found;
    Service<World>().VisitActive([&](SceneObject& object) {
        for (const Handle<T>& component : object.GetComponents<T>())
            found.push_back(component);
        return true;
    });
    return found;
}
