#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Home.h"
#include "schema/tables/Home.h"

#include <cstdint>
#include <vector>

class ZUserData;
class ZHouseData;
class ZRoomData;
class ZFurnitureGroupData;

// The player's home: the owned houses in unlocking order, the current house, beauty over all of them, the furniture
// and groups granted as rewards, and the house order of the tables that says which room and house come next. Every
// change is written into the save section and announced to the player data facade.
class ZOwnedHousesData {
public:
    // Wraps the facade's houses section; a document without a house gets the first house with its first room.
    explicit ZOwnedHousesData(ZUserData* userData);
    // Over a section of its own, for a model without a facade; announces nothing.
    explicit ZOwnedHousesData(Ref<Data::OwnedHousesData> data, ZUserData* userData = nullptr);

    ZUserData* UserData() const;
    const Ref<Data::OwnedHousesData>& Data() const;
    const std::vector<Ref<ZHouseData>>& houses() const;

    // Adds the first house when none is owned; empty when the index is outside the list.
    Ref<ZHouseData> currentHouse();
    Ref<ZHouseData> newestHouse() const;
    Ref<ZRoomData> newestRoom() const;
    int32_t beautyValue() const;
    int32_t beautyValueOfNewestRoom() const;

    // Table orders
    std::vector<Ref<Config::HouseConfig::Row>> sortedEntries() const;
    std::vector<Ref<Config::RoomConfig::Row>> sortedRoomEntries() const;

    // Lookups
    bool isHouseUnlocked(const Ref<Config::HouseConfig::Row>& houseEntry) const;
    Ref<ZHouseData> getUnlockedHouse(const Ref<Config::HouseConfig::Row>& houseEntry) const;
    bool isRoomUnlocked(const Ref<Config::RoomConfig::Row>& roomEntry, Ref<ZRoomData>* unlockedRoom = nullptr) const;
    Ref<ZRoomData> getUnlockedRoom(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    // Whether the room after the current one is owned; true after the last room.
    bool isNextRoomUnlocked();
    bool isNextRoomUnlocked(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    int32_t getRoomIndex(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    bool isRoomTheLastOne(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    Ref<ZRoomData> getPreviousRoomData(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    Ref<Config::HouseConfig::Row> getHouseContainingRoom(const Ref<Config::RoomConfig::Row>& roomEntry) const;
    int32_t getValidRoomId(int32_t roomId);

    // Current room
    bool setCurrentRoom(const Ref<Config::RoomConfig::Row>& roomEntry);
    bool setFirstRoomAsCurrentOne();

    // Unlocking
    void addFirstHouse();
    void addHouse(const Ref<Config::HouseConfig::Row>& entry);
    void tryUnlockHouse();

    // Granted furniture and groups
    void obtainFurnitureGroup(const Ref<Config::FurnitureGroupConfig::Row>& furnitureGroupEntry);
    bool ownedFurnitureGroup(const Ref<Config::FurnitureGroupConfig::Row>& furnitureGroupEntry) const;
    bool ownedFurnitureGroupId(int32_t furnitureGroupId) const;
    void obtainFurniture(const Ref<Config::FurnitureConfig::Row>& furnitureEntry);
    bool ownedFurniture(const Ref<Config::FurnitureConfig::Row>& furnitureEntry) const;
    bool ownedFurnitureId(int32_t furnitureId) const;

    // Drops later copies of a house id, keeping the current house current.
    void correctHouses();

    // Notices to the facade.
    void notifyDataChange();
    void notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData);
    void notifyCurRoomBeautyChanged();
    void notifyNewRoomUnlocked(Ref<ZRoomData> roomData);
    void notifyNewHouseUnlocked();
    void notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial);
    void notifyObtainFurniture(int32_t furnitureId, bool isSpecial);
    void notifyRoomDecoratedMark(Ref<ZRoomData> roomData);

private:
    void Build();

    ZUserData* _userData;
    Ref<Data::OwnedHousesData> _data;
    std::vector<Ref<ZHouseData>> _houses;
};
