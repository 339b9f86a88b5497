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
        NormalDispatcher(EventClass<T>::Index(), typeid(T)).AddListener(listener);
        Send(ZGameListenEvent<T>::Create(listener));
        return listener;
    }

    // Becomes an owner of the property T and sends its value to the listeners of T at once.
    template <class T>
    ListenerHandle ObserveListen(typename ZEventListenerObserve<T>::EventDelegate callback) {
        if (!callback)
            return nullptr;
        auto listener = std::make_shared<ZEventListenerObserve<T>>(std::move(callback));
        ObserveDispatcher(EventClass<ZGameListenEvent<T>>::Index(), typeid(ZGameListenEvent<T>)).AddListener(listener);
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
        ZGameEvent* const event = gameEvent.release();
        // Nearly always the object is of T itself; the addresses of the class records tell so without reading names.
        const int classIndex = &typeid(*event) == &typeid(T) ? EventClass<T>::Index() : event->ExactClassIndex();
        // Listeners' exceptions end in the dispatcher, so the object always reaches the pool.
        if (ZEventDispatcher* const dispatcher = FindDispatcher(classIndex))
            dispatcher->dispatch(event);
        Service<ZEventObjectPool>().FreeSent(event, classIndex);
    }
    // Calls the listeners of T with no event object; the pool is not involved.
    template <class T>
    void Send() {
        if (ZEventDispatcher* const dispatcher = FindDispatcher(EventClass<T>::Index()))
            dispatcher->dispatch(nullptr);
    }

private:
    // Inline, as every send looks up its dispatcher.
    ZEventDispatcher* FindDispatcher(int classIndex) const {
        const auto index = static_cast<size_t>(classIndex);
        return index < _dispatchers.size() ? _dispatchers[index] : nullptr;
    }
    ZEventDispatcher& NormalDispatcher(int classIndex, const std::type_info& type);
    ZEventDispatcher& ObserveDispatcher(int classIndex, const std::type_info& type);
    ZEventDispatcher& Enter(int classIndex, std::unique_ptr<ZEventDispatcher> dispatcher);

    // By class index, empty where a class has none. A dispatcher is made on the first registration of its class and
    // kept for the manager's life. The look-up is of plain pointers, which each send reads.
    std::vector<ZEventDispatcher*> _dispatchers;
    std::vector<std::unique_ptr<ZEventDispatcher>> _ownedDispatchers;
};
