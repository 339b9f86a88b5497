/*
 * Sorts the installed content groups by name into preload, base and rooms, and leaves out groups
 * with other names. The constructor fills the public members, and BuildAssetGroups then derives
 * the name index that the lookups read. A later change to those members therefore reaches the
 * lookups only after another BuildAssetGroups call.
 */
#include "app/content/AssetConfig.h"

#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>

namespace {

constexpr std::string_view baseGroupName = "Base";
constexpr std::string_view preloadGroupName = "Preload";
constexpr std::string_view roomGroupPrefix = "Room";

// Accepts the prefix followed by digits only: "Room12" passes, "Room" and "Room1a" do not. The
// length test is needed because all_of is true for an empty id.
bool IsRoomGroup(std::string_view name) {
    if (!name.starts_with(roomGroupPrefix) || name.size() == roomGroupPrefix.size())
        return false;
    const std::string_view id = name.substr(roomGroupPrefix.size());
    // The cast matters: isdigit is undefined for negative values, which a plain char can hold.
    return std::ranges::all_of(id, [](char character) { return std::isdigit(static_cast<unsigned char>(character)); });
}

} // namespace

AssetConfig::AssetConfig() {
    for (const ContentLibrary::Group& group : Service<ContentLibrary>().Groups()) {
        if (group.name == baseGroupName)
            baseAssetGroup = AssetGroup{group.name};
        else if (group.name == preloadGroupName)
            preloadAssetGroup = AssetGroup{group.name};
        else if (IsRoomGroup(group.name))
            roomAssetGroups.push_back(AssetGroup{group.name});
    }
    BuildAssetGroups();
}

void AssetConfig::BuildAssetGroups() {
    // Starting from empty keeps a second call from reporting the groups of the first as
    // duplicates.
    _assetGroups = {};
    AddAssetGroup(preloadAssetGroup);
    AddAssetGroup(baseAssetGroup);
    for (const AssetGroup& group : roomAssetGroups)
        AddAssetGroup(group);
}

void AssetConfig::AddAssetGroup(const std::optional<AssetGroup>& group) {
    if (!group)
        return;
    if (!_assetGroups.emplace(group->name, *group).second)
        Log::Error(fmt::format("the content group {} is listed twice; the first one is kept", group->name));
}

std::optional<AssetGroup> AssetConfig::GetAssetGroup(const std::string& group) const {
    if (!_assetGroups.contains(group))
        return std::nullopt;
    return _assetGroups.at(group);
}

std::vector<AssetGroup> AssetConfig::GetAssetGroups() const {
    std::vector<AssetGroup> groups;
    groups.reserve(_assetGroups.size());
    for (const auto& [name, group] : _assetGroups)
        groups.push_back(group);
    return groups;
}

void AssetConfig::Dump() {}
