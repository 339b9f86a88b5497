#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Json.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

// Something loaded from the content bundles. Each kind of asset derives from this and has a loader.
class Asset {
public:
    virtual ~Asset() = default;

    // The path it was stored under.
    std::string path;
};

// A file read as text, whatever its extension.
class TextAsset : public Asset {
public:
    std::string text;
};

// A file read as raw bytes.
class BytesAsset : public Asset {
public:
    std::string bytes;
};

class JsonAsset : public Asset {
public:
    Json value;
};

// A scene-object template, checked when it loads; see TreeBuilder for its form.
class TemplateAsset : public Asset {
public:
    Json tree;
};

// One load of one asset. It holds the asset, and so keeps it in memory, until released or destroyed. A routine can
// wait for it. A load that failed is done, holds no asset and says why.
class AssetLoad : public Operation {
public:
    bool IsDone() const override { return done; }
    // Empty when the load succeeded.
    const std::string& Error() const { return error; }
    bool Succeeded() const { return done && error.empty(); }
    // The path asked for and, once found, the path as stored.
    const std::string& RequestedPath() const { return requested; }
    const std::string& Path() const { return path; }

    Ref<Asset> GetAsset() const { return asset; }
    // Empty when nothing was loaded or it is of another kind.
    template <class T>
    Ref<T> Get() const {
        return asset.As<T>();
    }
    void Release() { asset = nullptr; }
    bool IsReleased() const { return done && !asset; }

private:
    friend class Assets;

    bool done = false;
    std::string requested;
    std::string path;
    std::string error;
    int64_t askedInFrame = 0;
    Ref<Asset> asset;
    const std::type_info* kind = &typeid(Asset);
    Callback<void(const Ref<AssetLoad>&)> onDone;
};

using AssetHandle = Ref<AssetLoad>;

// Loads assets from the ContentLibrary by path, without regard to case, the extension optional. A service.
//
// A loader is registered for each kind of asset, with the extensions that complete a path given without one. Loads of
// one stored path as one kind share the asset while any handle holds it. A missing or damaged file is an error on its
// handle and in the log, never a crash; a path that would leave the content root is refused.
class Assets : public Object {
public:
    // Makes an asset from a file's bytes; throws when the bytes are not what the kind needs.
    using Decoder = std::function<Ref<Asset>(std::string bytes, const std::string& path)>;

    Assets();

    void RegisterLoader(std::type_index kind, std::vector<std::string> extensions, Decoder decode);
    template <class T>
    void RegisterLoader(std::vector<std::string> extensions, Decoder decode) {
        RegisterLoader(typeid(T), std::move(extensions), std::move(decode));
    }
    bool HasLoader(std::type_index kind) const;

    // Done before it returns.
    AssetHandle Load(const std::type_info& kind, std::string_view path);
    template <class T>
    AssetHandle Load(std::string_view path) {
        return Load(typeid(T), path);
    }

    // Done in a later frame, when `done` is called; never inside this call.
    AssetHandle LoadAsync(const std::type_info& kind, std::string_view path,
                          Callback<void(const AssetHandle&)> done = {});
    template <class T>
    AssetHandle LoadAsync(std::string_view path, Callback<void(const AssetHandle&)> done = {}) {
        return LoadAsync(typeid(T), path, std::move(done));
    }

    // Names the file that a requested path is looked up under instead, or nothing to keep the path; asked for every
    // load and existence check. One at a time: a second replaces the first, an empty one removes it.
    using LoadPath = std::function<std::optional<std::string>(const std::string& path)>;
    void SetCustomLoadPath(LoadPath path);

    // The text of a text asset; empty when there is none.
    std::string LoadText(std::string_view path);
    // Whether a path, completed for the kind, names a stored file.
    bool Exists(std::type_index kind, std::string_view path) const;
    // Forgets assets that no handle holds any more; they are freed as their last handle goes in any case.
    void UnloadUnused();
    // How many handles hold the asset stored under `path` as `kind`.
    long UseCount(std::type_index kind, std::string_view storedPath) const;

    // Where loaders of other parts of the platform are added, once for every new Assets service:
    //
    //     const AssetLoaderRegistration soundLoader([](Assets& assets) { assets.RegisterLoader<SoundClip>(...); });
    static void AddDefaultLoader(void (*registerLoader)(Assets&));

private:
    struct Loader {
        std::vector<std::string> extensions;
        Decoder decode;
    };

    void Run(AssetLoad& load);
    // The path to look a request up under: the custom load path's name for it, or the request itself.
    std::string LookupPath(std::string_view requested) const;
    void Poll();

    std::unordered_map<std::type_index, Loader> loaders;
    LoadPath customLoadPath;
    // Shared assets by kind and stored path; an entry whose asset is gone is dropped on the next load of it.
    std::unordered_map<std::string, std::weak_ptr<Asset>> cache;
    std::vector<AssetHandle> queued;
};

// Registers a loader with every Assets service from the start; used at namespace scope.
struct AssetLoaderRegistration {
    explicit AssetLoaderRegistration(void (*registerLoader)(Assets&)) { Assets::AddDefaultLoader(registerLoader); }
};
