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
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

#include <algorithm>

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
    // The rooms are priced for the first thirty levels; the levels beyond them wait for the home's further rooms.
    constexpr int levelsTheRoomsLast = 30;
    EXPECT_GE(level, levelsTheRoomsLast - 3);
}

} // namespace
