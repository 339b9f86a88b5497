#include "app/content/ZResourceManager.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"

void ZResourceManager::UnloadUnusedAssets(bool isGc) {
    // Assets are freed as their last holder lets go, so there is nothing further to collect.
    static_cast<void>(isGc);
    Service<Assets>().UnloadUnused();
}

void ZResourceManager::LogAsyncStart(const std::string& pathName) {
    Log::Info("Create resource async: " + pathName);
}
