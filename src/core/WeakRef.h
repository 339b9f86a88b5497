#pragma once

#include "platform/base/Ref.h"

#include <string>
#include <unordered_map>

// A plain object that holders can refer to by its identifier.
class MyObject {
public:
    MyObject();
    virtual ~MyObject() = default;

    // Unique among live objects; 0 means an object that cannot be registered.
    virtual int GetHashCode() const;

private:
    int hashCode;
};

// What the registry knows of one object: its references in total and per owner label.
class WeakRefItem {
public:
    int count = 0;
    Ref<MyObject> obj;
    std::unordered_map<std::string, int> owners;
};

// A counted reference to a registered object by its identifier. Holders count under an owner label, so that a debug
// dump shows who keeps an object; the registry forgets an object when its last holder lets go, or when it is
// released.
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(const WeakRef& other);
    WeakRef& operator=(const WeakRef& other);
    ~WeakRef() = default;

    int ObjID() const { return objID; }
    void SetObject(std::string type, Ref<MyObject> obj);
    void Clear();
    WeakRef& Copy(const WeakRef& other);
    bool IsAlive() const;
    bool Equal(const WeakRef& other) const;
    static bool Equal(const WeakRef& left, const WeakRef& right);

    // Empty once the object has been released.
    Ref<MyObject> GetObject() const;
    template <class T>
    Ref<T> GetObject() const {
        return GetObject().template As<T>();
    }

    static int GetRefCount(const MyObject& obj);
    static void ObjectReleased(const MyObject& obj);
    static void ClearAll();

    // Debug dumps to the log.
    void Print() const;
    static void DebugObjectReferents();
    static void DebugItemReferents(const WeakRefItem& item);

private:
    void AddReference(Ref<MyObject> obj);
    void ReleaseReference();

    int objID = 0;
    std::string type;
};
