// The row operations that read list columns by position, and the furniture's default paths.

#include "schema/tables/Daily.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "schema/tables/Story.h"

#include <fmt/format.h>

namespace {

// The answer for a position outside the list. A list that holds -1 itself reads the same, so a
// caller cannot tell the two cases apart.
constexpr int32_t noNumber = -1;
// Furniture ids carry their room in the digits above the last four.
constexpr int32_t furniturePerRoom = 10000;

int32_t NumberAt(const std::vector<int32_t>& list, int32_t idx) {
    // With three entries the positions 0 to 2 pass, while -1 and 3 give noNumber; an empty list
    // turns down every position. The sign is tested before the cast, because a negative number
    // would become a huge size_t.
    if (idx < 0 || static_cast<size_t>(idx) >= list.size())
        return noNumber;
    return list[static_cast<size_t>(idx)];
}

// Nothing, not "", stands for a position outside the list, so an empty text stored in the list can
// still be told from a missing entry.
std::optional<std::string> TextAt(const std::vector<std::string>& list, int32_t idx) {
    if (idx < 0 || static_cast<size_t>(idx) >= list.size())
        return std::nullopt;
    return list[static_cast<size_t>(idx)];
}

} // namespace

std::optional<std::string> Config::BoosterConfig::Row::GetResourceSubByIndex(int32_t idx) const {
    return TextAt(ResourceSub, idx);
}

int32_t Config::FurnitureGroupConfig::Row::GetSelectShowByIndex(int32_t idx) const {
    return NumberAt(SelectShow, idx);
}

int32_t Config::FurnitureGroupConfig::Row::GetShowPriceTypeByIndex(int32_t idx) const {
    return NumberAt(ShowPriceType, idx);
}

int32_t Config::FurnitureGroupConfig::Row::GetShowPriceNumByIndex(int32_t idx) const {
    return NumberAt(ShowPriceNum, idx);
}

int32_t Config::GameConfig::Row::GetM3CoinLevelMultiplyGemByIndex(int32_t idx) const {
    return NumberAt(M3CoinLevelMultiplyGem, idx);
}

int32_t Config::HouseConfig::Row::GetRoomByIndex(int32_t idx) const {
    return NumberAt(Room, idx);
}

int32_t Config::IapStoreConfig::Row::GetRemoveAdsOrderByIndex(int32_t idx) const {
    return NumberAt(RemoveAdsOrder, idx);
}

int32_t Config::LevelChestConfig::Row::GetItemIdByIndex(int32_t idx) const {
    return NumberAt(ItemId, idx);
}

// Each of the chest's lists is checked against its own length. Where they differ in length, one
// position can give an id here and noNumber there.
int32_t Config::LevelChestConfig::Row::GetItemNumByIndex(int32_t idx) const {
    return NumberAt(ItemNum, idx);
}

int32_t Config::LevelChestConfig::Row::GetItemWeightByIndex(int32_t idx) const {
    return NumberAt(ItemWeight, idx);
}

std::optional<std::string> Config::M3LevelConfig::Row::GetTutorialLevelFileByIndex(int32_t idx) const {
    return TextAt(TutorialLevelFile, idx);
}

int32_t Config::M3LevelConfig::Row::GetDifficultyMoveReduceByIndex(int32_t idx) const {
    return NumberAt(DifficultyMoveReduce, idx);
}

std::optional<std::string> Config::M3TimesPriceConfig::Row::GetExtraBoosterByIndex(int32_t idx) const {
    return TextAt(ExtraBooster, idx);
}

int32_t Config::M3TimesPriceConfig::Row::GetExtraBoosterNumByIndex(int32_t idx) const {
    return NumberAt(ExtraBoosterNum, idx);
}

int32_t Config::MonthlySignInConfig::Row::GetDayItemIdByIndex(int32_t idx) const {
    return NumberAt(DayItemId, idx);
}

int32_t Config::MonthlySignInConfig::Row::GetDayItemNumByIndex(int32_t idx) const {
    return NumberAt(DayItemNum, idx);
}

int32_t Config::QuestActivityRewardConfig::Row::GetRewardItemByIndex(int32_t idx) const {
    return NumberAt(RewardItem, idx);
}

int32_t Config::QuestActivityRewardConfig::Row::GetRewardItemNumByIndex(int32_t idx) const {
    return NumberAt(RewardItemNum, idx);
}

int32_t Config::StoryConfig::Row::GetDialogByIndex(int32_t idx) const {
    return NumberAt(Dialog, idx);
}

int32_t Config::StoryConfig::Row::GetNextEventTypeByIndex(int32_t idx) const {
    return NumberAt(NextEventType, idx);
}

// The bounds are those of the parameter list alone, so a position that has an event type may still
// have no parameter.
std::optional<std::string> Config::StoryConfig::Row::GetNextEventParamByIndex(int32_t idx) const {
    return TextAt(NextEventParam, idx);
}

// A path filled in the table wins; the default is worked out on each call and is not stored in the
// row.
std::string Config::FurnitureConfig::Row::_Icon() const {
    if (!Icon.empty())
        return Icon;
    // The integer division drops the last four digits: id 120034 gives room 12 and
    // "rooms/room12/icon/120034.png". An id below 10000 lands in room 0.
    return fmt::format("rooms/room{0}/icon/{1}.png", Id / furniturePerRoom, Id);
}

std::string Config::FurnitureConfig::Row::_ArtRes() const {
    if (!ArtRes.empty())
        return ArtRes;
    // Id 50007 gives "rooms/room5/prefabs/50007.prefab".
    return fmt::format("rooms/room{0}/prefabs/{1}.prefab", Id / furniturePerRoom, Id);
}
