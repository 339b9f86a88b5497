/*
 * Adds interface packages to the toolkit and sets the language branch while none is set. Failures
 * to add a package are logged and returned as false, so callers must check the result. On creation
 * it also installs the loader class that the toolkit uses for pictures.
 */
#include "ui/packages/UIPackageManager.h"

#include "analytics/ZPlatformUtils.h"
#include "app/content/AssetManager.h"
#include "app/content/ResGLoader.h"
#include "platform/base/Log.h"
#include "platform/content/Assets.h"
#include "platform/content/Settings.h"
#include "platform/widgets/Packages.h"

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* languageSetting = "UserSetLanguage";

} // namespace

std::string UIPackageManager::DescriptionPath(const std::string& packageName) {
    return "assets/arts/ui/packages/" + packageName;
}

bool UIPackageManager::AddPackage(const std::string& packageName) {
    Packages& packages = Service<Packages>();
    // A package that is already present is not added again, but the branch check below still runs.
    if (!packages.HasPackage(packageName)) {
        try {
            packages.AddPackage(packageName);
        } catch (const std::exception& error) {
            Log::Exception(error);
            return false;
        }
    }
    // The player's language, or the device's until the player has chosen one.
    if (packages.Branch().empty()) {
        std::string branch =
            Service<Settings>().GetString(languageSetting, ZPlatformUtils::Instance()->GetSystemLanguage());
        // The branch name is lower-cased, so "German" selects "german".
        std::transform(branch.begin(), branch.end(), branch.begin(), [](unsigned char c) { return std::tolower(c); });
        // An empty name is not set, so the next AddPackage call tries to choose a branch again.
        if (!branch.empty())
            packages.SetBranch(branch);
    }
    return true;
}

// Unlike AddPackage, this neither checks for an existing package nor chooses a branch.
bool UIPackageManager::AddResourcePackage(const std::string& packageName) {
    try {
        Service<Packages>().AddPackage(packageName);
        return true;
    } catch (const std::exception& error) {
        Log::Exception(error);
        return false;
    }
}

void UIPackageManager::PreloadAsset(const std::string& packageName, float cacheDuration) {
    AssetManager::Instance()->PreloadAsset(DescriptionPath(packageName), cacheDuration);
}

void UIPackageManager::OnCreated() {
    ZSingleton::OnCreated();
    // Pictures in loaders are fetched and held through the asset manager.
    Service<Packages>().SetLoaderClass([] { return std::make_unique<ResGLoader>(); });
}
