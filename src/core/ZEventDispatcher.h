#pragma once

#include "core/ZGameEvent.h"
#include "platform/base/Callback.h"

#include <memory>
#include <typeinfo>
#include <vector>

class ZEventManager;

// Logs what a listener or a property's value supplier threw, so that the dispatch can go on.
void ReportListenerFailure(const std::type_info& eventType);

// One registration on the bus. The manager makes it; its holder keeps it only to remove the registration later.
class ZEventListener {
public:
    virtual ~ZEventListener() = default;
    ZEventListener(const ZEventListener&) = delete;
    ZEventListener& operator=(const ZEventListener&) = delete;

    // The exact class under which the listener is registered.
    virtual const std::type_info& eventType() const = 0;
    virtual void MarkDeleted();
    // Also true once the owner of the callback has died.
    virtual bool IsDeleted() const;
    virtual void CallDelegate(ZGameEvent* e);
    // A property owner's current value; nothing for other listeners.
    virtual EventPtr<ZGameEvent> GetEvent();

    // For the dispatcher's loop: IsDeleted without a virtual call, and its two halves.
    bool IsDeletedOrDead() const { return _isDeleted || _ownerLifetime.HasEnded(); }
    bool IsMarkedDeleted() const { return _isDeleted; }
    const Lifetime& ownerLifetime() const { return _ownerLifetime; }

    // CallDelegate as a plain function of the callback's target and the event as a pointer to its exact class, for
    // the dispatcher's loop; empty for a listener that is called through CallDelegate. May throw what the callback
    // throws.
    using Caller = void (*)(const void* target, void* exactEvent);
    Caller directCall() const { return _call; }
    const void* directCallTarget() const { return _callTarget; }

protected:
    explicit ZEventListener(Lifetime ownerLifetime, Caller call = nullptr, const void* callTarget = nullptr);

    bool _isDeleted = false;
    // The lifetime of the callback's owner: the listener counts as deleted once the owner has died.
    Lifetime _ownerLifetime;
    Caller _call;
    const void* _callTarget;
};

// Calls a callback with each event of class T. The event may be missing for classes that are sent without one.
template <class T>
class ZEventListenerForEvent final : public ZEventListener {
public:
    using EventDelegate = Callback<void(T*)>;

    explicit ZEventListenerForEvent(EventDelegate callback)
        : ZEventListener(callback.GetLifetime()), _delegate(std::move(callback)) {
        // The dispatcher tests the owner and keeps this listener until the call returns.
        const typename EventDelegate::PointerEntry entry = _delegate.GetPointerEntry();
        _call = entry.call;
        _callTarget = entry.target;
    }

    const std::type_info& eventType() const override { return typeid(T); }

    void CallDelegate(ZGameEvent* e) override {
        try {
            if (e && typeid(*e) != typeid(T))
                throw std::bad_cast();
            _delegate(static_cast<T*>(e));
        } catch (...) {
            ReportListenerFailure(typeid(T));
        }
    }

private:
    EventDelegate _delegate;
};

// Supplies the current value of the property T. It is registered under the listen event of T.
template <class T>
class ZEventListenerObserve final : public ZEventListener {
public:
    using EventDelegate = Callback<EventPtr<T>()>;

    explicit ZEventListenerObserve(EventDelegate supplier)
        : ZEventListener(supplier.GetLifetime()), _delegate(std::move(supplier)) {}

    const std::type_info& eventType() const override { return typeid(ZGameListenEvent<T>); }

    // Nothing when the supplier throws.
    EventPtr<ZGameEvent> GetEvent() override {
        try {
            return _delegate();
        } catch (...) {
            ReportListenerFailure(eventType());
            return nullptr;
        }
    }

private:
    EventDelegate _delegate;
};

// The listeners of one event class, called newest first. While a dispatch of the class runs, the list only grows:
// removed listeners are marked, skipped, and taken out when the outermost dispatch ends.
class ZEventDispatcher {
public:
    explicit ZEventDispatcher(const std::type_info& type);
    virtual ~ZEventDispatcher() = default;
    ZEventDispatcher(const ZEventDispatcher&) = delete;
    ZEventDispatcher& operator=(const ZEventDispatcher&) = delete;

    const std::type_info& eventType() const { return _eventType; }
    // How many dispatches of this class are running, nested ones included.
    int dispactchingLevel() const { return _dispactchingLevel; }
    // Oldest first.
    std::vector<std::shared_ptr<ZEventListener>> listeners() const;

    void AddListener(std::shared_ptr<ZEventListener> listener);
    // Calls the listeners that are there now, newest first; those added meanwhile wait for the next dispatch.
    void dispatch(ZGameEvent* gameEvent);
    void RemoveListener(const ZEventListener* listener);
    void Clear();

protected:
    virtual void HandleListener(ZGameEvent* gameEvent, ZEventListener& listener) = 0;

    // Set by dispatchers whose HandleListener only calls the listener's delegate with an event of the class served,
    // which the loop then does itself, through the callback's own entry.
    bool _callsDirectly = false;

private:
    // A listener with what its call needs. The loop reads the entry, then the listener's mark and its owner's
    // lifetime side by side, rather than the one through the other.
    struct Entry {
        ZEventListener::Caller call;
        const void* target;
        ZEventListener* record;
        Lifetime owner;
        std::shared_ptr<ZEventListener> listener;
    };

    const std::type_info& _eventType;
    int _dispactchingLevel = 0;
    // Some listener was removed, or found dead, since the list was last compacted.
    bool _compactionDue = false;
    std::vector<Entry> _listeners;
};

class ZNormalEventDispatcher final : public ZEventDispatcher {
public:
    explicit ZNormalEventDispatcher(const std::type_info& type);

protected:
    void HandleListener(ZGameEvent* gameEvent, ZEventListener& listener) override;
};

// Serves the listen event of a property: each owner answers a newcomer alone, or sends its value to every listener of
// the property when the property is announced again.
class ZObserveEventDispatcher final : public ZEventDispatcher {
public:
    ZObserveEventDispatcher(const std::type_info& type, ZEventManager& eventManager);

protected:
    void HandleListener(ZGameEvent* gameEvent, ZEventListener& listener) override;

private:
    ZEventManager& _eventManager;
};
