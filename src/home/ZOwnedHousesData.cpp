/*
 * Holds the player's houses over their saved section and answers which houses and rooms are owned,
 * current or next. Progress follows the table order: houses sorted by Order, and within each house
 * the rooms in the order its row lists them. _houses and the section's houses run in parallel,
 * with houseIndex selecting from both. Unlocking starts in a house, which calls tryUnlockHouse
 * when it has no further room. Changes are written to the section first and then announced to the
 * user data, if there is one.
 */
#include "home/ZOwnedHousesData.h"

#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZRoomData.h"
#include "platform/base/StableSort.h"
#include "playerdata/ZUserData.h"
#include "tables/Table.h"

#include <algorithm>
#include <set>

using Config::FurnitureConfig;
using Config::FurnitureGroupConfig;
using Config::HouseConfig;
using Config::RoomConfig;
using Config::Table;

namespace {

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

Ref<Data::OwnedHousesData> SectionOf(ZUserData* userData) {
    const Ref<Data::UserData>& document = userData->GetData();
    // A document without the section gets one attached, so later writes land in the player's
    // document and not in a loose copy.
    if (!document->ownedHouses)
        document->ownedHouses = MakeRef<Data::OwnedHousesData>();
    return document->ownedHouses;
}

} // namespace

ZOwnedHousesData::ZOwnedHousesData(ZUserData* userData) : _userData(userData), _data(SectionOf(userData)) {
    Build();
}

// Works on a section supplied by the caller, which must not be null because Build reads it at
// once. userData may be null, and then no notices are sent.
ZOwnedHousesData::ZOwnedHousesData(Ref<Data::OwnedHousesData> data, ZUserData* userData)
    : _userData(userData), _data(std::move(data)) {
    Build();
}

void ZOwnedHousesData::Build() {
    for (const Ref<Data::HouseData>& record : _data->houses)
        _houses.push_back(ZHouseData::Create(this, record, record->houseId));
    // On an empty section this call also adds the first house, so Build can already send unlock
    // notices from inside the constructor. A house index out of range, or a house whose table row
    // is gone, falls back to 0.
    const Ref<ZHouseData> current = currentHouse();
    if (!current || !current->entry())
        _data->houseIndex = 0;
}

// Not a plain getter: with no houses it adds the first one and sends its notices. It still returns
// null when the house table is empty or the stored index is out of range.
Ref<ZHouseData> ZOwnedHousesData::currentHouse() {
    if (_houses.empty())
        addFirstHouse();
    if (_data->houseIndex < 0 || _data->houseIndex >= static_cast<int32_t>(_houses.size()))
        return nullptr;
    return _houses[static_cast<size_t>(_data->houseIndex)];
}

Ref<ZHouseData> ZOwnedHousesData::newestHouse() const {
    return _houses.empty() ? nullptr : _houses.back();
}

// Newest means last unlocked, which is the end of the list, and need not be the room being shown.
Ref<ZRoomData> ZOwnedHousesData::newestRoom() const {
    const Ref<ZHouseData> house = newestHouse();
    return house ? house->newestRoom() : nullptr;
}

int32_t ZOwnedHousesData::beautyValue() const {
    int32_t beauty = 0;
    for (const Ref<ZHouseData>& house : _houses)
        beauty += house->beautyValue();
    return beauty;
}

int32_t ZOwnedHousesData::beautyValueOfNewestRoom() const {
    const Ref<ZRoomData> room = newestRoom();
    return room ? room->beautyValue() : 0;
}

// Table orders

std::vector<Ref<HouseConfig::Row>> ZOwnedHousesData::sortedEntries() const {
    // Sorts a copy, so the table's own rows keep their order. Houses with an equal Order stay in
    // table order.
    std::vector<Ref<HouseConfig::Row>> rows = Table<HouseConfig>::Rows();
    StableSort(rows, [](const auto& a, const auto& b) { return a->Order < b->Order; });
    return rows;
}

std::vector<Ref<RoomConfig::Row>> ZOwnedHousesData::sortedRoomEntries() const {
    std::vector<Ref<RoomConfig::Row>> rooms;
    for (const Ref<HouseConfig::Row>& house : sortedEntries())
        for (const int32_t roomId : house->Room) {
            // Ids below 1 are empty slots, and ids without a row are skipped as well. Positions in
            // this list therefore count existing rooms and may differ from the slot numbers in a
            // house's row.
            if (roomId < 1)
                continue;
            if (Ref<RoomConfig::Row> room = Table<RoomConfig>::FindBy_Id(roomId))
                rooms.push_back(std::move(room));
        }
    return rooms;
}

// Lookups

bool ZOwnedHousesData::isHouseUnlocked(const Ref<HouseConfig::Row>& houseEntry) const {
    return getUnlockedHouse(houseEntry) != nullptr;
}

Ref<ZHouseData> ZOwnedHousesData::getUnlockedHouse(const Ref<HouseConfig::Row>& houseEntry) const {
    if (!houseEntry)
        return nullptr;
    // An owned house whose table row is gone is treated as not owned, the same rule the room
    // lookups follow.
    for (const Ref<ZHouseData>& house : _houses)
        if (house->id() == houseEntry->Id && house->entry())
            return house;
    return nullptr;
}

bool ZOwnedHousesData::isRoomUnlocked(const Ref<RoomConfig::Row>& roomEntry, Ref<ZRoomData>* unlockedRoom) const {
    if (!roomEntry)
        return false;
    // unlockedRoom is filled by the house that finds the room and stays untouched if none does.
    for (const Ref<ZHouseData>& house : _houses)
        if (house->entry() && house->isRoomUnlocked(roomEntry, unlockedRoom))
            return true;
    return false;
}

Ref<ZRoomData> ZOwnedHousesData::getUnlockedRoom(const Ref<RoomConfig::Row>& roomEntry) const {
    Ref<ZRoomData> room;
    return isRoomUnlocked(roomEntry, &room) ? room : nullptr;
}

bool ZOwnedHousesData::isNextRoomUnlocked() {
    const Ref<ZHouseData> house = currentHouse();
    const Ref<ZRoomData> room = house ? house->currentRoom() : nullptr;
    return isNextRoomUnlocked(room ? room->entry() : nullptr);
}

bool ZOwnedHousesData::isNextRoomUnlocked(const Ref<RoomConfig::Row>& roomEntry) const {
    const int32_t index = getRoomIndex(roomEntry);
    if (index < 0)
        return false;
    const std::vector<Ref<RoomConfig::Row>> order = sortedRoomEntries();
    // The last room has no successor and reports true, so a caller cannot read true as proof that
    // another room exists. With five rooms in order, index 4 gives 5 >= 5 and true, while index 3
    // checks whether the room at 4 is owned.
    if (index + 1 >= static_cast<int32_t>(order.size()))
        return true;
    return isRoomUnlocked(order[static_cast<size_t>(index) + 1]);
}

// The position counts across house borders: if the first house lists three rooms, the second
// house's first room has index 3. A null or unlisted room gives -1. The order is rebuilt on each
// call, so keep the result when it is needed repeatedly.
int32_t ZOwnedHousesData::getRoomIndex(const Ref<RoomConfig::Row>& roomEntry) const {
    if (!roomEntry)
        return -1;
    const std::vector<Ref<RoomConfig::Row>> order = sortedRoomEntries();
    for (size_t index = 0; index < order.size(); ++index)
        if (order[index]->Id == roomEntry->Id)
            return static_cast<int32_t>(index);
    return -1;
}

bool ZOwnedHousesData::isRoomTheLastOne(const Ref<RoomConfig::Row>& roomEntry) const {
    const int32_t index = getRoomIndex(roomEntry);
    return index >= 0 && index + 1 == static_cast<int32_t>(sortedRoomEntries().size());
}

Ref<ZRoomData> ZOwnedHousesData::getPreviousRoomData(const Ref<RoomConfig::Row>& roomEntry) const {
    const int32_t index = getRoomIndex(roomEntry);
    // Covers both an unknown room, -1, and the first room, 0, neither of which has a predecessor.
    // A predecessor that is not owned also gives null, through getUnlockedRoom.
    if (index < 1)
        return nullptr;
    return getUnlockedRoom(sortedRoomEntries()[static_cast<size_t>(index) - 1]);
}

Ref<HouseConfig::Row> ZOwnedHousesData::getHouseContainingRoom(const Ref<RoomConfig::Row>& roomEntry) const {
    if (!roomEntry)
        return nullptr;
    Ref<HouseConfig::Row> found;
    // The loop runs on after a match, so a room listed by several houses belongs to the one latest
    // in order: listed by houses with Order 1 and 3, it yields the one with Order 3.
    for (const Ref<HouseConfig::Row>& house : sortedEntries())
        if (Contains(house->Room, roomEntry->Id))
            found = house;
    return found;
}

int32_t ZOwnedHousesData::getValidRoomId(int32_t roomId) {
    const Ref<ZHouseData> house = currentHouse();
    if (!house)
        return roomId;
    const Ref<HouseConfig::Row> row = house->entry();
    // Being listed in the current house's row is enough; whether the room is unlocked is not
    // checked. An id from elsewhere is replaced by the current room's id, or returned unchanged if
    // there is no current room.
    if (row && Contains(row->Room, roomId))
        return roomId;
    const Ref<ZRoomData> room = house->currentRoom();
    return room ? room->id() : roomId;
}

// Current room

bool ZOwnedHousesData::setCurrentRoom(const Ref<RoomConfig::Row>& roomEntry) {
    if (!roomEntry)
        return false;
    for (size_t index = 0; index < _houses.size(); ++index) {
        // The house moves its own roomIndex here and may send a notice before houseIndex changes.
        // Switching to another house can thus send two data notices, and during the first one
        // currentHouse() is still the old house.
        if (!_houses[index]->setCurrentRoom(roomEntry))
            continue;
        if (static_cast<int32_t>(index) != _data->houseIndex) {
            _data->houseIndex = static_cast<int32_t>(index);
            notifyDataChange();
        }
        return true;
    }
    return false;
}

bool ZOwnedHousesData::setFirstRoomAsCurrentOne() {
    const std::vector<Ref<RoomConfig::Row>> order = sortedRoomEntries();
    // False when the table has no rooms or the first one in order is not owned.
    return !order.empty() && setCurrentRoom(order.front());
}

// Unlocking

void ZOwnedHousesData::addFirstHouse() {
    if (!_houses.empty())
        return;
    const std::vector<Ref<HouseConfig::Row>> order = sortedEntries();
    if (!order.empty())
        addHouse(order.front());
}

void ZOwnedHousesData::addHouse(const Ref<HouseConfig::Row>& entry) {
    if (!entry)
        return;
    auto record = MakeRef<Data::HouseData>();
    _data->houses.push_back(record);
    // Create runs before the house joins _houses, so the notice for its first room goes out while
    // newestHouse() still gives the earlier house. The notices for the new house and the data
    // change follow once it is in the list.
    _houses.push_back(ZHouseData::Create(this, record, entry->Id));
    // A first house becomes current at once. Later ones leave houseIndex alone until
    // setCurrentRoom picks one of their rooms.
    if (_houses.size() == 1)
        _data->houseIndex = 0;
    notifyNewHouseUnlocked();
    notifyDataChange();
}

// A house that is owned already is never added again: when the next room in order cannot be reached (a house
// holding more rooms than fit), every later check would otherwise append another copy of the next house.
void ZOwnedHousesData::tryUnlockHouse() {
    const Ref<ZHouseData> current = currentHouse();
    const std::vector<Ref<HouseConfig::Row>> order = sortedEntries();
    if (!current || order.empty())
        return;
    // The next house is counted from the current one and not from the newest. With houses A, B, C
    // in order and B current, C is the candidate; with C current there is nothing left to add.
    const auto found =
        std::find_if(order.begin(), order.end(), [&](const auto& row) { return row->Id == current->id(); });
    if (found == order.end() || found + 1 == order.end())
        return;
    const Ref<HouseConfig::Row>& next = *(found + 1);
    if (isHouseUnlocked(next))
        return;
    addHouse(next);
}

// Granted furniture and groups

void ZOwnedHousesData::obtainFurnitureGroup(const Ref<FurnitureGroupConfig::Row>& furnitureGroupEntry) {
    // A group granted twice is stored and announced once. The id is stored before the notices go
    // out, so a listener asking ownedFurnitureGroupId already gets true.
    if (!furnitureGroupEntry || Contains(_data->ownedFurnitureGroupIds, furnitureGroupEntry->Id))
        return;
    _data->ownedFurnitureGroupIds.push_back(furnitureGroupEntry->Id);
    notifyObtainFurnitureGroup(furnitureGroupEntry->Id, true);
    notifyDataChange();
}

bool ZOwnedHousesData::ownedFurnitureGroup(const Ref<FurnitureGroupConfig::Row>& furnitureGroupEntry) const {
    return furnitureGroupEntry && ownedFurnitureGroupId(furnitureGroupEntry->Id);
}

bool ZOwnedHousesData::ownedFurnitureGroupId(int32_t furnitureGroupId) const {
    return Contains(_data->ownedFurnitureGroupIds, furnitureGroupId);
}

void ZOwnedHousesData::obtainFurniture(const Ref<FurnitureConfig::Row>& furnitureEntry) {
    // Follows the same steps as obtainFurnitureGroup, on the separate list of single furniture
    // ids.
    if (!furnitureEntry || Contains(_data->ownedFurnitureIds, furnitureEntry->Id))
        return;
    _data->ownedFurnitureIds.push_back(furnitureEntry->Id);
    notifyObtainFurniture(furnitureEntry->Id, true);
    notifyDataChange();
}

bool ZOwnedHousesData::ownedFurniture(const Ref<FurnitureConfig::Row>& furnitureEntry) const {
    return furnitureEntry && ownedFurnitureId(furnitureEntry->Id);
}

bool ZOwnedHousesData::ownedFurnitureId(int32_t furnitureId) const {
    return Contains(_data->ownedFurnitureIds, furnitureId);
}

void ZOwnedHousesData::correctHouses() {
    // Reads the index directly because currentHouse() would add a first house to an empty list.
    const Ref<ZHouseData> current = _data->houseIndex >= 0 && _data->houseIndex < static_cast<int32_t>(_houses.size())
                                        ? _houses[static_cast<size_t>(_data->houseIndex)]
                                        : nullptr;
    if (!current)
        return;
    std::set<int32_t> seen;
    std::vector<Ref<ZHouseData>> houses;
    std::vector<Ref<Data::HouseData>> records;
    int32_t currentIndex = 0;
    // The first house of each id is kept in stored order. Ids 1, 2, 2, 3 with index 3 become 1, 2,
    // 3 with index 2. If the current house was the dropped copy, the kept one with the same id
    // becomes current, including its own rooms and roomIndex.
    for (const Ref<ZHouseData>& house : _houses) {
        if (!seen.insert(house->id()).second)
            continue;
        if (house->id() == current->id())
            currentIndex = static_cast<int32_t>(houses.size());
        records.push_back(house->Data());
        houses.push_back(house);
    }
    _houses = std::move(houses);
    _data->houses = std::move(records);
    _data->houseIndex = currentIndex;
}

// Notices

void ZOwnedHousesData::notifyDataChange() {
    if (_userData)
        _userData->NotifyDataChange(_data);
}

void ZOwnedHousesData::notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData) {
    if (_userData)
        _userData->NotifyUnlockAFurnitureGroup(std::move(furnitureGroupData));
}

void ZOwnedHousesData::notifyCurRoomBeautyChanged() {
    if (_userData)
        _userData->NotifyCurRoomBeautyChanged();
}

void ZOwnedHousesData::notifyNewRoomUnlocked(Ref<ZRoomData> roomData) {
    if (!_userData || !roomData)
        return;
    // Looked up before roomData is moved into the call. It is the room before this one in table
    // order, possibly in an earlier house, and null for the first room or when that room is not
    // owned.
    const Ref<ZRoomData> previous = getPreviousRoomData(roomData->entry());
    _userData->NotifyNewRoomUnlocked(std::move(roomData), previous);
}

void ZOwnedHousesData::notifyNewHouseUnlocked() {
    if (!_userData || _houses.empty())
        return;
    // Relies on addHouse having appended the new house already: with two houses, back() is the new
    // one and index 0 the previous. Previous here means the one unlocked before, unlike the table
    // order used for rooms; a first house has none.
    const Ref<ZHouseData> previous = _houses.size() >= 2 ? _houses[_houses.size() - 2] : nullptr;
    _userData->NotifyNewHouseUnlocked(_houses.back(), previous);
}

void ZOwnedHousesData::notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial) {
    if (_userData)
        _userData->NotifyObtainFurnitureGroup(furnitureGroupId, isSpecial);
}

void ZOwnedHousesData::notifyObtainFurniture(int32_t furnitureId, bool isSpecial) {
    if (_userData)
        _userData->NotifyObtainFurniture(furnitureId, isSpecial);
}

void ZOwnedHousesData::notifyRoomDecoratedMark(Ref<ZRoomData> roomData) {
    if (_userData)
        _userData->NotifyRoomDecoratedMark(std::move(roomData));
}

auto ZOwnedHousesData::UserData() const -> ZUserData* {
    return _userData;
}

auto ZOwnedHousesData::Data() const -> const Ref<Data::OwnedHousesData>& {
    return _data;
}

auto ZOwnedHousesData::houses() const -> const std::vector<Ref<ZHouseData>>& {
    return _houses;
}
