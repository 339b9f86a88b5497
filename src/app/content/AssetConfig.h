#pragma once

#include "platform/base/OrderedMap.h"

#include <optional>
#include <string>
#include <vector>

// A content group as the downloads know it: its name is the one used everywhere ("Base", "Room1", ...).
struct AssetGroup {
    std::string name;
};

// The content groups that the game downloads: the preload group, the base group and one group per room. A service,
// filled from the installed content: the group "Base", the groups "Room" followed by a room id and, when the content
// has one, the group "Preload".
class AssetConfig {
public:
    AssetConfig();

    std::optional<AssetGroup> preloadAssetGroup;
    std::optional<AssetGroup> baseAssetGroup;
    std::vector<AssetGroup> roomAssetGroups;

    // Nothing for a group that is not listed.
    std::optional<AssetGroup> GetAssetGroup(const std::string& group) const;
    // Preload, base, then the rooms in their order.
    std::vector<AssetGroup> GetAssetGroups() const;
    void Dump();

    // Lists the groups under their names; a second group with a name already listed is a configuration error.
    void BuildAssetGroups();

private:
    void AddAssetGroup(const std::optional<AssetGroup>& group);

    OrderedMap<std::string, AssetGroup> _assetGroups;
};
