#pragma once

#include "platform/content/Assets.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

#include <vector>

// Ties loads to the life of a scene object: they are given back when it is destroyed.
namespace AssetEx {

// Empty loads are skipped. Gives `sceneObject` back, so that calls can be chained.
SceneObject& OnDestroyReleaseAsset(SceneObject& sceneObject, const AssetHandle& assetRequest);
SceneObject& OnDestroyReleaseAsset(SceneObject& sceneObject, const std::vector<AssetHandle>& assetRequests);

} // namespace AssetEx

// Holds the loads tied to its object, one for each asset, and gives them back when the object goes.
class AssetReleaseOnDestroy : public Component {
public:
    void Hold(const AssetHandle& load);
    const std::vector<AssetHandle>& Held() const { return held; }

protected:
    void OnDestroyed() override;

private:
    std::vector<AssetHandle> held;
};
