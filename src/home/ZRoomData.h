#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Home.h"
#include "schema/tables/Home.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ZHouseData;
class ZFurnitureGroupData;

// One owned room: its furniture groups in configured order, its beauty and progress, the decorated mark, and the
// rules that bring groups into design and open the next room.
class ZRoomData : public std::enable_shared_from_this<ZRoomData> {
public:
    // Wraps the record and builds its groups from the table; call Load once the room is held by a Ref.
    ZRoomData(ZHouseData* houseData, Ref<Data::RoomData> data, int32_t roomId);
    // An empty wrapper without a record.
    explicit ZRoomData(ZHouseData* houseData);
    // The room with its groups; the load-time rules run silently.
    static Ref<ZRoomData> Create(ZHouseData* houseData, Ref<Data::RoomData> data, int32_t roomId);

    int32_t id() const;
    Ref<Config::RoomConfig::Row> entry() const;
    const Ref<Data::RoomData>& Data() const;
    ZHouseData* houseData() const;
    const std::vector<Ref<ZFurnitureGroupData>>& furnitureGroups() const;

    // Groups by state, in group order.
    std::vector<Ref<ZFurnitureGroupData>> lockedFurnitureGroups() const;
    std::vector<Ref<ZFurnitureGroupData>> unlockedFurnitureGroups() const;
    std::vector<Ref<ZFurnitureGroupData>> decoratedFurnitureGroups() const;
    std::vector<Ref<ZFurnitureGroupData>> iconShowingFurnitureGroups() const;
    Ref<ZFurnitureGroupData> getFurnitureGroup(int32_t furnitureGroupId) const;
    void iterateFurnitureGroups(const std::function<void(const Ref<ZFurnitureGroupData>&)>& visitor) const;

    // Beauty and progress
    int32_t beautyValue() const;
    bool IsBeautyEnough() const;
    bool IsLevelEnough() const;
    bool IsBeautyEnoughAndNotLevelEnough() const;
    bool decorated() const;
    // Share of coin groups decorated; 1 for a room without coin groups.
    float DecorateProgress() const;
    // The same before the last decoration.
    float LastDecorateProgress() const;

    const Ref<ZFurnitureGroupData>& operatedFurnitureGroupData() const;
    int32_t RoomAdFurnitureShowState() const;
    void RoomAdFurnitureShowState(int32_t value);

    // Rules
    void tryMarkDecorated(bool isNotifyDataChange);
    void tryUnlockFurnitureGroup(bool needNotifyDataChange);
    bool canFurnitureGroupBeUnlocked(const Ref<ZFurnitureGroupData>& furnitureGroup) const;
    void tryUnlockNextRoom();
    void addNewConfiguredFurnitureGroups();

    // Notices, forwarded to the house.
    void notifyDataChange();
    void notifyUnlockAFurnitureGroup(Ref<ZFurnitureGroupData> furnitureGroupData);
    void notifyCurRoomBeautyChanged(Ref<ZFurnitureGroupData> furnitureGroup);
    void notifyObtainFurnitureGroup(int32_t furnitureGroupId, bool isSpecial);
    void notifyObtainFurniture(int32_t furnitureId, bool isSpecial);
    void notifyRoomDecoratedMark();

private:
    void initialize();
    int32_t CoinGroupCount() const;
    int32_t DecoratedCoinGroupCount() const;

    ZHouseData* _houseData;
    Ref<Data::RoomData> _data;
    std::vector<Ref<ZFurnitureGroupData>> _furnitureGroups;
    Ref<ZFurnitureGroupData> _operatedFurnitureGroupData;
    bool _decorated = false;
};
