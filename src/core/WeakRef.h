#pragma once

#include "platform/base/Log.h"
#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/base/Service.h"

#include <fmt/format.h>
#include <map>
#include <string>
#include <unordered_map>

// Counted references to registered objects by identifier. Holders count under an owner label, so that a debug dump
// shows who keeps an object; the registry forgets an object when its last holder lets go, or when it is released.
// WeakRef serves plain objects, WeakRefScene engine objects, which count as absent once destroyed.

// A plain object that holders can refer to by its identifier.
class MyObject {
public:
    MyObject();
    virtual ~MyObject() = default;

    // Unique among the objects made in this run; 0 means an object that cannot be registered.
    virtual int GetHashCode() const;

private:
    int hashCode;
};

// The identifier of an engine object: the same for the object's whole life, never used again for another.
int InstanceIdOf(const Object& object);

// What the registry knows of one object: its references in total and per owner label.
template <class Pointer>
class BasicWeakRefItem {
public:
    int count = 0;
    Pointer obj;
    std::unordered_map<std::string, int> owners;
};

template <class Traits>
class BasicWeakRef {
public:
    using Target = typename Traits::Target;
    using Pointer = typename Traits::Pointer;
    using Item = BasicWeakRefItem<Pointer>;

    BasicWeakRef() = default;
    BasicWeakRef(const BasicWeakRef& other) : objID(other.objID), type(other.type) { AddReference(nullptr); }
    BasicWeakRef& operator=(const BasicWeakRef& other) {
        if (this != &other)
            Copy(other);
        return *this;
    }

    int ObjID() const { return objID; }

    void SetObject(std::string label, Pointer obj) {
        if (objID != 0)
            Clear();
        if (!obj)
            return;
        objID = Traits::IdOf(*obj);
        type = std::move(label);
        AddReference(std::move(obj));
    }

    void Clear() {
        ReleaseReference();
        objID = 0;
        type.clear();
    }

    BasicWeakRef& Copy(const BasicWeakRef& other) {
        Clear();
        objID = other.objID;
        type = other.type;
        AddReference(nullptr);
        return *this;
    }

    bool IsAlive() const { return objID != 0; }
    bool Equal(const BasicWeakRef& other) const { return objID == other.objID; }
    static bool Equal(const BasicWeakRef& left, const BasicWeakRef& right) { return left.Equal(right); }

    // Empty once the object has been released, or destroyed.
    Pointer GetObject() const {
        const auto found = Referents().find(objID);
        return found == Referents().end() ? nullptr : found->second.obj;
    }
    template <class T>
    auto GetObject() const {
        return GetObject().template As<T>();
    }

    static int GetRefCount(const Target& obj) {
        const auto found = Referents().find(Traits::IdOf(obj));
        return found == Referents().end() ? 0 : found->second.count;
    }
    static void ObjectReleased(const Target& obj) { Referents().erase(Traits::IdOf(obj)); }
    static void ClearAll() { Referents().clear(); }

    // Debug dumps to the log.
    void Print() const {
        Log::Info(fmt::format("{{{{{{{{{{ Begin {} {} Referent", type, objID));
        if (const auto found = Referents().find(objID); found != Referents().end())
            DebugItemReferents(found->second);
        Log::Info(fmt::format("}}}}}}}}}} End {} {} Referent", type, objID));
    }
    static void DebugObjectReferents() {
        Log::Info(fmt::format("{} {} Begin Referents", std::string(16, '{'), Traits::className));
        for (const auto& [id, item] : Referents()) {
            Log::Info(
                fmt::format("===============> ObjID: {}, Count: {}{}", id, item.count, Traits::Describe(item.obj)));
            DebugItemReferents(item);
        }
        Log::Info(fmt::format("{} {} End Referents", std::string(15, '}'), Traits::className));
    }
    static void DebugItemReferents(const Item& item) {
        for (const auto& [owner, count] : item.owners)
            if (count != 0)
                Log::Info(fmt::format("========: Ref by {}, Count: {}", owner, count));
    }

protected:
    // The registry of all holders of this kind. A service, so that every test starts afresh.
    struct Registry {
        std::map<int, Item> referents;
    };

    static std::map<int, Item>& Referents() { return Service<Registry>().referents; }

private:
    void AddReference(Pointer obj) {
        if (objID == 0)
            return;
        Item& item = Referents()[objID];
        if (obj)
            item.obj = std::move(obj);
        ++item.count;
        ++item.owners[type];
    }

    void ReleaseReference() {
        if (objID == 0)
            return;
        const auto found = Referents().find(objID);
        if (found == Referents().end())
            return;
        Item& item = found->second;
        if (const auto owner = item.owners.find(type); owner != item.owners.end()) {
            --item.count;
            --owner->second;
        }
        if (item.count == 0)
            Referents().erase(found);
    }

    int objID = 0;
    std::string type;
};

struct PlainObjectReferents {
    using Target = MyObject;
    using Pointer = Ref<MyObject>;
    static constexpr const char* className = "WeakRef";
    static int IdOf(const MyObject& object);
    static std::string Describe(const Pointer& object);
};

struct SceneObjectReferents {
    using Target = Object;
    using Pointer = Handle<Object>;
    static constexpr const char* className = "WeakRefScene";
    static int IdOf(const Object& object);
    // Without a type once the object has been destroyed.
    static std::string Describe(const Pointer& object);
};

using WeakRefItem = BasicWeakRefItem<Ref<MyObject>>;
using WeakRefSceneItem = BasicWeakRefItem<Handle<Object>>;

using WeakRef = BasicWeakRef<PlainObjectReferents>;

class WeakRefScene : public BasicWeakRef<SceneObjectReferents> {
public:
    using BasicWeakRef::BasicWeakRef;

    // The item registered under an identifier, or null.
    static const WeakRefSceneItem* GetItem(int instID);
};
