#pragma once

#include "platform/base/Json.h"
#include "platform/base/Ref.h"
#include "schema/records/Home.h"
#include "schema/tables/Home.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class ZRoomData;

// One spot of a room that the player decorates: locked, then in design (its build icon shows and it can be bought),
// then decorated, holding one of the furniture choices of its row. Choices are 1-based positions in the row's
// SelectShow list; each one owned stays owned. Changes are written into the stored record and announced through the
// room.
class ZFurnitureGroupData : public std::enable_shared_from_this<ZFurnitureGroupData> {
public:
    // A new record for the group, locked.
    ZFurnitureGroupData(ZRoomData* roomData, int32_t furnitureGroupId);
    // Wraps a stored record.
    ZFurnitureGroupData(ZRoomData* roomData, Ref<Data::FurnitureGroupData> data);

    int32_t id() const;
    const Ref<Data::FurnitureGroupData>& Data() const;
    // Empty when the table has no row for the id.
    Ref<Config::FurnitureGroupConfig::Row> entry() const;
    ZRoomData* roomData() const;

    // States
    bool owned() const;
    bool locked() const;
    bool unlocked() const;
    bool decorated() const;
    // Shows a build icon: in design, or decorated before a first choice.
    bool iconShowing() const;
    bool visible() const;
    bool ownedAFurniture() const;

    // Choices
    int32_t selectShowId() const;
    bool selectShowIdInvalid() const;
    bool IsIconFirstShow() const;
    void IsIconFirstShow(bool value);
    std::vector<int32_t> availableSelectShowIds() const;
    bool isSelectShowIdAvailable(int32_t selectShowId) const;
    Ref<Config::FurnitureConfig::Row> getDecoratedFurnitureEntry(int32_t selectShowId) const;
    // The current choice's furniture while decorated.
    Ref<Config::FurnitureConfig::Row> decoratedFurnitureEntry() const;
    Ref<Config::FurnitureConfig::Row> previousFurnitureEntry() const;
    bool hasOwnedSelectShowId(int32_t selectShowId) const;

    // Beauty: the best owned choice, not the current one.
    int32_t beautyValue() const;
    // The current choice's beauty less the previous choice's.
    int32_t beautyValueDelta() const;

    // Adverts
    const std::vector<int32_t>& adFinishedShowIds() const;
    // Whether the choice still needs an advert, and the item paid on top of it.
    std::pair<bool, Ref<Common::Item>> ShowAds(int32_t showIndex) const;
    void AddAdFinishedShowId(int32_t showId);

    // Progress
    void unlock(bool needNotifyDataChange);
    // Buys the group and announces it as obtained, also when it was not in design.
    void decorate();
    void decorate(bool needNotifyDataChange);
    // Makes the choice current and owned; opens the next room and further groups when that is due.
    void decorateWith(int32_t selectShowId);
    void addFreeSelectShowIds(bool needNotifyDataChange);
    void addOwnedSelectShowId(int32_t selectShowId);
    void FromJson(const Json& json);

    // Notices, forwarded to the room.
    void notifyDataChange();
    void notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData);
    void notifyCurRoomBeautyChanged();
    void notifyObtainFurnitureGroup();
    void notifyObtainFurniture(int32_t furnitureId);

private:
    void AddFreeChoicesSilently();

    ZRoomData* _roomData;
    Ref<Data::FurnitureGroupData> _data;
};

// The furniture and groups counted for a furniture-count story trigger.
class ZFurnitureUnlockExtraInfo {
public:
    ZFurnitureUnlockExtraInfo();

    std::vector<int32_t>& furnitureGroupIds();
    std::vector<int32_t>& furnitureIds();

    // A null object changes nothing.
    void FromJson(const Json& json);
    Json ToJson() const;
    // Whether at least unlockCount recorded furniture belong to a recorded group or to a default group of their room.
    bool MatchCondition(int32_t unlockCount) const;

private:
    std::vector<int32_t> _furnitureGroupIds;
    std::vector<int32_t> _furnitureIds;
};
