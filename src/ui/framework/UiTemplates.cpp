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

std::string BundlePath(const std::string& path) {
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return lower.starts_with(artRoot) ? lower : std::string(artRoot) + lower;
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
        if (Service<TemplateLibrary>().Has(path))
            return Service<TemplateLibrary>().Instantiate(path, parent);
        if (!Exists(path))
            return nullptr;
        const AssetHandle load = Service<Assets>().Load<TemplateAsset>(BundlePath(path));
        const Ref<TemplateAsset> asset = load->Get<TemplateAsset>();
        if (!asset)
            return nullptr;
        const Handle<SceneObject> made = TreeBuilder::Build(Service<TemplateLibrary>().ExpandNode(asset->tree), parent);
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
            library.Add(path, asset->tree);
        }
        return Service<TemplatePools>().Take(path, parent);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}
