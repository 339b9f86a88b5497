#pragma once

#include "app/content/AssetEx.h"
#include "core/ZSingleton.h"
#include "platform/base/Callback.h"
#include "platform/content/Assets.h"
#include "platform/effects/Pictures.h"
#include "platform/render/Texture.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

// The one door through which game code loads content by path. A short path such as "ui/icons/star" becomes the
// bundles' address ("assets/arts/ui/icons/star.png"), the content is loaded as the type asked for, and the operation
// decides how long its load is held: with a holder object, for the whole run, or only for the call.
//
// The types a load can ask for: an asset kind (TextAsset, BytesAsset, JsonAsset, TemplateAsset, PictureAsset,
// SoundClip, ...), Texture and Sprite (from a picture), and SceneObject or a component class, which always come as a
// new instance of a template (one that the game registers under that exact name first, else one from the bundles).
// A template is data here, not a live object, so a scene object without an instance is
// TemplateAsset; asking for a scene object or a component without an instance is a programming error and throws.
//
// A component singleton on an object of its own that survives scene loads; what it keeps for the run is held by
// that object.
class AssetManager : public ZSingleton<AssetManager> {
public:
    enum class AssetKind { Template, Texture, Data, Other };

    template <class T>
    static constexpr bool IsSceneType = std::is_same_v<T, SceneObject> || std::is_base_of_v<Component, T>;
    // What a load of T gives: a checked handle for scene objects and components, a shared asset otherwise.
    template <class T>
    using Loaded = std::conditional_t<IsSceneType<T>, Handle<T>, Ref<T>>;

    // Path rules

    // "Assets/Arts/" in front unless it is there (in any case), the kind's extension when the name has none, all
    // lower-cased.
    static std::string FixedPathName(const std::string& pathName, AssetKind kind);
    template <class T>
    static std::string FixedPathName(const std::string& pathName) {
        return FixedPathName(pathName, KindOf<T>());
    }
    template <class T>
    static constexpr AssetKind KindOf() {
        if constexpr (IsSceneType<T> || std::is_same_v<T, TemplateAsset>)
            return AssetKind::Template;
        else if constexpr (std::is_same_v<T, Texture> || std::is_same_v<T, Sprite> || std::is_same_v<T, PictureAsset>)
            return AssetKind::Texture;
        else
            return AssetKind::Other;
    }
    // Adds "." and the extension unless the last path element has an extension.
    static std::string AppendExtension(const std::string& name, const std::string& extension);
    static std::string GetTemplate(const std::string& name);
    static std::string GetPNG(const std::string& name);
    static std::string GetScene(const std::string& name);
    // A path already rooted in "Assets/" keeps its folders below the art root: "Assets/Luas/a.txt" is read from
    // "assets/arts/luas/a.txt". What paths that are used unchanged (LoadText, PreloadAsset) are read as.
    static std::string BundleAddress(const std::string& path);

    // Typed loads. An empty path gives nothing; a missing asset or one of another type gives nothing, with the
    // error logged and kept on the load.

    // The basic load: the load is handed to `assetRequest`, and whoever holds it keeps the asset.
    template <class T>
    Loaded<T> LoadSync(const std::string& pathName, bool needInstantiate, AssetHandle& assetRequest);
    // Held until `holder` is destroyed; a load that failed is not given back.
    template <class T>
    Loaded<T> LoadSync(const std::string& pathName, bool needInstantiate, SceneObject& holder);
    // Held for the whole run.
    template <class T>
    Loaded<T> LoadPersistentSync(const std::string& pathName, bool needInstantiate);
    // Given back before the call returns, for what is used at once and read once.
    template <class T>
    Loaded<T> LoadMomentSync(const std::string& pathName, bool needInstantiate);
    // `cb` is called once, in a later frame, or at once with nothing for an empty path. Never given back.
    template <class T>
    void LoadAsync(const std::string& pathName, bool needInstantiate, Callback<void(Loaded<T>)> cb);

    // One instance of a template, under `parent` or at the root of the scene; the template is held while it lives.
    Handle<SceneObject> CreateSceneObject(const std::string& pathName, SceneObject* parent = nullptr);
    // The same, under the names that older callers use.
    Handle<SceneObject> CreateInstance(const std::string& pathName);
    Handle<SceneObject> CreateGameObject(const std::string& pathName, SceneObject* parent = nullptr);
    // An instance from the template's pool; the template stays loaded for the run. Give it back with
    // TemplatePools::Return.
    Handle<SceneObject> FastInstantiate(const std::string& pathName, SceneObject* parentTransform);
    Handle<SceneObject> FastInstantiate(const std::string& pathName, Vec3 position, Vec3 rotation,
                                        SceneObject* parentTransform);

    // The text of a text asset at the path as given; empty when there is none.
    std::string LoadText(const std::string& path);
    // A config file "<path>/<groupId>/<name>_<groupId>.json.txt" or ".bytes"; nothing, without a log, when the
    // file is missing, so that the caller can try another group and say which table it lacks.
    std::optional<std::string> LoadConfigSync(const std::string& path, const std::string& name, int32_t groupId);
    std::optional<std::string> LoadConfigBinSync(const std::string& path, const std::string& name, int32_t groupId);
    // The JSON config of the group, else the same name in group 0.
    Ref<TextAsset> LoadConfigSync(const std::string& pathName, const std::string& configName, int32_t groupId,
                                  bool needInstantiate);
    // A level file "levels/<configName>.txt".
    Ref<TextAsset> LoadLevelConfigSync(const std::string& configName, bool needInstantiate);
    // Starts reading a text asset ahead of its use. A load that fails is logged ("<path> not found") and given back
    // after `cacheDuration` seconds; one that succeeds is kept. A negative duration gives nothing back.
    void PreloadAsset(const std::string& path, float cacheDuration);

protected:
    void OnCreated() override;

private:
    template <class T>
    static Ref<T> CopyOf(const Ref<T>& asset) {
        if constexpr (std::is_copy_constructible_v<T>)
            return asset ? MakeRef<T>(*asset) : nullptr;
        else
            return asset;
    }
    template <class T>
    static Loaded<T> FromLoad(const AssetHandle& load, bool needInstantiate);
    template <class T>
    static void RequireInstance(bool needInstantiate);
    template <class T>
    static Handle<T> InstanceAs(const Handle<SceneObject>& instance);
    // An instance of a template that the game builds in code under that exact name, which holds no load; null when
    // there is none.
    static Handle<SceneObject> FromLibrary(const std::string& pathName, SceneObject* parent);

    // The load of a path already made whole, as a kind of asset.
    AssetHandle LoadFixed(const std::type_info& kind, const std::string& fixedPath);
    AssetHandle LoadFixedAsync(const std::type_info& kind, const std::string& fixedPath,
                               Callback<void(const AssetHandle&)> done);
    // An instance of a loaded template under `parent`; null when it cannot be built (logged).
    static Handle<SceneObject> Build(const AssetHandle& templateLoad, SceneObject* parent);
    static Ref<Sprite> SpriteOf(const Ref<PictureAsset>& picture);
    void ForgetPreload(AssetHandle load);

    // Reads started by PreloadAsset, held until given back.
    std::vector<AssetHandle> preloads;
};

template <class T>
void AssetManager::RequireInstance(bool needInstantiate) {
    if constexpr (IsSceneType<T>)
        if (!needInstantiate)
            throw std::logic_error("a scene object or component is loaded as an instance; the template itself is "
                                   "TemplateAsset");
}

template <class T>
AssetManager::Loaded<T> AssetManager::FromLoad(const AssetHandle& load, bool needInstantiate) {
    if (!load)
        return nullptr;
    if constexpr (IsSceneType<T>) {
        return InstanceAs<T>(Build(load, nullptr));
    } else if constexpr (std::is_same_v<T, Texture>) {
        const Ref<PictureAsset> picture = load->Get<PictureAsset>();
        return picture ? picture->texture : nullptr;
    } else if constexpr (std::is_same_v<T, Sprite>) {
        return SpriteOf(load->Get<PictureAsset>());
    } else {
        const Ref<T> asset = load->Get<T>();
        return needInstantiate ? CopyOf(asset) : asset;
    }
}

template <class T>
Handle<T> AssetManager::InstanceAs(const Handle<SceneObject>& instance) {
    if constexpr (std::is_same_v<T, SceneObject>) {
        return instance;
    } else {
        if (!instance)
            return nullptr;
        const Handle<T> component = instance->GetComponent<T>();
        // An instance that carries no such component is of no use to anyone.
        if (!component)
            instance->DestroyImmediately();
        return component;
    }
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadSync(const std::string& pathName, bool needInstantiate,
                                               AssetHandle& assetRequest) {
    RequireInstance<T>(needInstantiate);
    assetRequest = nullptr;
    if (pathName.empty())
        return nullptr;
    if constexpr (IsSceneType<T>)
        if (const Handle<SceneObject> made = FromLibrary(pathName, nullptr))
            return InstanceAs<T>(made);
    if constexpr (std::is_same_v<T, Texture> || std::is_same_v<T, Sprite>)
        assetRequest = LoadFixed(typeid(PictureAsset), FixedPathName<T>(pathName));
    else if constexpr (IsSceneType<T>)
        assetRequest = LoadFixed(typeid(TemplateAsset), FixedPathName<T>(pathName));
    else
        assetRequest = LoadFixed(typeid(T), FixedPathName<T>(pathName));
    return FromLoad<T>(assetRequest, needInstantiate);
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadSync(const std::string& pathName, bool needInstantiate, SceneObject& holder) {
    AssetHandle load;
    Loaded<T> loaded = LoadSync<T>(pathName, needInstantiate, load);
    if (load && load->Error().empty())
        AssetEx::OnDestroyReleaseAsset(holder, load);
    return loaded;
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadPersistentSync(const std::string& pathName, bool needInstantiate) {
    return LoadSync<T>(pathName, needInstantiate, *GetObject());
}

template <class T>
AssetManager::Loaded<T> AssetManager::LoadMomentSync(const std::string& pathName, bool needInstantiate) {
    AssetHandle load;
    Loaded<T> loaded = LoadSync<T>(pathName, needInstantiate, load);
    if (load && load->Error().empty())
        load->Release();
    return loaded;
}

template <class T>
void AssetManager::LoadAsync(const std::string& pathName, bool needInstantiate, Callback<void(Loaded<T>)> cb) {
    RequireInstance<T>(needInstantiate);
    if (pathName.empty()) {
        cb(nullptr);
        return;
    }
    const std::type_info& kind = IsSceneType<T>                                              ? typeid(TemplateAsset)
                                 : (std::is_same_v<T, Texture> || std::is_same_v<T, Sprite>) ? typeid(PictureAsset)
                                                                                             : typeid(T);
    // The callback is owned by whoever asked; a caller that is gone by then hears nothing.
    LoadFixedAsync(kind, FixedPathName<T>(pathName),
                   {Unowned, [cb = std::move(cb), needInstantiate](const AssetHandle& load) mutable {
                        if (cb)
                            cb(FromLoad<T>(load, needInstantiate));
                    }});
}
