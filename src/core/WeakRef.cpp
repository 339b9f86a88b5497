#include "core/WeakRef.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"

#include <fmt/format.h>
#include <map>

namespace {

// The registry of all holders. A service, so that every test starts afresh.
struct WeakRefRegistry {
    std::map<int, WeakRefItem> referents;
};

std::map<int, WeakRefItem>& Referents() {
    return Service<WeakRefRegistry>().referents;
}

struct HashCodes {
    int last = 0;
};

} // namespace

MyObject::MyObject() : hashCode(++Service<HashCodes>().last) {}

int MyObject::GetHashCode() const {
    return hashCode;
}

WeakRef::WeakRef(const WeakRef& other) : objID(other.objID), type(other.type) {
    AddReference(nullptr);
}

WeakRef& WeakRef::operator=(const WeakRef& other) {
    if (this != &other)
        Copy(other);
    return *this;
}

void WeakRef::SetObject(std::string label, Ref<MyObject> obj) {
    if (objID != 0)
        Clear();
    if (!obj)
        return;
    objID = obj->GetHashCode();
    type = std::move(label);
    AddReference(std::move(obj));
}

void WeakRef::Clear() {
    ReleaseReference();
    objID = 0;
    type.clear();
}

WeakRef& WeakRef::Copy(const WeakRef& other) {
    Clear();
    objID = other.objID;
    type = other.type;
    AddReference(nullptr);
    return *this;
}

bool WeakRef::IsAlive() const {
    return objID != 0;
}

bool WeakRef::Equal(const WeakRef& other) const {
    return objID == other.objID;
}

bool WeakRef::Equal(const WeakRef& left, const WeakRef& right) {
    return left.Equal(right);
}

Ref<MyObject> WeakRef::GetObject() const {
    const auto found = Referents().find(objID);
    return found == Referents().end() ? nullptr : found->second.obj;
}

int WeakRef::GetRefCount(const MyObject& obj) {
    const auto found = Referents().find(obj.GetHashCode());
    return found == Referents().end() ? 0 : found->second.count;
}

void WeakRef::ObjectReleased(const MyObject& obj) {
    Referents().erase(obj.GetHashCode());
}

void WeakRef::ClearAll() {
    Referents().clear();
}

void WeakRef::AddReference(Ref<MyObject> obj) {
    if (objID == 0)
        return;
    WeakRefItem& item = Referents()[objID];
    if (obj)
        item.obj = std::move(obj);
    ++item.count;
    ++item.owners[type];
}

void WeakRef::ReleaseReference() {
    if (objID == 0)
        return;
    const auto found = Referents().find(objID);
    if (found == Referents().end())
        return;
    WeakRefItem& item = found->second;
    const auto owner = item.owners.find(type);
    if (owner != item.owners.end()) {
        --item.count;
        --owner->second;
    }
    if (item.count == 0)
        Referents().erase(found);
}

void WeakRef::Print() const {
    Log::Info(fmt::format("{{{{{{{{{{ Begin {} {} Referent", type, objID));
    if (const auto found = Referents().find(objID); found != Referents().end())
        DebugItemReferents(found->second);
    Log::Info(fmt::format("}}}}}}}}}} End {} {} Referent", type, objID));
}

void WeakRef::DebugObjectReferents() {
    Log::Info(std::string(16, '{') + " WeakRef Begin Referents");
    for (const auto& [id, item] : Referents()) {
        const MyObject* const object = item.obj.get();
        const std::string name = object ? TypeName(typeid(*object)) : "";
        Log::Info(fmt::format("===============> ObjID: {}, Count: {}, Type: {}", id, item.count, name));
        DebugItemReferents(item);
    }
    Log::Info(std::string(15, '}') + " WeakRef End Referents");
}

void WeakRef::DebugItemReferents(const WeakRefItem& item) {
    for (const auto& [owner, count] : item.owners)
        if (count != 0)
            Log::Info(fmt::format("========: Ref by {}, Count: {}", owner, count));
}
