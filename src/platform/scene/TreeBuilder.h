#pragma once

#include "platform/base/Json.h"
#include "platform/scene/SceneObject.h"

class CloneMap;

// Makes whole trees of scene objects. A tree is complete, with every field set, before any creation step runs; the
// steps then run in hierarchy order, inside the call.
class TreeBuilder {
public:
    // Builds the tree that a node describes. Every key is optional:
    //
    //     {"name": "Gift", "active": true, "tag": "", "layer": 0, "position": [0, 1], "rotation": [0, 0, 90], "scale":
    //     2,
    //      "components": {"GiftTimer": {"label": "panel/label", "enabled": false}}, "children": [...]}
    //
    // A second component of one class is written "GiftTimer#2". A child is on its parent's layer unless it names one.
    // A faulty description throws, naming the place, and leaves nothing behind.
    static Handle<SceneObject> Build(const Json& node, SceneObject* parent = nullptr);

    // Builds the node's children as root objects that may refer to one another.
    static void BuildRoots(const Json& node);

    // Builds the tree and drops it without running any step. Throws as Build does.
    static void Check(const Json& node);

    // Copies an object with its descendants and the described fields of their registered components. References into
    // the tree are redirected to the copies.
    static Handle<SceneObject> Clone(SceneObject& original, SceneObject* parent = nullptr);

private:
    static Handle<SceneObject> BuildDormant(const Json& node, SceneObject* parent);
    static void AddObjects(const Json& node, SceneObject& object);
    static void CopyObjects(SceneObject& original, SceneObject& copy, CloneMap& map);
    static void Wake(SceneObject& root);
};
