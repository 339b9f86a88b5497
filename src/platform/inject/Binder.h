#pragma once

#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/TypeName.h"

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

// Thrown when something asks for a key that nothing is bound to, or asks for it in a form it cannot take.
class InjectionError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Binder;

// Hands an object's injection points to the binder. A class that takes injections lists them in a method
//
//     void ShopMediator::Inject(Injector& inject) {
//         inject(model);              // Ref<ShopModel>
//         inject(canvas, "main");     // Handle<MainCanvas>, bound under a name
//     }
//
// and may have an `OnInjected()`, which runs once all of them are filled.
class Injector {
public:
    explicit Injector(Binder& binder) : binder(binder) {}

    template <class T>
    void operator()(Ref<T>& field, std::string_view name = {});
    template <class T>
    void operator()(Handle<T>& field, std::string_view name = {});

    Binder& GetBinder() const { return binder; }

private:
    Binder& binder;
};

// Keys, each a type with an optional name, bound to what asking for them gives. Binding a key again replaces what it
// was bound to; a key bound to nothing yet gives nothing. A shared binding is seen by every context that shares this
// binder's table, and outlives the binder.
class Binder {
    struct Entry;

public:
    template <class T>
    class Binding {
    public:
        // One instance, made, injected and finished on first use, then given to every caller.
        template <class Implementation = T>
            requires std::is_base_of_v<T, Implementation>
        Binding& ToSingleton() {
            SetMaker<Implementation>();
            entry->singleton = true;
            return *this;
        }
        // A new instance, injected and finished, for each use.
        template <class Implementation = T>
            requires std::is_base_of_v<T, Implementation>
        Binding& ToNew() {
            SetMaker<Implementation>();
            entry->singleton = false;
            return *this;
        }
        // The object itself, as it is, with no injection. It may be empty; injection points then receive nothing.
        Binding& ToValue(Ref<T> value) {
            entry->make = nullptr;
            entry->instance = std::shared_ptr<void>(value, value.get());
            entry->object = value ? LifetimeOf(value.get()) : Lifetime();
            entry->isObject = false;
            entry->singleton = true;
            return *this;
        }
        // An object that the scene or someone else owns. It can only be injected as a Handle.
        Binding& ToValue(Handle<T> value) {
            entry->make = nullptr;
            entry->instance = std::shared_ptr<void>(std::shared_ptr<void>(), value.Get());
            entry->object = value.GetLifetime();
            entry->isObject = true;
            entry->singleton = true;
            return *this;
        }
        // A copy of a plain value.
        template <class Value>
            requires(std::is_convertible_v<Value, T> && !std::is_abstract_v<T>)
        Binding& ToValue(Value value) {
            return ToValue(Ref<T>(std::make_shared<T>(std::move(value))));
        }
        // Makes the binding visible to every context that shares this binder's table.
        Binding& Shared() {
            binder.Share(entry);
            return *this;
        }

    private:
        friend class Binder;

        Binding(Binder& binder, std::shared_ptr<Entry> entry) : binder(binder), entry(std::move(entry)) {}

        // The instance is injected as the class it was made as, which may have injection points of its own.
        template <class Implementation>
        void SetMaker() {
            entry->make = [] {
                std::shared_ptr<T> made = std::make_shared<Implementation>();
                return std::shared_ptr<void>(made, made.get());
            };
            entry->inject = [](Binder& binder, void* instance) {
                binder.InjectInto(static_cast<Implementation&>(*static_cast<T*>(instance)));
            };
            entry->instance = nullptr;
            entry->made = false;
            entry->isObject = false;
        }

        Binder& binder;
        std::shared_ptr<Entry> entry;
    };

    // The table of shared bindings, kept by every binder that shares it.
    struct SharedTable {
        std::vector<std::shared_ptr<Entry>> entries;
    };

    explicit Binder(std::shared_ptr<SharedTable> shared = std::make_shared<SharedTable>())
        : shared(std::move(shared)) {}
    Binder(const Binder&) = delete;
    Binder& operator=(const Binder&) = delete;

    template <class T>
    Binding<T> Bind(std::string name = {}) {
        auto entry = std::make_shared<Entry>(typeid(T), std::move(name));
        Unbind(*entry->info, entry->name);
        own.push_back(entry);
        return Binding<T>(*this, std::move(entry));
    }

    template <class T>
    void Unbind(std::string_view name = {}) {
        Unbind(typeid(T), name);
    }
    // Drops the binding of this binder, and the shared one too when this binder made it.
    void Unbind(const std::type_info& type, std::string_view name = {});

    template <class T>
    bool IsBound(std::string_view name = {}) const {
        return IsBound(typeid(T), name);
    }
    bool IsBound(const std::type_info& type, std::string_view name = {}) const { return Find(type, name) != nullptr; }

    // What the key gives; empty for an empty value. Throws InjectionError when it is unbound or bound to a scene
    // object, which only GetHandle gives.
    template <class T>
    Ref<T> Get(std::string_view name = {}) {
        Entry& entry = Require(typeid(T), name);
        if (entry.isObject)
            throw InjectionError(TypeName(typeid(T)) +
                                 " is bound to an object that it does not own; take it as a Handle");
        return std::static_pointer_cast<T>(Resolve(entry));
    }

    // What the key gives, as a checked weak handle. T must be an Object or an interface of one.
    template <class T>
    Handle<T> GetHandle(std::string_view name = {}) {
        Entry& entry = Require(typeid(T), name);
        if (entry.isObject)
            return entry.object.IsAlive() ? Handle<T>(static_cast<T*>(entry.instance.get())) : Handle<T>();
        if constexpr (std::is_polymorphic_v<T>)
            return Handle<T>(static_cast<T*>(Resolve(entry).get()));
        else
            throw InjectionError(TypeName(typeid(T)) + " is not an object and cannot be taken as a Handle");
    }

    // Fills the object's injection points, then finishes it with OnInjected.
    template <class T>
    void InjectInto(T& object) {
        Injector injector(*this);
        if constexpr (requires { object.Inject(injector); })
            object.Inject(injector);
        if constexpr (requires { object.OnInjected(); })
            object.OnInjected();
    }

    const std::shared_ptr<SharedTable>& SharedBindings() const { return shared; }

private:
    struct Entry {
        Entry(const std::type_info& info, std::string name) : info(&info), type(info), name(std::move(name)) {}

        const std::type_info* info;
        std::type_index type;
        std::string name;
        std::function<std::shared_ptr<void>()> make;
        std::function<void(Binder&, void*)> inject;
        std::shared_ptr<void> instance;
        Lifetime object;
        bool singleton = true;
        bool isObject = false;
        bool made = false;
    };

    template <class T>
    static Lifetime LifetimeOf(T* instance) {
        if constexpr (std::is_base_of_v<Object, T>)
            return static_cast<const Object*>(instance)->GetLifetime();
        else
            return {};
    }

    Entry* Find(const std::type_info& type, std::string_view name) const;
    Entry& Require(const std::type_info& type, std::string_view name) const;
    std::shared_ptr<void> Resolve(Entry& entry);
    void Share(const std::shared_ptr<Entry>& entry);

    std::vector<std::shared_ptr<Entry>> own;
    std::shared_ptr<SharedTable> shared;
};

template <class T>
void Injector::operator()(Ref<T>& field, std::string_view name) {
    field = binder.Get<T>(name);
}

template <class T>
void Injector::operator()(Handle<T>& field, std::string_view name) {
    field = binder.GetHandle<T>(name);
}
