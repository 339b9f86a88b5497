/*
 * Wraps the saved record of a house and the room objects built over it. _rooms and the record's
 * rooms run in parallel, so one roomIndex selects from both and a change to one list has to be
 * made in the other. Create builds the wrappers and repairs the stored index and duplicates before
 * handing the house out. Later progress enters through tryUnlockRoom, which adds a room here or
 * passes the request up to the owned houses. Notices climb the same unowned back pointer and are
 * dropped when it is null.
 */
#include "home/ZHouseData.h"

#include "home/ZFurnitureGroupData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "tables/Table.h"

#include <set>

using Config::HouseConfig;
using Config::RoomConfig;
using Config::Table;

namespace {

constexpr int32_t kNoHouse = -1;

} // namespace

ZHouseData::ZHouseData(ZOwnedHousesData* ownedHousesData, Ref<Data::HouseData> data, int32_t houseId)
    : _ownedHousesData(ownedHousesData), _data(std::move(data)) {
    // A stored house gets its own id written back, while a newly added one has a blank record that
    // receives its table id here.
    _data->houseId = houseId;
}

// Without a record, id() gives kNoHouse and currentRoom() gives null. addRoom and tryUnlockRoom
// read the record directly, so they need a house made with one.
ZHouseData::ZHouseData(ZOwnedHousesData* ownedHousesData) : _ownedHousesData(ownedHousesData) {}

Ref<ZHouseData> ZHouseData::Create(ZOwnedHousesData* ownedHousesData, Ref<Data::HouseData> data, int32_t houseId) {
    auto house = MakeRef<ZHouseData>(ownedHousesData, std::move(data), houseId);
    for (const Ref<Data::RoomData>& record : house->_data->rooms)
        house->_rooms.push_back(ZRoomData::Create(house.get(), record, record->roomId));
    if (house->_rooms.empty())
        house->initialize();
    const Ref<ZRoomData> current = house->currentRoom();
    // An index out of range, or a room whose table row is gone, falls back to the first room. With
    // two rooms and a stored index of 5, currentRoom() is null and the index becomes 0. This has
    // to come before correctRooms, which returns early when there is no current room.
    if (!current || !current->entry())
        house->_data->roomIndex = 0;
    house->correctRooms();
    return house;
}

void ZHouseData::initialize() {
    if (_data->houseId != kNoHouse && entry())
        addRoom(false);
}

// Keeps the first room of each id in stored order, and the current room current.
void ZHouseData::correctRooms() {
    const Ref<ZRoomData> current = currentRoom();
    if (!current)
        return;
    std::set<int32_t> seen;
    std::vector<Ref<ZRoomData>> rooms;
    std::vector<Ref<Data::RoomData>> records;
    int32_t currentIndex = 0;
    // Ids 5, 5, 7 with index 2 become 5, 7 with index 1. With index 1 instead, the second 5 is
    // dropped and the first one becomes current at index 0, since the match is by id.
    for (const Ref<ZRoomData>& room : _rooms) {
        if (!seen.insert(room->id()).second)
            continue;
        if (room->id() == current->id())
            currentIndex = static_cast<int32_t>(rooms.size());
        records.push_back(room->Data());
        rooms.push_back(room);
    }
    _rooms = std::move(rooms);
    _data->rooms = std::move(records);
    _data->roomIndex = currentIndex;
}

int32_t ZHouseData::id() const {
    return _data ? _data->houseId : kNoHouse;
}

Ref<HouseConfig::Row> ZHouseData::entry() const {
    return Table<HouseConfig>::FindBy_Id(id());
}

Ref<ZRoomData> ZHouseData::currentRoom() const {
    if (!_data || _data->roomIndex < 0 || _data->roomIndex >= static_cast<int32_t>(_rooms.size()))
        return nullptr;
    return _rooms[static_cast<size_t>(_data->roomIndex)];
}

Ref<ZRoomData> ZHouseData::newestRoom() const {
    return _rooms.empty() ? nullptr : _rooms.back();
}

int32_t ZHouseData::beautyValue() const {
    int32_t beauty = 0;
    for (const Ref<ZRoomData>& room : _rooms)
        beauty += room->beautyValue();
    return beauty;
}

// A stored room whose table row no longer exists counts as locked. unlockedRoom is written on
// success alone, so the caller's value survives a false result.
bool ZHouseData::isRoomUnlocked(const Ref<RoomConfig::Row>& roomEntry, Ref<ZRoomData>* unlockedRoom) const {
    if (!roomEntry)
        return false;
    for (const Ref<ZRoomData>& room : _rooms)
        if (room->id() == roomEntry->Id && room->entry()) {
            if (unlockedRoom)
                *unlockedRoom = room;
            return true;
        }
    return false;
}

// True means the house has the room, even if it was current already; the notice goes out when the
// index really moves. ZOwnedHousesData::setCurrentRoom uses the result to find which house holds
// the room.
bool ZHouseData::setCurrentRoom(const Ref<RoomConfig::Row>& roomEntry) {
    if (!roomEntry)
        return false;
    for (size_t index = 0; index < _rooms.size(); ++index) {
        if (_rooms[index]->id() != roomEntry->Id)
            continue;
        if (static_cast<int32_t>(index) != _data->roomIndex) {
            _data->roomIndex = static_cast<int32_t>(index);
            notifyDataChange();
        }
        return true;
    }
    return false;
}

// Unlocking

bool ZHouseData::addRoom(bool needNotifyDataChange) {
    // Raised before the position is worked out, so a progress unlock asks for the room after the
    // current one: roomIndex 2 gives position 3. The call from initialize leaves hasInit alone,
    // and while it is unset the position is 0.
    if (needNotifyDataChange)
        _data->hasInit = true;
    const Ref<HouseConfig::Row> row = entry();
    const int32_t position = _data->hasInit ? _data->roomIndex + 1 : 0;
    const int32_t roomId = row ? row->GetRoomByIndex(position) : -1;
    if (roomId < 1)
        return false;
    auto record = MakeRef<Data::RoomData>();
    record->operatedFurnitureGroupData = MakeRef<Data::FurnitureGroupData>();
    _data->rooms.push_back(record);
    const Ref<ZRoomData> room = ZRoomData::Create(this, record, roomId);
    _rooms.push_back(room);
    // The first room becomes current at once; a later one is added but waits for setCurrentRoom.
    if (position == 0)
        _data->roomIndex = 0;
    if (needNotifyDataChange)
        notifyDataChange();
    // Sent even when needNotifyDataChange is false, and after both lists hold the room.
    notifyNewRoomUnlocked(room);
    return true;
}

void ZHouseData::tryUnlockRoom() {
    // At index 9 the first test is already true and addRoom is not called. Below that, a false
    // from addRoom means the house has no further room to give, and the next house is tried.
    if (_data->roomIndex == kMaxRooms - 1 || !addRoom(true))
        if (_ownedHousesData)
            _ownedHousesData->tryUnlockHouse();
}

void ZHouseData::resetCurrentRoom() {
    const Ref<ZRoomData> current = currentRoom();
    if (!current)
        return;
    auto record = MakeRef<Data::RoomData>();
    record->operatedFurnitureGroupData = MakeRef<Data::FurnitureGroupData>();
    // Both lists swap the same slot and the new room takes over the old id, so the room order and
    // roomIndex stay valid.
    const auto index = static_cast<size_t>(_data->roomIndex);
    _data->rooms[index] = record;
    _rooms[index] = ZRoomData::Create(this, record, current->id());
    notifyDataChange();
}

// Notices

void ZHouseData::notifyDataChange() {
    if (_ownedHousesData)
        _ownedHousesData->notifyDataChange();
}

void ZHouseData::notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData) {
    if (_ownedHousesData)
        _ownedHousesData->notifyUnlockAFurnitureGroup(std::move(furnitureGroupData));
}

void ZHouseData::notifyCurRoomBeautyChanged() {
    if (_ownedHousesData)
        _ownedHousesData->notifyCurRoomBeautyChanged();
}

void ZHouseData::notifyNewRoomUnlocked(Ref<ZRoomData> roomData) {
    if (_ownedHousesData)
        _ownedHousesData->notifyNewRoomUnlocked(std::move(roomData));
}

void ZHouseData::notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial) {
    if (_ownedHousesData)
        _ownedHousesData->notifyObtainFurnitureGroup(furnitureGroupId, isSpecial);
}

void ZHouseData::notifyObtainFurniture(int32_t furnitureId, bool isSpecial) {
    if (_ownedHousesData)
        _ownedHousesData->notifyObtainFurniture(furnitureId, isSpecial);
}

void ZHouseData::notifyRoomDecoratedMark(Ref<ZRoomData> roomData) {
    if (_ownedHousesData)
        _ownedHousesData->notifyRoomDecoratedMark(std::move(roomData));
}

auto ZHouseData::Data() const -> const Ref<Data::HouseData>& {
    return _data;
}

auto ZHouseData::rooms() const -> const std::vector<Ref<ZRoomData>>& {
    return _rooms;
}

auto ZHouseData::ownedHousesData() const -> ZOwnedHousesData* {
    return _ownedHousesData;
}
