#pragma once

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Description.h"
#include "platform/scene/World.h"

// The toolkit's single-instance component. Unlike ZSingleton it never makes an instance: one must be placed in a
// scene. With LiveAcrossScenes set, the instance survives scene loads and copies that arrive later are destroyed.
template <class T>
class PDSingleton : public Component {
public:
    // The registered instance, or the first active one in the scene, which is then registered; empty when none exists.
    static Handle<T> Instance() {
        if (const Handle<T> registered = Slot().instance)
            return registered;
        if (const Handle<T> found = FindComponent<T>())
            found->Register();
        return Slot().instance;
    }

    static void Describe(Description<PDSingleton>& type) {
        type.Field("LiveAcrossScenes", &PDSingleton::LiveAcrossScenes);
    }

    // Set in the scene, never by code.
    bool LiveAcrossScenes = false;

protected:
    // Called once, when this instance is registered.
    virtual void Init() {}

    void OnCreated() override { Register(); }

    // Only the registered instance gives up the registration; a copy that was never registered leaves it alone.
    void OnDestroyed() override {
        if (!LiveAcrossScenes && Slot().instance.Get() == this)
            Slot().instance = nullptr;
    }

    void OnAppQuit() override { Slot().instance = nullptr; }

private:
    struct Registration {
        Handle<T> instance;
    };

    static Registration& Slot() { return Service<Registration>(); }

    void Register() {
        Registration& slot = Slot();
        if (!slot.instance) {
            slot.instance = static_cast<T*>(this);
            Init();
            if (LiveAcrossScenes)
                GetObject()->KeepAcrossScenes();
        } else if (LiveAcrossScenes && slot.instance.Get() != this) {
            Log::Warning("Found duplicate of " + TypeName(typeid(T)));
            GetObject()->Destroy();
        }
    }
};
