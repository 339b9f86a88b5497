/*
 * Turns short content paths into lower-case bundle addresses and loads text, configs and templates
 * from them through the Assets service. Scene objects are looked for in the TemplateLibrary first,
 * under the name exactly as passed, and only then in the bundles. Config and pooled-template loads
 * go through the header's typed loads, which come back here to LoadFixed, Build and SpriteOf.
 * Preloaded text is the one thing tracked in a list of this class; other loads are tied to a scene
 * object, to the call or to the caller's handle.
 */
#include "app/content/AssetManager.h"

#include "core/logs/ZLogger.h"
#include "core/scene/GameObjectUtils.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/Templates.h"
#include "ui/framework/UiTemplates.h"

#include <algorithm>
#include <cctype>
#include <fmt/format.h>

namespace {

// Both roots are lower-case because they are only compared with text that Lower has already passed
// over.
constexpr std::string_view artRoot = "assets/arts/";
constexpr std::string_view assetsRoot = "assets/";
constexpr const char* templateExtension = "prefab";
constexpr const char* pictureExtension = "png";
constexpr const char* dataExtension = "asset";
constexpr const char* sceneExtension = "unity";
// The two config extensions carry their own dot, since ConfigFileName joins them on directly; the
// ones above have none, because AppendExtension adds it.
constexpr const char* jsonConfigExtension = ".json.txt";
constexpr const char* binaryConfigExtension = ".bytes";
constexpr int32_t fallbackConfigGroup = 0;

// The lambda takes unsigned char because std::tolower is undefined for negative values, which a
// plain char above 127 can become.
std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

// The group appears twice, as folder and as suffix: path "configs", name "shop", group 3 and
// ".bytes" give "configs/3/shop_3.bytes".
std::string ConfigFileName(const std::string& path, const std::string& name, int32_t groupId, const char* extension) {
    return fmt::format("{0}/{1}/{2}_{1}{3}", path, groupId, name, extension);
}

} // namespace

void AssetManager::OnCreated() {
    ZSingleton::OnCreated();
    // What it holds for the run is tied to its object.
    GetObject()->KeepAcrossScenes();
}

std::string AssetManager::AppendExtension(const std::string& name, const std::string& extension) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    // A dot counts only after the last slash: "v1.2/star" with "png" becomes "v1.2/star.png",
    // while "star.v2" is returned unchanged.
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name;
    return name + "." + extension;
}

// "UI/Star" as a Texture becomes "assets/arts/ui/star.png". Passing that result in again returns
// it unchanged, so callers may hand a fixed path to the typed loads, which fix it once more.
// Unlike BundleAddress, a path under "Assets/" but outside the art root gets the whole art root in
// front: "Assets/Luas/a.txt" becomes "assets/arts/assets/luas/a.txt".
std::string AssetManager::FixedPathName(const std::string& pathName, AssetKind kind) {
    std::string path = Lower(pathName).starts_with(artRoot) ? pathName : "Assets/Arts/" + pathName;
    switch (kind) {
    case AssetKind::Template: path = AppendExtension(path, templateExtension); break;
    case AssetKind::Texture: path = AppendExtension(path, pictureExtension); break;
    case AssetKind::Data: path = AppendExtension(path, dataExtension); break;
    case AssetKind::Other: break;
    }
    return Lower(path);
}

// Only the extension is added here and in the next two; case and folders stay as given, so the
// result is not yet a bundle address.
std::string AssetManager::GetTemplate(const std::string& name) {
    return AppendExtension(name, templateExtension);
}

std::string AssetManager::GetPNG(const std::string& name) {
    return AppendExtension(name, pictureExtension);
}

std::string AssetManager::GetScene(const std::string& name) {
    return AppendExtension(name, sceneExtension);
}

std::string AssetManager::BundleAddress(const std::string& path) {
    const std::string lower = Lower(path);
    // This test must come before the shorter root, which such a path also starts with; the other
    // way round, "assets/arts/x" would turn into "assets/arts/arts/x".
    if (lower.starts_with(artRoot))
        return lower;
    if (lower.starts_with(assetsRoot))
        return std::string(artRoot) + lower.substr(assetsRoot.size());
    return std::string(artRoot) + lower;
}

AssetHandle AssetManager::LoadFixed(const std::type_info& kind, const std::string& fixedPath) {
    return Service<Assets>().Load(kind, fixedPath);
}

AssetHandle AssetManager::LoadFixedAsync(const std::type_info& kind, const std::string& fixedPath,
                                         Callback<void(const AssetHandle&)> done) {
    return Service<Assets>().LoadAsync(kind, fixedPath, std::move(done));
}

// The handle must not be null, as it is dereferenced at once; a load that yielded no template
// gives a null instance.
Handle<SceneObject> AssetManager::Build(const AssetHandle& templateLoad, SceneObject* parent) {
    const Ref<TemplateAsset> asset = templateLoad->Get<TemplateAsset>();
    return asset ? UiTemplates::Build(*asset, parent) : nullptr;
}

Handle<SceneObject> AssetManager::FromLibrary(const std::string& pathName, SceneObject* parent) {
    TemplateLibrary& library = Service<TemplateLibrary>();
    if (!library.Has(pathName))
        return nullptr;
    // A template that throws while being built is logged and reported as null, so
    // CreateSceneObject then tries the bundles just as if the name were not registered.
    try {
        return library.Instantiate(pathName, parent);
    } catch (const std::exception& error) {
        Log::Exception(error);
        return nullptr;
    }
}

Ref<Sprite> AssetManager::SpriteOf(const Ref<PictureAsset>& picture) {
    if (!picture)
        return nullptr;
    // The whole picture, placed from its lower-left corner.
    Ref<Sprite> sprite = Sprite::Whole(picture->texture);
    sprite->pivot = Vec2(0);
    return sprite;
}

Handle<SceneObject> AssetManager::CreateSceneObject(const std::string& pathName, SceneObject* parent) {
    if (pathName.empty())
        return nullptr;
    // An instance from the library has no load behind it, so it is returned before any release is
    // tied to it.
    if (const Handle<SceneObject> made = FromLibrary(pathName, parent))
        return made;
    AssetHandle load = LoadFixed(typeid(TemplateAsset), FixedPathName(pathName, AssetKind::Template));
    const Handle<SceneObject> instance = Build(load, parent);
    if (instance)
        AssetEx::OnDestroyReleaseAsset(*instance, load);
    return instance;
}

// Tries three sources in turn: the library under the name as given, the library under the bundle
// address, and last a read from the bundles. Null means the name was empty or no template could be
// loaded.
Handle<SceneObject> AssetManager::FastInstantiate(const std::string& pathName, SceneObject* parentTransform) {
    if (pathName.empty())
        return nullptr;
    TemplateLibrary& library = Service<TemplateLibrary>();
    if (library.Has(pathName))
        return Service<TemplatePools>().Take(pathName, parentTransform);
    // The pool keeps its template under the bundle address once it has been read.
    const std::string address = FixedPathName(pathName, AssetKind::Template);
    if (library.Has(address))
        return Service<TemplatePools>().Take(address, parentTransform);
    // The load is held by this manager's own object, which outlives scenes, so the template stays
    // available to its pool after the first instance is gone.
    const Ref<TemplateAsset> asset = LoadPersistentSync<TemplateAsset>(pathName, false);
    if (!asset)
        return nullptr;
    return UiTemplates::TakePooled(*asset, address, parentTransform);
}

Handle<SceneObject> AssetManager::FastInstantiate(const std::string& pathName, Vec3 position, Vec3 rotation,
                                                  SceneObject* parentTransform) {
    const Handle<SceneObject> instance = FastInstantiate(pathName, parentTransform);
    if (instance) {
        instance->SetPosition(position);
        instance->SetRotation(rotation);
    }
    return instance;
}

Handle<SceneObject> AssetManager::CreateInstance(const std::string& pathName) {
    return CreateSceneObject(pathName, nullptr);
}

Handle<SceneObject> AssetManager::CreateGameObject(const std::string& pathName, SceneObject* parent) {
    return CreateSceneObject(pathName, parent);
}

std::string AssetManager::LoadText(const std::string& path) {
    if (path.empty())
        return {};
    const Ref<TextAsset> text = Service<Assets>().Load<TextAsset>(BundleAddress(path))->Get<TextAsset>();
    // A missing text and an empty one both come back as an empty string, so callers cannot tell
    // them apart from the result.
    return text ? text->text : std::string();
}

std::optional<std::string> AssetManager::LoadConfigSync(const std::string& path, const std::string& name,
                                                        int32_t groupId) {
    const std::string file = FixedPathName(ConfigFileName(path, name, groupId, jsonConfigExtension), AssetKind::Other);
    // Asking first keeps an absent group quiet, since loading a missing asset would log an error.
    if (!Service<Assets>().Exists(typeid(TextAsset), file))
        return std::nullopt;
    // The load is already given back when this returns; the reference keeps the asset alive while
    // its text is copied into the result.
    const Ref<TextAsset> text = LoadMomentSync<TextAsset>(file, false);
    return text ? std::optional(text->text) : std::nullopt;
}

std::optional<std::string> AssetManager::LoadConfigBinSync(const std::string& path, const std::string& name,
                                                           int32_t groupId) {
    const std::string file =
        FixedPathName(ConfigFileName(path, name, groupId, binaryConfigExtension), AssetKind::Other);
    if (!Service<Assets>().Exists(typeid(BytesAsset), file))
        return std::nullopt;
    // The content may hold zero bytes, so its length has to come from the string's size and not
    // from a terminator.
    const Ref<BytesAsset> bytes = LoadMomentSync<BytesAsset>(file, false);
    return bytes ? std::optional(bytes->bytes) : std::nullopt;
}

Ref<TextAsset> AssetManager::LoadConfigSync(const std::string& pathName, const std::string& configName, int32_t groupId,
                                            bool needInstantiate) {
    const std::string file = ConfigFileName(pathName, configName, groupId, jsonConfigExtension);
    // The check uses the fixed path because that is what the load will read. If group 7 has no
    // "shop", the call falls through to "configs/0/shop_0.json.txt"; that one is not checked
    // first, so its absence is logged and gives null.
    if (Service<Assets>().Exists(typeid(TextAsset), FixedPathName(file, AssetKind::Other)))
        return LoadMomentSync<TextAsset>(file, needInstantiate);
    return LoadMomentSync<TextAsset>(ConfigFileName(pathName, configName, fallbackConfigGroup, jsonConfigExtension),
                                     needInstantiate);
}

Ref<TextAsset> AssetManager::LoadLevelConfigSync(const std::string& configName, bool needInstantiate) {
    // Level "12" is read from "assets/arts/levels/12.txt"; the extension is written out because
    // text assets get none from their kind.
    return LoadMomentSync<TextAsset>(fmt::format("levels/{}.txt", configName), needInstantiate);
}

void AssetManager::PreloadAsset(const std::string& path, float cacheDuration) {
    const AssetHandle load =
        Service<Assets>().LoadAsync<TextAsset>(BundleAddress(path), {this, [path](const AssetHandle& done) {
                                                                         if (!done->Error().empty())
                                                                             ZLogger::Error(path + " not found");
                                                                     }});
    // The list keeps a handle to the load after this call returns, whether or not a delayed check
    // is set up below.
    preloads.push_back(load);
    if (cacheDuration >= 0)
        ComponentExt::Delay(*this, cacheDuration, {this, [this, load] {
                                                       if (!load->Error().empty())
                                                           ForgetPreload(load);
                                                   }});
}

// The handle is taken by value so that the one being compared stays valid while std::erase shifts
// the list's elements.
void AssetManager::ForgetPreload(AssetHandle load) {
    load->Release();
    std::erase(preloads, load);
}
