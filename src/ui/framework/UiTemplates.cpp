/*
 * Makes object trees from templates named by path, looking first in the template library and then
 * in the asset bundles. Instantiate builds a fresh tree and ties the bundle load to it; TakePooled
 * registers the template in the library under its name and takes the instance from that name's
 * pool. Both routes first pull in the bases a bundle template extends, because expansion looks
 * them up in the library. Exceptions are logged and become a null result, so callers need to test
 * the handle.
 */
#include "ui/framework/UiTemplates.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/scene/Templates.h"
#include "platform/scene/TreeBuilder.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view artRoot = "assets/arts/";

// Turns a template path into its key in the bundles: "Dialogs/Common_Prompt_Layer" becomes
// "assets/arts/dialogs/common_prompt_layer". The root is compared after lowering, so
// "Assets/Arts/X" becomes "assets/arts/x" and does not get the root twice.
std::string BundlePath(const std::string& path) {
    std::string lower = path;
    // The unsigned char matters: std::tolower is undefined for negative values, which a plain char
    // may hold for non-ASCII bytes.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with(artRoot) ? lower : std::string(artRoot) + lower;
}

// Puts into the library the bases that a bundle template extends, read from the bundles themselves, and theirs in
// turn, so that the template can be expanded. A base the library has already is left as it is.
void AddBases(const Json& node) {
    if (!node.is_object())
        return;
    TemplateLibrary& library = Service<TemplateLibrary>();
    if (const auto extends = node.find("extends"); extends != node.end() && extends->is_string()) {
        const std::string base = extends->get<std::string>();
        if (!library.Has(base) && Service<Assets>().Exists(typeid(TemplateAsset), BundlePath(base))) {
            const AssetHandle load = Service<Assets>().Load<TemplateAsset>(BundlePath(base));
            if (const Ref<TemplateAsset> asset = load->Get<TemplateAsset>()) {
                // Added before its own bases are followed, so templates that extend each other in
                // a circle end at the Has check above instead of recursing without end.
                library.Add(base, asset->tree);
                AddBases(asset->tree);
            }
        }
    }
    // Children can extend bases of their own, at any depth.
    if (const auto children = node.find("children"); children != node.end() && children->is_array())
        for (const Json& child : *children)
            AddBases(child);
}

// Keeps the template's load while the instance lives.
class TemplateHold : public Component {
public:
    AssetHandle load;
};

} // namespace

bool UiTemplates::Exists(const std::string& path) {
    if (Service<TemplateLibrary>().Has(path))
        return true;
    return Service<Assets>().Exists(typeid(TemplateAsset), BundlePath(path));
}

Handle<SceneObject> UiTemplates::Instantiate(const std::string& path, SceneObject* parent) {
    try {
        // The library is asked with the path exactly as given, case included; only the bundle
        // lookup lowers it.
        if (Service<TemplateLibrary>().Has(path))
            return Service<TemplateLibrary>().Instantiate(path, parent);
        if (!Exists(path))
            return nullptr;
        const AssetHandle load = Service<Assets>().Load<TemplateAsset>(BundlePath(path));
        const Ref<TemplateAsset> asset = load->Get<TemplateAsset>();
        if (!asset)
            return nullptr;
        const Handle<SceneObject> made = Build(*asset, parent);
        // The component lives on the new object, so the load handle is let go when that object is
        // destroyed.
        if (made)
            made->AddComponent<TemplateHold>()->load = load;
        return made;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}

Handle<SceneObject> UiTemplates::TakePooled(const std::string& path, SceneObject* parent) {
    try {
        TemplateLibrary& library = Service<TemplateLibrary>();
        if (!library.Has(path)) {
            if (!Exists(path))
                return nullptr;
            const AssetHandle load = Service<Assets>().Load<TemplateAsset>(BundlePath(path));
            const Ref<TemplateAsset> asset = load->Get<TemplateAsset>();
            if (!asset)
                return nullptr;
            // Registers the template under path, so later calls find it in the library and skip
            // the load. Instantiate then uses the library's copy for this path too.
            return TakePooled(*asset, path, parent);
        }
        return Service<TemplatePools>().Take(path, parent);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}

Handle<SceneObject> UiTemplates::Build(const TemplateAsset& asset, SceneObject* parent) {
    try {
        // Has to come before ExpandNode, which resolves the bases through the library.
        AddBases(asset.tree);
        return TreeBuilder::Build(Service<TemplateLibrary>().ExpandNode(asset.tree), parent);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}

Handle<SceneObject> UiTemplates::TakePooled(const TemplateAsset& asset, const std::string& name, SceneObject* parent) {
    try {
        TemplateLibrary& library = Service<TemplateLibrary>();
        // The first tree registered under a name stays: a different asset passed later with the
        // same name still yields instances of the first.
        if (!library.Has(name)) {
            AddBases(asset.tree);
            library.Add(name, asset.tree);
        }
        return Service<TemplatePools>().Take(name, parent);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}
