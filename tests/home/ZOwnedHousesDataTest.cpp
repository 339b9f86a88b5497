/*
 * Checks the model of houses, rooms and furniture groups that is built over the saved document and
 * the config tables. Tests install small tables, build the model, change groups or the document
 * beneath them, and read the result from the model, from the stored records and from the events it
 * raised. Replacing a table or the document takes effect in a test only after the model is built
 * again, so those steps come before Reload(). The last tests cover how stories are picked from
 * this state and the JSON form of one story record.
 */
#include "home/ZOwnedHousesData.h"

#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZRoomData.h"
#include "playerdata/ZUserData.h"
#include "schema/serializer/BackendSerializer.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"

#include <gmock/gmock.h>

#include <functional>
#include <vector>

namespace {

using Config::Table;
using testing::ElementsAre;

// One group as the tests write it. The three choice lists run parallel, and a price type of 0
// means coins and 1 means gems, both for the group and for its choices; a group of type 2 is a
// special one. Fields left out stay 0 or empty, so {101, 1, 1} is a coin group without choices or
// prerequisites.
struct GroupRow {
    int id;
    int room;
    int order;
    int priceType = 0;
    std::vector<int> selectShow;
    std::vector<int> prices;
    std::vector<int> priceTypes;
    std::vector<int> pre;
};

// Fills a new table and puts it in place of the one installed before, so a test can override a
// single table of the fixture and keep the others.
template <class T>
void Install(std::function<void(T&)> fill) {
    auto table = MakeRef<T>();
    fill(*table);
    Table<T>(table).Init(false);
}

// A small home: house 1 with rooms 1 and 2, house 2 with room 3. Each room needs 30 beauty and level 3 to open the
// next; room 1 has three coin groups, a gem group and a special group.
class HomeModel : public testing::Test {
protected:
    // Listening starts before the first build, because building over a fresh document already
    // opens a house and a room, and the tests expect those events.
    HomeModel() {
        InstallHouses({{1, 1, {1, 2}}, {2, 2, {3}}});
        // In order: 30 beauty, level 3, and two groups in design at a time.
        InstallRooms({1, 2, 3}, 30, 3, 2);
        // The free first choices of the coin groups 101 to 103 give 10 + 10 + 10 = 30, exactly
        // what the next room asks for. Any group counted wrongly therefore moves the room off the
        // threshold.
        InstallGroups({{101, 1, 1, 0, {10101, 10102}, {0, 50}, {0, 0}},
                       {102, 1, 2, 0, {10201}, {0}, {0}},
                       {103, 1, 3, 0, {10301}, {0}, {0}},
                       {104, 1, 4, 1, {10401}, {0}, {0}},
                       {105, 1, 5, 2, {10501}, {0}, {0}},
                       {201, 2, 1, 0, {20101}, {0}, {0}},
                       {301, 3, 1, 0, {30101}, {0}, {0}}});
        InstallFurniture(
            {{10101, 10}, {10102, 30}, {10201, 10}, {10301, 10}, {10401, 40}, {10501, 5}, {20101, 30}, {30101, 30}});
        Listen();
        Reload();
    }

    static void InstallHouses(std::vector<std::tuple<int, int, std::vector<int>>> houses) {
        Install<Config::HouseConfig>([&](Config::HouseConfig& table) {
            for (const auto& [id, order, rooms] : houses) {
                auto row = MakeRef<Config::HouseConfig::Row>();
                row->Id = id;
                row->Order = order;
                row->Room = rooms;
                table.rows.push_back(row);
            }
        });
    }

    static void InstallRooms(std::vector<int> ids, int beauty, int level, int inDesign) {
        Install<Config::RoomConfig>([&](Config::RoomConfig& table) {
            for (const int id : ids) {
                auto row = MakeRef<Config::RoomConfig::Row>();
                row->Id = id;
                row->BeautyNextRoom = beauty;
                row->LevelNextRoom = level;
                row->InDesignFurGroup = inDesign;
                table.rows.push_back(row);
            }
        });
    }

    static void InstallGroups(std::vector<GroupRow> groups) {
        Install<Config::FurnitureGroupConfig>([&](Config::FurnitureGroupConfig& table) {
            for (const GroupRow& group : groups) {
                auto row = MakeRef<Config::FurnitureGroupConfig::Row>();
                row->Id = group.id;
                row->RoomId = group.room;
                row->Order = group.order;
                row->PriceType = group.priceType;
                row->SelectShow = group.selectShow;
                row->ShowPriceNum = group.prices;
                row->ShowPriceType = group.priceTypes;
                row->PreFurGroup = group.pre;
                table.rows.push_back(row);
            }
        });
    }

    static void InstallFurniture(std::vector<std::pair<int, int>> furniture) {
        Install<Config::FurnitureConfig>([&](Config::FurnitureConfig& table) {
            for (const auto& [id, beauty] : furniture) {
                auto row = MakeRef<Config::FurnitureConfig::Row>();
                row->Id = id;
                row->Beauty = beauty;
                table.rows.push_back(row);
            }
        });
    }

    void Listen() {
        userData.NewRoomUnlockedEvent.AddListener({Unowned, [this](Ref<ZRoomData> room, Ref<ZRoomData> previous) {
                                                       newRooms.push_back(room->id());
                                                       // The first room has no predecessor; it is recorded
                                                       // as 0, an id that no room in these tables has.
                                                       // Houses are recorded the same way.
                                                       previousRooms.push_back(previous ? previous->id() : 0);
                                                   }});
        userData.NewHouseUnlockedEvent.AddListener({Unowned, [this](Ref<ZHouseData> house, Ref<ZHouseData> previous) {
                                                        newHouses.push_back(house->id());
                                                        previousHouses.push_back(previous ? previous->id() : 0);
                                                    }});
        userData.DataChangedEvent.AddListener({Unowned, [this](Ref<Config::BaseData>) { ++dataChanges; }});
    }

    // Builds the model again over the document, as a load does.
    void Reload() { userData.ownedHouses = MakeRef<ZOwnedHousesData>(&userData); }

    // Looks the model up on each call, since Reload() replaces it. References taken from the old
    // model must not be used afterwards.
    ZOwnedHousesData& Home() { return *userData.ownedHouses; }
    Ref<ZRoomData> CurrentRoom() { return Home().currentHouse()->currentRoom(); }
    Ref<Config::RoomConfig::Row> RoomRow(int id) { return Table<Config::RoomConfig>::FindBy_Id(id); }

    // Buys and furnishes every coin group of the room with its first choice.
    void FurnishCoinGroups(ZRoomData& room) {
        for (const Ref<ZFurnitureGroupData>& group : room.furnitureGroups())
            if (group->entry()->PriceType == 0) {
                // Sets the state by hand, because groups beyond the design limit are still locked
                // and would otherwise have to wait their turn.
                group->Data()->state = Data::FurnitureGroupData::State::unlocked;
                group->decorate();
                // Decorating alone leaves the group without a selected furniture; the choice
                // completes it.
                group->decorateWith(1);
            }
    }

    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    std::vector<int> newRooms, previousRooms, newHouses, previousHouses;
    int dataChanges = 0;
};

TEST_F(HomeModel, AFreshDocumentOwnsTheFirstHouseWithItsFirstRoomCurrent) {
    EXPECT_EQ(Home().houses().size(), 1u);
    EXPECT_EQ(Home().currentHouse()->id(), 1);
    EXPECT_EQ(CurrentRoom()->id(), 1);
    EXPECT_THAT(newRooms, ElementsAre(1));
    EXPECT_THAT(newHouses, ElementsAre(1));
    EXPECT_THAT(previousHouses, ElementsAre(0));
    // Opening the first house and its room is reported as one change, not one for each.
    EXPECT_EQ(dataChanges, 1);
    // The first two groups in order come into design at once; the others wait.
    EXPECT_EQ(CurrentRoom()->iconShowingFurnitureGroups().size(), 2u);
    EXPECT_TRUE(CurrentRoom()->furnitureGroups()[0]->unlocked());
    EXPECT_TRUE(CurrentRoom()->furnitureGroups()[2]->locked());
}

TEST_F(HomeModel, TheNextRoomOpensExactlyAtItsBeautyAndLevel) {
    struct Case {
        int level;
        bool secondChoice;
        bool opens;
    };
    // Beauty of the three coin groups with first choices is exactly 30; the owned second choice of group 101 keeps
    // its 30 beauty. Level 3 is needed.
    for (const Case& c : {Case{3, false, true}, Case{2, false, false}, Case{3, true, true}}) {
        // Each case needs a fresh document, or room 2 opened by the case before would still be
        // there.
        userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
        userData.Level(c.level);
        Reload();
        // The rebuild has just announced room 1, which is not what the case is about.
        newRooms.clear();
        ZRoomData& room = *CurrentRoom();
        FurnishCoinGroups(room);
        EXPECT_EQ(room.beautyValue(), 30);
        EXPECT_EQ(Home().getUnlockedRoom(RoomRow(2)) != nullptr, c.opens) << c.level;
        EXPECT_EQ(newRooms, c.opens ? std::vector<int>{2} : std::vector<int>{}) << c.level;
        if (c.secondChoice) {
            room.getFurnitureGroup(101)->decorateWith(2);
            // Group 101 now owns a choice worth 30 instead of 10, so the room has 30 + 10 + 10 =
            // 50.
            EXPECT_EQ(room.beautyValue(), 50);
        }
    }
}

TEST_F(HomeModel, TheRoomAfterTheLastOfAHouseIsTheFirstOfTheNextAndTheLastHouseOpensNothing) {
    // Well above the level 3 that the rooms ask for, so beauty alone decides.
    userData.Level(10);
    FurnishCoinGroups(*CurrentRoom());
    // Finishing room 1 opens room 2 but does not move there.
    Home().setCurrentRoom(RoomRow(2));
    // Only the room list is cleared. The house list still holds house 1, and the list of previous
    // rooms is checked by its last entry alone.
    newRooms.clear();
    FurnishCoinGroups(*CurrentRoom());
    ASSERT_EQ(Home().houses().size(), 2u);
    EXPECT_THAT(newHouses, ElementsAre(1, 2));
    EXPECT_THAT(previousHouses, ElementsAre(0, 1));
    EXPECT_THAT(newRooms, ElementsAre(3));
    EXPECT_THAT(previousRooms.back(), 2);
    // The current house stays; the player moves on through the room list.
    EXPECT_EQ(Home().currentHouse()->id(), 1);

    ASSERT_TRUE(Home().setCurrentRoom(RoomRow(3)));
    EXPECT_EQ(Home().currentHouse()->id(), 2);
    FurnishCoinGroups(*CurrentRoom());
    // With no house left to open, the model answers that the next room is unlocked instead of
    // waiting forever, and adds nothing.
    EXPECT_TRUE(Home().isNextRoomUnlocked());
    EXPECT_EQ(Home().houses().size(), 2u);
}

// A house that lists more than ten rooms moves on to the next house after its tenth; since its eleventh room is
// never owned, every later check finds the next room missing again, and must not add the next house twice.
TEST_F(HomeModel, AHouseOfElevenRoomsOpensTheNextHouseOnce) {
    std::vector<int> rooms;
    for (int id = 1; id <= 11; ++id)
        rooms.push_back(id);
    InstallHouses({{1, 1, rooms}, {2, 2, {12}}});
    // Room 12 belongs to house 2 but needs a row of its own; house 1 already took its copy of the
    // first eleven.
    rooms.push_back(12);
    // With 0 beauty and level 0 required, each check may open the next room at once.
    InstallRooms(rooms, 0, 0, 1);
    InstallGroups({});
    userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
    Reload();
    newHouses.clear();
    // Starts in room 1 and ends with room 10 current, having opened each room from the one before.
    for (int id = 2; id <= 10; ++id) {
        CurrentRoom()->tryUnlockNextRoom();
        ASSERT_TRUE(Home().setCurrentRoom(RoomRow(id)));
    }
    // The first of the three calls opens house 2. The other two find the eleventh room still
    // missing and must leave the houses as they are.
    CurrentRoom()->tryUnlockNextRoom();
    CurrentRoom()->tryUnlockNextRoom();
    CurrentRoom()->tryUnlockNextRoom();
    EXPECT_EQ(Home().currentHouse()->rooms().size(), 10u);
    // Counted in the stored document, where a second copy of the house would be saved.
    EXPECT_EQ(Home().Data()->houses.size(), 2u);
    EXPECT_THAT(newHouses, ElementsAre(2));
    EXPECT_NE(Home().getUnlockedRoom(RoomRow(12)), nullptr);
}

TEST_F(HomeModel, GemGroupsNeverCountAndSpecialGroupsCountOnlyForBeauty) {
    ZRoomData& room = *CurrentRoom();
    // The gem group is worth 40 and the special group 5, so a total of 5 proves that only the
    // special one was added.
    for (const int id : {104, 105}) {
        const Ref<ZFurnitureGroupData> group = room.getFurnitureGroup(id);
        group->Data()->state = Data::FurnitureGroupData::State::unlocked;
        group->decorate();
        group->decorateWith(1);
    }
    EXPECT_EQ(room.beautyValue(), 5);
    room.tryMarkDecorated(false);
    EXPECT_FALSE(room.decorated());
    // Progress counts coin groups alone, so two furnished groups of other kinds leave it at 0 of
    // 3.
    EXPECT_FLOAT_EQ(room.DecorateProgress(), 0.0f);
    FurnishCoinGroups(room);
    room.tryMarkDecorated(false);
    EXPECT_TRUE(room.decorated());
    EXPECT_FLOAT_EQ(room.DecorateProgress(), 1.0f);
    // The last progress is the one before the latest group: 2 of 3.
    EXPECT_NEAR(room.LastDecorateProgress(), 2.0f / 3.0f, 1e-6);
}

TEST_F(HomeModel, GroupsComeIntoDesignInOrderAndOnlyAfterTheirOwnRoomsPrerequisites) {
    // Group 104 waits for 201, which belongs to room 2, so nothing done in room 1 can fulfil it.
    InstallGroups({{101, 1, 1}, {102, 1, 2}, {103, 1, 3}, {104, 1, 4, 0, {}, {}, {}, {201}}, {201, 2, 1}});
    userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
    Reload();
    ZRoomData& room = *CurrentRoom();
    EXPECT_TRUE(room.getFurnitureGroup(101)->unlocked());
    EXPECT_TRUE(room.getFurnitureGroup(102)->unlocked());
    EXPECT_TRUE(room.getFurnitureGroup(103)->locked());
    // A group bought but without a first choice still shows its icon.
    room.getFurnitureGroup(101)->decorate();
    // Groups 101 and 102 still hold both design places, so 103 has to wait.
    room.tryUnlockFurnitureGroup(true);
    EXPECT_TRUE(room.getFurnitureGroup(103)->locked());
    // These groups have no choices to pick from, so the flag that a choice would set is set
    // directly.
    room.getFurnitureGroup(101)->Data()->selectShowIdValid = true;
    room.tryUnlockFurnitureGroup(true);
    EXPECT_TRUE(room.getFurnitureGroup(103)->unlocked());
    // Frees both places, which leaves the prerequisite as the only thing that holds 104 back.
    for (const int id : {102, 103}) {
        room.getFurnitureGroup(id)->decorate();
        room.getFurnitureGroup(id)->Data()->selectShowIdValid = true;
    }
    room.tryUnlockFurnitureGroup(true);
    EXPECT_TRUE(room.getFurnitureGroup(104)->locked());
}

TEST_F(HomeModel, ALoadDropsDuplicateRoomsAndUnconfiguredGroupsAndKeepsTheCurrentRoom) {
    userData.Level(10);
    FurnishCoinGroups(*CurrentRoom());
    Home().setCurrentRoom(RoomRow(2));
    Data::HouseData& house = *userData.GetData()->ownedHouses->houses[0];
    // The stored rooms become 2, 1, 2. The index 2 set below points at the last entry, which is
    // the duplicate that the load drops.
    house.rooms.insert(house.rooms.begin(), MakeRef<Data::RoomData>(*house.rooms[1]));
    house.roomIndex = 2;
    auto stray = MakeRef<Data::FurnitureGroupData>();
    stray->furnitureGroupId = 999;
    // After the insertion, index 1 is room 1, so the unknown group goes there.
    house.rooms[1]->furnitureGroups.push_back(stray);
    Reload();
    EXPECT_EQ(Home().currentHouse()->rooms().size(), 2u);
    // The current room is kept by what it is, not by its index: the entry it pointed at is gone,
    // yet room 2 is still current.
    EXPECT_EQ(CurrentRoom()->id(), 2);
    EXPECT_EQ(house.rooms.size(), 2u);
    EXPECT_EQ(Home().getUnlockedRoom(RoomRow(1))->getFurnitureGroup(999), nullptr);
    // Room 1 is still at index 1 with its five configured groups, so the first copy of room 2 was
    // kept and the order did not change.
    EXPECT_EQ(house.rooms[1]->furnitureGroups.size(), 5u);
}

TEST_F(HomeModel, ChoicesAndPurchasesSurviveASaveAndALoad) {
    ZRoomData& room = *CurrentRoom();
    const Ref<ZFurnitureGroupData> group = room.getFurnitureGroup(101);
    group->decorate();
    // Picks the better choice and then goes back, so the selected choice and the best owned one
    // differ when the document is saved.
    group->decorateWith(2);
    group->decorateWith(1);
    const std::string saved = BackendSerializer::SerializeRoot(*userData.GetData());

    // A second user built from the text alone, so nothing can carry over through the fixture's
    // objects.
    ZUserData loaded;
    loaded.Load(BackendSerializer::DeserializeRoot<Data::UserData>(saved));
    const Ref<ZFurnitureGroupData> again = loaded.ownedHouses->currentHouse()->currentRoom()->getFurnitureGroup(101);
    EXPECT_TRUE(again->decorated());
    EXPECT_EQ(again->selectShowId(), 1);
    EXPECT_TRUE(again->hasOwnedSelectShowId(2));
    // Choice 1 is selected with 10 beauty, but the owned choice 2 still gives its 30.
    EXPECT_EQ(again->beautyValue(), 30);
    EXPECT_THAT(again->Data()->ownedSelectShowIds, ElementsAre(1, 2));
}

TEST_F(HomeModel, ChoicesAreTheFilledSlotsAndOnlyFreeCoinOrGemChoicesComeWithTheGroup) {
    // The 0 in the middle is an empty slot, and choices keep their slot numbers, so the list reads
    // 1 and 3. The third choice costs 0 but has price type 2, so it does not come with the group;
    // choice 1 of group 102 is free in gems and does.
    InstallGroups({{101, 1, 1, 0, {10101, 0, 10102}, {0, 0, 0}, {0, 0, 2}}, {102, 1, 2, 0, {10201}, {0}, {1}}});
    userData.GetData()->ownedHouses = MakeRef<Data::OwnedHousesData>();
    Reload();
    ZRoomData& room = *CurrentRoom();
    const Ref<ZFurnitureGroupData> group = room.getFurnitureGroup(101);
    EXPECT_THAT(group->availableSelectShowIds(), ElementsAre(1, 3));
    group->decorate();
    room.getFurnitureGroup(102)->decorate();
    EXPECT_THAT(group->Data()->ownedSelectShowIds, ElementsAre(1));
    EXPECT_THAT(room.getFurnitureGroup(102)->Data()->ownedSelectShowIds, ElementsAre(1));
    // An empty slot cannot be chosen: the group stays without a selection.
    group->decorateWith(2);
    EXPECT_EQ(group->selectShowId(), 0);
    EXPECT_TRUE(group->selectShowIdInvalid());
    // Building the model again must not hand out the third choice either.
    Reload();
    EXPECT_THAT(CurrentRoom()->getFurnitureGroup(101)->Data()->ownedSelectShowIds, ElementsAre(1));
}

TEST_F(HomeModel, GroupBeautyIsTheBestOwnedChoiceWhileTheDeltaComparesTheLastChange) {
    const Ref<ZFurnitureGroupData> group = CurrentRoom()->getFurnitureGroup(101);
    group->decorate();
    group->decorateWith(2);
    // No furniture was selected before, so the change counts from 0 and gives 30, although the
    // free choice worth 10 was already owned.
    EXPECT_EQ(group->beautyValueDelta(), 30);
    group->decorateWith(1);
    EXPECT_EQ(group->beautyValue(), 30);
    // From 30 to 10 is -20, while the group's own beauty stays at the best owned choice.
    EXPECT_EQ(group->beautyValueDelta(), -20);
    const int changes = dataChanges;
    // Picking the selected choice again is no change and must not be reported as one.
    group->decorateWith(1);
    EXPECT_EQ(dataChanges, changes);
}

TEST_F(HomeModel, AGrantedGroupCountsAsDecoratedAndWaitsForItsFirstChoice) {
    Home().obtainFurnitureGroup(Table<Config::FurnitureGroupConfig>::FindBy_Id(103));
    // Granting the same group twice stores its id once.
    Home().obtainFurnitureGroup(Table<Config::FurnitureGroupConfig>::FindBy_Id(103));
    EXPECT_THAT(Home().Data()->ownedFurnitureGroupIds, ElementsAre(103));
    const Ref<ZFurnitureGroupData> group = CurrentRoom()->getFurnitureGroup(103);
    EXPECT_TRUE(group->decorated());
    EXPECT_FALSE(group->locked());
    EXPECT_TRUE(group->iconShowing());
    // Group 103 was still waiting for a design place, but the grant skips that step, so there is
    // nothing left to unlock.
    EXPECT_FALSE(CurrentRoom()->canFurnitureGroupBeUnlocked(group));
}

// Turns a missing story into a word, so a failed comparison prints a readable value instead of
// reading through null.
std::string IdOf(const Ref<Config::StoryConfig::Row>& story) {
    return story ? story->Id : "none";
}

TEST_F(HomeModel, UntriggeredStoriesWaitForTheirRoomOrGroup) {
    auto story = [](std::string id, int32_t trigger, std::string para) {
        auto row = MakeRef<Config::StoryConfig::Row>();
        row->Id = std::move(id);
        row->Trigger = trigger;
        row->TriggerPara = std::move(para);
        return row;
    };
    Install<Config::StoryConfig>([&](Config::StoryConfig& table) {
        // Trigger 7 waits for a room, 8 for a decorated group and 9 for a group that is shown.
        // Rows that cannot fire yet are passed over, so room2 at the top does not hide room1.
        table.rows = {story("room2", 7, "2"), story("room1", 7, "1"), story("g102", 8, "102"), story("g103", 9, "103"),
                      story("g101", 9, "101")};
    });
    // Room 2 is still closed; room 1 is open from the start.
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForRoomUnlocked()), "room1");
    // A passed story is not offered again.
    userData.SetStoryPassed("room1", 0);
    EXPECT_FALSE(ZGameTableTools::GetUntriggeredStoryForRoomUnlocked());

    EXPECT_FALSE(ZGameTableTools::GetUntriggeredStoryForFurGroupUnlocked());
    CurrentRoom()->getFurnitureGroup(102)->decorate();
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForFurGroupUnlocked()), "g102");

    // Group 103 is locked and bare; group 101 is open and shows once the groups before it are furnished. A group
    // the room keeps no data for counts as furnished, a bare one with data does not.
    const Ref<Config::FurnitureGroupConfig::Row> group101 = Table<Config::FurnitureGroupConfig>::FindBy_Id(101);
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForFurGroupShown()), "g101");
    // Changes the installed row in place, so the next query sees the new prerequisite without
    // another install.
    group101->PreFurGroup = {999};
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForFurGroupShown()), "g101");
    // Group 103 now holds back 101 and is itself still locked, so neither story is due.
    group101->PreFurGroup = {103};
    EXPECT_FALSE(ZGameTableTools::GetUntriggeredStoryForFurGroupShown());
    const Ref<ZFurnitureGroupData> group103 = CurrentRoom()->getFurnitureGroup(103);
    group103->Data()->state = Data::FurnitureGroupData::State::unlocked;
    group103->decorate();
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForFurGroupShown()), "g103");
    // Takes g103 out of the way; 103 then gets its furniture, which meets the prerequisite of 101.
    userData.SetStoryPassed("g103", 0);
    group103->decorateWith(1);
    EXPECT_EQ(IdOf(ZGameTableTools::GetUntriggeredStoryForFurGroupShown()), "g101");

    // A trigger parameter that names nothing is an error in the tables, logged and passed on.
    Install<Config::StoryConfig>([&](Config::StoryConfig& table) { table.rows = {story("bad", 7, "two")}; });
    LogCapture log;
    EXPECT_THROW(ZGameTableTools::GetUntriggeredStoryForRoomUnlocked(), std::invalid_argument);
    EXPECT_EQ(log.errors.size(), 1u);
}

// The record of a furniture-count story writes each id as its text, reads that form back, and a key it lacks keeps
// its list.
TEST(FurnitureUnlockRecord, WritesIdsAsTextsAndReadsThemBack) {
    ZFurnitureUnlockExtraInfo record;
    // An empty record still writes both keys, each with an empty list.
    EXPECT_EQ(record.ToJson(), (Json{{"_furnitureGroupIds", Json::array()}, {"_furnitureIds", Json::array()}}));
    record.furnitureGroupIds() = {3, 8};
    record.furnitureIds() = {301};
    const Json written = record.ToJson();
    EXPECT_EQ(written, (Json{{"_furnitureGroupIds", {"3", "8"}}, {"_furnitureIds", {"301"}}}));

    ZFurnitureUnlockExtraInfo read;
    // A value already in place shows whether reading without this key leaves the list alone.
    read.furnitureIds() = {5};
    read.FromJson(Json{{"_furnitureGroupIds", {"3", "8"}}});
    EXPECT_THAT(read.furnitureGroupIds(), ElementsAre(3, 8));
    EXPECT_THAT(read.furnitureIds(), ElementsAre(5));
    read.FromJson(written);
    // A key that is present replaces the list: 301 stands alone, without the earlier 5.
    EXPECT_THAT(read.furnitureIds(), ElementsAre(301));
    // A null value has no keys at all, so both lists stay and nothing is thrown.
    read.FromJson(Json());
    EXPECT_THAT(read.furnitureIds(), ElementsAre(301));
}

} // namespace
