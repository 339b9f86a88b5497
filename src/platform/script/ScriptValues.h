#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/scene/Component.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

struct lua_State;

namespace script {

class Stack;
struct ScriptClass;

// A method's hook slot: empty until a script fills it. Testing it is all that an unpatched call pays.
struct Slot {
    bool IsFilled() const { return function != 0; }

    // The script function's place in the registry of the environment that filled it.
    int function = 0;
    lua_State* state = nullptr;
};

// How one method is reached from scripts: by the slot, the body and the method as the game calls it.
struct ScriptMethod {
    std::string name;
    Slot* slot = nullptr;
    bool isStatic = false;
    bool isConstructor = false;
    int parameterCount = 0;
    // Each reads the object and the arguments from the stack, calls, and pushes the result; they answer the count.
    int (*callWrapped)(Stack&) = nullptr;
    int (*callOriginal)(Stack&) = nullptr;
};

// A field that scripts may read and write.
struct ScriptField {
    void (*get)(Stack&, void* object) = nullptr;
    // Null for a field that cannot be assigned.
    void (*set)(Stack&, void* object, int index) = nullptr;
};

// A class as scripts see it.
struct ScriptClass {
    std::string name;
    const std::type_info* type = nullptr;
    std::string baseName;
    const ScriptClass* base = nullptr;
    // Turns a pointer to this class into one to its base.
    void* (*toBase)(void*) = nullptr;
    std::map<std::string, std::vector<ScriptMethod>, std::less<>> methods;
    std::map<std::string, ScriptField, std::less<>> fields;
};

// Every class and enumeration known to scripts, filled as the program starts.
class Registry {
public:
    static Registry& Instance();

    ScriptClass& AddClass(std::string name, const std::type_info& type);
    void AddEnum(std::string name, std::vector<std::pair<std::string, int64_t>> values);

    const ScriptClass* Find(std::string_view name) const;
    const ScriptClass* Find(const std::type_info& type) const;
    // The class of a type that has no entry of its own: it can be passed along but offers nothing.
    const ScriptClass& Opaque(const std::type_info& type);
    const std::vector<std::pair<std::string, int64_t>>* FindEnum(std::string_view name) const;
    // Every slot, so that an environment can empty those it filled.
    std::vector<Slot*> Slots() const;

private:
    void Link() const;

    std::map<std::string, std::unique_ptr<ScriptClass>, std::less<>> classes;
    std::map<std::type_index, ScriptClass*> byType;
    std::map<std::string, std::vector<std::pair<std::string, int64_t>>, std::less<>> enums;
    mutable bool linked = false;
};

// A script function kept for a callback; calling it after its environment is gone does nothing.
class ScriptFunction {
public:
    ScriptFunction(lua_State* state, int reference, Lifetime environment);
    ~ScriptFunction();
    ScriptFunction(const ScriptFunction&) = delete;
    ScriptFunction& operator=(const ScriptFunction&) = delete;

    bool IsAlive() const { return environment.IsAlive(); }
    // Pushes the function; false when its environment is gone.
    bool Push(Stack& stack) const;
    lua_State* State() const { return state; }
    // The object that owns callbacks made from script functions.
    Object* Owner() const;

private:
    lua_State* state;
    int reference;
    Lifetime environment;
};

// The Lua stack of one call, without Lua's headers. Reading a wrong type raises a script error.
class Stack {
public:
    explicit Stack(lua_State* state) : state(state) {}

    lua_State* State() const { return state; }
    int Top() const;
    void Pop(int count);

    void PushNil();
    void PushBool(bool value);
    void PushInteger(int64_t value);
    void PushNumber(double value);
    void PushString(std::string_view value);
    // An object of `type` at `pointer`; `lifetime` tells whether it still lives, `keep` keeps a shared one alive.
    void PushObject(const ScriptClass& type, void* pointer, const Lifetime* lifetime, std::shared_ptr<void> keep);
    void PushFunction(std::shared_ptr<ScriptFunction> function);
    // A function of the game that scripts may call; it reads its arguments from 1 and answers its result count.
    void PushNative(std::function<int(Stack&)> function);

    bool IsNil(int index) const;
    bool ToBool(int index) const;
    int64_t ToInteger(int index) const;
    double ToNumber(int index) const;
    std::string ToString(int index) const;
    // The object as `type`; nil gives null when `allowNil`. A dead object or another class raises an error.
    void* ToObject(int index, const ScriptClass& type, bool allowNil) const;
    // A shared object's owner, for Ref and shared_ptr arguments.
    std::shared_ptr<void> ToShared(int index, const ScriptClass& type) const;
    std::shared_ptr<ScriptFunction> ToFunction(int index) const;
    int64_t ToEnum(int index, std::string_view enumName) const;

    void NewList();
    size_t ListLength(int index) const;
    // Pushes item `position` (from 1) of the list at `index`.
    void PushItem(int index, size_t position) const;
    // Stores the value on top as item `position` of the list below it.
    void SetItem(size_t position);

    // Calls the function below `arguments` values; false, with the error logged, when it fails.
    bool Call(int arguments, int results, std::string_view what);

    [[noreturn]] void Fail(const std::string& message) const;

private:
    lua_State* state;
};

// Whether a script may make an object of T with these arguments: a complete class that is not abstract, and not a
// component, which lives only on a scene object.
template <class T, class... Args>
concept Constructible =
    std::is_constructible_v<T, Args...> && !std::is_abstract_v<T> && !std::is_base_of_v<Component, T>;

// The count of parameters a call from a script must bring, checked before any is read.
void CheckArguments(Stack& stack, int expected, std::string_view method);

template <class T>
struct Value;
template <class T>
struct Argument;
template <class T>
void PushArgument(Stack& stack, T&& value);

template <class T>
using Bare = std::remove_cvref_t<T>;

// A class that is only declared where the bridge meets it can still be passed along, by pointer.
template <class T>
concept Complete = requires { sizeof(T); };

template <class T>
const ScriptClass& ClassOf() {
    if constexpr (Complete<T>) {
        if (const ScriptClass* found = Registry::Instance().Find(typeid(T)))
            return *found;
        return Registry::Instance().Opaque(typeid(T));
    } else
        return Registry::Instance().Opaque(typeid(T*));
}

template <class T>
void PushPointer(Stack& stack, T* pointer, std::shared_ptr<void> keep = nullptr) {
    if (!pointer)
        return stack.PushNil();
    using Plain = std::remove_cv_t<T>;
    Plain* plain = const_cast<Plain*>(pointer);
    if constexpr (!Complete<Plain>)
        stack.PushObject(ClassOf<Plain>(), plain, nullptr, std::move(keep));
    else {
        const Lifetime* lifetime = nullptr;
        if constexpr (std::is_base_of_v<Object, Plain>)
            lifetime = &static_cast<const Object*>(plain)->GetLifetime();
        if constexpr (std::is_polymorphic_v<Plain>) {
            // Methods are found from the class the object really has.
            if (const ScriptClass* dynamic = Registry::Instance().Find(typeid(*plain)))
                return stack.PushObject(*dynamic, dynamic_cast<void*>(plain), lifetime, std::move(keep));
        }
        stack.PushObject(ClassOf<Plain>(), plain, lifetime, std::move(keep));
    }
}

template <class T>
struct IsVector : std::false_type {};
template <class T, class A>
struct IsVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsShared : std::false_type {};
template <class T>
struct IsShared<std::shared_ptr<T>> : std::true_type {};
template <class T>
struct IsShared<Ref<T>> : std::true_type {};

// Whether a copy of T can really be made: the standard containers claim a copy constructor even when their elements
// have none, which only fails once the copy is compiled.
template <class T>
struct Copyable : std::bool_constant<std::is_copy_constructible_v<T>> {};
template <class T>
    requires requires { typename T::value_type; } && (!std::is_same_v<std::remove_cv_t<typename T::value_type>, T>) &&
             (!std::is_convertible_v<const T&, std::string_view>)
struct Copyable<T>
    : std::bool_constant<std::is_copy_constructible_v<T> && Copyable<std::remove_cv_t<typename T::value_type>>::value> {
};
template <class A, class B>
struct Copyable<std::pair<A, B>> : std::bool_constant<Copyable<std::remove_cv_t<A>>::value && Copyable<B>::value> {};

// Values that scripts hold as their own copies rather than as objects of the game.
template <class T>
concept IsPlainValue =
    std::is_arithmetic_v<T> || std::is_enum_v<T> || std::is_same_v<T, std::string> || IsVector<T>::value;

template <class T>
struct Value {
    static void Push(Stack& stack, const T& value) {
        if constexpr (std::is_same_v<T, bool>)
            stack.PushBool(value);
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            stack.PushInteger(static_cast<int64_t>(value));
        else if constexpr (std::is_floating_point_v<T>)
            stack.PushNumber(static_cast<double>(value));
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
            stack.PushString(std::string_view(value));
        else if constexpr (std::is_pointer_v<T>) {
            if constexpr (std::is_class_v<std::remove_cv_t<std::remove_pointer_t<T>>>)
                PushPointer(stack, value);
            else
                stack.Fail(std::string("a script cannot take a ") + typeid(T).name());
        } else if constexpr (IsShared<T>::value) {
            using Element = std::remove_const_t<typename T::element_type>;
            if constexpr (IsPlainValue<Element>) {
                if (!value)
                    return stack.PushNil();
                Value<Element>::Push(stack, *value);
            } else
                PushPointer(stack, value.get(), std::const_pointer_cast<Element>(std::shared_ptr(value)));
        } else if constexpr (requires {
                                 value.Get();
                                 value.GetLifetime();
                             })
            PushPointer(stack, value.Get());
        else if constexpr (IsVector<T>::value) {
            stack.NewList();
            size_t position = 0;
            for (const auto& item : value) {
                Value<Bare<decltype(item)>>::Push(stack, item);
                stack.SetItem(++position);
            }
        } else if constexpr (std::is_class_v<T> && Copyable<T>::value) {
            auto copy = std::make_shared<T>(value);
            PushPointer(stack, copy.get(), copy);
        } else
            stack.Fail(std::string("a script cannot take a ") + typeid(T).name());
    }

    static T Get(Stack& stack, int index) {
        if constexpr (std::is_same_v<T, bool>)
            return stack.ToBool(index);
        else if constexpr (std::is_integral_v<T> || std::is_enum_v<T>)
            return static_cast<T>(stack.ToInteger(index));
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(stack.ToNumber(index));
        else if constexpr (std::is_same_v<T, std::string>)
            return stack.ToString(index);
        else if constexpr (std::is_pointer_v<T> && std::is_class_v<std::remove_cv_t<std::remove_pointer_t<T>>>) {
            using Plain = std::remove_cv_t<std::remove_pointer_t<T>>;
            return static_cast<Plain*>(stack.ToObject(index, ClassOf<Plain>(), true));
        } else if constexpr (IsShared<T>::value) {
            using Plain = std::remove_cv_t<typename T::element_type>;
            if (stack.IsNil(index))
                return T();
            if constexpr (IsPlainValue<Plain>)
                return T(std::make_shared<Plain>(Value<Plain>::Get(stack, index)));
            else {
                auto* pointer = static_cast<Plain*>(stack.ToObject(index, ClassOf<Plain>(), false));
                return T(std::shared_ptr<Plain>(stack.ToShared(index, ClassOf<Plain>()), pointer));
            }
        } else if constexpr (requires(T handle) {
                                 handle.Get();
                                 handle.GetLifetime();
                             }) {
            using Plain = std::remove_cv_t<std::remove_pointer_t<decltype(std::declval<T>().Get())>>;
            if constexpr (Complete<Plain>)
                return T(static_cast<Plain*>(stack.ToObject(index, ClassOf<Plain>(), true)));
            else
                stack.Fail("a script cannot give an object of a class it does not know");
        } else if constexpr (IsVector<T>::value) {
            T list;
            if (stack.IsNil(index))
                return list;
            const size_t length = stack.ListLength(index);
            for (size_t position = 1; position <= length; ++position) {
                stack.PushItem(index, position);
                list.push_back(Value<typename T::value_type>::Get(stack, stack.Top()));
                stack.Pop(1);
            }
            return list;
        } else if constexpr (std::is_class_v<T> && Copyable<T>::value)
            return *static_cast<T*>(stack.ToObject(index, ClassOf<T>(), false));
        else {
            // Nothing stands for a fresh value, so that a patch can replace a routine without making one.
            if constexpr (std::is_default_constructible_v<T> && std::is_move_constructible_v<T>)
                if (stack.IsNil(index))
                    return T{};
            stack.Fail(std::string("a script cannot give a ") + typeid(T).name());
        }
    }
};

// A script function as a callback: it dies with its environment.
template <class Result, class... Args>
struct Value<Callback<Result(Args...)>> {
    static void Push(Stack& stack, const Callback<Result(Args...)>& callback) {
        stack.PushNative([callback](Stack& call) -> int {
            CheckArguments(call, sizeof...(Args), "a callback");
            return Invoke(call, std::index_sequence_for<Args...>{}, callback);
        });
    }
    template <size_t... Index>
    static int Invoke(Stack& call, std::index_sequence<Index...>, const Callback<Result(Args...)>& callback) {
        std::tuple<typename Argument<Args>::Stored...> arguments{Argument<Args>::Read(call, int(Index) + 1)...};
        if constexpr (std::is_void_v<Result>) {
            callback(std::get<Index>(arguments)...);
            return 0;
        } else {
            PushArgument(call, callback(std::get<Index>(arguments)...));
            return 1;
        }
    }
    static Callback<Result(Args...)> Get(Stack& stack, int index) {
        if (stack.IsNil(index))
            return {};
        std::shared_ptr<ScriptFunction> function = stack.ToFunction(index);
        return Callback<Result(Args...)>(function->Owner(), [function](Args... args) -> Result {
            Stack call(function->State());
            const int top = call.Top();
            if (!function->Push(call)) {
                if constexpr (!std::is_void_v<Result>)
                    return Result{};
                else
                    return;
            }
            (Value<Bare<Args>>::Push(call, args), ...);
            const bool ok = call.Call(sizeof...(Args), std::is_void_v<Result> ? 0 : 1, "a script callback");
            if constexpr (!std::is_void_v<Result>) {
                Result result{};
                if (ok)
                    result = Value<Bare<Result>>::Get(call, -1);
                call.Pop(call.Top() - top);
                return result;
            } else
                call.Pop(call.Top() - top);
        });
    }
};

template <class Result, class... Args>
struct Value<std::function<Result(Args...)>> {
    static void Push(Stack& stack, const std::function<Result(Args...)>&) {
        stack.Fail("a script cannot call a function value");
    }
    static std::function<Result(Args...)> Get(Stack& stack, int index) {
        Callback<Result(Args...)> callback = Value<Callback<Result(Args...)>>::Get(stack, index);
        if (!callback)
            return {};
        return [callback](Args... args) -> Result { return callback(std::forward<Args>(args)...); };
    }
};

template <class T>
struct Value<std::optional<T>> {
    static void Push(Stack& stack, const std::optional<T>& value) {
        if (value)
            Value<T>::Push(stack, *value);
        else
            stack.PushNil();
    }
    static std::optional<T> Get(Stack& stack, int index) {
        if (stack.IsNil(index))
            return std::nullopt;
        return Value<T>::Get(stack, index);
    }
};

// What a parameter of type T is read into: a reference parameter binds to a value kept for the call.
template <class T>
struct Argument {
    using Stored = Bare<T>;
    static Stored Read(Stack& stack, int index) { return Value<Stored>::Get(stack, index); }
};

template <class T>
    requires std::is_lvalue_reference_v<T> && std::is_class_v<Bare<T>> && (!std::is_same_v<Bare<T>, std::string>) &&
             (!IsVector<Bare<T>>::value) && (!IsShared<Bare<T>>::value)
struct Argument<T> {
    // An object passed by reference is the script's own object, not a copy.
    using Stored = std::reference_wrapper<std::remove_reference_t<T>>;
    static Stored Read(Stack& stack, int index) {
        using Plain = Bare<T>;
        return Stored(*static_cast<Plain*>(stack.ToObject(index, ClassOf<Plain>(), false)));
    }
};

// Hands an argument taken by value on to the call it was taken for: moved, unless it is trivially copyable, which a
// move would only copy. Every wrapper of a method taking such an argument calls it, so it is always inlined: as a
// function of its own it would be called through the linkage table, as the wrappers are compiled for interposition.
template <class T>
[[gnu::always_inline]] inline decltype(auto) PassOn(T& value) {
    if constexpr (std::is_trivially_copyable_v<T>)
        return value;
    else
        return std::move(value);
}

template <class T>
void PushArgument(Stack& stack, T&& value) {
    using Plain = Bare<T>;
    if constexpr (!std::is_lvalue_reference_v<T> && std::is_class_v<Plain> && !std::is_copy_constructible_v<Plain> &&
                  std::is_move_constructible_v<Plain> && !IsShared<Plain>::value && !IsVector<Plain>::value) {
        // A result that cannot be copied, such as a routine, is kept by the script.
        auto kept = std::make_shared<Plain>(std::forward<T>(value));
        PushPointer(stack, kept.get(), kept);
    } else if constexpr (std::is_lvalue_reference_v<T> && std::is_class_v<Plain> &&
                         !std::is_same_v<Plain, std::string> && !IsVector<Plain>::value && !IsShared<Plain>::value &&
                         !std::is_convertible_v<Plain, std::string_view> &&
                         !requires(Plain handle) { handle.GetLifetime(); })
        PushPointer(stack, &value);
    else
        Value<Plain>::Push(stack, value);
}

void PushSlot(Stack& stack, const Slot& slot);
void LogScriptError(std::string_view what, std::string_view message);

// How a method's result comes back from a script: a reference result must name an object the script holds.
template <class R>
struct Result {
    using Stored = Bare<R>;
    static Stored Read(Stack& stack, int index) { return Value<Stored>::Get(stack, index); }
    static R Unwrap(Stored& stored) { return std::move(stored); }
};

template <class R>
    requires std::is_lvalue_reference_v<R>
struct Result<R> {
    using Stored = std::remove_reference_t<R>*;
    static Stored Read(Stack& stack, int index) {
        using Plain = Bare<R>;
        if constexpr (std::is_class_v<Plain>)
            return static_cast<Plain*>(stack.ToObject(index, ClassOf<Plain>(), false));
        else
            stack.Fail("a script cannot answer a reference to a plain value");
    }
    static R Unwrap(Stored& stored) { return *stored; }
};

template <>
struct Result<void> {
    using Stored = bool;
    static Stored Read(Stack&, int) { return true; }
    static void Unwrap(Stored&) {}
};

// Runs the script in a filled slot with the object and the arguments. Nothing when the script failed, with the
// error logged, so that the caller runs the method's own body.
template <class R, class... Args>
std::optional<typename Result<R>::Stored> RunSlot(const Slot& slot, Args&&... args) {
    Stack stack(slot.state);
    const int top = stack.Top();
    std::optional<typename Result<R>::Stored> result;
    try {
        PushSlot(stack, slot);
        (PushArgument(stack, std::forward<Args>(args)), ...);
        constexpr int results = std::is_void_v<R> ? 0 : 1;
        if (stack.Call(sizeof...(Args), results, "a patched method"))
            result.emplace(Result<R>::Read(stack, -1));
    } catch (const std::exception& error) {
        LogScriptError("a patched method", error.what());
    }
    stack.Pop(stack.Top() - top);
    return result;
}

} // namespace script
