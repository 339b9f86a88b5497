#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"
#include "schema/tables/Daily.h"

#include <string>

// The daily quests behind their windows: counts task progress, pays a task's activity points and item, opens the
// activity chests and pays them, starts a new day at the feature day's turn and announces every change.
class ZDailyQuestLogic : public ZLogicBase {
public:
    static constexpr const char* RewardSlot = "daily_quest";
    static constexpr const char* ChestSlot = "daily_quest_chest";

    void registerEvents() override;

    // A finished, unclaimed task pays once; anything else does nothing.
    void ClaimTask(int taskId);
    // An openable chest that is not open yet pays once.
    void ClaimChest(int chestId);
    void AddProgress(int taskId, int delta);
    // Clears the day, and the week on its first day, when the stored day is over.
    void RefreshIfNewDay();

    // Opens the window where the task is done, when it names one.
    void GoTo(const Ref<Config::DailyQuestConfig::Row>& task);

private:
    void AnnounceAll(int taskId);
};
