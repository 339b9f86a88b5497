#pragma once

#include "core/toolkit/ArgumentValidator.h"
#include "platform/base/TypeName.h"

#include <algorithm>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <tuple>
#include <type_traits>
#include <typeindex>
#include <vector>

class PDIocContainer;

// The marker of objects that property injectors may fill.
class IInjectionTarget {
public:
    virtual ~IInjectionTarget() = default;
};

// Fills properties of an object that a container made or received.
class IPropertyInjector {
public:
    virtual ~IPropertyInjector() = default;
    virtual void Inject(IInjectionTarget* injectionTarget) = 0;
};

// A constructor parameter that may stay empty when its type cannot be resolved.
template <class T>
struct PDOptional {
    std::shared_ptr<T> value;
};

// One public constructor of a class, by its parameters: std::shared_ptr<T> for a required dependency, PDOptional<T>
// for an optional one. A class lists its constructors as `using PDConstructors = std::tuple<PDConstructor<...>, ...>`;
// a class without the list is made with its parameterless constructor.
template <class... Parameters>
struct PDConstructor {};

namespace detail {

template <class T>
struct ParameterType;
template <class T>
struct ParameterType<std::shared_ptr<T>> {
    using Type = T;
    static constexpr bool optional = false;
};
template <class T>
struct ParameterType<PDOptional<T>> {
    using Type = T;
    static constexpr bool optional = true;
};

} // namespace detail

class IIocContainer {
public:
    virtual ~IIocContainer() = default;
    virtual void RegisterPropertyInjector(std::shared_ptr<IPropertyInjector> injector) = 0;
};

// A type-keyed container: a source type maps to a concrete class made on first request and kept, or to a ready
// instance. Every resolved type yields the same object for the life of the container.
class PDIocContainer : public IIocContainer {
public:
    template <class TSource, class TConcrete>
    void Register() {
        static_assert(std::is_class_v<TConcrete>, "the concrete type must be a class");
        static_assert(std::is_same_v<TSource, TConcrete> || std::is_base_of_v<TSource, TConcrete>,
                      "the concrete class must derive from or implement the source type");
        _registeredTypes[typeid(TSource)] =
            Mapping{[](PDIocContainer& container) { return container.Construct<TSource, TConcrete>(); }};
    }

    // Runs the property injectors on the instance, then keeps it as the T.
    template <class T>
    void Register(std::shared_ptr<T> concreteInstance) {
        ArgumentValidator::AssertNotNull(concreteInstance, "concreteInstance");
        InjectProperties(AsTarget(concreteInstance.get()));
        _createdConcretes[typeid(T)] = concreteInstance;
    }

    // Null when resolution gives null; throws std::bad_any_cast when the object kept under T is not a T.
    template <class T>
    std::shared_ptr<T> Get() {
        const std::any object = GetObject(typeid(T));
        if (!object.has_value())
            return nullptr;
        return std::any_cast<std::shared_ptr<T>>(object);
    }

    void RegisterPropertyInjector(std::shared_ptr<IPropertyInjector> injector) override;

    // The steps of resolution.
    std::any GetObject(const std::type_info& sourceType);
    bool CouldHaveInstance(const std::type_info& requestedType) const;
    void InjectProperties(IInjectionTarget* injectionTarget);

private:
    struct Mapping {
        std::function<std::any(PDIocContainer&)> construct;
    };

    template <class T>
    static IInjectionTarget* AsTarget(T* object) {
        if constexpr (std::is_polymorphic_v<T>)
            return dynamic_cast<IInjectionTarget*>(object);
        else
            return nullptr;
    }

    template <class TConcrete>
    static auto Constructors() {
        if constexpr (requires { typename TConcrete::PDConstructors; })
            return typename TConcrete::PDConstructors{};
        else
            return std::tuple<PDConstructor<>>{};
    }

    template <class Parameter>
    bool Resolvable() const {
        using Info = detail::ParameterType<Parameter>;
        return Info::optional || CouldHaveInstance(typeid(typename Info::Type));
    }

    template <class Parameter>
    Parameter Resolve(const std::string& concreteName) {
        using Info = detail::ParameterType<Parameter>;
        using Type = typename Info::Type;
        if (!CouldHaveInstance(typeid(Type)))
            return Parameter{};
        try {
            if constexpr (Info::optional)
                return Parameter{Get<Type>()};
            else
                return Get<Type>();
        } catch (const std::exception& error) {
            throw std::logic_error("Unable to construct " + concreteName + ", since dependency " +
                                   TypeName(typeid(Type)) + " is not registered: " + error.what());
        }
    }

    template <class TConcrete, class... Parameters>
    bool TryConstruct(PDConstructor<Parameters...>, std::shared_ptr<TConcrete>& made) {
        if (!(Resolvable<Parameters>() && ...))
            return false;
        const std::string name = TypeName(typeid(TConcrete));
        made = std::make_shared<TConcrete>(Resolve<Parameters>(name)...);
        return true;
    }

    template <class TSource, class TConcrete>
    std::any Construct() {
        auto constructors = Constructors<TConcrete>();
        std::shared_ptr<TConcrete> made;
        std::apply(
            [&](auto... constructor) {
                std::vector<std::pair<size_t, std::function<bool()>>> tries;
                (tries.emplace_back(ParameterCount(constructor),
                                    [&, constructor] { return TryConstruct<TConcrete>(constructor, made); }),
                 ...);
                // Most parameters first.
                std::vector<size_t> order(tries.size());
                for (size_t index = 0; index < order.size(); ++index)
                    order[index] = index;
                std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
                    return tries[a].first != tries[b].first ? tries[a].first > tries[b].first : a < b;
                });
                for (const size_t index : order)
                    if (tries[index].second())
                        return;
            },
            constructors);
        if (!made)
            throw std::logic_error("Unable to create " + TypeName(typeid(TConcrete)) +
                                   ", since there is no valid constructor");
        std::shared_ptr<TSource> asSource = made;
        _createdConcretes[typeid(TSource)] = asSource;
        InjectProperties(AsTarget(made.get()));
        return asSource;
    }

    template <class... Parameters>
    static constexpr size_t ParameterCount(PDConstructor<Parameters...>) {
        return sizeof...(Parameters);
    }

    std::map<std::type_index, Mapping> _registeredTypes;
    std::map<std::type_index, std::any> _createdConcretes;
    std::vector<std::shared_ptr<IPropertyInjector>> _propertyInjectors;
};
