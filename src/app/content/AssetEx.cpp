#include "app/content/AssetEx.h"

#include <algorithm>

SceneObject& AssetEx::OnDestroyReleaseAsset(SceneObject& sceneObject, const AssetHandle& assetRequest) {
    if (assetRequest)
        sceneObject.GetOrAddComponent<AssetReleaseOnDestroy>()->Hold(assetRequest);
    return sceneObject;
}

SceneObject& AssetEx::OnDestroyReleaseAsset(SceneObject& sceneObject, const std::vector<AssetHandle>& assetRequests) {
    for (const AssetHandle& load : assetRequests)
        OnDestroyReleaseAsset(sceneObject, load);
    return sceneObject;
}

void AssetReleaseOnDestroy::Hold(const AssetHandle& load) {
    // One hold on an asset is enough: an object that loads the same asset again and again holds it once.
    const Ref<Asset> asset = load->GetAsset();
    if (asset && std::ranges::any_of(held, [&](const AssetHandle& kept) { return kept->GetAsset() == asset; })) {
        load->Release();
        return;
    }
    held.push_back(load);
}

void AssetReleaseOnDestroy::OnDestroyed() {
    for (const AssetHandle& load : held)
        load->Release();
    held.clear();
}
