/*
 * Tracks daily tasks and activity chests in the saved quest section, driven by game events.
 * Progress and claims first bring the record up to the current feature day, then change it and
 * announce the change for the windows to redraw. Tasks give activity points on claiming, and the
 * chests depend on the quest data to say whether they can be opened.
 */
#include "live/ZDailyQuestLogic.h"

#include "core/time/ZTimeUtils.h"
#include "events/Daily.h"
#include "legacy_dialogs/ZLegacyDialog.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "schema/tables/Daily.h"
#include "store/ZGrant.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>

namespace {

constexpr int64_t secondsPerDay = int64_t{24} * 60 * 60;
// The feature day turns at 05:00 on the time stamp's clock, not at midnight.
constexpr int64_t featureDayStart = int64_t{5} * 60 * 60;
// 1 January 1970 was a Thursday; the first Monday was day 4.
constexpr int64_t firstMondayOffset = 4;
constexpr int64_t daysPerWeek = 7;
constexpr const char* collectDialog = "Main_Daily_Quest_Reward_Collect_Dialog";
constexpr size_t chestRewards = 3;

// The number of the feature day that a time stamp falls in.
int64_t FeatureDay(int64_t seconds) {
    // 04:00 on day 1 is 100800 s, which shifts to 82800 and still belongs to day 0. At 05:00 the
    // shifted value is 86400, which is day 1.
    const int64_t shifted = seconds - featureDayStart;
    // Integer division rounds towards zero, so negative values are adjusted to round down.
    // Otherwise the day before day 0 would also be numbered 0.
    return shifted >= 0 ? shifted / secondsPerDay : (shifted - secondsPerDay + 1) / secondsPerDay;
}

// Weeks turn on Monday at 05:00. Days 4 to 10 form week 0, day 11 begins week 1 and day 3 falls in
// week -1.
int64_t FeatureWeek(int64_t seconds) {
    const int64_t day = FeatureDay(seconds) - firstMondayOffset;
    return day >= 0 ? day / daysPerWeek : (day - daysPerWeek + 1) / daysPerWeek;
}

ZDailyTaskData& Quests() {
    return *ZLiveSections::Current().dailyTask;
}

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

// Gives -1 past the end, which the callers' checks for values above zero then treat as no reward.
int At(const std::vector<int32_t>& list, size_t index) {
    return index < list.size() ? list[index] : -1;
}

} // namespace

void ZDailyQuestLogic::registerEvents() {
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::ClaimDailyTaskActivity>(
        {this, [this](GameEvents::ClaimDailyTaskActivity* claim) { ClaimTask(claim->taskId); }});
    events->Listen<GameEvents::ClaimDailyTaskChest>(
        {this, [this](GameEvents::ClaimDailyTaskChest* claim) { ClaimChest(claim->chestId); }});
    events->Listen<GameEvents::DailyTaskProgressAdded>({this, [this](GameEvents::DailyTaskProgressAdded* added) {
                                                            AddProgress(added->taskId, added->deltaProgress);
                                                        }});
    // A chest counts as open while its reward window is up, so a second tap does not open it again.
    events->Listen<GameEvents::DailyChestIsOpen>({this, [](GameEvents::DailyChestIsOpen* query) {
                                                      const Handle<ZUIManager> ui = ZUIManager::Instance();
                                                      // The sender gets its answer during the event
                                                      // itself, and without a UI manager the answer is
                                                      // false.
                                                      query->callBack(ui && ui->FindDialogByName(collectDialog));
                                                  }});
    events->Listen<GameEvents::DailyTaskGo>({this, [this](GameEvents::DailyTaskGo* go) { GoTo(go->cfg); }});
    RefreshIfNewDay();
}

void ZDailyQuestLogic::GoTo(const Ref<Config::DailyQuestConfig::Row>& task) {
    // A task names the window where it is done; the others are done by playing from the home screen.
    if (task && !task->RelevantDialog.empty())
        ZLegacyDialogs::OpenIfNotExist(task->RelevantDialog);
}

// Does nothing within the same feature day, so it is cheap to call before each change. A stamp of
// 0 means there was no refresh yet and counts as a new week as well.
void ZDailyQuestLogic::RefreshIfNewDay() {
    ZDailyTaskData& quests = Quests();
    const int64_t now = ZTimeUtils::StableServerTime();
    const int64_t last = quests._data->lastTimeRefreshDailyTask;
    if (last != 0 && FeatureDay(last) == FeatureDay(now))
        return;
    quests.RefreshDailyTask(last == 0 || FeatureWeek(last) != FeatureWeek(now));
    GetEventComp()->Send<GameEvents::DailyTaskListRefreshAll>();
    GetEventComp()->Send<GameEvents::DailyTaskActivityRefreshed>();
}

// The refresh comes first so that the progress is added to today's record and not to yesterday's.
void ZDailyQuestLogic::AddProgress(int taskId, int delta) {
    RefreshIfNewDay();
    ZDailyTaskData& quests = Quests();
    // Read before the addition, so that the accomplished event goes out only on the step that
    // reaches the goal. Going from 2 to 3 of 3 sends it, and further progress does not.
    const bool wasDone = quests.IsDailyTaskAcommplished(taskId);
    quests._data->progress[taskId] += delta;
    quests.NotifyDataChange();
    GetEventComp()->Send(GameEvents::DailyTaskProgressUpdated::Create(taskId, quests.GetProgress(taskId)));
    if (!wasDone && quests.IsDailyTaskAcommplished(taskId))
        GetEventComp()->Send(GameEvents::DailyTaskProgressAccomplished::Create(taskId));
    GetEventComp()->Send(GameEvents::DailyTaskListRefresh::Create(taskId));
    GetEventComp()->Send<GameEvents::DailyTaskListRefreshAll>();
}

void ZDailyQuestLogic::ClaimTask(int taskId) {
    RefreshIfNewDay();
    ZDailyTaskData& quests = Quests();
    const Ref<Config::DailyQuestConfig::Row> task = Config::Table<Config::DailyQuestConfig>::FindBy_Id(taskId);
    if (!task || quests.IsDailyTaskClaimed(taskId) || !quests.IsDailyTaskAcommplished(taskId)) {
        Log::Warning("daily task " + std::to_string(taskId) + " cannot be claimed");
        return;
    }
    // The id is recorded before anything is granted, so a repeated claim is refused by the check
    // above.
    quests._data->claimedDailyTasks.push_back(taskId);
    quests.AddActivity(task->RewardActivity);
    // The item is optional, while the activity points are given for every claimed task.
    if (task->RewardItem1 > 0 && task->RewardItemNum1 > 0)
        ZGrant::AddItem(task->RewardItem1, task->RewardItemNum1, RewardSlot);
    AnnounceAll(taskId);
}

void ZDailyQuestLogic::ClaimChest(int chestId) {
    RefreshIfNewDay();
    ZDailyTaskData& quests = Quests();
    const Ref<Config::QuestActivityRewardConfig::Row> chest =
        Config::Table<Config::QuestActivityRewardConfig>::FindBy_Id(chestId);
    if (!chest)
        return;
    // Any type other than "weekly" is treated as daily, for both the opened list and the openable
    // check.
    const bool weekly = chest->Type == "weekly";
    std::vector<int32_t>& opened = weekly ? quests._data->openedWeeklyChests : quests._data->openedDailyChests;
    const bool openable = weekly ? quests.IsWeeklyChestOpenable(chestId) : quests.IsDailyChestOpenable(chestId);
    if (!openable || Contains(opened, chestId)) {
        Log::Warning("activity chest " + std::to_string(chestId) + " cannot be opened");
        return;
    }
    // Marked as opened and notified before the grants, so a second event for the same chest finds
    // it already taken.
    opened.push_back(chestId);
    quests.NotifyDataChange();
    // Items and counts are paired by index, and an incomplete pair is skipped: items 5 and 7 with
    // the single count 2 grant only item 5.
    for (size_t index = 0; index < chestRewards; ++index) {
        const int item = At(chest->RewardItem, index);
        const int count = At(chest->RewardItemNum, index);
        if (item > 0 && count > 0)
            ZGrant::AddItem(item, count, ChestSlot);
    }
    GetEventComp()->Send<GameEvents::DailyTaskActivityRefreshed>();
}

// A claim changes the task's own entry and the activity total, so both are announced along with
// the whole list.
void ZDailyQuestLogic::AnnounceAll(int taskId) {
    GetEventComp()->Send(GameEvents::DailyTaskListRefresh::Create(taskId));
    GetEventComp()->Send<GameEvents::DailyTaskActivityRefreshed>();
    GetEventComp()->Send<GameEvents::DailyTaskListRefreshAll>();
}
