/*
 * Lends out piece views and effect objects and takes them back for reuse. Both kinds wait in
 * first-in, first-out queues keyed by name: a request takes the oldest entry that is still alive
 * and builds from the template only when the queue has run out. A returned object is hidden and
 * hung under the pool's own object until it is asked for again. The name given on return must be
 * the one used to ask for it, since the queues do not check what template an object came from.
 */
#include "match3/view/ZEraseElementPool.h"

#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseElementView.h"
#include "match3/view/ZEraseGroundView.h"
#include "platform/base/Log.h"
#include "platform/effects/ParticleSystem.h"
#include "platform/scene/SceneObject.h"
#include "ui/framework/UiTemplates.h"

namespace {

// Where a kept view waits, far off the board.
constexpr Vec3 PARKED_POSITION{10000, 0, 0};

// Brings a new or reused object to the same state. The position is left alone, so a reused piece
// view still has its parked position until the caller places it.
void Adopt(SceneObject& object, SceneObject* parent) {
    object.SetParent(parent, Keep::Local);
    // Without a parent the object keeps the layer it had.
    if (parent)
        object.layer = parent->layer;
    object.SetActive(true);
    object.localScale = Vec3(1);
}

} // namespace

Handle<ZEraseElementView> ZEraseElementPool::Get(const std::string& prefabName, SceneObject* parent) {
    auto& queue = _elementCache[prefabName];
    while (!queue.empty()) {
        const Handle<ZEraseElementView> view = queue.front();
        queue.pop_front();
        // A view can die while it waits in the queue. It is already popped here, so skipping it
        // also forgets it.
        if (!view || view->GetObject()->IsDestroyPending())
            continue;
        Adopt(*view->GetObject(), parent);
        return view;
    }
    const Handle<SceneObject> made = UiTemplates::Instantiate(ELEMENT_PATH + prefabName, parent);
    if (!made) {
        Log::Error("Missing element template " + prefabName);
        return nullptr;
    }
    Adopt(*made, parent);
    const Handle<ZEraseElementView> view = made->GetComponent<ZEraseElementView>();
    if (!view) {
        Log::Error("Element template " + prefabName + " has no element view");
        // The useless object would otherwise stay under the parent. The handle returned below is
        // null in this case.
        made->Destroy();
    }
    return view;
}

void ZEraseElementPool::Put(const Handle<ZEraseElementView>& view, const std::string& prefabName) {
    if (!view)
        return;
    SceneObject& object = *view->GetObject();
    if (const Handle<ZEraseElementRigidBody> body = object.GetComponent<ZEraseElementRigidBody>())
        body->Reset();
    // A bounce writes the local position, so it has to end before the view is parked, or it would
    // pull the view back from there.
    view->EndBounce();
    object.SetParent(GetObject(), Keep::World);
    object.localPosition = PARKED_POSITION;
    object.SetActive(false);
    _elementCache[prefabName].push_back(view);
}

Handle<ZEraseSpliceElementLayer> ZEraseElementPool::GetElementGroundLayer(const std::string& prefabName,
                                                                          SceneObject* parent) {
    const Handle<SceneObject> made = UiTemplates::Instantiate(LAYER_PATH + prefabName, parent);
    if (!made)
        return nullptr;
    Adopt(*made, parent);
    // Clears whatever offset the template had, so the layer's cells line up with the parent's
    // origin.
    made->localPosition = Vec3(0);
    return made->GetComponent<ZEraseSpliceElementLayer>();
}

Handle<SceneObject> ZEraseElementPool::GetFx(const std::string& fxName, SceneObject* parent) {
    auto& queue = _fxCache[fxName];
    while (!queue.empty()) {
        const Handle<SceneObject> fx = queue.front();
        queue.pop_front();
        if (!fx || fx->IsDestroyPending())
            continue;
        Adopt(*fx, parent);
        return fx;
    }
    const Handle<SceneObject> made = UiTemplates::Instantiate(FX_PATH + fxName, parent);
    if (made)
        Adopt(*made, parent);
    else
        Log::Warning("Missing effect " + fxName);
    // Null when the template is missing, so callers have to check it.
    return made;
}

void ZEraseElementPool::PutFx(const std::string& fxName, const Handle<SceneObject>& fxObj) {
    if (!fxObj)
        return;
    if (const Handle<ParticleSystem> particles = fxObj->GetComponent<ParticleSystem>())
        particles->Stop(true);
    _fxCache[fxName].push_back(fxObj);
    fxObj->SetParent(GetObject(), Keep::World);
    // Keeping the world pose can change the local scale and rotation, so both are reset after the
    // reparenting. Adopt resets the scale again but not the rotation.
    fxObj->localScale = Vec3(1);
    fxObj->localRotation = Vec3(0);
    fxObj->SetActive(false);
}

// Reaches only what waits in the queues. Views and effects that are lent out live on and can still
// be returned afterwards.
void ZEraseElementPool::Clear() {
    for (auto& [name, queue] : _elementCache)
        for (const Handle<ZEraseElementView>& view : queue)
            if (view)
                view->GetObject()->Destroy();
    _elementCache = {};
    for (auto& [name, queue] : _fxCache) {
        for (const Handle<SceneObject>& fx : queue)
            if (fx)
                fx->Destroy();
        queue.clear();
    }
}

// Looks before reading so that asking about an unknown name adds no queue. A name used in both
// caches gets the sum, so two views and one effect give 3; entries that died while waiting count
// too.
size_t ZEraseElementPool::PooledCount(const std::string& prefabName) const {
    size_t count = 0;
    if (_elementCache.contains(prefabName))
        count += _elementCache.at(prefabName).size();
    if (_fxCache.contains(prefabName))
        count += _fxCache.at(prefabName).size();
    return count;
}
