#pragma once

#include <cstddef>
#include <stdexcept>
#include <type_traits>
#include <typeinfo>
#include <utility>

// Thrown when an empty or dead handle or reference is used.
class MissingObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

[[noreturn]] void ThrowMissingObject(const std::type_info& type);

// Tells whether an Object still lives, and may be kept after it has gone. Main thread only.
class Lifetime {
public:
    Lifetime() = default;
    Lifetime(const Lifetime& other) : state(other.state) {
        if (state)
            ++state->holders;
    }
    Lifetime(Lifetime&& other) noexcept : state(std::exchange(other.state, nullptr)) {}
    Lifetime& operator=(Lifetime other) noexcept {
        std::swap(state, other.state);
        return *this;
    }
    ~Lifetime() {
        if (state && --state->holders == 0)
            delete state;
    }

    bool IsAlive() const { return state && state->alive; }
    // True once the object has died; a lifetime that follows no object never ends.
    bool HasEnded() const { return state && !state->alive; }
    bool operator==(const Lifetime& other) const = default;

private:
    friend class Object;

    struct State {
        int holders = 1;
        bool alive = true;
    };

    State* state = nullptr;
};

// Anything that can be held through a Handle and can own callbacks, timers and routines.
class Object {
public:
    Object() { lifetime.state = new Lifetime::State; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() { MarkDead(); }

    bool IsAlive() const { return lifetime.IsAlive(); }
    const Lifetime& GetLifetime() const { return lifetime; }

protected:
    // Ends every handle to this object and everything it owns, ahead of its memory.
    void MarkDead() { lifetime.state->alive = false; }

private:
    Lifetime lifetime;
};

// A checked weak pointer to an Object, or to an interface of one. It reads as null once the object is dead.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}

    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(U* object) : pointer(object) {
        if (!object)
            return;
        if constexpr (std::is_base_of_v<Object, U>)
            lifetime = static_cast<const Object*>(object)->GetLifetime();
        else
            lifetime = dynamic_cast<const Object&>(*object).GetLifetime();
    }

    template <class U>
        requires(!std::is_same_v<U, T> && std::is_convertible_v<U*, T*>)
    Handle(const Handle<U>& other) : pointer(other.Get()), lifetime(other.GetLifetime()) {}

    // Null when empty or dead.
    T* Get() const { return lifetime.IsAlive() ? pointer : nullptr; }
    operator T*() const { return Get(); }

    // Throw MissingObjectError when empty or dead.
    T* operator->() const {
        if (!lifetime.IsAlive())
            ThrowMissingObject(typeid(T*));
        return pointer;
    }
    T& operator*() const { return *operator->(); }

    // The same object as another class or interface; empty when it is none.
    template <class U>
    Handle<U> As() const {
        return dynamic_cast<U*>(Get());
    }

    const Lifetime& GetLifetime() const { return lifetime; }

private:
    T* pointer = nullptr;
    Lifetime lifetime;
};

template <class T>
Handle(T*) -> Handle<T>;
