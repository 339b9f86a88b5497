#pragma once

#include "platform/base/Json.h"
#include "platform/base/OrderedMap.h"
#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"

#include <string>
#include <vector>

// The object templates of the game, by name: trees as TreeBuilder reads them. A node anywhere in a template may name
// another template that it extends:
//
//     {"extends": "Button", "name": "BuyButton", "components": {"Button": {"onClick": "Buy"}},
//      "children": [{"name": "label", "components": {"Label": {"text": "TID_BUY"}}}, {"name": "price"}]}
//
// The node's own properties replace the base's; its components add to the base's, field by field; a child with the
// name of one of the base's children extends that child, and other children are added after the base's. A service.
class TemplateLibrary {
public:
    // Replaces a template of the same name.
    void Add(const std::string& name, Json node);
    bool Has(const std::string& name) const;
    std::vector<std::string> Names() const;

    // The template with everything that it extends filled in. Throws std::invalid_argument for an unknown template
    // or one that extends itself.
    Json Expand(const std::string& name) const;
    // The same for a node that is not in the library.
    Json ExpandNode(const Json& node) const;

    // Throw as Expand and as TreeBuilder::Build do.
    Handle<SceneObject> Instantiate(const std::string& name, SceneObject* parent = nullptr) const;
    // Checks that every template expands and builds.
    void CheckAll() const;

private:
    Json ExpandNode(const Json& node, std::vector<std::string>& chain) const;
    static Json Merge(Json base, const Json& derived);

    OrderedMap<std::string, Json> templates;
};

// Keeps the instances of each template that are not in use, switched off, under an object that survives scene loads.
// A service.
class TemplatePools : public Object {
public:
    // An instance of the template, active, under `parent`: an idle one when there is one, else a new one.
    Handle<SceneObject> Take(const std::string& name, SceneObject* parent = nullptr);
    // Switches the object off and keeps it for the next Take of its template. An object that no pool gave out is
    // destroyed instead.
    void Return(SceneObject& object);
    // Builds idle instances until the template has `count` of them.
    void Prepare(const std::string& name, int count);
    int IdleCount(const std::string& name);
    // Destroys the idle instances of one template, or of all when the name is empty.
    void Clear(const std::string& name = {});

private:
    SceneObject& Shelf();

    Handle<SceneObject> shelf;
    OrderedMap<std::string, std::vector<Handle<SceneObject>>> idle;
};
