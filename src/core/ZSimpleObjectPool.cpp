/*
 * Hands out copies of a template object and takes them back for reuse, so cloning happens only
 * when no waiting object is left alive. A PooledObject marker, put on each copy as it is made,
 * later decides whether a return is accepted.
 */
#include "core/ZSimpleObjectPool.h"

#include "platform/base/Log.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"

REGISTER_COMPONENT(PooledObject);

ZSimpleObjectPool::ZSimpleObjectPool(Handle<SceneObject> parent, Handle<SceneObject> theTemplate)
    : template_(std::move(theTemplate)), m_Parent(std::move(parent)) {}

Handle<SceneObject> ZSimpleObjectPool::GetObject() {
    Handle<SceneObject> object;
    // Waiting objects that were destroyed meanwhile are passed over.
    while (!object && !inactiveInstances.empty()) {
        // Taken from the back, so the last object returned is the first one reused.
        object = inactiveInstances.back();
        inactiveInstances.pop_back();
    }
    if (!object) {
        object = TreeBuilder::Clone(*template_);
        object->GetOrAddComponent<PooledObject>()->pool = this;
    }
    object->SetParent(nullptr, Keep::World);
    object->SetActive(true);
    return object;
}

void ZSimpleObjectPool::ReturnObject(Handle<SceneObject> toReturn) {
    if (!toReturn)
        return;
    const Handle<PooledObject> marker = toReturn->GetComponent<PooledObject>();
    // An object with no marker is refused in the same way as one from another pool.
    if (marker && marker->pool.Get() == this) {
        toReturn->SetParent(m_Parent.Get(), Keep::World);
        toReturn->SetActive(false);
        inactiveInstances.push_back(toReturn);
        return;
    }
    Log::Warning(toReturn->name + " was returned to a pool it wasn't spawned from! Destroying.");
    toReturn->Destroy();
}
