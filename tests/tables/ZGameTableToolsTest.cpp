/*
 * Checks the table lookups of ZGameTableTools against small tables made by hand. A test builds its
 * rows, hands them to Serve, which puts them in place of the earlier rows of that type, and then
 * asks the tools for ids, rows or verdicts. Tables and the tools' own caches are shared by the
 * whole process: item ids stay until Reset is called, and the bad words stay whatever is served
 * later. Lookups that depend on purchases or passed stories also need a PlayerDataWorld, made
 * before they are called.
 */
#include "tables/ZGameTableTools.h"
#include "platform/base/Service.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

using namespace Config;

// Puts a table of the given rows into service.
template <class T>
void Serve(std::vector<typename T::Row> rows) {
    // The rows arrive by value, so they can be moved into the table's counted references.
    // Init(false) is the step that publishes them; a second Serve of the same type within a test
    // therefore acts as a change of content.
    auto table = MakeRef<T>();
    for (auto& row : rows)
        table->rows.push_back(MakeRef<typename T::Row>(std::move(row)));
    Table<T>(table).Init(false);
}

// Keeps the order of the rows it is given, so an ElementsAre on the result checks sorting as well
// as filtering.
template <class T>
std::vector<int32_t> IdsOf(const std::vector<Ref<T>>& rows) {
    std::vector<int32_t> ids;
    for (const Ref<T>& row : rows)
        ids.push_back(row->Id);
    return ids;
}

// The icon is derived from the id, 20 giving "icon20", so a test can tell from the icon alone
// which row was found.
ItemConfig::Row Item(int32_t id, Common::ItemType type, std::string typeParam) {
    ItemConfig::Row row;
    row.Id = id;
    row.Type = type;
    row.TypeParam = std::move(typeParam);
    row.Icon = "icon" + std::to_string(id);
    return row;
}

FurnitureGroupConfig::Row Group(int32_t id, int32_t roomId, std::vector<int32_t> selectShow = {},
                                std::vector<int32_t> preFurGroup = {}) {
    FurnitureGroupConfig::Row row;
    row.Id = id;
    row.RoomId = roomId;
    row.SelectShow = std::move(selectShow);
    row.PreFurGroup = std::move(preFurGroup);
    return row;
}

TEST(ZGameTableTools, ItemIdsAreCachedMissesTooUntilReset) {
    // Type and parameter form the key together: "1001" is known as furniture but not as a booster,
    // so the second question is a miss and gives 0.
    Serve<ItemConfig>({Item(10, Common::ItemType::furniture, "1001"), Item(11, Common::ItemType::booster, "hammer")});
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::furniture), "1001"), 10);
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::booster), "1001"), 0);

    // The new table reverses both answers, yet the found 10 and the missed 0 are still returned,
    // because a miss is remembered just like a hit.
    Serve<ItemConfig>({Item(12, Common::ItemType::booster, "1001")});
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::furniture), "1001"), 10);
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::booster), "1001"), 0);
    // Once the cache is dropped the served table is read again: the furniture row is gone (0) and
    // the booster is row 12.
    ZGameTableTools::Reset();
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::furniture), "1001"), 0);
    EXPECT_EQ(ZGameTableTools::GetItemId(static_cast<int32_t>(Common::ItemType::booster), "1001"), 12);
}

TEST(ZGameTableTools, ItemRowsLeadToIconsFurnitureAndGroups) {
    // TypeParam is text that holds the id of the target row: item 20 leads to furniture 5 and item
    // 21 to group 7. "five" cannot be read as a number, which surfaces below as
    // std::invalid_argument rather than as an empty result.
    Serve<ItemConfig>({Item(20, Common::ItemType::furniture, "5"), Item(21, Common::ItemType::furniture_group, "7"),
                       Item(22, Common::ItemType::furniture, "five")});
    FurnitureConfig::Row furniture;
    furniture.Id = 5;
    Serve<FurnitureConfig>({furniture});
    Serve<FurnitureGroupConfig>({Group(7, 1)});
    LogCapture log;
    EXPECT_EQ(ZGameTableTools::GetItemIcon(20), "icon20");
    EXPECT_EQ(ZGameTableTools::GetItemIcon(99), "");
    // Exactly one line is expected, so this also shows that the successful lookup of item 20
    // logged nothing.
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("Item 99 is not existing")));
    EXPECT_EQ(ZGameTableTools::GetFurnitureEntryFromItemId(20)->Id, 5);
    EXPECT_FALSE(ZGameTableTools::GetFurnitureEntryFromItemId(99));
    EXPECT_THROW(ZGameTableTools::GetFurnitureEntryFromItemId(22), std::invalid_argument);
    EXPECT_EQ(ZGameTableTools::GetFurnitureGroupByItemId(21)->Id, 7);
    // Item 20 is of the furniture type and its parameter 5 names no served group, so the result is
    // empty.
    EXPECT_FALSE(ZGameTableTools::GetFurnitureGroupByItemId(20));
}

TEST(ZGameTableTools, BeginnerPacksComeByOrderAndCountTheirTime) {
    PlayerDataWorld world;
    auto pack = [](int32_t id, int32_t order, int32_t isShow, int32_t limit) {
        IapStoreConfig::Row row;
        row.Id = id;
        row.Type = "beginner";
        row.Order = order;
        row.IsShow = isShow;
        row.LimitdTime = limit;
        return row;
    };
    IapStoreConfig::Row vip = pack(4, 0, 1, 0);
    vip.Type = "vip";
    // The hidden pack 3 and the vip row both have order 0 and would come first if the filter let
    // them through. What remains is sorted by Order, hence 2 (order 1) before 1 (order 2).
    Serve<IapStoreConfig>({pack(1, 2, 1, 0), pack(2, 1, 1, 60), pack(3, 0, 0, 0), vip});
    EXPECT_THAT(IdsOf(ZGameTableTools::GetBeginnerPackEntries()), testing::ElementsAre(2, 1));

    // Indexes follow that order and not the ids: packs[0] is pack 2 with a limit of 60, packs[1]
    // is pack 1 without a limit.
    const auto& packs = ZGameTableTools::GetBeginnerPackEntries();
    // A pack whose limit is 0 reports 1, which keeps it apart from one whose time has run out.
    EXPECT_EQ(ZGameTableTools::GetPackLeftTime(*packs[1]), 1);
    const auto now = static_cast<int>(testStartTime);
    // Started 70 ago with a limit of 60, the pack is 10 over its time; the result stops at 0
    // instead of going negative.
    world.userData->iapData->InitProduct(2, now - 70);
    EXPECT_EQ(ZGameTableTools::GetPackLeftTime(*packs[0]), 0);
    world.userData->iapData->InitProduct(1, 0);
    // Pack 2 has expired by now, so pack 1 alone keeps this true, and buying it below turns the
    // answer to false.
    EXPECT_TRUE(ZGameTableTools::HasActiveBeginnerPack());
    world.userData->iapData->BuyProduct(1);
    EXPECT_EQ(ZGameTableTools::GetPurchaseCount(*packs[1]), 1);
    EXPECT_FALSE(ZGameTableTools::HasActiveBeginnerPack());
}

TEST(ZGameTableTools, DailyRowsAndOpenLevels) {
    auto chest = [](int32_t id, std::string type, int32_t need) {
        QuestActivityRewardConfig::Row row;
        row.Id = id;
        row.Type = std::move(type);
        row.RequestActivityNum = need;
        return row;
    };
    Serve<QuestActivityRewardConfig>({chest(1, "daily", 40), chest(2, "weekly", 20), chest(3, "daily", 20)});
    // The daily chests are not sorted by what they need: chest 1 needs 40 and still stands before
    // chest 3, which needs 20.
    EXPECT_THAT(IdsOf(ZGameTableTools::GetDailyActivityChestItems()), testing::ElementsAre(1, 3));
    EXPECT_THAT(IdsOf(ZGameTableTools::GetWeeklyActivityChestItems()), testing::ElementsAre(2));
    // Rows of both types take part here. Chests 2 and 3 both need 20 and the earlier row is kept,
    // which is the weekly one.
    EXPECT_EQ(ZGameTableTools::GetSmallestDailyChest()->Id, 2);
    EXPECT_EQ(ZGameTableTools::GetChestItem(3)->Id, 3);
    // A need of 99999 is not accepted as a smallest value, so a table with just this row gives an
    // empty result.
    Serve<QuestActivityRewardConfig>({chest(1, "daily", 99999)});
    EXPECT_FALSE(ZGameTableTools::GetSmallestDailyChest());

    auto month = [](int32_t id, int32_t year, int32_t m) {
        MonthlySignInConfig::Row row;
        row.Id = id;
        row.Year = year;
        row.Month = m;
        return row;
    };
    Serve<MonthlySignInConfig>({month(1, 2026, 1), month(2, 2026, 2)});
    LogCapture log;
    EXPECT_EQ(ZGameTableTools::GetMonthlySignInCfg(2026, 2)->Id, 2);
    // A month without a row gives row 1 and an error line instead of an empty reference, so
    // callers still get something to show.
    EXPECT_EQ(ZGameTableTools::GetMonthlySignInCfg(2030, 1)->Id, 1);
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr(
                                "Cannot find any monthly sign in config matches year 2030 and month 1")));

    NewFeatureConfig::Row feature;
    feature.Id = "daily_quest";
    feature.UnlockLevel = 8;
    Serve<NewFeatureConfig>({feature});
    EXPECT_EQ(ZGameTableTools::DailyTaskOpenLevel(), 8);
    // No row is served for the monthly sign-in feature, and a missing feature reads as level 0.
    EXPECT_EQ(ZGameTableTools::MonthlySignInOpenLevel(), 0);

    // The row without a Region must be passed over and matches no level. The range 5 to 9 includes
    // its end: level 9 finds row 2, level 10 finds nothing.
    BonusGiftConfig::Row open, ranged;
    ranged.Id = 2;
    ranged.Region = MakeRef<BonusGiftConfig::Row::RegionObj>();
    ranged.Region->StartLevel = 5;
    ranged.Region->EndLevel = 9;
    Serve<BonusGiftConfig>({open, ranged});
    EXPECT_EQ(ZGameTableTools::GetLevelBonusGift(9)->Id, 2);
    EXPECT_FALSE(ZGameTableTools::GetLevelBonusGift(10));
}

TEST(ZGameTableTools, BadWordsMatchLooseAnywhereAndStrictOnlyWhole) {
    BadWordsConfig::Row loose, strict;
    loose.Id = 1;
    loose.Value = "abc";
    strict.Id = 2;
    strict.Value = "xy";
    strict.Strict = 1;
    Serve<BadWordsConfig>({loose, strict});
    struct Case {
        const char* name;
        bool refused;
    };
    // "zabcz" holds the loose word inside; "xyz" merely contains the strict one. "XY" shows that
    // case is ignored, "p xy" that a name is checked word by word. Double spaces must not produce
    // an empty word that matches, and "a bc" shows that spaces are not removed before the search.
    for (const Case& c : {Case{"zabcz", true}, Case{"xyz", false}, Case{"XY", true}, Case{"p xy", true},
                          Case{"good  name", false}, Case{"fine  xy", true}, Case{"a bc", false}})
        EXPECT_EQ(ZGameTableTools::IsNickNameBadWord(c.name), c.refused) << c.name;
    // Splitting at spaces belongs to the nickname check; here the text is taken as a whole, so the
    // strict "xy" does not equal "p xy".
    EXPECT_FALSE(ZGameTableTools::ContainsBadWord("p xy"));

    // The words of the first test stay, whatever the table becomes.
    Serve<BadWordsConfig>({});
    EXPECT_TRUE(ZGameTableTools::ContainsBadWord("abc"));
}

TEST(ZGameTableTools, HomeRelationsFollowTheirListsRules) {
    // The default groups of a room are the first four by id among those without a preceding group.
    // In room 3 these are 10, 11, 12 and 13: group 14 is fourth in the table but fifth by id, and
    // 15 has group 10 before it.
    Serve<FurnitureGroupConfig>({Group(12, 3), Group(10, 3, {100, 0, 101}), Group(11, 3), Group(14, 3),
                                 Group(13, 3, {}, {}), Group(15, 3, {101}, {10}), Group(16, 4, {100})});
    EXPECT_THAT(IdsOf(ZGameTableTools::GetFurGroupsByRoomId(4)), testing::ElementsAre(16));
    for (int32_t id : {10, 11, 12, 13})
        EXPECT_TRUE(ZGameTableTools::IsFurnitureGroupDefault(id)) << id;
    EXPECT_FALSE(ZGameTableTools::IsFurnitureGroupDefault(14));
    EXPECT_FALSE(ZGameTableTools::IsFurnitureGroupDefault(15));
    EXPECT_FALSE(ZGameTableTools::IsFurnitureGroupDefault(99));
    // The list ends at its first value that is no furniture.
    EXPECT_EQ(ZGameTableTools::FindGroupForFurniture(101)->Id, 15);
    // Groups 10 and 16 both list furniture 100, and the earlier row wins.
    EXPECT_EQ(ZGameTableTools::FindGroupForFurniture(100)->Id, 10);

    Serve<FurnitureGroupConfig>({Group(1, 3, {100, 101}), Group(2, 3, {101})});
    // Group() takes no prices, so they are set on the row in service, reached through its shared
    // reference. Entry n of both lists belongs to entry n of SelectShow.
    Table<FurnitureGroupConfig>::FindBy_Id(1)->ShowPriceType = {1, 2};
    Table<FurnitureGroupConfig>::FindBy_Id(1)->ShowPriceNum = {50, 60};
    // The 7 is a marker: an unknown furniture must return false and leave the output as it was.
    int32_t type = 7, num = 7;
    EXPECT_FALSE(ZGameTableTools::GetFurnitureShowPriceInfo(555, type, num));
    EXPECT_EQ(type, 7);
    EXPECT_TRUE(ZGameTableTools::GetFurnitureShowPriceInfo(100, type, num));
    EXPECT_EQ(std::pair(type, num), std::pair(1, 50));
    EXPECT_TRUE(ZGameTableTools::GetFurnitureShowPriceInfo(101, type, num));
    // Both groups list 101. The answer is not group 1's second pair (2, 60) but -1 and -1, as
    // group 2 has no prices, and the call still returns true.
    EXPECT_EQ(std::pair(type, num), std::pair(-1, -1));

    RoomConfig::Row room;
    room.Id = 3;
    Serve<RoomConfig>({room});
    EXPECT_EQ(ZGameTableTools::FindRoomForFurnitureGroup(2)->Id, 3);
    EXPECT_FALSE(ZGameTableTools::FindRoomForFurnitureGroup(99));

    HouseConfig::Row early, late;
    early.Id = 1;
    // The 0 ends the list, so room 3 behind it belongs to no house.
    early.Room = {1, 2, 0, 3};
    late.Id = 2;
    // Fills rooms 101 to 121, one more than are searched: 120 is the twentieth and is found, 121
    // is the twenty-first and is not.
    for (int32_t i = 1; i <= 21; ++i)
        late.Room.push_back(i + 100);
    Serve<HouseConfig>({early, late});
    EXPECT_EQ(ZGameTableTools::FindHouseForRoom(2)->Id, 1);
    EXPECT_FALSE(ZGameTableTools::FindHouseForRoom(3));
    EXPECT_EQ(ZGameTableTools::FindHouseForRoom(120)->Id, 2);
    EXPECT_FALSE(ZGameTableTools::FindHouseForRoom(121));
}

TEST(ZGameTableTools, StoriesByTriggerPreStoryAndLastStep) {
    PlayerDataWorld world;
    auto story = [](std::string id, int32_t trigger, std::string para, std::string pre = "") {
        StoryConfig::Row row;
        row.Id = std::move(id);
        row.Trigger = trigger;
        row.TriggerPara = std::move(para);
        row.PreStoryId = std::move(pre);
        return row;
    };
    // An empty TriggerPara accepts any parameter: "8" fits no row exactly and falls to s2, while
    // "7" gives s1, which stands earlier and fits exactly.
    Serve<StoryConfig>({story("s1", 3, "7"), story("s2", 3, ""), story("s3", 6, "", "s1"), story("s4", 6, "", "s2")});
    EXPECT_EQ(ZGameTableTools::GetStoryByTriggerTypeAndPara(3, "7")->Id, "s1");
    EXPECT_EQ(ZGameTableTools::GetStoryByTriggerTypeAndPara(3, "8")->Id, "s2");
    EXPECT_FALSE(ZGameTableTools::GetStoryByTriggerTypeAndPara(5, ""));

    // Passing s1 releases s3, which names it as its pre-story; s4 still waits for s2 and so is not
    // listed.
    world.userData->SetStoryPassed("s1", 1);
    EXPECT_TRUE(ZGameTableTools::HasPreStoryAndWaitForTrigger("s3"));
    EXPECT_FALSE(ZGameTableTools::HasPreStoryAndWaitForTrigger("s4"));
    EXPECT_FALSE(ZGameTableTools::HasPreStoryAndWaitForTrigger("unknown"));
    const auto waiting = ZGameTableTools::IsFurnitureActionRecordNeeded();
    ASSERT_EQ(waiting.size(), 1u);
    EXPECT_EQ(waiting[0]->Id, "s3");

    auto dialog = MakeRef<StoryConfig::Row>();
    dialog->Dialog = {5, 6, 0, 7};
    // The steps end at the first 0, so the 7 after it is not reached. An empty list and a null
    // story both give -1.
    EXPECT_EQ(ZGameTableTools::GetLastStepOfStory(dialog), 6);
    dialog->Dialog = {};
    EXPECT_EQ(ZGameTableTools::GetLastStepOfStory(dialog), -1);
    EXPECT_EQ(ZGameTableTools::GetLastStepOfStory(nullptr), -1);
}

} // namespace
