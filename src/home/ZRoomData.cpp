/*
 * Keeps a room's group wrappers in step with its saved record and the configuration table, and
 * works out beauty, progress and unlocks from them. Create wraps the saved groups first, then
 * merges them with the table and runs the unlock and decorated rules silently. Beauty and progress
 * are recounted on each call, while the decorated mark is held once set. Notices climb to the
 * house and are dropped when the room has none.
 */
#include "home/ZRoomData.h"

#include "home/ZFurnitureGroupData.h"
#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "platform/base/StableSort.h"
#include "playerdata/ZUserData.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"

#include <algorithm>

using Config::FurnitureGroupConfig;
using Config::RoomConfig;
using Config::Table;

namespace {

constexpr int32_t kCoinPriceType = 0;
constexpr int32_t kGemPriceType = 1;

// A group without a table row counts as coin priced, so it takes part in progress and in the
// decorated mark.
int32_t PriceTypeOf(const ZFurnitureGroupData& group) {
    const Ref<FurnitureGroupConfig::Row> row = group.entry();
    return row ? row->PriceType : kCoinPriceType;
}

std::vector<Ref<ZFurnitureGroupData>> GroupsWhere(const std::vector<Ref<ZFurnitureGroupData>>& groups,
                                                  bool (ZFurnitureGroupData::*test)() const) {
    std::vector<Ref<ZFurnitureGroupData>> found;
    for (const Ref<ZFurnitureGroupData>& group : groups)
        if (((*group).*test)())
            found.push_back(group);
    return found;
}

} // namespace

// Needs a record, since the id is written into it at once. The wrapper list stays empty here;
// Create fills it.
ZRoomData::ZRoomData(ZHouseData* houseData, Ref<Data::RoomData> data, int32_t roomId)
    : _houseData(houseData), _data(std::move(data)) {
    _data->roomId = roomId;
    initialize();
}

ZRoomData::ZRoomData(ZHouseData* houseData) : _houseData(houseData) {}

Ref<ZRoomData> ZRoomData::Create(ZHouseData* houseData, Ref<Data::RoomData> data, int32_t roomId) {
    auto room = MakeRef<ZRoomData>(houseData, std::move(data), roomId);
    // Saved groups are wrapped before the merge, which looks them up by id; otherwise it would
    // make fresh ones and lose their saved state.
    for (const Ref<Data::FurnitureGroupData>& record : room->_data->furnitureGroups)
        room->_furnitureGroups.push_back(MakeRef<ZFurnitureGroupData>(room.get(), record));
    room->addNewConfiguredFurnitureGroups();
    return room;
}

void ZRoomData::initialize() {}

// Gives -1 without a record, which the merge treats as no room.
int32_t ZRoomData::id() const {
    return _data ? _data->roomId : -1;
}

Ref<RoomConfig::Row> ZRoomData::entry() const {
    return Table<RoomConfig>::FindBy_Id(id());
}

// Groups

std::vector<Ref<ZFurnitureGroupData>> ZRoomData::lockedFurnitureGroups() const {
    return GroupsWhere(_furnitureGroups, &ZFurnitureGroupData::locked);
}

std::vector<Ref<ZFurnitureGroupData>> ZRoomData::unlockedFurnitureGroups() const {
    return GroupsWhere(_furnitureGroups, &ZFurnitureGroupData::unlocked);
}

std::vector<Ref<ZFurnitureGroupData>> ZRoomData::decoratedFurnitureGroups() const {
    return GroupsWhere(_furnitureGroups, &ZFurnitureGroupData::decorated);
}

std::vector<Ref<ZFurnitureGroupData>> ZRoomData::iconShowingFurnitureGroups() const {
    return GroupsWhere(_furnitureGroups, &ZFurnitureGroupData::iconShowing);
}

Ref<ZFurnitureGroupData> ZRoomData::getFurnitureGroup(int32_t furnitureGroupId) const {
    for (const Ref<ZFurnitureGroupData>& group : _furnitureGroups)
        if (group->id() == furnitureGroupId)
            return group;
    return nullptr;
}

void ZRoomData::iterateFurnitureGroups(const std::function<void(const Ref<ZFurnitureGroupData>&)>& visitor) const {
    if (!visitor)
        return;
    for (const Ref<ZFurnitureGroupData>& group : _furnitureGroups)
        visitor(group);
}

// Beauty and progress

int32_t ZRoomData::beautyValue() const {
    // Gem groups add nothing, nor do groups whose shown choice is invalid. With a decorated coin
    // group worth 30 and a decorated gem group worth 50, the room's beauty is 30.
    int32_t beauty = 0;
    for (const Ref<ZFurnitureGroupData>& group : _furnitureGroups)
        if (group->decorated() && PriceTypeOf(*group) != kGemPriceType && !group->selectShowIdInvalid())
            beauty += group->beautyValue();
    return beauty;
}

bool ZRoomData::IsBeautyEnough() const {
    const Ref<RoomConfig::Row> row = entry();
    return row && beautyValue() >= row->BeautyNextRoom;
}

// The level is reached through house, owned houses and player data; a gap in that chain, or a
// missing row, means not enough.
bool ZRoomData::IsLevelEnough() const {
    const Ref<RoomConfig::Row> row = entry();
    const ZUserData* userData =
        _houseData && _houseData->ownedHousesData() ? _houseData->ownedHousesData()->UserData() : nullptr;
    return row && userData && userData->GetLevel() >= row->LevelNextRoom;
}

bool ZRoomData::IsBeautyEnoughAndNotLevelEnough() const {
    return IsBeautyEnough() && !IsLevelEnough();
}

int32_t ZRoomData::CoinGroupCount() const {
    return static_cast<int32_t>(std::count_if(_furnitureGroups.begin(), _furnitureGroups.end(),
                                              [](const auto& group) { return PriceTypeOf(*group) == kCoinPriceType; }));
}

int32_t ZRoomData::DecoratedCoinGroupCount() const {
    return static_cast<int32_t>(
        std::count_if(_furnitureGroups.begin(), _furnitureGroups.end(), [](const Ref<ZFurnitureGroupData>& group) {
            return PriceTypeOf(*group) == kCoinPriceType && group->decorated();
        }));
}

// A room without coin groups has nothing left to do, so it counts as done rather than dividing by zero.
float ZRoomData::DecorateProgress() const {
    const int32_t total = CoinGroupCount();
    return total == 0 ? 1.0f : static_cast<float>(DecoratedCoinGroupCount()) / static_cast<float>(total);
}

// Takes one decoration off the count: with 3 of 4 coin groups decorated this gives 0.5 while
// DecorateProgress gives 0.75.
float ZRoomData::LastDecorateProgress() const {
    const int32_t total = CoinGroupCount();
    return total == 0 ? 1.0f : static_cast<float>(DecoratedCoinGroupCount() - 1) / static_cast<float>(total);
}

int32_t ZRoomData::RoomAdFurnitureShowState() const {
    return _data && _data->roomAdFurnitureShowState ? 1 : 0;
}

// Stored as a flag, so 5 reads back as 1. The room needs a record here, and the notice goes out
// even when the value is unchanged.
void ZRoomData::RoomAdFurnitureShowState(int32_t value) {
    _data->roomAdFurnitureShowState = value != 0;
    notifyDataChange();
}

// Rules

void ZRoomData::tryMarkDecorated(bool isNotifyDataChange) {
    // The mark is one-way: once set, later calls return early, so its notices go out at most once
    // per room object. It isn't written to the record but worked out again on load.
    if (_decorated)
        return;
    // Only coin groups can hold the mark back, so a room without them is marked at once.
    _decorated = std::none_of(_furnitureGroups.begin(), _furnitureGroups.end(), [](const auto& group) {
        return PriceTypeOf(*group) == kCoinPriceType && (!group->decorated() || group->selectShowIdInvalid());
    });
    if (_decorated && isNotifyDataChange) {
        notifyDataChange();
        notifyRoomDecoratedMark();
    }
}

void ZRoomData::tryUnlockFurnitureGroup(bool needNotifyDataChange) {
    const Ref<RoomConfig::Row> row = entry();
    if (!row)
        return;
    const int32_t limit = row->InDesignFurGroup;
    // Groups already showing an icon use up the design limit. With a limit of 3 and one showing,
    // at most two more are unlocked, taken in list order, and groups that can't open yet are
    // passed over.
    auto count = static_cast<int32_t>(iconShowingFurnitureGroups().size());
    if (count >= limit)
        return;
    for (const Ref<ZFurnitureGroupData>& group : _furnitureGroups) {
        if (!canFurnitureGroupBeUnlocked(group))
            continue;
        group->unlock(needNotifyDataChange);
        if (++count >= limit)
            return;
    }
}

bool ZRoomData::canFurnitureGroupBeUnlocked(const Ref<ZFurnitureGroupData>& furnitureGroup) const {
    if (!furnitureGroup || !furnitureGroup->locked())
        return false;
    const Ref<FurnitureGroupConfig::Row> row = furnitureGroup->entry();
    // No row means no known prerequisites, so the group may open; an empty prerequisite list
    // passes too.
    if (!row)
        return true;
    // Prerequisites are looked up in this room only, so an id that isn't among its groups keeps
    // the group locked.
    return std::all_of(row->PreFurGroup.begin(), row->PreFurGroup.end(), [this](int32_t preId) {
        const Ref<ZFurnitureGroupData> pre = getFurnitureGroup(preId);
        return pre && pre->decorated() && !pre->selectShowIdInvalid();
    });
}

void ZRoomData::tryUnlockNextRoom() {
    ZOwnedHousesData* houses = _houseData ? _houseData->ownedHousesData() : nullptr;
    // Also stops at the last room, where isNextRoomUnlocked answers true.
    if (!houses || houses->isNextRoomUnlocked())
        return;
    if (IsBeautyEnough() && IsLevelEnough())
        _houseData->tryUnlockRoom();
}

// Rebuilds the group list from the table: known ids keep their wrapper and saved state, new ids
// get a fresh group, and groups without a row are dropped from the record as well. If the room
// itself has no row, everything saved is left alone.
void ZRoomData::addNewConfiguredFurnitureGroups() {
    if (id() == -1 || !entry())
        return;
    std::vector<Ref<FurnitureGroupConfig::Row>> rows = ZGameTableTools::GetFurGroupsByRoomId(id());
    // The sort sets the order in which groups are later offered for unlocking; rows with equal
    // Order keep their table order.
    StableSort(rows, [](const auto& a, const auto& b) { return a->Order < b->Order; });
    std::vector<Ref<ZFurnitureGroupData>> groups;
    std::vector<Ref<Data::FurnitureGroupData>> records;
    for (const Ref<FurnitureGroupConfig::Row>& row : rows) {
        Ref<ZFurnitureGroupData> group = getFurnitureGroup(row->Id);
        if (!group)
            group = MakeRef<ZFurnitureGroupData>(this, row->Id);
        // The record is taken before the wrapper is moved from on the next step.
        records.push_back(group->Data());
        groups.push_back(std::move(group));
    }
    // Replaced only after the loop, because getFurnitureGroup searches the old list. Both lists
    // change together, so wrappers and records stay in the same order.
    _furnitureGroups = std::move(groups);
    _data->furnitureGroups = std::move(records);
    // Both rules read the new list, so they run last, and with false they send no notices.
    tryUnlockFurnitureGroup(false);
    tryMarkDecorated(false);
}

// Notices

void ZRoomData::notifyDataChange() {
    if (_houseData)
        _houseData->notifyDataChange();
}

void ZRoomData::notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData) {
    if (_houseData)
        _houseData->notifyUnlockAFurnitureGroup(std::move(furnitureGroupData));
}

void ZRoomData::notifyCurRoomBeautyChanged(Ref<ZFurnitureGroupData> furnitureGroup) {
    // The group last worked on is kept both as a wrapper and in the record, before the house is
    // told, so listeners already find it.
    _operatedFurnitureGroupData = furnitureGroup;
    if (_data && furnitureGroup)
        _data->operatedFurnitureGroupData = furnitureGroup->Data();
    if (_houseData)
        _houseData->notifyCurRoomBeautyChanged();
}

void ZRoomData::notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial) {
    if (_houseData)
        _houseData->notifyObtainFurnitureGroup(furnitureGroupId, isSpecial);
}

void ZRoomData::notifyObtainFurniture(int32_t furnitureId, bool isSpecial) {
    if (_houseData)
        _houseData->notifyObtainFurniture(furnitureId, isSpecial);
}

void ZRoomData::notifyRoomDecoratedMark() {
    // shared_from_this needs a room already owned by a Ref, so this can't be called from the
    // constructor.
    if (_houseData)
        _houseData->notifyRoomDecoratedMark(shared_from_this());
}

auto ZRoomData::Data() const -> const Ref<Data::RoomData>& {
    return _data;
}

auto ZRoomData::houseData() const -> ZHouseData* {
    return _houseData;
}

auto ZRoomData::furnitureGroups() const -> const std::vector<Ref<ZFurnitureGroupData>>& {
    return _furnitureGroups;
}

bool ZRoomData::decorated() const {
    return _decorated;
}

auto ZRoomData::operatedFurnitureGroupData() const -> const Ref<ZFurnitureGroupData>& {
    return _operatedFurnitureGroupData;
}
