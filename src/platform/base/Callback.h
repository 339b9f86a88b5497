#pragma once

#include "platform/base/Object.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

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

    // Copies share the function.
    Callback(const Callback& other) : target(other.target), lifetime(other.lifetime) {
        if (target)
            ++target->holders;
    }
    Callback(Callback&& other) noexcept
        : target(std::exchange(other.target, nullptr)), lifetime(std::move(other.lifetime)) {}
    Callback& operator=(Callback other) noexcept {
        std::swap(target, other.target);
        std::swap(lifetime, other.lifetime);
        return *this;
    }
    ~Callback() { Release(target); }

    // False when empty or when the owner has died.
    explicit operator bool() const { return target && !lifetime.HasEnded(); }

    Result operator()(Args... args) const {
        if (!*this)
            return Result();
        // The function may overwrite or destroy this very callback, so it is held for the length of the call.
        Target* const running = target;
        ++running->holders;
        const Holding holding{running};
        return running->call(*running, std::forward<Args>(args)...);
    }

    // For a caller that keeps callbacks of several pointer types in one list, as the event bus does: the function
    // as a plain function of an untyped pointer, which must point to an object of the argument's own type. The call
    // tests no owner and holds nothing, so the caller tests the owner and keeps this callback until the call returns.
    // Empty for an empty callback. For a plain method the entry is the method itself, so one call reaches it.
    struct PointerEntry {
        void (*call)(const void* target, void* argument) = nullptr;
        const void* target = nullptr;
    };
    PointerEntry GetPointerEntry() const
        requires(sizeof...(Args) == 1 && (std::is_pointer_v<Args> && ...))
    {
        return target ? target->pointerEntry(*target) : PointerEntry{};
    }

    // Copies of one callback are equal, and so are two that name the same method of the same owner.
    bool operator==(const Callback& other) const {
        if (target == other.target)
            return true;
        return target && other.target && lifetime == other.lifetime && target->equals &&
               target->equals == other.target->equals && target->equals(*target, *other.target);
    }

    const Lifetime& GetLifetime() const { return lifetime; }

private:
    // The function with a count of the callbacks and calls that hold it. Like a Lifetime's, the count is plain,
    // as callbacks belong to the main thread; a call then costs no more than two additions.
    struct Target {
        Result (*call)(Target& self, Args&&... args);
        // Set when the one argument is a pointer.
        PointerEntry (*pointerEntry)(const Target& self);
        // Null for functions that are never equal to another.
        bool (*equals)(const Target& self, const Target& other);
        void (*destroy)(Target* self);
        int holders = 1;
    };

    struct Holding {
        ~Holding() { Release(target); }
        Target* target;
    };

    static void Release(Target* target) {
        if (target && --target->holders == 0)
            target->destroy(target);
    }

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

    // A method that takes exactly the argument and returns nothing, as a plain function of its object: on the
    // Itanium C++ ABI of x86-64, a pointer to a non-virtual method holds the method's code and the adjustment of the
    // object's address, and the code takes the adjusted address as its first argument. Empty for any other method,
    // which is then called through CallWithPointer.
    template <class Method>
    struct PlainMethodClass {
        using Class = void;
    };
    template <class Class_>
    struct PlainMethodClass<void (Class_::*)(Args...)> {
        using Class = Class_;
    };

    template <class Owner, class Method>
    static PointerEntry DirectMethodEntry(Owner* owner, Method method) {
        using Class = typename PlainMethodClass<Method>::Class;
        if constexpr (std::is_void_v<Class>) {
            return {};
        } else {
#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
            struct Bits {
                std::uintptr_t code;
                std::ptrdiff_t adjustment;
            };
            static_assert(sizeof(Method) == sizeof(Bits));
            Bits bits;
            std::memcpy(&bits, &method, sizeof bits);
            // An odd value is an offset into the virtual table.
            if (bits.code & 1)
                return {};
            const Class* const self = owner;
            return {reinterpret_cast<void (*)(const void*, void*)>(bits.code),
                    reinterpret_cast<const char*>(self) + bits.adjustment};
#else
            return {};
#endif
        }
    }

    template <class Function>
    struct FunctionTarget final : Target {
        explicit FunctionTarget(Function function)
            : Target{&Call, PointerEntryFor(), EqualsFor(), &Destroy}, function(std::move(function)) {}

        static Result Call(Target& self, Args&&... args) {
            Function& function = static_cast<FunctionTarget&>(self).function;
            if constexpr (std::is_invocable_v<Function&, Args...>)
                return static_cast<Result>(function(std::forward<Args>(args)...));
            else
                return static_cast<Result>(function());
        }

        // Two targets with the same comparison are of the same class.
        static bool Equals(const Target& self, const Target& other) {
            return static_cast<const FunctionTarget&>(self).function.method ==
                   static_cast<const FunctionTarget&>(other).function.method;
        }

        static constexpr auto EqualsFor() {
            if constexpr (requires { typename Function::IsBoundMethod; })
                return &Equals;
            else
                return static_cast<bool (*)(const Target&, const Target&)>(nullptr);
        }

        static void CallWithPointer(const void* self, void* argument) {
            Function& function = const_cast<FunctionTarget*>(static_cast<const FunctionTarget*>(self))->function;
            if constexpr (std::is_invocable_v<Function&, Args...>)
                function(static_cast<Args>(argument)...);
            else
                function();
        }

        static PointerEntry EntryOf(const Target& self) {
            if constexpr (requires { typename Function::IsBoundMethod; }) {
                const Function& bound = static_cast<const FunctionTarget&>(self).function;
                if (const PointerEntry direct = DirectMethodEntry(bound.owner, bound.method); direct.call)
                    return direct;
            }
            return {&CallWithPointer, &self};
        }

        static constexpr auto PointerEntryFor() {
            if constexpr (sizeof...(Args) == 1 && (std::is_pointer_v<Args> && ...))
                return &EntryOf;
            else
                return static_cast<PointerEntry (*)(const Target&)>(nullptr);
        }

        static void Destroy(Target* self) { delete static_cast<FunctionTarget*>(self); }

        Function function;
    };

    template <class Function>
    static Target* Wrap(Function function) {
        return new FunctionTarget<Function>(std::move(function));
    }

    Target* target = nullptr;
    Lifetime lifetime;
};

using Action = Callback<void()>;
