#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Store.h"
#include "ui/views/ZViewBase.h"

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class NumberAnim;
class RecyclingList;
class UiImage;
class UiText;
template <class T>
class Description;

// One daily task in the quest list: what to do, its progress, the points and item it pays, and its go and claim
// buttons.
class ZDailyTaskItem : public ZComponentBase {
public:
    static void Describe(Description<ZDailyTaskItem>& type);

    void Init(Ref<Config::DailyQuestConfig::Row> cfg);
    void RefreshUI();
    void OnGo();
    void OnClaim();
    const Ref<Config::DailyQuestConfig::Row>& Config() const;

    Handle<UiImage> imgTaskIcon;
    Handle<UiText> txtTaskDesc;
    Handle<UiText> txtRewardActivity;
    Handle<UiText> txtProgress;
    Handle<SceneObject> goTaskExecuting, goTaskDone, goTaskClaimed;
    Handle<SceneObject> goReward, goProgress, goItem;
    Handle<UiImage> imgItem;
    Handle<UiText> txtItem;
    Handle<SceneObject> verticalLayout;

protected:
    void OnCreated() override;

private:
    Ref<Config::DailyQuestConfig::Row> _cfg;
    bool _listening = false;
};

// A chest on the daily or weekly bar: closed until its points are reached, then openable, then claimed.
class ZDailyTaskChestItem : public ZComponentBase {
public:
    static constexpr const char* FullClip = "UI_Daily_quest_chest_full";
    static constexpr const char* IdleClip = "UI_Daily_quest_chest_idle";
    static constexpr const char* ClickClip = "UI_Daily_quest_chest_click";

    static void Describe(Description<ZDailyTaskChestItem>& type);

    void SetChestState(bool openable, bool opened, Ref<Config::QuestActivityRewardConfig::Row> entry);
    void OnClick();
    bool IsOpenable() const;
    bool IsOpened() const;

    Handle<UiImage> imgChestIconOpen, imgChestIconClose, imgChestIconClaimed;
    Handle<UiText> txtChestPoint;

protected:
    void OnCreated() override;

private:
    void Open();

    bool _openable = false;
    bool _opened = false;
    Ref<Config::QuestActivityRewardConfig::Row> _cfg;
};

// The daily quests: the task list, the daily bar with its chests, the three weekly chests and the reset times.
class ZMainDailyQuestDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Daily_Quest_Dialog";
    static constexpr const char* ItemTemplate = "dailyTaskItem";
    static constexpr const char* NumberClip = "fx_num_add";
    static constexpr float DailyBarWidth = 524;

    static void Describe(Description<ZMainDailyQuestDialog>& type);

    void Init();
    void InitForDailyTask(int dailyTaskId) override;
    void InitByName() override;
    void InitTaskList(bool create);
    void InitDailyActivity(bool firstTimeCreate);
    void InitWeeklyActivity();
    void UpdateDailyRefreshTime();
    void UpdateWeeklyRefreshTime();
    Handle<SceneObject> OnGetItemByIndex(RecyclingList& listView, int index);
    float OnPop(Action callback) override;
    void OnClose() override;

    // Accomplished unclaimed tasks first, then unfinished ones, then claimed ones, each group by Order.
    static std::vector<Ref<Config::DailyQuestConfig::Row>> SortedTasks();
    // Where a chest stands on the daily bar.
    static float ChestX(int requestActivity, int totalActivity);
    const std::vector<Ref<Config::DailyQuestConfig::Row>>& SortedDailyTasks() const;
    const std::map<int, Handle<ZDailyTaskChestItem>>& DailyChests() const;

    Handle<RecyclingList> loopListView;
    Handle<UiImage> imgDailyActivityFg, imgDailyActivityFgMask, imgDailyActivityBg;
    Handle<UiText> txtDailyActivity;
    Handle<ZDailyTaskChestItem> dailyChestTemplate;
    Handle<UiText> txtDailyActivityRefreshTime, txtWeeklyActivityRefreshTime;
    Handle<UiText> txtWeeklyActivity;
    Handle<ZDailyTaskChestItem> weeklyChest1, weeklyChest2, weeklyChest3;

protected:
    void OnCreated() override;
    void OnFrame() override;

private:
    void OnFilter(Ref<Config::DailyQuestConfig::Row> cfg);

    TimerHandle _updatePerSecHdl;
    std::map<int, Handle<ZDailyTaskChestItem>> dailyChests;
    std::vector<Ref<Config::DailyQuestConfig::Row>> _sortedDailyTasks;
    std::unique_ptr<NumberAnim> _dailyActivityAnim;
    bool _hasGone = false;
    bool _listening = false;
};

// One reward of a chest: its icon, count and, where bound, its name.
class ZMainDailyQuestRewardItem : public ZComponentBase {
public:
    static void Describe(Description<ZMainDailyQuestRewardItem>& type);
    void Init(Ref<Config::ItemConfig::Row> cfg, int num);

    Handle<UiImage> imgReward;
    Handle<UiText> txtNum;
    Handle<UiText> txtName;
};

// The rewards of a chest's row, each item once with the count of its last pair, in the order of first mention.
std::vector<std::pair<int, int>> ChestRewards(const Config::QuestActivityRewardConfig::Row& cfg);

// What a closed chest holds, shown before its points are reached.
class ZMainDailyQuestRewardShowDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Daily_Quest_Reward_Show_Dialog";

    static void Describe(Description<ZMainDailyQuestRewardShowDialog>& type);
    void Init(Ref<Config::QuestActivityRewardConfig::Row> cfg);
    void InitByName() override;

    Handle<ZMainDailyQuestRewardItem> rewardTemplate;
    Handle<SceneObject> goPlus1, goPlus2;
    const std::vector<Handle<ZMainDailyQuestRewardItem>>& RewardItems() const;

protected:
    void OnCreated() override;

private:
    std::vector<Handle<ZMainDailyQuestRewardItem>> _rewardItems;
};

// The rewards of a chest just opened, paid by its claim button.
class ZMainDailyQuestRewardCollectDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Daily_Quest_Reward_Collect_Dialog";

    static void Describe(Description<ZMainDailyQuestRewardCollectDialog>& type);
    void Init(Ref<Config::QuestActivityRewardConfig::Row> cfg);
    void InitByName() override;
    void OnClaim();

    Handle<ZMainDailyQuestRewardItem> rewardTemplate;
    const std::vector<Handle<ZMainDailyQuestRewardItem>>& RewardItems() const;

protected:
    void OnCreated() override;

private:
    std::vector<Handle<ZMainDailyQuestRewardItem>> _rewardItems;
    Ref<Config::QuestActivityRewardConfig::Row> _cfg;
    bool _claimed = false;
};
