#pragma once

#include "core/ZGameEvent.h"
#include "platform/base/Callback.h"

#include <array>
#include <cstring>
#include <memory>
#include <type_traits>

// The function of a bus listener or property supplier. Like a Callback, it cannot be made without naming its owner, and
// once the owner has died calling it does nothing and yields a default value; a Callback converts to it. Unlike a
// Callback, a call counts no references and a method of the owner is called directly, as the bus keeps each listener
// alive for the length of its own call and a send may reach many listeners.
template <class Signature>
class EventDelegate;

template <class Result, class... Args>
class EventDelegate<Result(Args...)> {
public:
    EventDelegate() = default;
    EventDelegate(std::nullptr_t) {}

    // `function` is a method of the owner or any callable; it may take all the arguments or none.
    template <class Owner, class Function>
        requires std::is_base_of_v<Object, Owner>
    EventDelegate(Owner* owner, Function function) {
        if (!owner)
            return;
        lifetime = static_cast<const Object*>(owner)->GetLifetime();
        if constexpr (std::is_member_function_pointer_v<Function>) {
            static_assert(sizeof(Function) <= sizeof(method));
            std::memcpy(method.data(), &function, sizeof(Function));
            object = owner;
            thunk = &CallMethod<Owner, Function>;
            if constexpr (takesEvent)
                eventThunk = &CallMethodWithEvent<Owner, Function>;
        } else {
            SetFunction(std::move(function));
        }
    }

    template <class Owner, class Function>
    EventDelegate(const Handle<Owner>& owner, Function function) : EventDelegate(owner.Get(), std::move(function)) {}

    template <class Function>
    EventDelegate(UnownedTag, Function function) {
        SetFunction(std::move(function));
    }

    EventDelegate(Callback<Result(Args...)> callback) : lifetime(callback.GetLifetime()) {
        if (callback)
            SetFunction(std::move(callback));
    }

    // False when empty or when the owner has died.
    explicit operator bool() const { return thunk && !lifetime.HasEnded(); }

    Result operator()(Args... args) const {
        if (!*this)
            return Result();
        return thunk(*this, std::forward<Args>(args)...);
    }

    const Lifetime& GetLifetime() const { return lifetime; }

    // For the bus, when the one argument is an event: calls with the base class of events, without testing the owner.
    using EventThunk = void (*)(const void* delegate, ZGameEvent* event);
    EventThunk GetEventThunk() const { return eventThunk; }

private:
    static constexpr bool takesEvent = [] {
        if constexpr (sizeof...(Args) == 1)
            return (std::is_pointer_v<Args> && ...) &&
                   (std::is_base_of_v<ZGameEvent, std::remove_pointer_t<Args>> && ...);
        return false;
    }();

    using Thunk = Result (*)(const EventDelegate&, Args&&...);

    template <class Function>
    void SetFunction(Function function) {
        general = std::make_shared<Function>(std::move(function));
        thunk = &CallGeneral<Function>;
        if constexpr (takesEvent)
            eventThunk = &CallGeneralWithEvent<Function>;
    }

    template <class Owner, class Method>
    static Result CallMethod(const EventDelegate& self, Args&&... args) {
        Method bound;
        std::memcpy(&bound, self.method.data(), sizeof(Method));
        Owner* const owner = static_cast<Owner*>(self.object);
        if constexpr (std::is_invocable_v<Method, Owner*, Args...>)
            return static_cast<Result>((owner->*bound)(std::forward<Args>(args)...));
        else
            return static_cast<Result>((owner->*bound)());
    }

    template <class Function>
    static Result CallGeneral(const EventDelegate& self, Args&&... args) {
        Function& function = *static_cast<Function*>(self.general.get());
        if constexpr (std::is_invocable_v<Function&, Args...>)
            return static_cast<Result>(function(std::forward<Args>(args)...));
        else
            return static_cast<Result>(function());
    }

    template <class Owner, class Method>
    static void CallMethodWithEvent(const void* delegate, ZGameEvent* event) {
        CallMethod<Owner, Method>(*static_cast<const EventDelegate*>(delegate), static_cast<Args>(event)...);
    }

    template <class Function>
    static void CallGeneralWithEvent(const void* delegate, ZGameEvent* event) {
        CallGeneral<Function>(*static_cast<const EventDelegate*>(delegate), static_cast<Args>(event)...);
    }

    Thunk thunk = nullptr;
    EventThunk eventThunk = nullptr;
    // A method and its owner, or any other callable.
    void* object = nullptr;
    std::array<unsigned char, 2 * sizeof(void*)> method{};
    // Shared by copies, as a Callback's function is.
    std::shared_ptr<void> general;
    Lifetime lifetime;
};
