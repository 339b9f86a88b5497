/*
 * Builds and copies trees of scene objects in two passes, so that a field may refer to any object
 * or component of the tree. The first pass makes the objects and attaches bare components; the
 * second fills the fields, matching described components and children by position, so both passes
 * must walk in the same order. Everything stays marked beingBuilt until Wake clears the marks and
 * refreshes the components.
 */
#include "platform/scene/TreeBuilder.h"

#include "platform/scene/Description.h"

#include <nlohmann/json.hpp>

namespace {

// A missing key yields a shared null value, over which a loop runs zero times.
const Json& Member(const Json& node, const char* key) {
    static const Json nothing;
    const auto found = node.find(key);
    return found == node.end() ? nothing : *found;
}

const ComponentType& TypeForKey(const std::string& key) {
    // "GiftTimer#2" is cut to "GiftTimer"; without a '#', find gives npos and the whole key is
    // kept.
    const ComponentType* type = ComponentType::Named(key.substr(0, key.find('#')));
    if (!type)
        throw std::invalid_argument("there is no component class " + key);
    return *type;
}

void ReadProperties(const Json& node, SceneObject& object) {
    for (const auto& [key, value] : FieldValue(node).Members()) {
        if (key == "name")
            object.name = value.AsText();
        else if (key == "tag")
            object.tag = value.AsText();
        else if (key == "layer")
            object.layer = ReadField<int>(value);
        else if (key == "active")
            object.SetActive(value.AsBool());
        else if (key == "position")
            value.ReadNumbers(&object.localPosition.x, 3);
        else if (key == "rotation")
            value.ReadNumbers(&object.localRotation.x, 3);
        else if (key == "scale")
            value.ReadNumbers(&object.localScale.x, 3);
        else if (key != "components" && key != "children")
            throw std::invalid_argument(object.name + ": an object has no property " + key);
    }
}

void ReadComponent(const Json& values, Component& component, SceneObject& root) {
    // Works on a copy, as "enabled" is a switch of the component itself and must be gone before
    // the described fields are read.
    Json fields = values;
    if (fields.contains("enabled")) {
        component.SetEnabled(FieldValue(fields["enabled"]).AsBool());
        fields.erase("enabled");
    }
    const FieldValue source(fields, component.GetObject(), &root);
    ComponentType::Of(component)->Members().Read(source, ComponentType::InstanceOf(component));
}

void ReadFields(const Json& node, SceneObject& object, SceneObject& root) {
    const auto components = object.GetComponents<Component>();
    // AddObjects attached one component per key in this same order, so the nth key belongs to the
    // nth component.
    size_t index = 0;
    for (const auto& [key, values] : FieldValue(Member(node, "components")).Members()) {
        try {
            ReadComponent(values.Raw(), *components.at(index++), root);
        } catch (const std::exception& error) {
            throw std::invalid_argument(object.name + ": " + key + ": " + error.what());
        }
    }
    int childIndex = 0;
    for (const Json& child : Member(node, "children"))
        ReadFields(child, *object.Child(childIndex++), root);
}

} // namespace

Handle<SceneObject> TreeBuilder::Build(const Json& node, SceneObject* parent) {
    const Handle<SceneObject> root = BuildDormant(node, parent);
    Wake(*root);
    return root;
}

// The holder makes the roots one tree while fields are read, so they can find each other. It is
// gone before the first Wake. An earlier root's steps may destroy a later one, hence the test.
void TreeBuilder::BuildRoots(const Json& node) {
    const Handle<SceneObject> holder = BuildDormant(node, nullptr);
    const auto roots = holder->Children();
    for (const auto& root : roots)
        root->SetParent(nullptr, Keep::Local);
    holder->DestroyImmediately();
    for (const auto& root : roots)
        if (root)
            Wake(*root);
}

void TreeBuilder::Check(const Json& node) {
    BuildDormant(node, nullptr)->DestroyImmediately();
}

Handle<SceneObject> TreeBuilder::Clone(SceneObject& original, SceneObject* parent) {
    // Built apart and moved in afterwards, as the parent may lie inside the original.
    const Handle<SceneObject> root = SceneObject::Create(original.name);
    CloneMap map;
    CopyObjects(original, *root, map);
    // Runs after all objects are mapped, so a reference to an object further down already finds
    // its copy. Components of unregistered types have no copy and are skipped.
    for (const auto& component : original.GetComponentsInChildren<Component>(Search::IncludeInactive))
        if (auto* copy = static_cast<Component*>(map.CopyOf(component)))
            ComponentType::Of(*copy)->Members().Copy(ComponentType::InstanceOf(*component),
                                                     ComponentType::InstanceOf(*copy), map);
    root->SetParent(parent, Keep::Local);
    Wake(*root);
    return root;
}

Handle<SceneObject> TreeBuilder::BuildDormant(const Json& node, SceneObject* parent) {
    const Handle<SceneObject> root = SceneObject::Create("", parent);
    try {
        AddObjects(node, *root);
        ReadFields(node, *root, *root);
    } catch (...) {
        root->DestroyImmediately();
        throw;
    }
    return root;
}

void TreeBuilder::AddObjects(const Json& node, SceneObject& object) {
    // Marked first, since ReadProperties may call SetActive and components are attached below
    // before their fields are read.
    object.beingBuilt = true;
    ReadProperties(node, object);
    for (const auto& [key, values] : FieldValue(Member(node, "components")).Members())
        object.Attach(TypeForKey(key).Make());
    for (const Json& childNode : Member(node, "children")) {
        const Handle<SceneObject> child = SceneObject::Create("", &object);
        // Given before the child's own properties are read: under a parent on layer 3, a child
        // without the key gets 3, one with "layer": 5 gets 5.
        child->layer = object.layer;
        AddObjects(childNode, *child);
    }
}

void TreeBuilder::CopyObjects(SceneObject& original, SceneObject& copy, CloneMap& map) {
    map.Add(original, copy);
    copy.beingBuilt = true;
    copy.tag = original.tag;
    copy.layer = original.layer;
    copy.localPosition = original.localPosition;
    copy.localRotation = original.localRotation;
    copy.localScale = original.localScale;
    copy.SetActive(original.IsActiveSelf());
    for (const auto& component : original.components) {
        if (const ComponentType* type = ComponentType::Of(*component)) {
            const Handle<Component> twin = copy.Attach(type->Make());
            twin->SetEnabled(component->IsEnabled());
            map.Add(*component, *twin);
        }
    }
    for (const auto& child : original.children)
        CopyObjects(*child, *SceneObject::Create(child->name, &copy), map);
}

void TreeBuilder::Wake(SceneObject& root) {
    // All marks are cleared before the refresh, inactive objects included, as a step may reach or
    // activate other parts of the tree.
    root.Visit(Search::IncludeInactive, [](SceneObject& object) {
        object.beingBuilt = false;
        return true;
    });
    root.RefreshComponents();
}
