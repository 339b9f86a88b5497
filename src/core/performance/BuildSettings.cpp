/*
 * Hands out one shared set of build flags. The first call to Current looks for a JSON asset at
 * resourcePath and turns it into settings through Read; when that yields nothing, it settles for a
 * default instance. Either result stays in a holder obtained from Service, so later calls skip the
 * lookup and callers share the same object.
 */
#include "core/performance/BuildSettings.h"

#include "platform/base/Service.h"
#include "platform/content/Assets.h"

#include <nlohmann/json.hpp>

namespace {

struct CurrentBuildSettings {
    std::shared_ptr<BuildSettings> _current;
};

// The fallback for a key is the field's own initial value, so a JSON without "backend" leaves it
// at "clang". A key that is present with an incompatible type makes value() throw.
std::shared_ptr<BuildSettings> Read(const Json& json) {
    auto settings = std::make_shared<BuildSettings>();
    settings->allowDebugging = json.value("allowDebugging", settings->allowDebugging);
    settings->backend = json.value("backend", settings->backend);
    settings->dev = json.value("dev", settings->dev);
    settings->buildAppBundle = json.value("buildAppBundle", settings->buildAppBundle);
    settings->playerType = json.value("playerType", settings->playerType);
    settings->svnversion = json.value("svnversion", settings->svnversion);
    settings->upload = json.value("upload", settings->upload);
    settings->buildNumber = json.value("buildNumber", settings->buildNumber);
    settings->originalApk = json.value("originalApk", settings->originalApk);
    settings->binaryMode = json.value("binaryMode", settings->binaryMode);
    settings->exportAsGoogleAndroidProject =
        json.value("exportAsGoogleAndroidProject", settings->exportAsGoogleAndroidProject);
    settings->disableBitcode = json.value("disableBitcode", settings->disableBitcode);
    settings->IsChinese = json.value("IsChinese", settings->IsChinese);
    return settings;
}

} // namespace

std::shared_ptr<BuildSettings> BuildSettings::Current() {
    CurrentBuildSettings& current = Service<CurrentBuildSettings>();
    if (!current._current) {
        Assets& assets = Service<Assets>();
        if (assets.Exists(typeid(JsonAsset), resourcePath)) {
            if (const Ref<JsonAsset> asset = assets.Load<JsonAsset>(resourcePath)->Get<JsonAsset>())
                current._current = Read(asset->value);
        }
        // Storing the defaults also ends the search: an asset that turns up later is not read.
        if (!current._current)
            current._current = std::make_shared<BuildSettings>();
    }
    return current._current;
}

bool BuildSettings::finalBuild() const {
    return true;
}

std::string BuildSettings::buildEnv() const {
    return "FINAL";
}
