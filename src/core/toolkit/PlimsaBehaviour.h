#pragma once

#include "core/toolkit/PDYieldInstruction.h"
#include "platform/base/Signal.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"

#include <memory>
#include <type_traits>
#include <vector>

// The toolkit's component base: four hooks, and routines of its own that advance every frame after PlimsaUpdate.
class PlimsaBehaviour : public Component {
public:
    std::shared_ptr<PlimsaCoroutine<>> StartPlimsaCoroutine(Routine coroutine);
    template <class T>
    std::shared_ptr<PlimsaCoroutine<T>> StartPlimsaCoroutine(Routine coroutine) {
        return _yielder.StartCoroutine<T>(std::move(coroutine));
    }

protected:
    virtual void PlimsaUpdate();
    virtual void PlimsaAwake();
    virtual void PlimsaStart();
    virtual void PlimsaDestroy();

    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    PDCoroutineYielder _yielder;
};

// The persistent host of routines and per-frame work for code that is not a component.
class PDMonoHelperConcrete : public PlimsaBehaviour {
public:
    Signal<> LevelWasLoaded;
    Signal<bool> ApplicationPause;
    Signal<> ApplicationQuit;
    Signal<> OnUpdateFrame;
    Signal<> Destroyed;

    // Raises LevelWasLoaded for the first scene load after the host was made, and never again.
    void OnSceneLoaded();

protected:
    void PlimsaUpdate() override;
    void PlimsaAwake() override;
    void PlimsaDestroy() override;
    void OnAppPause(bool paused) override;
    void OnAppQuit() override;

private:
    bool levelLoadedRaised = false;
};

namespace PDMonoHelper {

// The host component, made (again) when there is none.
PDMonoHelperConcrete& HelperGameObject();
void SetupMonoHelper();
// Adopts the given object as host; null makes a new one.
void Setup(SceneObject* helperGameObject);

} // namespace PDMonoHelper

namespace CoroutineExtensions {

// Starts the routine on the toolkit's host object; it cannot be stopped through this call.
void Start(Routine ienum);

} // namespace CoroutineExtensions

// A second component base with a few conveniences.
class PlimsaBehavior : public Component {
public:
    // Calls the action, which should be a method of this component, after `time` seconds.
    void Invoke(Action action, float time);

    template <class T>
    Handle<T> GetInterfaceComponent() const {
        return GetObject()->GetComponent<T>();
    }

    // For every component on the active objects, the first T of its object; an object counts once per component.
    template <class T>
    static std::vector<Handle<T>> FindObjectsOfInterface() {
        std::vector<Handle<T>> found;
        for (const Handle<Component>& component : FindComponents<Component>())
            if (const Handle<T> match = component->GetObject()->template GetComponent<T>())
                found.push_back(match);
        return found;
    }
};

// Derivation tests between classes known when compiling.
namespace PDReflectionUtils {

template <class Child, class Parent>
constexpr bool IsDeriving() {
    return std::is_same_v<Child, Parent> || std::is_base_of_v<Parent, Child>;
}
template <class Child, class Parent>
constexpr bool IsInheriting() {
    return !std::is_same_v<Child, Parent> && std::is_base_of_v<Parent, Child>;
}
template <class Source, class T>
constexpr bool IsDerivingFrom() {
    return IsDeriving<Source, T>();
}
template <class T>
constexpr bool IsDefaultConstructable() {
    return std::is_class_v<T> && !std::is_abstract_v<T> && std::is_default_constructible_v<T>;
}

} // namespace PDReflectionUtils
