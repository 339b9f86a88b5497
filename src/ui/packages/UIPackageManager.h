#pragma once

#include "core/ZSingleton.h"

#include "platform/base/Ref.h"

#include <string>
#include <vector>

class AssetLoad;

// Adds the designed packages to the toolkit from the content bundles, and picks the package language branch from the
// player's language setting, or the device's language, the first time a package is added.
class UIPackageManager : public ZSingleton<UIPackageManager> {
public:
    // The package's description in the bundles.
    static std::string DescriptionPath(const std::string& packageName);

    // True once the package is there, loading it when needed. A package this adds stays for the whole run; windows
    // take their own holds on it.
    bool AddPackage(const std::string& packageName);
    // Adds the package from the built-in content by name, as the toolkit does by itself.
    bool AddResourcePackage(const std::string& packageName);
    // Reads the package's description ahead of its first use (AssetManager::PreloadAsset).
    void PreloadAsset(const std::string& packageName, float cacheDuration);

protected:
    // Makes the toolkit's loaders fetch their pictures through the asset manager.
    void OnCreated() override;
};
