#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/TableConfigs.h"

#include <cstdint>
#include <string>
#include <vector>

// Lookups that combine config tables with one another or with the player's data, so that features need not scan
// the tables themselves. Rows are read in table order; "first" means first in that order.
//
// Three answers are cached for the whole process: item ids by kind and parameter (misses too), the beginner packs
// and the bad words. The first two keep their answers after a table reload or a server merge until Reset; the bad
// words are read once, on the first test, and kept.
class ZGameTableTools {
public:
    // Items.
    static int32_t GetItemId(int32_t itemType, const std::string& id);
    static std::string GetItemIcon(int32_t itemId);
    // Throws std::invalid_argument when the item's parameter is not a whole number.
    static Ref<Config::FurnitureConfig::Row> GetFurnitureEntryFromItemId(int32_t itemId);
    static Ref<Config::FurnitureGroupConfig::Row> GetFurnitureGroupByItemId(int32_t itemId);

    // Store packs.
    static const std::vector<Ref<Config::IapStoreConfig::Row>>& GetBeginnerPackEntries();
    // Seconds; 1 for a pack without a time limit.
    static int32_t GetPackLeftTime(const Config::IapStoreConfig::Row& entry);
    static int32_t GetPurchaseCount(const Config::IapStoreConfig::Row& entry);
    static bool IsBeginnerPackUnlocked();
    static bool HasActiveBeginnerPack();

    // Daily features.
    static Ref<Config::DailyQuestConfig::Row> GetDailyTaskCfg(int32_t taskType);
    static std::vector<Ref<Config::QuestActivityRewardConfig::Row>> GetDailyActivityChestItems();
    static std::vector<Ref<Config::QuestActivityRewardConfig::Row>> GetWeeklyActivityChestItems();
    static Ref<Config::QuestActivityRewardConfig::Row> GetChestItem(int32_t id);
    static Ref<Config::QuestActivityRewardConfig::Row> GetSmallestDailyChest();
    // The table's first row, logged, when no row has that month.
    static Ref<Config::MonthlySignInConfig::Row> GetMonthlySignInCfg(int32_t year, int32_t month);
    static int32_t MonthlySignInOpenLevel();
    static int32_t DailyTaskOpenLevel();
    static Ref<Config::BonusGiftConfig::Row> GetLevelBonusGift(int32_t level);

    // Player names. A non-strict bad word matches anywhere; a strict one only a text of its own length.
    static bool ContainsBadWord(const std::string& input);
    // Tests every piece of the name between spaces.
    static bool IsNickNameBadWord(const std::string& input);

    // Home.
    static std::vector<Ref<Config::FurnitureGroupConfig::Row>> GetFurGroupsByRoomId(int32_t roomId);
    static bool IsSpecialPriceType(const Config::FurnitureGroupConfig::Row& entry);
    static Ref<Config::FurnitureGroupConfig::Row> FindGroupForFurniture(int32_t furnitureId);
    static Ref<Config::RoomConfig::Row> FindRoomForFurnitureGroup(int32_t groupId);
    static Ref<Config::HouseConfig::Row> FindHouseForRoom(int32_t roomId);
    // One of the first four groups, by id, of its room that need no other group.
    static bool IsFurnitureGroupDefault(int32_t furnitureGroupId);
    // The last group in table order that shows the furniture gives the price; the outputs stay as they were when
    // no group shows it.
    static bool GetFurnitureShowPriceInfo(int32_t furnitureId, int32_t& showPriceType, int32_t& showPriceNum);

    // Story.
    static Ref<Config::StoryConfig::Row> GetStoryByTriggerTypeAndPara(int32_t type, const std::string& para);
    static bool HasPreStoryAndWaitForTrigger(const std::string& storyId);
    static std::vector<Ref<Config::StoryConfig::Row>> IsFurnitureActionRecordNeeded();
    static int32_t GetLastStepOfStory(const Ref<Config::StoryConfig::Row>& story);
    // The first story not yet passed that waits for a room the player has unlocked.
    static Ref<Config::StoryConfig::Row> GetUntriggeredStoryForRoomUnlocked();
    // The first story not yet passed that waits for a furniture group the player has decorated.
    static Ref<Config::StoryConfig::Row> GetUntriggeredStoryForFurGroupUnlocked();
    // The first story not yet passed that waits for a furniture group to show: decorated, or unlocked with every
    // group before it furnished. A trigger parameter that is not a whole number, or a room or group it names that
    // does not exist, is logged and thrown to the caller.
    static Ref<Config::StoryConfig::Row> GetUntriggeredStoryForFurGroupShown();

    // Drops the cached item ids and beginner packs.
    static void Reset();
};
