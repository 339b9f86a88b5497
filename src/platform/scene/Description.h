#pragma once

#include "platform/scene/Field.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

// The fields and handlers of one class that templates, clones and option panels can reach by name.
class ClassDescription {
public:
    struct FieldEntry {
        std::string name;
        std::type_index type;
        std::function<void*(void* instance)> locate;
        void (*read)(const FieldValue& value, void* field);
        void (*copy)(void* from, void* to, const CloneMap& map);
    };

    struct HandlerEntry {
        std::string name;
        std::function<void(void* instance)> call;
    };

    // Sets the fields that `values` names. Throws for an unknown name or an unfitting value.
    void Read(const FieldValue& values, void* instance) const;
    void Copy(void* from, void* to, const CloneMap& map) const;

    std::vector<FieldEntry> fields;
    std::vector<HandlerEntry> handlers;
};

// What a class fills in to describe itself. A nested record only needs the function; a component also registers.
//
//     void GiftTimer::Describe(Description<GiftTimer>& type) {
//         type.Base<Countdown>().Field("label", &GiftTimer::label).Handler("OnClaim", &GiftTimer::OnClaim);
//     }
//     REGISTER_COMPONENT(GiftTimer);
template <class T>
class Description : public ClassDescription {
public:
    // A class that has no Describe of its own is described by the nearest base class that has one.
    static const Description& Get() {
        static const Description description = [] {
            Description made;
            if constexpr (requires { made.Include(&T::Describe); })
                made.Include(&T::Describe);
            return made;
        }();
        return description;
    }

    // Takes over the fields and handlers of a base class.
    template <class Parent>
    Description& Base() {
        Inherit<Parent>(Description<Parent>::Get());
        return *this;
    }

    template <class Value, class Owner>
    Description& Field(std::string name, Value Owner::* member) {
        fields.push_back({std::move(name), typeid(Value),
                          [member](void* instance) -> void* { return &(static_cast<T*>(instance)->*member); },
                          ReadAs<Value>, CopyAs<Value>});
        return *this;
    }

    template <class Result, class Owner>
    Description& Handler(std::string name, Result (Owner::*method)()) {
        handlers.push_back({std::move(name), [method](void* instance) { (static_cast<T*>(instance)->*method)(); }});
        return *this;
    }

private:
    template <class Value>
    static void ReadAs(const FieldValue& value, void* field) {
        FieldCodec<Value>::Read(value, *static_cast<Value*>(field));
    }

    template <class Value>
    static void CopyAs(void* from, void* to, const CloneMap& map) {
        RemapField(*static_cast<Value*>(to) = *static_cast<Value*>(from), map);
    }

    template <class Described>
    void Include(void (*describe)(Description<Described>&)) {
        if constexpr (std::is_same_v<Described, T>)
            describe(*this);
        else
            Base<Described>();
    }

    template <class Parent>
    void Inherit(const ClassDescription& parent) {
        const auto upcast = [](void* instance) -> Parent* { return static_cast<T*>(instance); };
        for (FieldEntry field : parent.fields) {
            field.locate = [upcast, locate = field.locate](void* instance) { return locate(upcast(instance)); };
            fields.push_back(std::move(field));
        }
        for (const auto& [name, call] : parent.handlers)
            handlers.push_back({name, [upcast, call](void* instance) { call(upcast(instance)); }});
    }
};

template <class T>
    requires requires { &T::Describe; }
struct FieldCodec<T> {
    static void Read(const FieldValue& value, T& field) { Description<T>::Get().Read(value, &field); }
    static void Remap(T& field, const CloneMap& map) { Description<T>::Get().Copy(&field, &field, map); }
};

// A component class that templates can name.
class ComponentType {
public:
    template <class T>
    static bool Register(std::string name) {
        return Add(ComponentType(
            std::move(name), typeid(T),
            []() -> std::unique_ptr<Component> { return std::unique_ptr<Component>(new T); },
            []() -> const ClassDescription& { return Description<T>::Get(); }));
    }

    // Null when there is no such class, or when the component's class is not registered.
    static const ComponentType* Named(const std::string& name);
    static const ComponentType* Of(const Component& component);

    const std::string& Name() const;
    std::unique_ptr<Component> Make() const;
    const ClassDescription& Members() const;
    // What the entries of Members() take as their instance.
    static void* InstanceOf(Component& component);

    bool HasHandler(const std::string& handler) const;
    // False when there is no such handler.
    bool CallHandler(Component& component, const std::string& handler) const;

private:
    using Maker = std::unique_ptr<Component> (*)();
    using Describer = const ClassDescription& (*)();

    ComponentType(std::string name, std::type_index type, Maker make, Describer describe);
    static bool Add(const ComponentType& type);

    std::string name;
    std::type_index type;
    Maker make;
    Describer describe;
};

// Makes a component class known to templates under its name as written here. Goes into the class's source file.
#define REGISTER_COMPONENT(Class) REGISTER_COMPONENT_NUMBERED(Class, __COUNTER__)
#define REGISTER_COMPONENT_NUMBERED(Class, number) REGISTER_COMPONENT_PASTED(Class, number)
#define REGISTER_COMPONENT_PASTED(Class, number)                                                                       \
    [[maybe_unused]] static const bool componentRegistered##number = ComponentType::Register<Class>(#Class)
