/*
 * Turns a requested path into a decoded asset that loads of the same file and kind share. Load
 * does the work at once, while LoadAsync queues it for Poll in a later frame; both go through Run,
 * which finds the stored path, tries the cache and otherwise reads and decodes the file. The cache
 * holds weak pointers, so the load handles and other references decide how long an asset lives.
 * Loaders must be registered before a load of their kind runs, which the constructor does for the
 * built-in and default ones.
 */
#include "platform/content/Assets.h"

#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/base/TypeName.h"
#include "platform/content/ContentFiles.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/TreeBuilder.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace {

// Whether the tree or one of its children names a template it extends.
bool ExtendsAnother(const Json& node) {
    if (!node.is_object())
        return false;
    if (node.contains("extends"))
        return true;
    const auto children = node.find("children");
    return children != node.end() && children->is_array() &&
           std::any_of(children->begin(), children->end(), [](const Json& child) { return ExtendsAnother(child); });
}

// A function-local static is built on first use, so registrations made during static
// initialisation find it whatever order their source files are initialised in.
std::vector<void (*)(Assets&)>& DefaultLoaders() {
    // Filled during static initialisation only, by AssetLoaderRegistration.
    static std::vector<void (*)(Assets&)> loaders;
    return loaders;
}

// The kind is part of the key because one file can be loaded both as text and as JSON, which are
// separate assets.
std::string CacheKey(std::type_index kind, std::string_view path) {
    return fmt::format("{}|{}", kind.name(), path);
}

void RegisterBuiltInLoaders(Assets& assets) {
    assets.RegisterLoader<TextAsset>({"txt", "json", "bytes", "lua.txt", "lua"},
                                     [](std::string bytes, const std::string&) {
                                         auto asset = MakeRef<TextAsset>();
                                         asset->text = std::move(bytes);
                                         return asset;
                                     });
    assets.RegisterLoader<BytesAsset>({"bytes"}, [](std::string bytes, const std::string&) {
        auto asset = MakeRef<BytesAsset>();
        asset->bytes = std::move(bytes);
        return asset;
    });
    assets.RegisterLoader<JsonAsset>({"json", "json.txt"}, [](std::string bytes, const std::string&) {
        auto asset = MakeRef<JsonAsset>();
        // Malformed JSON throws here; Run catches it and turns it into the load's error.
        asset->value = Json::parse(bytes);
        return asset;
    });
    assets.RegisterLoader<TemplateAsset>({"prefab"}, [](std::string bytes, const std::string&) {
        auto asset = MakeRef<TemplateAsset>();
        asset->tree = Json::parse(bytes);
        // A tree that extends others is whole only once its bases are applied, which is where it is built.
        if (!ExtendsAnother(asset->tree))
            TreeBuilder::Check(asset->tree);
        return asset;
    });
}

} // namespace

void Assets::AddDefaultLoader(void (*registerLoader)(Assets&)) {
    // Only constructors that run later see the addition; an Assets service that already exists
    // does not change.
    DefaultLoaders().push_back(registerLoader);
}

Assets::Assets() {
    // The built-in loaders come first, so a default loader for the same kind replaces the built-in
    // one.
    RegisterBuiltInLoaders(*this);
    for (const auto registerLoader : DefaultLoaders())
        registerLoader(*this);
    FrameLoop::AddStep(FramePhase::Poll, {this, &Assets::Poll});
}

void Assets::RegisterLoader(std::type_index kind, std::vector<std::string> extensions, Decoder decode) {
    loaders[kind] = {std::move(extensions), std::move(decode)};
}

bool Assets::HasLoader(std::type_index kind) const {
    return loaders.contains(kind);
}

AssetHandle Assets::Load(const std::type_info& kind, std::string_view path) {
    auto load = MakeRef<AssetLoad>();
    load->kind = &kind;
    load->requested = std::string(path);
    // A failure is recorded in the load, so the caller gets a handle either way and has to look at
    // Succeeded or Error.
    Run(*load);
    return load;
}

AssetHandle Assets::LoadAsync(const std::type_info& kind, std::string_view path,
                              Callback<void(const AssetHandle&)> done) {
    auto load = MakeRef<AssetLoad>();
    load->kind = &kind;
    load->requested = std::string(path);
    load->onDone = std::move(done);
    load->askedInFrame = Time::FrameCount();
    queued.push_back(load);
    return load;
}

void Assets::Poll() {
    // A load completes in a later frame than the one it was asked for in, also when asked for earlier in this poll.
    std::vector<AssetHandle> due;
    // A load asked for in frame 41 stays queued through that frame and is due from frame 42. Due
    // loads move to their own list because a callback may call LoadAsync, which adds to queued and
    // would upset a loop over it.
    std::erase_if(queued, [&](const AssetHandle& load) {
        if (load->askedInFrame == Time::FrameCount())
            return false;
        due.push_back(load);
        return true;
    });
    for (const AssetHandle& load : due) {
        Run(*load);
        // The callback leaves the load before it runs. One that captured its own handle would
        // otherwise form a cycle that keeps the load and its asset alive.
        Log::Guard([&] { std::exchange(load->onDone, nullptr)(load); });
    }
}

void Assets::Run(AssetLoad& load) {
    // Set first, so each early return below leaves a finished load, with either an asset or an
    // error.
    load.done = true;
    auto fail = [&](std::string error) {
        load.error = std::move(error);
        Log::Error(load.error);
    };
    const auto loader = loaders.find(*load.kind);
    if (loader == loaders.end())
        return fail(fmt::format("no loader for {} assets, asked for '{}'", ShortTypeName(*load.kind), load.requested));
    std::string error;
    const std::string lookup = LookupPath(load.requested);
    // The name from the custom load path is normalized too, so it has to meet the same rules as a
    // plain request. An empty result is a refusal, explained in error.
    const std::string normal = ContentFiles::Normalize(lookup, &error);
    if (normal.empty())
        return fail(error);
    ContentLibrary& library = Service<ContentLibrary>();
    load.path = library.Resolve(normal, loader->second.extensions);
    if (load.path.empty())
        return fail(lookup == load.requested
                        ? fmt::format("no asset '{}'", load.requested)
                        : fmt::format("no asset '{}' (looked up as '{}')", load.requested, lookup));

    // The key uses the stored path, so requests with and without the extension meet in one entry
    // when they resolve to the same file.
    const std::string key = CacheKey(*load.kind, load.path);
    if (const auto cached = cache.find(key); cached != cache.end()) {
        // The entry may outlive its asset; lock then gives nothing, and the entry is dropped and
        // the file read again.
        if (auto asset = cached->second.lock()) {
            load.asset = std::move(asset);
            return;
        }
        cache.erase(cached);
    }
    auto bytes = library.Read(load.path, error);
    if (!bytes)
        return fail(error);
    try {
        Ref<Asset> asset = loader->second.decode(std::move(*bytes), load.path);
        // A decoder that returns nothing is treated like one that throws.
        if (!asset)
            throw std::runtime_error("nothing came of it");
        asset->path = load.path;
        // Cached only after decoding succeeds, so a damaged file is read afresh on the next load.
        cache[key] = asset;
        load.asset = std::move(asset);
    } catch (const std::exception& failure) {
        fail(fmt::format("the asset '{}' is damaged: {}", load.path, failure.what()));
    }
}

void Assets::SetCustomLoadPath(LoadPath path) {
    customLoadPath = std::move(path);
}

std::string Assets::LookupPath(std::string_view requested) const {
    std::string path(requested);
    if (customLoadPath)
        if (std::optional<std::string> name = customLoadPath(path))
            return std::move(*name);
    return path;
}

std::string Assets::LoadText(std::string_view path) {
    // The handle lasts only for this call, so the text is copied out. An empty file and a failed
    // load both give an empty string.
    const AssetHandle load = Load<TextAsset>(path);
    const auto text = load->Get<TextAsset>();
    return text ? text->text : std::string();
}

bool Assets::Exists(std::type_index kind, std::string_view path) const {
    const auto loader = loaders.find(kind);
    const std::string normal = ContentFiles::Normalize(LookupPath(path));
    // The file is neither read nor decoded, so a damaged one still exists by this test.
    return loader != loaders.end() && !normal.empty() &&
           !Service<ContentLibrary>().Resolve(normal, loader->second.extensions).empty();
}

long Assets::UseCount(std::type_index kind, std::string_view storedPath) const {
    // The path is used as given, without lookup or completion, so pass what AssetLoad::Path
    // returns. An entry whose asset is gone counts 0, like a missing one.
    const auto cached = cache.find(CacheKey(kind, storedPath));
    return cached == cache.end() ? 0 : cached->second.use_count();
}

void Assets::UnloadUnused() {
    // Only expired entries go; an asset still held stays in the cache, and later loads go on
    // sharing it.
    std::erase_if(cache, [](const auto& entry) { return entry.second.expired(); });
}
