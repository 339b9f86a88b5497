#pragma once

#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/base/TypeName.h"
#include "platform/scene/World.h"

#include <type_traits>

// Single-instance components, reached through a static Instance. An instance lives and dies with its scene object.
// Where none is registered, Instance looks for one in the scene and, unless the class is marked NeverMadeOnDemand,
// makes one; when several are set up, the newest wins and the older ones' objects are destroyed.

// Marks a singleton class whose object is never made on demand: each scene that uses one holds it. Subclasses inherit
// the mark.
struct NeverMadeOnDemand {};

// Where the registered instance of T is kept. A service, so that every test starts afresh.
template <class T>
struct SingletonSlot {
    Handle<T> instance;
};

// The object under which root views made on demand are placed; the game root names itself here when it is set up.
struct SingletonViewRoot {
    Handle<SceneObject> root;
};

template <class T, class Base>
class ZSingletonBase : public Base {
public:
    // The game time at which this instance was set up.
    float InitializationTime = 0;

protected:
    // Registers this instance unless a live one is registered, and destroys the objects of older instances. A subclass
    // that has set-up work of its own calls this first.
    void OnCreated() override {
        Base::OnCreated();
        InitializationTime = Time::Now();
        for (const Handle<T>& other : FindComponents<T>())
            if (other.Get() != this && other->InitializationTime < InitializationTime)
                other->GetObject()->Destroy();
        Handle<T>& registered = Service<SingletonSlot<T>>().instance;
        if (!registered)
            registered = static_cast<T*>(this);
    }

    // The registered instance, or the first one in the scene; empty when there is none.
    static Handle<T> Registered() {
        Handle<T>& registered = Service<SingletonSlot<T>>().instance;
        if (!registered)
            registered = FindComponent<T>();
        return registered;
    }

    // Makes the instance on a new object named after the class, under `parent` or at the root of the scene.
    static Handle<T> MakeInstance(SceneObject* parent) {
        const Handle<SceneObject> object = SceneObject::Create(TypeName(typeid(T)), parent);
        Handle<T>& registered = Service<SingletonSlot<T>>().instance;
        registered = object->template AddComponent<T>();
        return registered;
    }
};

// The base of the game's managers.
template <class T>
class ZSingleton : public ZSingletonBase<T, Component> {
public:
    static Handle<T> Instance() {
        Handle<T> found = ZSingleton::Registered();
        if constexpr (!std::is_base_of_v<NeverMadeOnDemand, T>)
            if (!found)
                found = ZSingleton::MakeInstance(nullptr);
        return found;
    }
};

// The base of the game's root views: one made on demand goes under the game root, and none is made without a root.
template <class T, class ViewBase = Component>
class ZSingletonView : public ZSingletonBase<T, ViewBase> {
public:
    static Handle<T> Instance() {
        Handle<T> found = ZSingletonView::Registered();
        if constexpr (!std::is_base_of_v<NeverMadeOnDemand, T>)
            if (!found)
                if (const Handle<SceneObject> root = Service<SingletonViewRoot>().root)
                    found = ZSingletonView::MakeInstance(root.Get());
        return found;
    }
};
