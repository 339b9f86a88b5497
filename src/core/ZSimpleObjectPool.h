#pragma once

#include "platform/scene/Component.h"

#include <vector>

class ZSimpleObjectPool;

// Marks a scene object made by a ZSimpleObjectPool, and names that pool.
class PooledObject final : public Component {
public:
    Handle<ZSimpleObjectPool> pool;
};

// Scene objects copied from one template object. Returned objects wait, inactive, under a parent of the pool's choice.
class ZSimpleObjectPool : public Object {
public:
    ZSimpleObjectPool(Handle<SceneObject> parent, Handle<SceneObject> theTemplate);

    // A waiting object, or a new copy of the template; either way active, at the root of the scene, where it was.
    Handle<SceneObject> GetObject();
    // An object from another pool is destroyed, with a warning.
    void ReturnObject(Handle<SceneObject> toReturn);

private:
    Handle<SceneObject> template_;
    std::vector<Handle<SceneObject>> inactiveInstances;
    Handle<SceneObject> m_Parent;
};
