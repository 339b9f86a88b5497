#pragma once

#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"
#include "platform/scene/Description.h"
#include "platform/scene/World.h"

// The toolkit's single-instance component. Unlike ZSingleton it never makes an instance: one must be placed in a
// scene. With LiveAcrossScenes set, the instance survives scene loads and copies that arrive later are destroyed. It is
// a toolkit component like any other: its hooks and its own routines run as on every PlimsaBehaviour.
template <class T>
class PDSingleton : public PlimsaBehaviour {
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

    // The toolkit's awake hook runs first, then the registration and with it Init.
    void OnCreated() override {
        PlimsaBehaviour::OnCreated();
        Register();
    }

    // Only the registered instance gives up the registration; a copy that was never registered leaves it alone.
    void OnDestroyed() override {
        PlimsaBehaviour::OnDestroyed();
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
            Logger::CustomFormat("Found duplicate of " + TypeName(typeid(T)), LogLevel::Warn);
            GetObject()->Destroy();
        }
    }
};
