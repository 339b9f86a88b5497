#pragma once

#include "core/ZEventManager.h"
#include "platform/base/Signal.h"

#include <functional>
#include <memory>
#include <vector>

// A scene object's way into the event bus. It forwards to its manager and remembers every registration it made, so
// that all of them end when its object is destroyed; it does the same for the signal subscriptions it makes.
class ZGameEventComponent final : public Component {
public:
    using ListenerHandle = ZEventManager::ListenerHandle;

    // A signal subscription and how to undo it.
    struct SignalListener {
        SignalListener(const void* signal, std::shared_ptr<void> listener, std::function<void()> removeAction);

        const void* Signal;
        std::shared_ptr<void> Listener;
        std::function<void()> RemoveAction;
    };

    // The object's component, made on first use. It forwards to `manager`, or to the scene's manager when that is
    // empty or dead; an existing component that has lost its manager is bound to the scene's again.
    static Handle<ZGameEventComponent> Create(SceneObject* gameObject, Handle<ZEventManager> manager = nullptr);

    // Sending, as on the manager.
    template <class T>
    void Send(EventPtr<T> gameEvent) {
        _eventManager->Send(std::move(gameEvent));
    }
    template <class T>
    void Send() {
        _eventManager->Send<T>();
    }

    // Registrations, which end with this object.
    template <class T>
    ListenerHandle Listen(typename ZEventListenerForEvent<T>::EventDelegate callback) {
        return Remember(_eventManager->Listen<T>(std::move(callback)));
    }
    // Makes this object an owner of the property T.
    template <class T>
    ListenerHandle DefineProperty(typename ZEventListenerObserve<T>::EventDelegate callback) {
        return Remember(_eventManager->ObserveListen<T>(std::move(callback)));
    }
    // Has every owner of T send its current value to all listeners of T.
    template <class T>
    void NotifyProperty() {
        _eventManager->Send(ZGameListenEvent<T>::Create({}));
    }

    // Ends one registration, whether or not this component made it.
    void RemoveListener(const ListenerHandle& listener);
    // Ends every registration and signal subscription of this component.
    void ClearListeners();

    // Subscribes to a signal until this object is destroyed. The signal must outlive the subscription, as signals of
    // contexts and services do.
    template <class... Args>
    void AddListener(::Signal<Args...>& signal, Callback<void(Args...)> callback) {
        signal.AddListener(callback);
        auto listener = std::make_shared<Callback<void(Args...)>>(std::move(callback));
        std::function<void()> removeAction = [&signal, listener] { signal.RemoveListener(*listener); };
        _signalListeners.emplace_back(&signal, listener, std::move(removeAction));
    }

    const std::vector<ListenerHandle>& Listeners() const;
    Handle<ZEventManager> EventManager() const;

protected:
    void OnDestroyed() override;

private:
    ListenerHandle Remember(ListenerHandle listener);

    std::vector<ListenerHandle> _listeners;
    Handle<ZEventManager> _eventManager;
    std::vector<SignalListener> _signalListeners;
};
