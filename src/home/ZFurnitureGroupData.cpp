/*
 * Wraps the stored record of one furniture spot and answers for its state, choices, beauty and
 * adverts. Table rows are looked up anew when needed, and ownership is read from the record as
 * well as from the player's houses, which are reached through the room. Progress runs from unlock
 * over decorate to decorateWith, and each leaves the record alone when the state it needs does not
 * hold. Changes go into the record first and are then told to the room, if there is one. A second
 * class keeps the ids counted for a story condition.
 */
#include "home/ZFurnitureGroupData.h"

#include "analytics/ZSorvellLogic.h"

#include "home/ZHouseData.h"
#include "home/ZOwnedHousesData.h"
#include "home/ZRoomData.h"
#include "playerdata/ZUserDataSerializer.h"
#include "tables/Table.h"
#include "tables/ZGameTableTools.h"

#include <algorithm>

using Config::FurnitureConfig;
using Config::FurnitureGroupConfig;
using Config::Table;
using State = Data::FurnitureGroupData::State;

namespace {

constexpr int32_t kShowAlways = 0;
constexpr int32_t kShowWhenOwned = 1;
constexpr int32_t kGemPriceType = 1;
// The keys of a furniture-count story record are its field names.
const std::string groupIdsKey = "_furnitureGroupIds";
const std::string furnitureIdsKey = "_furnitureIds";

bool Contains(const std::vector<int32_t>& list, int32_t value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// Adds the value once; false when it was there.
bool AddOnce(std::vector<int32_t>& list, int32_t value) {
    if (Contains(list, value))
        return false;
    list.push_back(value);
    return true;
}

// Null when the room or its house is missing, which the callers read as nothing owned.
ZOwnedHousesData* OwnerOf(const ZRoomData* room) {
    if (!room || !room->houseData())
        return nullptr;
    return room->houseData()->ownedHousesData();
}

int32_t BeautyOf(const Ref<FurnitureConfig::Row>& furniture) {
    return furniture ? furniture->Beauty : 0;
}

} // namespace

ZFurnitureGroupData::ZFurnitureGroupData(ZRoomData* roomData, int32_t furnitureGroupId)
    : _roomData(roomData), _data(MakeRef<Data::FurnitureGroupData>()) {
    _data->furnitureGroupId = furnitureGroupId;
    AddFreeChoicesSilently();
}

ZFurnitureGroupData::ZFurnitureGroupData(ZRoomData* roomData, Ref<Data::FurnitureGroupData> data)
    : _roomData(roomData), _data(std::move(data)) {
    AddFreeChoicesSilently();
}

// Runs inside the constructors, where shared_from_this cannot be used yet. No notice goes out: the
// flag holds back the data notice, and a free choice is not announced as obtained.
void ZFurnitureGroupData::AddFreeChoicesSilently() {
    if (decorated())
        addFreeSelectShowIds(false);
}

int32_t ZFurnitureGroupData::id() const {
    return _data->furnitureGroupId;
}

Ref<FurnitureGroupConfig::Row> ZFurnitureGroupData::entry() const {
    return Table<FurnitureGroupConfig>::FindBy_Id(id());
}

// States

bool ZFurnitureGroupData::owned() const {
    const ZOwnedHousesData* houses = OwnerOf(_roomData);
    return houses && houses->ownedFurnitureGroupId(id());
}

bool ZFurnitureGroupData::locked() const {
    return !owned() && _data->state == State::locked;
}

bool ZFurnitureGroupData::unlocked() const {
    return !owned() && _data->state == State::unlocked;
}

bool ZFurnitureGroupData::decorated() const {
    // Ownership through the houses outranks the stored state, so an owned group reads as decorated
    // even while its record says locked or unlocked.
    return _data->state == State::decorated || owned();
}

bool ZFurnitureGroupData::iconShowing() const {
    return unlocked() || (decorated() && selectShowIdInvalid());
}

bool ZFurnitureGroupData::visible() const {
    const Ref<FurnitureGroupConfig::Row> row = entry();
    // A group without a row counts as always shown; a show type other than 0 and 1 hides the spot.
    const int32_t showType = row ? row->ShowType : kShowAlways;
    if (showType == kShowAlways)
        return true;
    if (showType == kShowWhenOwned)
        return owned() || ownedAFurniture();
    return false;
}

bool ZFurnitureGroupData::ownedAFurniture() const {
    const ZOwnedHousesData* houses = OwnerOf(_roomData);
    const Ref<FurnitureGroupConfig::Row> row = entry();
    if (!houses || !row)
        return false;
    // Asks the houses by furniture id, so a piece counts even if it was never chosen on this spot.
    for (const int32_t choice : availableSelectShowIds())
        if (houses->ownedFurnitureId(row->GetSelectShowByIndex(choice - 1)))
            return true;
    return false;
}

// Choices

int32_t ZFurnitureGroupData::selectShowId() const {
    return _data->selectShowId;
}

bool ZFurnitureGroupData::selectShowIdInvalid() const {
    return !_data->selectShowIdValid;
}

bool ZFurnitureGroupData::IsIconFirstShow() const {
    return _data->furnitureFirstShow;
}

void ZFurnitureGroupData::IsIconFirstShow(bool value) {
    _data->furnitureFirstShow = value;
    notifyDataChange();
}

std::vector<int32_t> ZFurnitureGroupData::availableSelectShowIds() const {
    std::vector<int32_t> ids;
    const Ref<FurnitureGroupConfig::Row> row = entry();
    if (!row)
        return ids;
    // The position is the choice, not a running number: a list of 501, 0, 502 gives the choices 1
    // and 3.
    for (size_t index = 0; index < row->SelectShow.size(); ++index)
        if (row->SelectShow[index] > 0)
            ids.push_back(static_cast<int32_t>(index) + 1);
    return ids;
}

bool ZFurnitureGroupData::isSelectShowIdAvailable(int32_t selectShowId) const {
    const Ref<FurnitureGroupConfig::Row> row = entry();
    return row && row->GetSelectShowByIndex(selectShowId - 1) > 0;
}

Ref<FurnitureConfig::Row> ZFurnitureGroupData::getDecoratedFurnitureEntry(int32_t selectShowId) const {
    if (!isSelectShowIdAvailable(selectShowId))
        return nullptr;
    // The row needs no test here, because the check above has just found it.
    return Table<FurnitureConfig>::FindBy_Id(entry()->GetSelectShowByIndex(selectShowId - 1));
}

Ref<FurnitureConfig::Row> ZFurnitureGroupData::decoratedFurnitureEntry() const {
    return decorated() ? getDecoratedFurnitureEntry(_data->selectShowId) : nullptr;
}

Ref<FurnitureConfig::Row> ZFurnitureGroupData::previousFurnitureEntry() const {
    return getDecoratedFurnitureEntry(_data->previousSelectShowId);
}

bool ZFurnitureGroupData::hasOwnedSelectShowId(int32_t selectShowId) const {
    // The record's own list answers first, then the houses. beautyValue reads the record's list
    // alone.
    if (Contains(_data->ownedSelectShowIds, selectShowId))
        return true;
    const ZOwnedHousesData* houses = OwnerOf(_roomData);
    const Ref<FurnitureGroupConfig::Row> row = entry();
    return houses && row && isSelectShowIdAvailable(selectShowId) &&
           houses->ownedFurnitureId(row->GetSelectShowByIndex(selectShowId - 1));
}

// Beauty

int32_t ZFurnitureGroupData::beautyValue() const {
    // Starting at 0 covers an empty list and missing rows. Owned choices with beauty 10, 30 and 20
    // give 30, whichever is current.
    int32_t best = 0;
    for (const int32_t choice : _data->ownedSelectShowIds)
        best = std::max(best, BeautyOf(getDecoratedFurnitureEntry(choice)));
    return best;
}

int32_t ZFurnitureGroupData::beautyValueDelta() const {
    // Going from beauty 20 to 50 gives 30, and going back gives -30; a side without furniture
    // counts as 0.
    return BeautyOf(decoratedFurnitureEntry()) - BeautyOf(previousFurnitureEntry());
}

// Adverts

const std::vector<int32_t>& ZFurnitureGroupData::adFinishedShowIds() const {
    return _data->adFinishedShowIds;
}

std::pair<bool, Ref<Common::Item>> ZFurnitureGroupData::ShowAds(int32_t showIndex) const {
    const Ref<FurnitureConfig::Row> furniture = getDecoratedFurnitureEntry(showIndex);
    // A finished advert drops the extra item as well as the lock.
    if (!furniture || Contains(_data->adFinishedShowIds, showIndex))
        return {false, nullptr};
    return {furniture->LockAds, furniture->ExtraCost};
}

void ZFurnitureGroupData::AddAdFinishedShowId(int32_t showId) {
    if (AddOnce(_data->adFinishedShowIds, showId))
        notifyDataChange();
}

// Progress

void ZFurnitureGroupData::unlock(bool needNotifyDataChange) {
    // Tests the stored state and not locked(), so a group owned through the houses but stored as
    // locked still moves on.
    if (_data->state != State::locked)
        return;
    _data->state = State::unlocked;
    if (!needNotifyDataChange)
        return;
    notifyDataChange();
    notifyUnlockAFurnitureGroup(shared_from_this());
}

void ZFurnitureGroupData::decorate() {
    decorate(true);
    notifyObtainFurnitureGroup();
}

void ZFurnitureGroupData::decorate(bool needNotifyDataChange) {
    // An owned group is not unlocked() either, so it is not decorated a second time.
    if (!unlocked())
        return;
    _data->state = State::decorated;
    // The state is already decorated here. With the flag set this call may send a data notice of
    // its own, ahead of the one below.
    addFreeSelectShowIds(needNotifyDataChange);
    if (needNotifyDataChange)
        notifyDataChange();
    ZSorvellLogic::FURNITURE_DECOR(id());
}

void ZFurnitureGroupData::decorateWith(int32_t selectShowId) {
    // Repeating the current choice has to stop here: it would become its own previous choice and
    // the beauty difference would be 0.
    if (!decorated() || !isSelectShowIdAvailable(selectShowId) || selectShowId == _data->selectShowId)
        return;
    // The old choice is saved before it is overwritten: from choice 1 to 3 the record holds
    // previous 1 and current 3, the pair that beautyValueDelta compares.
    _data->previousSelectShowId = _data->selectShowId;
    _data->selectShowId = selectShowId;
    _data->selectShowIdValid = true;
    addOwnedSelectShowId(selectShowId);
    // The record is complete before the room is called, so the unlock checks and the notices find
    // the new choice in it.
    if (_roomData)
        _roomData->tryUnlockNextRoom();
    notifyDataChange();
    notifyCurRoomBeautyChanged();
    if (_roomData)
        _roomData->tryUnlockFurnitureGroup(true);
}

void ZFurnitureGroupData::addFreeSelectShowIds(bool needNotifyDataChange) {
    const Ref<FurnitureGroupConfig::Row> row = entry();
    if (!row)
        return;
    bool added = false;
    for (size_t index = 0; index < row->ShowPriceNum.size(); ++index) {
        const auto choice = static_cast<int32_t>(index) + 1;
        const int32_t priceType = row->GetShowPriceTypeByIndex(static_cast<int32_t>(index));
        // A price of 0 is free only with price type 0 or 1. Prices 0, 100, 0 with types 0, 0, 2
        // make choice 1 the only free one.
        const bool free = row->ShowPriceNum[index] == 0 && (priceType == 0 || priceType == kGemPriceType);
        if (!free || !isSelectShowIdAvailable(choice) || Contains(_data->ownedSelectShowIds, choice))
            continue;
        addOwnedSelectShowId(choice);
        added = true;
    }
    // One notice covers the whole batch, and none is sent when nothing was added.
    if (added && needNotifyDataChange)
        notifyDataChange();
}

void ZFurnitureGroupData::addOwnedSelectShowId(int32_t selectShowId) {
    // A choice that is already in the list ends here, so a piece is announced as obtained at most
    // once per record.
    if (!isSelectShowIdAvailable(selectShowId) || !AddOnce(_data->ownedSelectShowIds, selectShowId))
        return;
    const Ref<FurnitureGroupConfig::Row> row = entry();
    const Ref<FurnitureConfig::Row> furniture = getDecoratedFurnitureEntry(selectShowId);
    // The row was found by the availability check above. Choices priced below 1 are added without
    // the obtain notice.
    if (row->GetShowPriceNumByIndex(selectShowId - 1) >= 1 && furniture)
        notifyObtainFurniture(furniture->Id);
}

void ZFurnitureGroupData::FromJson(const Json&) {}

// Notices

void ZFurnitureGroupData::notifyDataChange() {
    if (_roomData)
        _roomData->notifyDataChange();
}

void ZFurnitureGroupData::notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData) {
    if (_roomData)
        _roomData->notifyUnlockAFurnitureGroup(std::move(furnitureGroupData));
}

void ZFurnitureGroupData::notifyCurRoomBeautyChanged() {
    if (_roomData)
        _roomData->notifyCurRoomBeautyChanged(shared_from_this());
}

void ZFurnitureGroupData::notifyObtainFurnitureGroup() {
    if (_roomData)
        _roomData->notifyObtainFurnitureGroup(id(), false);
}

void ZFurnitureGroupData::notifyObtainFurniture(int32_t furnitureId) {
    if (_roomData)
        _roomData->notifyObtainFurniture(furnitureId, false);
}

// Furniture-count story records

ZFurnitureUnlockExtraInfo::ZFurnitureUnlockExtraInfo() = default;

// Both lists go through the common record serializer, each id as its decimal text.
void ZFurnitureUnlockExtraInfo::FromJson(const Json& json) {
    DataSerializer::ReadField(groupIdsKey, _furnitureGroupIds, json);
    DataSerializer::ReadField(furnitureIdsKey, _furnitureIds, json);
}

Json ZFurnitureUnlockExtraInfo::ToJson() const {
    Json json = Json::object();
    DataSerializer::SaveField(groupIdsKey, _furnitureGroupIds, json);
    DataSerializer::SaveField(furnitureIdsKey, _furnitureIds, json);
    return json;
}

bool ZFurnitureUnlockExtraInfo::MatchCondition(int32_t unlockCount) const {
    // Each recorded piece adds at most one, so a shorter list can never reach the count.
    if (static_cast<int32_t>(_furnitureIds.size()) < unlockCount)
        return false;
    int32_t count = 0;
    // With an unlockCount of 2 and three pieces, one in a recorded group, one in a default group
    // and one in neither, the count is 2 and the condition holds. A piece listed twice counts
    // twice.
    for (const int32_t furnitureId : _furnitureIds) {
        const Ref<FurnitureGroupConfig::Row> group = ZGameTableTools::FindGroupForFurniture(furnitureId);
        if (group && (Contains(_furnitureGroupIds, group->Id) || ZGameTableTools::IsFurnitureGroupDefault(group->Id)))
            ++count;
    }
    return count >= unlockCount;
}

// Gives access to the record itself; a change made through it sends no notice to the room.
auto ZFurnitureGroupData::Data() const -> const Ref<Data::FurnitureGroupData>& {
    return _data;
}

// A plain pointer that this object does not own; it may be null, as the notices above allow for.
auto ZFurnitureGroupData::roomData() const -> ZRoomData* {
    return _roomData;
}

// Callers change the list in place through this reference, and nothing here keeps duplicates out.
auto ZFurnitureUnlockExtraInfo::furnitureGroupIds() -> std::vector<int32_t>& {
    return _furnitureGroupIds;
}

auto ZFurnitureUnlockExtraInfo::furnitureIds() -> std::vector<int32_t>& {
    return _furnitureIds;
}
