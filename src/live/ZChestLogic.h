#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Geometry.h"
#include "platform/base/OrderedMap.h"

#include <cstdint>

// The chained level chests: which chest the player works towards, when it opens, and what it gives.
class ZChestLogic : public ZLogicBase {
public:
    static constexpr int noChest = -1;
    static constexpr int firstChest = 1;
    static constexpr const char* slot = "level_chest";

    void registerEvents() override;

    bool IsLevelChestUnlocked() const;
    // The chest being filled, -1 for none. A chain that has not started (a new record holds 0) starts with chest 1
    // once chests unlock.
    int CurrentLevelChestId() const;
    // -1 with no chest or when it can be opened now, -2 without its row, else the level it opens at.
    int LevelToOpenCurrentLevelChest() const;
    // 0, 1 or 2 by the row's weights; -1 without a row or weights.
    int PickOneRewardFromChest(int chestId) const;
    void PickAllByGem(int chestId, Vec3 fromPos);
    // Grants what was picked (item id to count) and moves the chain on when the chest is the current one.
    void ClaimLevelChest(int chestId, const OrderedMap<int32_t, int32_t>& pickedRewards);
};
