#include "app/content/AssetManager.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view artRoot = "assets/arts/";
constexpr std::string_view assetsRoot = "assets/";

std::string Lower(std::string text) {
    std::ranges::transform(text, text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

} // namespace

std::string AssetManager::AppendExtension(const std::string& name, const std::string& extension) {
    const size_t slash = name.find_last_of('/');
    const size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        return name;
    return name + "." + extension;
}

std::string AssetManager::FixedPathName(const std::string& pathName, AssetKind kind) {
    std::string path = Lower(pathName).starts_with(artRoot) ? pathName : "Assets/Arts/" + pathName;
    switch (kind) {
    case AssetKind::Template: path = AppendExtension(path, "prefab"); break;
    case AssetKind::Texture: path = AppendExtension(path, "png"); break;
    case AssetKind::Data: path = AppendExtension(path, "asset"); break;
    case AssetKind::Other: break;
    }
    return Lower(path);
}

std::string AssetManager::BundleAddress(const std::string& path) {
    const std::string lower = Lower(path);
    if (lower.starts_with(artRoot))
        return lower;
    if (lower.starts_with(assetsRoot))
        return std::string(artRoot) + lower.substr(assetsRoot.size());
    return std::string(artRoot) + lower;
}

std::optional<std::string> AssetManager::LoadMomentSync(const std::string& pathName) {
    if (pathName.empty())
        return std::nullopt;
    std::string error;
    std::optional<std::string> bytes = Service<ContentLibrary>().Read(BundleAddress(pathName), error);
    if (!bytes)
        Log::Error(pathName + " not found: " + error);
    return bytes;
}

std::string AssetManager::LoadText(const std::string& path) {
    return LoadMomentSync(path).value_or(std::string());
}

std::optional<std::string> AssetManager::LoadConfigBinSync(const std::string& name) {
    std::string error;
    return Service<ContentLibrary>().Read(FixedPathName(name, AssetKind::Other), error);
}

std::optional<std::string> AssetManager::LoadConfigSync(const std::string& name) {
    return LoadConfigBinSync(name);
}
