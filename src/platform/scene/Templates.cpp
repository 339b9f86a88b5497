/*
 * Stores JSON templates, resolves their inheritance and reuses the objects built from them.
 * ExpandNode replaces an "extends" by its base with the node's own values merged over it, and
 * TreeBuilder builds or checks the result. TemplatePools takes an idle instance where there is one
 * and instantiates a new one otherwise. Return parks an instance under an inactive shelf object;
 * the PoolMember component tells it which list the instance belongs to.
 */
#include "platform/scene/Templates.h"

#include "platform/scene/TreeBuilder.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <stdexcept>

namespace {

// Marks an instance with the template it was made from, so that it can go back to its pool.
class PoolMember : public Component {
public:
    std::string templateName;
};

} // namespace

void TemplateLibrary::Add(const std::string& name, Json node) {
    templates[name] = std::move(node);
}

bool TemplateLibrary::Has(const std::string& name) const {
    return templates.contains(name);
}

std::vector<std::string> TemplateLibrary::Names() const {
    std::vector<std::string> names;
    for (const auto& [name, node] : templates)
        names.push_back(name);
    return names;
}

Json TemplateLibrary::Expand(const std::string& name) const {
    return ExpandNode(Json{{"extends", name}});
}

Json TemplateLibrary::ExpandNode(const Json& node) const {
    std::vector<std::string> chain;
    return ExpandNode(node, chain);
}

Handle<SceneObject> TemplateLibrary::Instantiate(const std::string& name, SceneObject* parent) const {
    const Json node = Expand(name);
    try {
        return TreeBuilder::Build(node, parent);
    } catch (const std::exception& error) {
        throw std::invalid_argument("template " + name + ": " + error.what());
    }
}

void TemplateLibrary::CheckAll() const {
    for (const auto& [name, node] : templates) {
        try {
            TreeBuilder::Check(Expand(name));
        } catch (const std::exception& error) {
            throw std::invalid_argument("template " + name + ": " + error.what());
        }
    }
}

// `chain` holds the templates being expanded, outermost first. Children share it, so a template
// that contains itself as a child is refused like one that extends itself.
Json TemplateLibrary::ExpandNode(const Json& node, std::vector<std::string>& chain) const {
    if (!node.is_object())
        throw std::invalid_argument("a template node must be an object");
    Json own = node;
    if (const auto children = own.find("children"); children != own.end() && children->is_array())
        for (Json& child : *children)
            child = ExpandNode(child, chain);
    const auto extends = own.find("extends");
    if (extends == own.end())
        return own;
    if (!extends->is_string())
        throw std::invalid_argument("\"extends\" must name a template");
    const std::string baseName = extends->get<std::string>();
    // Removed so that the merge does not put it back into the finished node.
    own.erase("extends");
    if (std::find(chain.begin(), chain.end(), baseName) != chain.end())
        throw std::invalid_argument("template " + baseName + " extends itself");
    if (!templates.contains(baseName))
        throw std::invalid_argument("there is no template " + baseName);
    chain.push_back(baseName);
    Json base = ExpandNode(templates.at(baseName), chain);
    // Popped so that two children may extend the same template.
    chain.pop_back();
    return Merge(std::move(base), own);
}

Json TemplateLibrary::Merge(Json base, const Json& derived) {
    for (auto member = derived.begin(); member != derived.end(); ++member) {
        const std::string& key = member.key();
        // Indexing a missing key inserts null, which is no object, so the last branch then copies
        // the derived value.
        if (key == "components" && member->is_object() && base[key].is_object()) {
            Json& components = base[key];
            for (auto component = member->begin(); component != member->end(); ++component) {
                Json& fields = components[component.key()];
                // Goes one level deep: {"size": 1, "text": "a"} updated with {"text": "b"} keeps
                // the size, while a nested object is replaced whole.
                if (fields.is_object() && component->is_object())
                    fields.update(*component);
                else
                    fields = *component;
            }
        } else if (key == "children" && member->is_array() && base[key].is_array()) {
            Json& children = base[key];
            for (const Json& child : *member) {
                // Children are matched by name: title, icon merged with icon, close gives title,
                // the merged icon, close. A child without a name is appended.
                const auto sameName = std::find_if(children.begin(), children.end(), [&](const Json& other) {
                    return child.contains("name") && other.is_object() && other.value("name", Json()) == child["name"];
                });
                if (sameName != children.end())
                    *sameName = Merge(std::move(*sameName), child);
                else
                    children.push_back(child);
            }
        } else {
            base[key] = *member;
        }
    }
    return base;
}

Handle<SceneObject> TemplatePools::Take(const std::string& name, SceneObject* parent) {
    auto& waiting = idle[name];
    std::erase_if(waiting, [](const Handle<SceneObject>& object) { return !object; });
    if (waiting.empty()) {
        const Handle<SceneObject> made = Service<TemplateLibrary>().Instantiate(name, parent);
        made->AddComponent<PoolMember>()->templateName = name;
        return made;
    }
    const Handle<SceneObject> object = waiting.back();
    // Taken off the list before the activation below refreshes components, whose code could ask
    // for an instance too.
    waiting.pop_back();
    // Only the parent and the activity are set here; the local placement is left as the object had
    // it on the shelf.
    object->SetParent(parent, Keep::Local);
    object->SetActive(true);
    return object;
}

void TemplatePools::Return(SceneObject& object) {
    const Handle<PoolMember> member = object.GetComponent<PoolMember>();
    if (!member || object.IsDestroyPending()) {
        object.Destroy();
        return;
    }
    object.SetActive(false);
    object.SetParent(&Shelf(), Keep::Local);
    auto& waiting = idle[member->templateName];
    // Returning twice must not list an object twice, or Take would give it to two users.
    if (std::find(waiting.begin(), waiting.end(), Handle<SceneObject>(&object)) == waiting.end())
        waiting.emplace_back(&object);
}

void TemplatePools::Prepare(const std::string& name, int count) {
    // `count` is a target, not an addition: with 3 idle, a count of 5 makes two more.
    while (IdleCount(name) < count) {
        const Handle<SceneObject> made = Service<TemplateLibrary>().Instantiate(name, &Shelf());
        made->AddComponent<PoolMember>()->templateName = name;
        // Clears the object's own flag, so in Take it wakes at SetActive and not already at
        // SetParent.
        made->SetActive(false);
        idle[name].push_back(made);
    }
}

int TemplatePools::IdleCount(const std::string& name) {
    auto& waiting = idle[name];
    std::erase_if(waiting, [](const Handle<SceneObject>& object) { return !object; });
    return static_cast<int>(waiting.size());
}

// An empty name clears every pool. Instances in use are not touched.
void TemplatePools::Clear(const std::string& name) {
    for (auto& [pooled, waiting] : idle) {
        if (!name.empty() && pooled != name)
            continue;
        for (const Handle<SceneObject>& object : waiting)
            if (object)
                object->Destroy();
        waiting.clear();
    }
}

SceneObject& TemplatePools::Shelf() {
    // Created on first use, and again if it has been destroyed. Keeping it across scenes preserves
    // the idle objects under it.
    if (!shelf) {
        shelf = SceneObject::Create("Pool");
        shelf->KeepAcrossScenes();
        shelf->SetActive(false);
    }
    return *shelf;
}
