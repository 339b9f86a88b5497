#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Home.h"
#include "schema/tables/Home.h"

#include <cstdint>
#include <memory>
#include <vector>

class ZFurnitureGroupData;
class ZOwnedHousesData;
class ZRoomData;

// One owned house: its rooms in unlocking order, which of them is current, and the rule that adds the next room.
class ZHouseData : public std::enable_shared_from_this<ZHouseData> {
public:
    // A house holds at most this many rooms; the next one comes from the next house.
    static constexpr int32_t kMaxRooms = 10;

    ZHouseData(ZOwnedHousesData* ownedHousesData, Ref<Data::HouseData> data, int32_t houseId);
    // An empty wrapper without a record.
    explicit ZHouseData(ZOwnedHousesData* ownedHousesData);
    // The house with its rooms, a first room for a house that has none, and the stored rooms cleaned up.
    static Ref<ZHouseData> Create(ZOwnedHousesData* ownedHousesData, Ref<Data::HouseData> data, int32_t houseId);

    int32_t id() const;
    Ref<Config::HouseConfig::Row> entry() const;
    const Ref<Data::HouseData>& Data() const;
    const std::vector<Ref<ZRoomData>>& rooms() const;
    ZOwnedHousesData* ownedHousesData() const;

    Ref<ZRoomData> currentRoom() const;
    Ref<ZRoomData> newestRoom() const;
    int32_t beautyValue() const;
    bool isRoomUnlocked(const Ref<Config::RoomConfig::Row>& roomEntry, Ref<ZRoomData>* unlockedRoom = nullptr) const;
    bool setCurrentRoom(const Ref<Config::RoomConfig::Row>& roomEntry);

    // Unlocking
    bool addRoom(bool needNotifyDataChange);
    void tryUnlockRoom();
    // Debug: the current room starts over, empty.
    void resetCurrentRoom();

    // Notices, forwarded to the owned houses.
    void notifyDataChange();
    void notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData);
    void notifyCurRoomBeautyChanged();
    void notifyNewRoomUnlocked(Ref<ZRoomData> roomData);
    void notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial);
    void notifyObtainFurniture(int32_t furnitureId, bool isSpecial);
    void notifyRoomDecoratedMark(Ref<ZRoomData> roomData);

private:
    void initialize();
    void correctRooms();

    ZOwnedHousesData* _ownedHousesData;
    Ref<Data::HouseData> _data;
    std::vector<Ref<ZRoomData>> _rooms;
};
