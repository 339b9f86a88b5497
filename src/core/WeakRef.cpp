/*
 * Numbers the objects by which the reference registries are keyed, and describes them for the
 * debug dumps. A plain object takes its number when constructed; an engine object gets one on its
 * first InstanceIdOf call, remembered by address. The two counters are separate and start from 1,
 * since 0 marks a reference to nothing.
 */
#include "core/WeakRef.h"

#include "platform/base/TypeName.h"
#include "platform/scene/SceneObject.h"

namespace {

struct HashCodes {
    int last = 0;
};

// Engine objects have no number of their own; they get one when first registered.
struct InstanceIds {
    struct Entry {
        Lifetime lifetime;
        int id;
    };
    std::unordered_map<const Object*, Entry> ids;
    int last = 0;
};

} // namespace

MyObject::MyObject() : hashCode(++Service<HashCodes>().last) {}

int MyObject::GetHashCode() const {
    return hashCode;
}

int InstanceIdOf(const Object& object) {
    InstanceIds& registry = Service<InstanceIds>();
    const auto found = registry.ids.find(&object);
    // An entry whose object has died belongs to an earlier object at the same address.
    if (found != registry.ids.end() && found->second.lifetime == object.GetLifetime())
        return found->second.id;
    // Dead entries are swept out only when a new number is needed. The sweep may invalidate the
    // iterator found above, so the insertion looks up the address again.
    std::erase_if(registry.ids, [](const auto& entry) { return entry.second.lifetime.HasEnded(); });
    const int id = ++registry.last;
    registry.ids.insert_or_assign(&object, InstanceIds::Entry{object.GetLifetime(), id});
    return id;
}

std::string PlainObjectReferents::Describe(const Pointer& object) {
    const MyObject* const target = object.get();
    return ", Type: " + (target ? TypeName(typeid(*target)) : std::string());
}

std::string SceneObjectReferents::Describe(const Pointer& object) {
    const Object* const target = object.Get();
    if (!target)
        return "";
    const auto* sceneObject = dynamic_cast<const SceneObject*>(target);
    const auto* component = dynamic_cast<const Component*>(target);
    // A component is listed under the name of its scene object.
    const std::string name = sceneObject ? sceneObject->name : component ? component->GetObject()->name : "";
    return ", Type: " + TypeName(typeid(*target)) + ", name: " + name;
}

const WeakRefSceneItem* WeakRefScene::GetItem(int instID) {
    const auto found = Referents().find(instID);
    // The pointer leads into the map itself: it survives other insertions, but not the removal of
    // this entry.
    return found == Referents().end() ? nullptr : &found->second;
}

int PlainObjectReferents::IdOf(const MyObject& object) {
    return object.GetHashCode();
}

int SceneObjectReferents::IdOf(const Object& object) {
    return InstanceIdOf(object);
}
