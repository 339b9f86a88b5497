/*
 * Answers questions about the config tables, joining rows with one another or with the player's
 * data from ZGameRuntime::UserData(). Simple questions are one pass over a table through FirstRow
 * or RowsWhere, while questions by id use FindBy_Id. Item ids, beginner packs and bad words are
 * built on first use and kept in one shared TableToolCaches. The three searches for untriggered
 * stories hand their own condition to FirstUntriggered, which walks the story table and skips
 * passed stories. Ids stored as text go through ParseWhole, which throws on a malformed one, so
 * the lookups that rely on it can throw too.
 */
#include "tables/ZGameTableTools.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/GameUtils.h"
#include "home/ZFurnitureGroupData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/StableSort.h"
#include "platform/base/Unicode.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "tables/Table.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <stdexcept>
#include <unordered_map>

namespace {

using namespace Config;

// These names are compared with the table text as they stand, so spelling and letter case must
// match the tables.
constexpr const char* beginnerPackType = "beginner";
constexpr const char* dailyChestType = "daily";
constexpr const char* weeklyChestType = "weekly";
constexpr const char* monthlySignInFeature = "monthly_sign_in";
constexpr const char* dailyQuestFeature = "daily_quest";
// Activity goals at or above this mark no real chest.
constexpr int32_t unreachableActivity = 99999;
constexpr int32_t specialPriceType = 2;
constexpr int32_t defaultGroupsPerRoom = 4;
// Entries of a house's room list beyond this many are ignored.
constexpr size_t roomsReadPerHouse = 20;
constexpr size_t dialogStepsRead = 50;
// The story trigger of a story that waits for a furniture action after its pre-story.
constexpr int32_t furnitureActionTrigger = 6;
// For trigger 7 the story's TriggerPara holds a room id; for 8 and 9 it holds a furniture group
// id.
constexpr int32_t roomUnlockedTrigger = 7;
constexpr int32_t furGroupUnlockedTrigger = 8;
constexpr int32_t furGroupShownTrigger = 9;

// What the tools remember between calls.
struct TableToolCaches {
    // Keyed by the type's name followed directly by the item parameter; the value 0 records a
    // search that found no item.
    std::unordered_map<std::string, int32_t> itemIds;
    std::vector<Ref<IapStoreConfig::Row>> beginnerPacks;
    // Kept apart from the list because a table without matching packs gives an empty list that is
    // nevertheless finished.
    bool beginnerPacksBuilt = false;
    std::vector<std::string> badWords;
    // Runs parallel to badWords: entry i belongs to word i, so the two must grow together.
    std::vector<bool> badWordStrict;
    bool badWordsBuilt = false;
};

// Every call gives the same instance by reference, so what one tool stores the next one sees.
TableToolCaches& Caches() {
    return Service<TableToolCaches>();
}

std::string ItemTypeName(int32_t itemType) {
    return EnumSchema(Common::ItemType{}).NameOf(itemType);
}

// True for an empty text as well, since no character other than white space is found in it.
bool IsBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n\v\f") == std::string_view::npos;
}

// A whole number, perhaps signed and between white space; anything else is a format error for the caller.
int32_t ParseWhole(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    const size_t last = text.find_last_not_of(" \t\r\n");
    if (first == std::string_view::npos)
        throw std::invalid_argument("an empty text is not a whole number");
    text = text.substr(first, last - first + 1);
    // std::from_chars accepts a minus sign but no plus sign, so the plus is cut off first: " +12 "
    // is trimmed to "+12" and read as 12.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int32_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Fails when there are no digits, when the number does not fit in 32 bits, or when something
    // follows the digits: in "12a" the reading stops at the "a", before the end of the text.
    if (error != std::errc() || end != text.data() + text.size())
        throw std::invalid_argument(fmt::format("\"{}\" is not a whole number", text));
    return value;
}

// Hands the test a dereferenced row, so the table must hold no empty Ref. Gives an empty Ref when
// no row passes, which callers have to check before use.
template <class Row, class Test>
Ref<Row> FirstRow(const std::vector<Ref<Row>>& rows, Test test) {
    for (const Ref<Row>& row : rows)
        if (test(*row))
            return row;
    return Ref<Row>();
}

// Keeps table order and gives an empty vector when nothing passes. The vector is the caller's own,
// so sorting it leaves the table's order alone.
template <class Row, class Test>
std::vector<Ref<Row>> RowsWhere(const std::vector<Ref<Row>>& rows, Test test) {
    std::vector<Ref<Row>> found;
    for (const Ref<Row>& row : rows)
        if (test(*row))
            found.push_back(row);
    return found;
}

// A feature without a row has level 0, the same answer as a row that sets its level to 0.
int32_t UnlockLevelOf(const std::string& feature) {
    const auto row =
        FirstRow(Table<NewFeatureConfig>::Rows(), [&](const NewFeatureConfig::Row& row) { return row.Id == feature; });
    return row ? row->UnlockLevel : 0;
}

} // namespace

// Gives 0 when no item has this type and parameter. A repeated question is answered from the cache
// without a scan, even if the table has changed since, until Reset is called.
int32_t ZGameTableTools::GetItemId(int32_t itemType, const std::string& id) {
    const std::string typeName = ItemTypeName(itemType);
    const std::string key = typeName + id;
    auto& cache = Caches().itemIds;
    if (const auto cached = cache.find(key); cached != cache.end())
        return cached->second;
    const std::string wanted = ToLower(typeName);
    const auto row = FirstRow(Table<ItemConfig>::Rows(), [&](const ItemConfig::Row& row) {
        return row.TypeParam == id && ItemTypeName(static_cast<int32_t>(row.Type)) == wanted;
    });
    const int32_t found = row ? row->Id : 0;
    // Misses are stored too, so that an unknown pair costs one scan of the item table and not one
    // per call.
    cache.emplace(key, found);
    return found;
}

std::string ZGameTableTools::GetItemIcon(int32_t itemId) {
    const auto row = Table<ItemConfig>::FindBy_Id(itemId);
    // An unknown item is logged and gives an empty icon name, so callers go on without an
    // exception.
    if (!row) {
        Log::Error(fmt::format("Item {} is not existing", itemId));
        return {};
    }
    return row->Icon;
}

// Follows the item's TypeParam to the furniture row. The item's type is not tested, so the caller
// must know that the id belongs to furniture. An unknown item, or a number without a furniture
// row, is not reported by an exception here.
Ref<FurnitureConfig::Row> ZGameTableTools::GetFurnitureEntryFromItemId(int32_t itemId) {
    const auto item = Table<ItemConfig>::FindBy_Id(itemId);
    if (!item)
        return Ref<FurnitureConfig::Row>();
    return Table<FurnitureConfig>::FindBy_Id(ParseWhole(item->TypeParam));
}

Ref<FurnitureGroupConfig::Row> ZGameTableTools::GetFurnitureGroupByItemId(int32_t itemId) {
    const auto item = Table<ItemConfig>::FindBy_Id(itemId);
    // The type is tested before the parameter is parsed, because other kinds of item may carry a
    // parameter that is not a number and ParseWhole would throw on it.
    if (!item || item->Type != Common::ItemType::furniture_group)
        return Ref<FurnitureGroupConfig::Row>();
    return Table<FurnitureGroupConfig>::FindBy_Id(ParseWhole(item->TypeParam));
}

// The reference points into the shared cache: Reset empties the list behind it, so callers should
// not hold it across a Reset.
const std::vector<Ref<IapStoreConfig::Row>>& ZGameTableTools::GetBeginnerPackEntries() {
    TableToolCaches& caches = Caches();
    if (!caches.beginnerPacksBuilt) {
        // Packs with an IsShow other than 1 are left out when the list is built, so a later change
        // of that column shows only after Reset.
        caches.beginnerPacks = RowsWhere(Table<IapStoreConfig>::Rows(), [](const IapStoreConfig::Row& row) {
            return row.Type == beginnerPackType && row.IsShow == 1;
        });
        StableSort(caches.beginnerPacks, [](const Ref<IapStoreConfig::Row>& a, const Ref<IapStoreConfig::Row>& b) {
            return a->Order < b->Order;
        });
        // Set last, so that an exception during building leaves the flag false and the next call
        // builds the list again.
        caches.beginnerPacksBuilt = true;
    }
    return caches.beginnerPacks;
}

// Counts down from the time the pack became active for this player and stops at 0. With activation
// at 1000 and a limit of 600, a call at 1200 gives 400 and a call at 2000 gives 0.
int32_t ZGameTableTools::GetPackLeftTime(const IapStoreConfig::Row& entry) {
    // The answer 1 stands for "still on offer" and not for a real second, so callers that test for
    // more than 0 treat an unlimited pack as active.
    if (entry.LimitdTime < 1)
        return 1;
    const int64_t activated = ZGameRuntime::UserData()->iapData->GetProductActiveTime(entry.Id);
    const int64_t now = ZTimeUtils::GetLocalStableTime();
    // The sum is made in 64 bits, as the activation time is; only the difference, cut off at 0, is
    // narrowed.
    return static_cast<int32_t>(std::max<int64_t>(0, activated + entry.LimitdTime - now));
}

int32_t ZGameTableTools::GetPurchaseCount(const IapStoreConfig::Row& entry) {
    return ZGameRuntime::UserData()->iapData->GetProductBuyCount(entry.Id);
}

bool ZGameTableTools::IsBeginnerPackUnlocked() {
    const auto config = Table<GameConfig>::FindBy_Id(1);
    return ZGameRuntime::UserData()->GetLevel() >= config->BeginnerPackRecommendLevel;
}

// True as soon as one shown pack has time left and has not been bought. A pack without a time
// limit stays active until its purchase, because its left time is always 1.
bool ZGameTableTools::HasActiveBeginnerPack() {
    return std::ranges::any_of(GetBeginnerPackEntries(), [](const Ref<IapStoreConfig::Row>& entry) {
        return GetPackLeftTime(*entry) > 0 && GetPurchaseCount(*entry) == 0;
    });
}

Ref<DailyQuestConfig::Row> ZGameTableTools::GetDailyTaskCfg(int32_t taskType) {
    return FirstRow(Table<DailyQuestConfig>::Rows(),
                    [&](const DailyQuestConfig::Row& row) { return row.Type == taskType; });
}

std::vector<Ref<QuestActivityRewardConfig::Row>> ZGameTableTools::GetDailyActivityChestItems() {
    return RowsWhere(Table<QuestActivityRewardConfig>::Rows(),
                     [](const QuestActivityRewardConfig::Row& row) { return row.Type == dailyChestType; });
}

std::vector<Ref<QuestActivityRewardConfig::Row>> ZGameTableTools::GetWeeklyActivityChestItems() {
    return RowsWhere(Table<QuestActivityRewardConfig>::Rows(),
                     [](const QuestActivityRewardConfig::Row& row) { return row.Type == weeklyChestType; });
}

Ref<QuestActivityRewardConfig::Row> ZGameTableTools::GetChestItem(int32_t id) {
    return FirstRow(Table<QuestActivityRewardConfig>::Rows(),
                    [&](const QuestActivityRewardConfig::Row& row) { return row.Id == id; });
}

// Starting at the limit means that a goal of 99999 or more can never be chosen; if no goal lies
// below it, the answer is an empty Ref.
Ref<QuestActivityRewardConfig::Row> ZGameTableTools::GetSmallestDailyChest() {
    Ref<QuestActivityRewardConfig::Row> smallest;
    int32_t least = unreachableActivity;
    // The comparison is strict, so of two rows with the same goal the earlier one in the table is
    // kept.
    for (const Ref<QuestActivityRewardConfig::Row>& row : Table<QuestActivityRewardConfig>::Rows())
        if (row->RequestActivityNum < least) {
            least = row->RequestActivityNum;
            smallest = row;
        }
    return smallest;
}

Ref<MonthlySignInConfig::Row> ZGameTableTools::GetMonthlySignInCfg(int32_t year, int32_t month) {
    const auto& rows = Table<MonthlySignInConfig>::Rows();
    if (const auto row =
            FirstRow(rows, [&](const MonthlySignInConfig::Row& row) { return row.Year == year && row.Month == month; }))
        return row;
    Log::Error(fmt::format("Cannot find any monthly sign in config matches year {} and month {}", year, month));
    // Even the fallback can be empty, when the table has no rows at all, so callers still need to
    // check the answer.
    return rows.empty() ? Ref<MonthlySignInConfig::Row>() : rows.front();
}

int32_t ZGameTableTools::MonthlySignInOpenLevel() {
    return UnlockLevelOf(monthlySignInFeature);
}

int32_t ZGameTableTools::DailyTaskOpenLevel() {
    return UnlockLevelOf(dailyQuestFeature);
}

// Both ends of the region count as inside: a region from 10 to 20 covers levels 10 and 20. Rows
// without a region are passed over, and where regions overlap the earlier row wins.
Ref<BonusGiftConfig::Row> ZGameTableTools::GetLevelBonusGift(int32_t level) {
    return FirstRow(Table<BonusGiftConfig>::Rows(), [&](const BonusGiftConfig::Row& row) {
        return row.Region && row.Region->StartLevel <= level && level <= row.Region->EndLevel;
    });
}

bool ZGameTableTools::ContainsBadWord(const std::string& input) {
    TableToolCaches& caches = Caches();
    if (!caches.badWordsBuilt) {
        // The word and its strictness are pushed in the same step, which keeps the two lists
        // aligned.
        for (const Ref<BadWordsConfig::Row>& row : Table<BadWordsConfig>::Rows()) {
            caches.badWords.push_back(row->Value);
            caches.badWordStrict.push_back(row->Strict == 1);
        }
        caches.badWordsBuilt = true;
    }
    // Lengths count UTF-16 units, as the search does.
    const size_t inputLength = Utf16Length(input);
    for (size_t i = 0; i < caches.badWords.size(); ++i) {
        const std::string& word = caches.badWords[i];
        // A strict word of another length cannot equal the input, so it is skipped before the
        // search. With equal lengths, a match anywhere can only be a match of the whole text: a
        // strict "abc" hits "abc" but not "xabcx".
        if (caches.badWordStrict[i] && Utf16Length(word) != inputLength)
            continue;
        if (!GameUtils::KMPSearch(input, word).empty())
            return true;
    }
    return false;
}

// Each piece is tested as a text of its own, so a strict word also hits when it is one whole piece
// of a longer name.
bool ZGameTableTools::IsNickNameBadWord(const std::string& input) {
    size_t start = 0;
    while (start <= input.size()) {
        // Without another space, find gives npos, and the minimum turns that into the end of the
        // input, so the last piece is tested like the others.
        const size_t space = std::min(input.find(' ', start), input.size());
        const std::string piece = input.substr(start, space - start);
        if (!IsBlank(piece) && ContainsBadWord(piece))
            return true;
        // Steps over the space, and past the end after the last piece, which ends the loop. For
        // "ab cd" the pieces start at 0 and 3, and the next start of 6 exceeds the size of 5.
        start = space + 1;
    }
    return false;
}

std::vector<Ref<FurnitureGroupConfig::Row>> ZGameTableTools::GetFurGroupsByRoomId(int32_t roomId) {
    return RowsWhere(Table<FurnitureGroupConfig>::Rows(),
                     [&](const FurnitureGroupConfig::Row& row) { return row.RoomId == roomId; });
}

bool ZGameTableTools::IsSpecialPriceType(const FurnitureGroupConfig::Row& entry) {
    return entry.PriceType == specialPriceType;
}

// Gives the first group that shows the furniture, unlike GetFurnitureShowPriceInfo, where a later
// group replaces an earlier one.
Ref<FurnitureGroupConfig::Row> ZGameTableTools::FindGroupForFurniture(int32_t furnitureId) {
    return FirstRow(Table<FurnitureGroupConfig>::Rows(), [&](const FurnitureGroupConfig::Row& row) {
        for (const int32_t shown : row.SelectShow) {
            // A value of 0 or less ends the list: in {4, 7, 0, 9} the 9 is never compared.
            if (shown <= 0)
                return false;
            if (shown == furnitureId)
                return true;
        }
        return false;
    });
}

// Gives an empty Ref both for an unknown group and for a group whose room has no row.
Ref<RoomConfig::Row> ZGameTableTools::FindRoomForFurnitureGroup(int32_t groupId) {
    const auto group = Table<FurnitureGroupConfig>::FindBy_Id(groupId);
    return group ? Table<RoomConfig>::FindBy_Id(group->RoomId) : Ref<RoomConfig::Row>();
}

// A room id below 1 can never be found, because the first entry below 1 closes a house's list
// before the comparison.
Ref<HouseConfig::Row> ZGameTableTools::FindHouseForRoom(int32_t roomId) {
    return FirstRow(Table<HouseConfig>::Rows(), [&](const HouseConfig::Row& row) {
        for (size_t i = 0; i < std::min(row.Room.size(), roomsReadPerHouse); ++i) {
            if (row.Room[i] < 1)
                return false;
            if (row.Room[i] == roomId)
                return true;
        }
        return false;
    });
}

bool ZGameTableTools::IsFurnitureGroupDefault(int32_t furnitureGroupId) {
    const auto group = Table<FurnitureGroupConfig>::FindBy_Id(furnitureGroupId);
    if (!group)
        return false;
    std::vector<int32_t> defaults;
    // A group counts as a candidate when its PreFurGroup list is empty, including the group asked
    // about; a group that depends on others therefore never gets into the list.
    for (const Ref<FurnitureGroupConfig::Row>& row : GetFurGroupsByRoomId(group->RoomId))
        if (row->PreFurGroup.empty())
            defaults.push_back(row->Id);
    // The order by id decides who is among the first four, independent of the order of the table
    // rows.
    std::ranges::sort(defaults);
    const auto position = std::ranges::find(defaults, furnitureGroupId);
    // With candidates 3, 5, 8, 12 and 20, group 12 is at position 3 and is a default, while 20 at
    // position 4 is not.
    return position != defaults.end() && position - defaults.begin() < defaultGroupsPerRoom;
}

bool ZGameTableTools::GetFurnitureShowPriceInfo(int32_t furnitureId, int32_t& showPriceType, int32_t& showPriceNum) {
    bool found = false;
    for (const Ref<FurnitureGroupConfig::Row>& row : Table<FurnitureGroupConfig>::Rows())
        for (size_t i = 0; i < row->SelectShow.size(); ++i) {
            if (row->SelectShow[i] != furnitureId)
                continue;
            // The price lists are matched to SelectShow by index and may be shorter; a missing
            // entry is given as -1, and the two outputs are filled independently.
            showPriceType = i < row->ShowPriceType.size() ? row->ShowPriceType[i] : -1;
            showPriceNum = i < row->ShowPriceNum.size() ? row->ShowPriceNum[i] : -1;
            found = true;
            // Leaves only the inner loop: the first match within a group counts, but the scan goes
            // on to the next group.
            break;
        }
    return found;
}

// A story with an empty TriggerPara answers to any parameter. Table order decides, so such a row
// placed before an exact match wins over it.
Ref<StoryConfig::Row> ZGameTableTools::GetStoryByTriggerTypeAndPara(int32_t type, const std::string& para) {
    return FirstRow(Table<StoryConfig>::Rows(), [&](const StoryConfig::Row& row) {
        return row.Trigger == type && (row.TriggerPara == para || row.TriggerPara.empty());
    });
}

// True while the story's predecessor is passed, the story itself is not, and its trigger is the
// furniture action. Unknown stories and stories without a predecessor give false.
bool ZGameTableTools::HasPreStoryAndWaitForTrigger(const std::string& storyId) {
    const auto story = Table<StoryConfig>::FindBy_Id(storyId);
    if (!story || story->PreStoryId.empty())
        return false;
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return !userData->IsStoryPassed(story->Id) && userData->IsStoryPassed(story->PreStoryId) &&
           story->Trigger == furnitureActionTrigger;
}

// Despite its name it gives a list: the stories now waiting for a furniture action, empty when
// there are none. Every row's id is looked up again by the test.
std::vector<Ref<StoryConfig::Row>> ZGameTableTools::IsFurnitureActionRecordNeeded() {
    return RowsWhere(Table<StoryConfig>::Rows(),
                     [](const StoryConfig::Row& row) { return HasPreStoryAndWaitForTrigger(row.Id); });
}

// Gives the last dialog id before the first entry below 1, or -1 when there is no story or no
// step. For {11, 12, 0, 14} the answer is 12.
int32_t ZGameTableTools::GetLastStepOfStory(const Ref<StoryConfig::Row>& story) {
    if (!story || story->Dialog.empty() || story->Dialog.front() < 1)
        return -1;
    int32_t last = -1;
    for (size_t i = 0; i < std::min(story->Dialog.size(), dialogStepsRead) && story->Dialog[i] >= 1; ++i)
        last = story->Dialog[i];
    return last;
}

namespace {

// The room that a story's trigger parameter names; a parameter that names none is an error in the tables.
Ref<RoomConfig::Row> RoomNamedBy(const StoryConfig::Row& story) {
    const Ref<RoomConfig::Row> room = Table<RoomConfig>::FindBy_Id(ParseWhole(story.TriggerPara));
    if (!room)
        throw std::invalid_argument(fmt::format("story {} names no room: {}", story.Id, story.TriggerPara));
    return room;
}

// The player's data of the furniture group that a story's trigger parameter names, when its room is unlocked.
Ref<ZFurnitureGroupData> GroupDataNamedBy(const StoryConfig::Row& story, Ref<FurnitureGroupConfig::Row>* entry) {
    const Ref<FurnitureGroupConfig::Row> group = Table<FurnitureGroupConfig>::FindBy_Id(ParseWhole(story.TriggerPara));
    if (!group)
        throw std::invalid_argument(fmt::format("story {} names no furniture group: {}", story.Id, story.TriggerPara));
    // Filled before the room and the player's data are looked up, so the caller has the group row
    // even when the answer is empty.
    if (entry)
        *entry = group;
    const Ref<RoomConfig::Row> room = Table<RoomConfig>::FindBy_Id(group->RoomId);
    if (!room)
        throw std::invalid_argument(fmt::format("furniture group {} lies in no room", group->Id));
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Missing user data or houses are treated like a locked room and give no group data, while
    // errors in the tables throw.
    const Ref<ZRoomData> roomData =
        userData && userData->ownedHouses ? userData->ownedHouses->getUnlockedRoom(room) : Ref<ZRoomData>();
    return roomData ? roomData->getFurnitureGroup(group->Id) : Ref<ZFurnitureGroupData>();
}

// A group named before another is furnished: the room keeps no data for it, or it is decorated with a valid choice.
bool PreGroupSatisfied(const ZRoomData& room, int32_t groupId) {
    const Ref<ZFurnitureGroupData> data = room.getFurnitureGroup(groupId);
    return !data || (data->decorated() && !data->selectShowIdInvalid());
}

// The first story of a trigger that the player has not passed and whose condition holds. The condition may throw;
// the error is logged and ends the search.
Ref<StoryConfig::Row> FirstUntriggered(int32_t trigger, const std::function<bool(const StoryConfig::Row&)>& holds) {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    for (const Ref<StoryConfig::Row>& story : Table<StoryConfig>::Rows()) {
        // Passed stories are dropped before the condition runs, so a bad trigger parameter in one
        // of them no longer throws. Without user data no story counts as passed.
        if (!story || story->Trigger != trigger || (userData && userData->IsStoryPassed(story->Id)))
            continue;
        try {
            if (holds(*story))
                return story;
        } catch (const std::exception& error) {
            Log::Error(fmt::format("The trigger of story {} cannot be read: {}", story->Id, error.what()));
            // Thrown on after logging, so a faulty row is not passed over in favour of a later
            // story; callers must be ready for the exception.
            throw;
        }
    }
    return Ref<StoryConfig::Row>();
}

} // namespace

Ref<StoryConfig::Row> ZGameTableTools::GetUntriggeredStoryForRoomUnlocked() {
    return FirstUntriggered(roomUnlockedTrigger, [](const StoryConfig::Row& story) {
        const Ref<ZUserData> userData = ZGameRuntime::UserData();
        // The parameter is resolved before the user data is tested, so a wrong room id throws even
        // when no player data is loaded.
        const Ref<RoomConfig::Row> room = RoomNamedBy(story);
        return userData && userData->ownedHouses && userData->ownedHouses->isRoomUnlocked(room);
    });
}

Ref<StoryConfig::Row> ZGameTableTools::GetUntriggeredStoryForFurGroupUnlocked() {
    return FirstUntriggered(furGroupUnlockedTrigger, [](const StoryConfig::Row& story) {
        const Ref<ZFurnitureGroupData> data = GroupDataNamedBy(story, nullptr);
        // A group whose room is still locked has no data here, so its story keeps waiting.
        return data && data->decorated();
    });
}

Ref<StoryConfig::Row> ZGameTableTools::GetUntriggeredStoryForFurGroupShown() {
    return FirstUntriggered(furGroupShownTrigger, [](const StoryConfig::Row& story) {
        Ref<FurnitureGroupConfig::Row> entry;
        const Ref<ZFurnitureGroupData> data = GroupDataNamedBy(story, &entry);
        if (!data)
            return false;
        // A decorated group is enough by itself; the groups before it are not looked at in that
        // case.
        if (data->decorated())
            return true;
        if (!data->unlocked() || !data->roomData())
            return false;
        const ZRoomData& room = *data->roomData();
        // An empty PreFurGroup list passes, since all_of is true for an empty range; an unlocked
        // group without predecessors therefore counts as shown.
        return std::ranges::all_of(entry->PreFurGroup, [&](int32_t pre) { return PreGroupSatisfied(room, pre); });
    });
}

void ZGameTableTools::Reset() {
    TableToolCaches& caches = Caches();
    caches.itemIds.clear();
    caches.beginnerPacks.clear();
    // Must be cleared along with the list; if it stayed true, GetBeginnerPackEntries would go on
    // answering with the emptied list.
    caches.beginnerPacksBuilt = false;
}
