// The rooms as the content build ships them: each can be finished with the free choices and the coins that the tile
// levels pay, within the levels there are.

#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "playerdata/ZUserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Game.h"
#include "schema/tables/Home.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Story.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>
#include <string>

namespace {

using Config::Table;

template <class T>
void PutShippedInService() {
    const std::string name(T::Schema().name);
    const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
    ASSERT_TRUE(file->Succeeded()) << name << ": " << file->Error();
    Table<T>(BackendSerializer::DeserializeRoot<T>(file->template Get<BytesAsset>()->bytes)).Init(false);
}

class ShippedRooms : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
        PutShippedInService<Config::HouseConfig>();
        PutShippedInService<Config::RoomConfig>();
        PutShippedInService<Config::FurnitureGroupConfig>();
        PutShippedInService<Config::FurnitureConfig>();
        PutShippedInService<Config::M3LevelConfig>();
        PutShippedInService<Config::GameConfig>();
        PutShippedInService<Config::LevelGlobalConfig>();
        PutShippedInService<Config::StoryConfig>();
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData);
    }

    // Wins the current level: the reward window pays the finished level's base coins.
    void WinLevel() {
        coins += Table<Config::M3LevelConfig>::FindBy_Id(level)->RewardBasicCoin;
        ++level;
        userData.Level(level);
    }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    int level = 1;
    int64_t coins = 0;
};

TEST_F(ShippedRooms, EachRoomIsFinishedWithFreeChoicesAndTheCoinsOfTheLevels) {
    ZOwnedHousesData& home = *userData.ownedHouses;
    const std::vector<Ref<Config::RoomConfig::Row>> order = home.sortedRoomEntries();
    ASSERT_GE(order.size(), 5u) << "four rooms and the placeholder";
    const int lastLevel = Table<Config::LevelGlobalConfig>::FindBy_Id(1)->Max_Level_Limit;
    coins = Table<Config::GameConfig>::FindBy_Id(1)->InitCoin;
    userData.Level(level);
    EXPECT_TRUE(Table<Config::FurnitureGroupConfig>::Rows().size() >= 32u);

    for (size_t index = 0; index + 1 < order.size(); ++index) {
        ASSERT_TRUE(home.setCurrentRoom(order[index])) << "room " << order[index]->Id << " never opened";
        ZRoomData& room = *home.currentHouse()->currentRoom();
        EXPECT_GE(room.furnitureGroups().size(), 8u) << room.id();
        int lastPurchase = level;
        int longestWait = 0;
        for (;;) {
            const auto& groups = room.furnitureGroups();
            const auto next = std::find_if(groups.begin(), groups.end(), [](const Ref<ZFurnitureGroupData>& group) {
                return group->entry()->PriceType == 0 && (!group->decorated() || group->selectShowIdInvalid());
            });
            if (next == groups.end())
                break;
            ZFurnitureGroupData& group = **next;
            ASSERT_TRUE(group.unlocked()) << "group " << group.id() << " never comes into design";
            EXPECT_EQ(group.entry()->SelectShow.size(), 3u) << group.id();
            if (coins < group.entry()->PriceNum) {
                ASSERT_LE(level, lastLevel) << "room " << room.id() << " costs more than the levels pay";
                WinLevel();
                room.tryUnlockNextRoom();
                continue;
            }
            coins -= group.entry()->PriceNum;
            group.decorate();
            ASSERT_FALSE(group.Data()->ownedSelectShowIds.empty()) << "group " << group.id() << " has no free choice";
            group.decorateWith(group.Data()->ownedSelectShowIds.front());
            longestWait = std::max(longestWait, level - lastPurchase);
            lastPurchase = level;
        }
        // After the start balance is spent, something is bought every level or two.
        if (index > 0)
            EXPECT_LE(longestWait, 2) << "room " << room.id();
        while (!home.isNextRoomUnlocked()) {
            ASSERT_LE(level, lastLevel) << "room " << room.id() << " never opens the next one";
            WinLevel();
            room.tryUnlockNextRoom();
        }
        EXPECT_TRUE(room.IsBeautyEnough()) << room.id();
    }
    EXPECT_TRUE(home.getUnlockedRoom(order.back())->furnitureGroups().empty());
    // The rooms last about as long as the levels: the last one opens the placeholder within their last tenth.
    EXPECT_GE(level, lastLevel - lastLevel / 10);
}

// The rows follow the rules that the home code relies on: prices and rewards run parallel to what they price, every
// choice comes with its spot at no further price (the style panel shows none), extra costs are paid in coins, gems or
// energy, and a room completes only at a story's end, so every coin group ends in a story of its own and every room in
// one of its completion.
TEST_F(ShippedRooms, EveryRowKeepsTheRulesThatTheRoomsAndTheirStoriesNeed) {
    constexpr int decoratedStory = 8;
    constexpr int finishedRoomStory = 10;
    std::set<std::string> groupStories, roomStories, storyIds;
    for (const auto& story : Table<Config::StoryConfig>::Rows()) {
        storyIds.insert(story->Id);
        if (story->Trigger == decoratedStory)
            groupStories.insert(story->TriggerPara);
        if (story->Trigger == finishedRoomStory)
            roomStories.insert(story->TriggerPara);
    }
    for (const char* id : {"new_room_1", "new_room_1_2", "new_blueprint_1", "new_blueprint_2"})
        EXPECT_TRUE(storyIds.contains(id)) << id;
    EXPECT_EQ(Table<Config::StoryConfig>::FindBy_Id("new_room_1")->Trigger, 0);

    const std::vector<Ref<Config::RoomConfig::Row>> order = userData.ownedHouses->sortedRoomEntries();
    for (size_t index = 0; index + 1 < order.size(); ++index) {
        const Config::RoomConfig::Row& room = *order[index];
        SCOPED_TRACE("room " + std::to_string(room.Id));
        EXPECT_GE(room.InDesignFurGroup, 1);
        EXPECT_EQ(room.ProgressRewads.size(), room.ProgressRewadsRatio.size());
        EXPECT_EQ(room.ProgressLetterId.size(), room.ProgressRewadsRatio.size());
        EXPECT_TRUE(roomStories.contains(std::to_string(room.Id))) << "no story ends the room";
        if (index > 0)
            EXPECT_TRUE(storyIds.contains("new_room_" + std::to_string(room.Id))) << "no story opens the room";
        int freeBeauty = 0;
        int leastFreeBeauty = std::numeric_limits<int>::max();
        for (const auto& group : Table<Config::FurnitureGroupConfig>::Rows()) {
            if (group->RoomId != room.Id)
                continue;
            SCOPED_TRACE("group " + std::to_string(group->Id));
            EXPECT_EQ(group->ShowPriceNum.size(), group->SelectShow.size());
            EXPECT_EQ(group->ShowPriceType.size(), group->SelectShow.size());
            // A decorated group owns all its free choices and is worth the best of them.
            int free = -1;
            std::set<int> arts;
            for (size_t choice = 0; choice < group->SelectShow.size(); ++choice) {
                const auto furniture = Table<Config::FurnitureConfig>::FindBy_Id(group->SelectShow[choice]);
                ASSERT_TRUE(furniture) << "choice " << choice + 1 << " has no furniture";
                arts.insert(furniture->ArtRes.empty() ? 0 : furniture->Id);
                if (furniture->ExtraCost)
                    EXPECT_TRUE(furniture->ExtraCost->ItemId == 1 || furniture->ExtraCost->ItemId == 2 ||
                                furniture->ExtraCost->ItemId == 11)
                        << "furniture " << furniture->Id << " costs item " << furniture->ExtraCost->ItemId;
                if (choice < group->ShowPriceNum.size())
                    EXPECT_EQ(group->ShowPriceNum[choice], 0) << "choice " << choice + 1 << " has a price";
                if (choice < group->ShowPriceNum.size() && group->ShowPriceNum[choice] == 0 &&
                    choice < group->ShowPriceType.size() &&
                    (group->ShowPriceType[choice] == 0 || group->ShowPriceType[choice] == 1))
                    free = std::max(free, furniture->Beauty);
            }
            EXPECT_EQ(arts.size(), group->SelectShow.size()) << "every choice has art of its own";
            ASSERT_GE(free, 0) << "the group has no free choice";
            if (group->PriceType == 0) {
                EXPECT_TRUE(groupStories.contains(std::to_string(group->Id))) << "no story ends the group";
                freeBeauty += free;
                leastFreeBeauty = std::min(leastFreeBeauty, free);
            }
        }
        // The free choices of all coin groups open the next room, and not one fewer.
        EXPECT_LE(room.BeautyNextRoom, freeBeauty);
        EXPECT_GT(room.BeautyNextRoom, freeBeauty - leastFreeBeauty);
    }
}

} // namespace
