#pragma once

#include "app/content/AssetManager.h"
#include "core/ZSingleton.h"
#include "platform/base/Routine.h"

#include <string>

// The older loader, kept for the code and scripts that still call it: synchronous loads go through the asset
// manager and stay for the run; asynchronous ones arrive in a later frame.
class ZResourceManager : public ZSingleton<ZResourceManager> {
public:
    template <class T>
    AssetManager::Loaded<T> CreateSync(const std::string& pathName, bool needInstantiate) {
        return AssetManager::Instance()->LoadPersistentSync<T>(pathName, needInstantiate);
    }
    // `callback` is called exactly once: at once with nothing for an empty path, else when the load has ended.
    template <class T>
    void CreateAsync(const std::string& pathName, bool needInstantiate,
                     Callback<void(AssetManager::Loaded<T>)> callback) {
        if (pathName.empty()) {
            callback(nullptr);
            return;
        }
        LogAsyncStart(pathName);
        AssetManager::Instance()->LoadAsync<T>(pathName, needInstantiate, std::move(callback));
    }
    // Forgets the assets that nothing holds any more. There is no collector to run, so `isGc` changes nothing.
    void UnloadUnusedAssets(bool isGc);

private:
    void LogAsyncStart(const std::string& pathName);
};
