#pragma once

#include "core/ZSingleton.h"
#include "platform/base/OrderedMap.h"

#include <deque>
#include <string>

class SceneObject;
class ZEraseElementView;
class ZEraseSpliceElementLayer;

// Keeps the piece views that left the board, by template name, and the effect objects of the animations, by effect
// name, so that the board reuses them instead of building a view for every piece that drops in.
class ZEraseElementPool : public ZSingleton<ZEraseElementPool> {
public:
    static constexpr const char* ELEMENT_PATH = "Match3/Prefabs/Element/";
    static constexpr const char* LAYER_PATH = "Match3/Prefabs/Layer/";
    static constexpr const char* FX_PATH = "Match3/Effects/FX/";

    // A view of that template under `parent`, shown at scale one; null when the template is missing.
    Handle<ZEraseElementView> Get(const std::string& prefabName, SceneObject* parent);
    void Put(const Handle<ZEraseElementView>& view, const std::string& prefabName);
    // A new ground layer each time: they are not pooled.
    Handle<ZEraseSpliceElementLayer> GetElementGroundLayer(const std::string& prefabName, SceneObject* parent);
    Handle<SceneObject> GetFx(const std::string& fxName, SceneObject* parent);
    void PutFx(const std::string& fxName, const Handle<SceneObject>& fxObj);
    // Destroys everything kept.
    void Clear();

    // Kept views and effect objects of one name; for tests and tools.
    size_t PooledCount(const std::string& prefabName) const;

private:
    OrderedMap<std::string, std::deque<Handle<ZEraseElementView>>> _elementCache;
    OrderedMap<std::string, std::deque<Handle<SceneObject>>> _fxCache;
};
