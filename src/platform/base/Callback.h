#pragma once

#include "platform/base/Object.h"

#include <functional>
#include <memory>
#include <type_traits>

// The owner of a callback that captures nothing that can die, or that runs before the call it is given to returns.
inline constexpr struct UnownedTag {
} Unowned;

template <class Signature>
class Callback;

// A function bound to an owner. Once the owner is dead, or while it is empty, calling it does nothing and yields a
// default value. There is no way to make one without naming the owner:
//
//     button->onClick.AddListener({this, &ShopView::Buy});
//     Load(path, {this, [this](Ref<Sprite> sprite) { Show(sprite); }});
//
// The function may take all the arguments or none.
template <class Result, class... Args>
class Callback<Result(Args...)> {
public:
    Callback() = default;
    Callback(std::nullptr_t) {}

    // `function` is a method of the owner or any callable.
    template <class Owner, class Function>
        requires std::is_base_of_v<Object, Owner>
    Callback(Owner* owner, Function function) {
        if (!owner)
            return;
        lifetime = static_cast<const Object*>(owner)->GetLifetime();
        if constexpr (std::is_member_function_pointer_v<Function>)
            target = Wrap(BoundMethod<Owner, Function>{owner, function});
        else
            target = Wrap(std::move(function));
    }

    template <class Owner, class Function>
    Callback(const Handle<Owner>& owner, Function function) : Callback(owner.Get(), std::move(function)) {}

    template <class Function>
    Callback(UnownedTag, Function function) : target(Wrap(std::move(function))) {}

    // False when empty or when the owner has died.
    explicit operator bool() const { return target && !lifetime.HasEnded(); }

    Result operator()(Args... args) const {
        if (!*this)
            return Result();
        // The function may overwrite or destroy this very callback.
        const std::shared_ptr<Target> running = target;
        return running->Call(std::forward<Args>(args)...);
    }

    // Copies of one callback are equal, and so are two that name the same method of the same owner.
    bool operator==(const Callback& other) const {
        if (target == other.target)
            return true;
        return target && other.target && lifetime == other.lifetime && target->Equals(*other.target);
    }

    const Lifetime& GetLifetime() const { return lifetime; }

private:
    struct Target {
        virtual ~Target() = default;
        virtual Result Call(Args&&... args) = 0;
        virtual bool Equals(const Target& other) const = 0;
    };

    template <class Owner, class Method>
    struct BoundMethod {
        using IsBoundMethod = void;

        template <class... Given>
            requires std::is_invocable_v<Method, Owner*, Given...>
        decltype(auto) operator()(Given&&... given) const {
            return (owner->*method)(std::forward<Given>(given)...);
        }

        Owner* owner;
        Method method;
    };

    template <class Function>
    struct FunctionTarget final : Target {
        explicit FunctionTarget(Function function) : function(std::move(function)) {}

        Result Call(Args&&... args) override {
            if constexpr (std::is_invocable_v<Function&, Args...>)
                return static_cast<Result>(function(std::forward<Args>(args)...));
            else
                return static_cast<Result>(function());
        }

        bool Equals(const Target& other) const override {
            if constexpr (requires { typename Function::IsBoundMethod; }) {
                const auto* same = dynamic_cast<const FunctionTarget*>(&other);
                return same && same->function.method == function.method;
            }
            return false;
        }

        Function function;
    };

    template <class Function>
    static std::shared_ptr<Target> Wrap(Function function) {
        // Not make_shared: its control block would be compiled anew for every lambda in the game.
        return std::shared_ptr<Target>(static_cast<Target*>(new FunctionTarget<Function>(std::move(function))));
    }

    std::shared_ptr<Target> target;
    Lifetime lifetime;
};

using Action = Callback<void()>;
