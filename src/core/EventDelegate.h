#pragma once

#include "platform/base/Callback.h"

#include <functional>
#include <type_traits>

// The function of a bus listener or property supplier. Like a Callback, it cannot be made without naming its owner, and
// once the owner has died calling it does nothing and yields a default value; a Callback converts to it. Unlike a
// Callback, a call counts no references, as the bus keeps each listener alive for the length of its own call.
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
        if constexpr (!std::is_member_function_pointer_v<Function>)
            target = Adapt(std::move(function));
        else if constexpr (std::is_invocable_v<Function, Owner*, Args...>)
            target = [owner, function](Args... args) {
                return static_cast<Result>((owner->*function)(std::forward<Args>(args)...));
            };
        else
            target = [owner, function](Args...) { return static_cast<Result>((owner->*function)()); };
    }

    template <class Owner, class Function>
    EventDelegate(const Handle<Owner>& owner, Function function) : EventDelegate(owner.Get(), std::move(function)) {}

    template <class Function>
    EventDelegate(UnownedTag, Function function) : target(Adapt(std::move(function))) {}

    EventDelegate(Callback<Result(Args...)> callback) : lifetime(callback.GetLifetime()) {
        if (callback)
            target = [callback = std::move(callback)](Args... args) { return callback(std::forward<Args>(args)...); };
    }

    // False when empty or when the owner has died.
    explicit operator bool() const { return target && !lifetime.HasEnded(); }

    Result operator()(Args... args) const {
        if (!*this)
            return Result();
        return target(std::forward<Args>(args)...);
    }

    const Lifetime& GetLifetime() const { return lifetime; }

private:
    template <class Function>
    static std::function<Result(Args...)> Adapt(Function function) {
        if constexpr (std::is_invocable_v<Function&, Args...>)
            return [function = std::move(function)](Args... args) mutable {
                return static_cast<Result>(function(std::forward<Args>(args)...));
            };
        else
            return [function = std::move(function)](Args...) mutable { return static_cast<Result>(function()); };
    }

    std::function<Result(Args...)> target;
    Lifetime lifetime;
};
