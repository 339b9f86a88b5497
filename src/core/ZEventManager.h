#pragma once

#include "core/ZEventDispatcher.h"
#include "core/ZGameEvent.h"
#include "core/ZSingleton.h"

#include <memory>
#include <vector>

// The game's event bus: synchronous, keyed by the exact class of the event object. `Send` calls every listener of
// that class, newest first, before it returns, and then gives the object back to the pool. A property class has
// owners that supply its current value: each new listener gets it during its own `Listen`, and re-announcing the
// property sends it to all. What a listener throws is logged and the dispatch goes on.
//
// The scene holds the one manager; it is never made on demand, so `Instance` is empty in a scene without one.
class ZEventManager final : public ZSingleton<ZEventManager>, public NeverMadeOnDemand {
public:
    using ListenerHandle = std::shared_ptr<ZEventListener>;

    // Registrations. Each returns the handle that removes it, or nothing for an empty or dead callback.

    // Listens to T; an owner of the property T answers at once with its value.
    template <class T>
    ListenerHandle Listen(typename ZEventListenerForEvent<T>::EventDelegate callback) {
        if (!callback)
            return nullptr;
        auto listener = std::make_shared<ZEventListenerForEvent<T>>(std::move(callback));
        NormalDispatcher(EventClassIndex<T>(), typeid(T), &AsExactClass<T>).AddListener(listener);
        Send(ZGameListenEvent<T>::Create(listener));
        return listener;
    }

    // Becomes an owner of the property T and sends its value to the listeners of T at once.
    template <class T>
    ListenerHandle ObserveListen(typename ZEventListenerObserve<T>::EventDelegate callback) {
        if (!callback)
            return nullptr;
        auto listener = std::make_shared<ZEventListenerObserve<T>>(std::move(callback));
        ObserveDispatcher(EventClassIndex<ZGameListenEvent<T>>(), typeid(ZGameListenEvent<T>)).AddListener(listener);
        Send(listener->GetEvent());
        return listener;
    }

    // An empty handle is ignored.
    void RemoveListener(const ListenerHandle& listener);
    // Ends every registration for the exact class of `gameEvent`; an empty argument is ignored.
    void RemoveAllListenersForEvent(const ZGameEvent* gameEvent);

    // Sending. An empty event is ignored.
    template <class T>
    void Send(EventPtr<T> gameEvent) {
        if (!gameEvent)
            return;
        const T& event = *gameEvent;
        const int classIndex = typeid(event) == typeid(T) ? EventClassIndex<T>() : event.ExactClassIndex();
        SendEvent(gameEvent.release(), classIndex);
    }
    // Calls the listeners of T with no event object; the pool is not involved.
    template <class T>
    void Send() {
        if (ZEventDispatcher* dispatcher = FindDispatcher(EventClassIndex<T>()))
            dispatcher->dispatch(nullptr);
    }

private:
    // Takes the object over; the pool has it once the listeners have run.
    void SendEvent(ZGameEvent* gameEvent, int classIndex);
    ZEventDispatcher* FindDispatcher(int classIndex) const;
    std::unique_ptr<ZEventDispatcher>& DispatcherEntry(int classIndex);
    ZEventDispatcher& NormalDispatcher(int classIndex, const std::type_info& type, void* (*asExactClass)(ZGameEvent*));
    ZEventDispatcher& ObserveDispatcher(int classIndex, const std::type_info& type);

    // By class index. A dispatcher is made on the first registration of its class and kept for the manager's life.
    std::vector<std::unique_ptr<ZEventDispatcher>> _dispatchers;
};
