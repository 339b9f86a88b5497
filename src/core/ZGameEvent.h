#pragma once

#include "platform/base/Service.h"

#include <memory>
#include <typeindex>
#include <typeinfo>
#include <utility>
#include <vector>

// The classes every event payload is built on, and the pool that recycles their objects.
//
// A payload class derives ZGameEventBase of itself and carries its payload in public fields. Its factory takes the one
// spare object of the class from the pool, fills it and hands it to the sender, who passes it to Send at once; from
// then on the object belongs to the pool again. Fields that a factory does not set keep what the last user left.

class ZEventListener;

// Event classes are numbered in the order they are first used, so that the bus finds a class's dispatcher and spare
// object by index. The numbering holds for the whole run.
int EventClassIndexOf(const std::type_info& type);

// The number of T. A static member rather than a free template: the game's free functions stay replaceable at link
// time and so are never inlined, and every send asks for its class's number.
template <class T>
struct EventClass {
    static int Index() {
        static const int index = EventClassIndexOf(typeid(T));
        return index;
    }
};

// The root of every event object.
class ZGameEvent {
public:
    virtual ~ZGameEvent() = default;

    // The number of the object's exact class.
    virtual int ExactClassIndex() const;

protected:
    template <class T>
    int IndexAs() const {
        return typeid(*this) == typeid(T) ? EventClass<T>::Index() : ZGameEvent::ExactClassIndex();
    }
};

// An event object on its way from the pool to Send. One that is never sent is simply dropped.
template <class T>
using EventPtr = std::unique_ptr<T>;

// Keeps at most one spare object per event class for the whole run. A service, so that every test starts afresh.
class ZEventObjectPool {
public:
    ZEventObjectPool() = default;
    ZEventObjectPool(const ZEventObjectPool&) = delete;
    ZEventObjectPool& operator=(const ZEventObjectPool&) = delete;
    ~ZEventObjectPool();

    static ZEventObjectPool& Instance();

    // The spare object of T exactly as its last user left it, or a new one.
    template <class T>
    EventPtr<T> GetNew() {
        const auto index = static_cast<size_t>(EventClass<T>::Index());
        if (index < _dict.size()) {
            if (ZGameEvent* const spare = _dict[index]) {
                _dict[index] = nullptr;
                return EventPtr<T>(static_cast<T*>(spare));
            }
        }
        return EventPtr<T>(new T);
    }

    // Keeps the object when its class has no spare one yet; otherwise drops it.
    void Free(EventPtr<ZGameEvent> evt);
    // The same for an object whose class index is known, which the pool takes over from the bus.
    void Free(ZGameEvent* evt, int classIndex);
    // Free for the bus, after each send: inline where the class's slot is there and empty, as it nearly always is.
    template <class Sent>
    void FreeSent(Sent* evt, int classIndex) {
        const auto index = static_cast<size_t>(classIndex);
        if (index < _dict.size() && !_dict[index])
            _dict[index] = evt;
        else
            Free(evt, classIndex);
    }
    void Clear();

private:
    // By class index; an entry may be empty. The pool owns the objects; it keeps plain pointers because each send
    // passes through here, where every unique_ptr operation would cost calls.
    std::vector<ZGameEvent*> _dict;
};

// The base of every payload class T.
template <class T>
class ZGameEventBase : public ZGameEvent {
public:
    // The pooled object of T, fields untouched.
    static EventPtr<T> Create() { return Service<ZEventObjectPool>().template GetNew<T>(); }

    int ExactClassIndex() const override { return this->template IndexAs<T>(); }
};

template <class T = void>
class ZGameListenEvent;

// Announces a new listener, or, with no listener, asks the owners of a property to send its value again.
template <>
class ZGameListenEvent<void> : public ZGameEvent {
public:
    // The listener that has just registered; empty for a re-announcement.
    std::weak_ptr<ZEventListener> listener;
};

// The listen event of the event class T.
template <class T>
class ZGameListenEvent : public ZGameListenEvent<void> {
public:
    static EventPtr<ZGameListenEvent> Create(std::weak_ptr<ZEventListener> newcomer) {
        EventPtr<ZGameListenEvent> event = Service<ZEventObjectPool>().template GetNew<ZGameListenEvent>();
        event->listener = std::move(newcomer);
        return event;
    }

    int ExactClassIndex() const override { return this->template IndexAs<ZGameListenEvent>(); }
};
