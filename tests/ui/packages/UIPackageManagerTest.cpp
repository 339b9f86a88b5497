/*
 * Checks that adding a package through UIPackageManager gives Packages a branch when it has none:
 * the language saved in the settings, in lower case, or the device's language when none is saved.
 * The branch and the setting live in services outside the test, so each case puts both into a
 * known state first and the end clears them again.
 */
#include "ui/packages/UIPackageManager.h"

#include "analytics/ZPlatformUtils.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/Settings.h"
#include "platform/widgets/Packages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr const char* languageSetting = "UserSetLanguage";

std::string Lower(std::string text) {
    // The parameter is unsigned because tolower is undefined for negative values other than EOF.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

TEST(UIPackageManager, TakesItsBranchFromThePlayersLanguageElseTheDevicesAndKeepsIt) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Packages& packages = Service<Packages>();
    Settings& settings = Service<Settings>();
    const std::string device = Lower(ZPlatformUtils::Instance()->GetSystemLanguage());
    ASSERT_FALSE(device.empty());
    const struct {
        const char* chosen;
        std::string branch;
    } cases[] = {{nullptr, device}, {"KR", "kr"}};
    for (const auto& language : cases) {
        // Only an empty branch is filled in by AddPackage; without this line the second case would
        // still see the device's branch.
        packages.SetBranch("");
        if (language.chosen)
            settings.SetString(languageSetting, language.chosen);
        else
            settings.DeleteKey(languageSetting);
        ASSERT_TRUE(UIPackageManager::Instance()->AddPackage("Common"));
        EXPECT_EQ(packages.Branch(), language.branch) << (language.chosen ? language.chosen : "device");
        // A branch once set is the language panel's to change.
        settings.SetString(languageSetting, "TR");
        ASSERT_TRUE(UIPackageManager::Instance()->AddPackage("Common"));
        EXPECT_EQ(packages.Branch(), language.branch);
    }
    packages.SetBranch("");
    settings.DeleteKey(languageSetting);
}

} // namespace
