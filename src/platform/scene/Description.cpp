/*
 * Looks up component classes by name or by C++ type, and reads, copies and calls their members
 * through type-erased entries. Add() fills one registry with two indexes, and Named() and Of()
 * search it. The entries work on a bare `void*`, so the pointer passed in must be to exactly the
 * class that the description was made for.
 */
#include "platform/scene/Description.h"

#include <algorithm>
#include <unordered_map>

namespace {

struct Registry {
    std::unordered_map<std::string, ComponentType> byName;
    std::unordered_map<std::type_index, const ComponentType*> byClass;
};

// Filled while the program starts, in no fixed order.
Registry& ComponentTypes() {
    // Built on first use, so a registration in any source file finds it ready, whichever static
    // initialiser runs first.
    static Registry registry;
    return registry;
}

template <class Entry>
const Entry* FindEntry(const std::vector<Entry>& entries, const std::string& name) {
    const auto found = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.name == name; });
    return found == entries.end() ? nullptr : &*found;
}

} // namespace

// Fields set before a throw stay set. Nested records come back through here, so each level puts
// its name in front of the message, as in "timer: label: ...".
void ClassDescription::Read(const FieldValue& values, void* instance) const {
    for (const auto& [name, value] : values.Members()) {
        const FieldEntry* field = FindEntry(fields, name);
        if (!field)
            throw std::invalid_argument("there is no field " + name);
        try {
            field->read(value, field->locate(instance));
        } catch (const std::exception& error) {
            throw std::invalid_argument(name + ": " + error.what());
        }
    }
}

void ClassDescription::Copy(void* from, void* to, const CloneMap& map) const {
    for (const FieldEntry& field : fields)
        field.copy(field.locate(from), field.locate(to), map);
}

ComponentType::ComponentType(std::string name, std::type_index type, Maker make, Describer describe)
    : name(std::move(name)), type(type), make(make), describe(describe) {}

bool ComponentType::Add(const ComponentType& type) {
    const auto [entry, isNew] = ComponentTypes().byName.emplace(type.name, type);
    if (!isNew)
        throw std::logic_error("Two component classes are registered as " + type.name);
    // Points into byName, which is sound because an unordered_map does not move its elements when
    // it grows.
    ComponentTypes().byClass.emplace(type.type, &entry->second);
    return true;
}

const ComponentType* ComponentType::Named(const std::string& name) {
    const auto found = ComponentTypes().byName.find(name);
    return found == ComponentTypes().byName.end() ? nullptr : &found->second;
}

const ComponentType* ComponentType::Of(const Component& component) {
    const auto found = ComponentTypes().byClass.find(typeid(component));
    return found == ComponentTypes().byClass.end() ? nullptr : found->second;
}

const std::string& ComponentType::Name() const {
    return name;
}

std::unique_ptr<Component> ComponentType::Make() const {
    return make();
}

const ClassDescription& ComponentType::Members() const {
    return describe();
}

void* ComponentType::InstanceOf(Component& component) {
    // Gives the address of the whole object, which may differ from that of its Component part when
    // a class has several bases; the entries cast this pointer straight to their class.
    return dynamic_cast<void*>(&component);
}

bool ComponentType::HasHandler(const std::string& handler) const {
    return FindEntry(Members().handlers, handler);
}

bool ComponentType::CallHandler(Component& component, const std::string& handler) const {
    const auto* entry = FindEntry(Members().handlers, handler);
    if (entry)
        entry->call(InstanceOf(component));
    return entry;
}
