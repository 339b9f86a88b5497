/*
 * Runs the daily quest window: a sorted list of tasks, a bar of daily points with chests along it,
 * three weekly chests, and the windows that preview or hand out a chest's rewards. Task and chest
 * rows come from config tables, while progress, points and claimed marks are read afresh from the
 * current live section's quest data at each refresh. Presses go out as events, and claims change
 * nothing on screen by themselves: the refresh events that the window and its task rows listen for
 * redraw them. A reached chest goes from its online check through the click animation to the
 * collect window, and only the button there sends the chest claim. The window's Init must run
 * before the refresh events have any effect, as it adds the listeners and builds the chest
 * widgets.
 */
#include "legacy_dialogs/quests/ZMainDailyQuestDialog.h"

#include "core/time/DateTime.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/GameUtils.h"
#include "events/Daily.h"
#include "events/Framework.h"
#include "events/PlayerData.h"
#include "live/ZLiveSections.h"
#include "platform/base/Log.h"
#include "platform/base/StableSort.h"
#include "platform/canvas/Graphics.h"
#include "platform/canvas/Layout.h"
#include "platform/canvas/RectTransform.h"
#include "platform/canvas/ScrollView.h"
#include "platform/canvas/Selectables.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/TreeBuilder.h"
#include "tables/Table.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/effects/NumberAnim.h"
#include "ui/localization/ZLocalizationManager.h"

#include <algorithm>
#include <fmt/format.h>

REGISTER_COMPONENT(ZDailyTaskItem);
REGISTER_COMPONENT(ZDailyTaskChestItem);
REGISTER_COMPONENT(ZMainDailyQuestDialog);
REGISTER_COMPONENT(ZMainDailyQuestRewardItem);
REGISTER_COMPONENT(ZMainDailyQuestRewardShowDialog);
REGISTER_COMPONENT(ZMainDailyQuestRewardCollectDialog);

namespace {

constexpr size_t chestPairs = 3;
constexpr double largestPoints = 4294967295.0;
constexpr float secondsBetweenUpdates = 1;

// Reads the sections anew at each call, so nothing here keeps a reference beyond one refresh. The
// current sections must hold quest data by then, since the pointer is dereferenced directly.
ZDailyTaskData& Quests() {
    return *ZLiveSections::Current().dailyTask;
}

// A task with Param 0 counts as a single step, so its progress is capped at 1 and not at 0.
int ParamOf(const Config::DailyQuestConfig::Row& task) {
    return task.Param == 0 ? 1 : task.Param;
}

// An index past the end gives -1, which ChestRewards drops when it stands for a count. The two
// reward columns may thus be shorter than three entries.
int At(const std::vector<int32_t>& list, size_t index) {
    return index < list.size() ? list[index] : -1;
}

std::string HoursAndMinutes(int hours, int minutes) {
    return fmt::format("{:02}:{:02}", hours, minutes);
}

void PopQuestDialog() {
    if (const Handle<ZUIManager> ui = ZUIManager::Instance())
        ui->PopDialog(ZMainDailyQuestDialog::DialogName);
}

void PlayClip(const Handle<UiText>& label, const std::string& clip) {
    if (label)
        PlayObjectClip(*label, clip, {});
}

// Makes the entries of a chest's rewards under the template's parent.
std::vector<Handle<ZMainDailyQuestRewardItem>> MakeRewardEntries(const Handle<ZMainDailyQuestRewardItem>& templ,
                                                                 const Config::QuestActivityRewardConfig::Row& cfg,
                                                                 bool keepWorldPlace) {
    // ChestRewards leaves out empty pairs, so the number of entries can be anything from none to
    // three. An entry is null if the copy lacks the reward component, but it still takes its slot,
    // which keeps the spacing of the others.
    std::vector<Handle<ZMainDailyQuestRewardItem>> entries;
    if (!templ)
        return entries;
    SceneObject& original = *templ->GetObject();
    // The template only serves to be copied and stays hidden. Its copies are filled first and
    // switched on at the end of each round.
    original.SetActive(false);
    for (const auto& [itemId, count] : ChestRewards(cfg)) {
        const Handle<SceneObject> copy = TreeBuilder::Clone(original, original.Parent().Get());
        // All copies start exactly where the template stands, because the loop further down adds
        // its sideways offsets to this position.
        if (const Handle<RectTransform> from = original.GetComponent<RectTransform>())
            if (const Handle<RectTransform> to = copy->GetComponent<RectTransform>())
                to->anchoredPosition = from->anchoredPosition;
        if (keepWorldPlace)
            copy->localScale = Vec3(1);
        const Handle<ZMainDailyQuestRewardItem> entry = copy->GetComponent<ZMainDailyQuestRewardItem>();
        if (entry)
            entry->Init(Config::Table<Config::ItemConfig>::FindBy_Id(itemId), count);
        copy->SetActive(true);
        entries.push_back(entry);
    }
    // The entries stand side by side, centred where the template stands.
    const Handle<RectTransform> place = original.GetComponent<RectTransform>();
    // The distance between neighbours is the template's width plus a gap of 40, or a flat 200 when
    // the template has no rect.
    const float pitch = place ? place->sizeDelta.x + 40 : 200;
    // Offsets run symmetrically around the template. With a template 160 wide the pitch is 200, so
    // three entries land at -200, 0 and 200, two at -100 and 100, and a single one stays in place.
    // With no entries the loop body, and with it the size minus one, is never evaluated.
    for (size_t index = 0; index < entries.size(); ++index)
        if (entries[index])
            if (const Handle<RectTransform> rect = entries[index]->GetObject()->GetComponent<RectTransform>())
                rect->anchoredPosition.x +=
                    pitch * (static_cast<float>(index) - static_cast<float>(entries.size() - 1) / 2);
    return entries;
}

} // namespace

// Pairs the item and count columns by position and skips pairs whose count is missing, zero or
// negative. An item listed twice keeps its first place but takes the later count, without adding
// them up: items 5, 7, 5 with counts 1, 2, 3 give (5, 3) and (7, 2).
std::vector<std::pair<int, int>> ChestRewards(const Config::QuestActivityRewardConfig::Row& cfg) {
    std::vector<std::pair<int, int>> rewards;
    for (size_t index = 0; index < chestPairs; ++index) {
        const int itemId = At(cfg.RewardItem, index);
        const int count = At(cfg.RewardItemNum, index);
        if (count <= 0)
            continue;
        // The list holds three pairs at most, so a linear search is enough, and a vector keeps the
        // table's order for display.
        const auto known = std::ranges::find(rewards, itemId, &std::pair<int, int>::first);
        if (known != rewards.end())
            known->second = count;
        else
            rewards.emplace_back(itemId, count);
    }
    return rewards;
}

// ZDailyTaskItem

void ZDailyTaskItem::Describe(Description<ZDailyTaskItem>& type) {
    type.Field("imgTaskIcon", &ZDailyTaskItem::imgTaskIcon)
        .Field("txtTaskDesc", &ZDailyTaskItem::txtTaskDesc)
        .Field("txtRewardActivity", &ZDailyTaskItem::txtRewardActivity)
        .Field("txtProgress", &ZDailyTaskItem::txtProgress)
        .Field("goTaskExecuting", &ZDailyTaskItem::goTaskExecuting)
        .Field("goTaskDone", &ZDailyTaskItem::goTaskDone)
        .Field("goTaskClaimed", &ZDailyTaskItem::goTaskClaimed)
        .Field("goReward", &ZDailyTaskItem::goReward)
        .Field("goProgress", &ZDailyTaskItem::goProgress)
        .Field("goItem", &ZDailyTaskItem::goItem)
        .Field("imgItem", &ZDailyTaskItem::imgItem)
        .Field("txtItem", &ZDailyTaskItem::txtItem)
        .Field("verticalLayout", &ZDailyTaskItem::verticalLayout)
        .Handler("OnGo", &ZDailyTaskItem::OnGo)
        .Handler("OnClaim", &ZDailyTaskItem::OnClaim);
}

void ZDailyTaskItem::OnCreated() {
    const auto wire = [this](std::string_view path, Action action) {
        const Handle<SceneObject> object = GetObject()->Find(path);
        ZLegacyDialog::WireButton(object ? object->GetComponent<UiButton>() : nullptr, std::move(action));
    };
    wire("executing/go", {this, &ZDailyTaskItem::OnGo});
    wire("done/claim", {this, &ZDailyTaskItem::OnClaim});
}

const Ref<Config::DailyQuestConfig::Row>& ZDailyTaskItem::Config() const {
    return _cfg;
}

// List rows are reused for different tasks, so this can run many times on one item. The listener
// is added once only and reads _cfg when the event arrives, so it follows whichever task the row
// shows at that moment.
void ZDailyTaskItem::Init(Ref<Config::DailyQuestConfig::Row> cfg) {
    _cfg = std::move(cfg);
    RefreshUI();
    if (_listening)
        return;
    _listening = true;
    GetEventComp().Listen<GameEvents::DailyTaskListRefresh>({this, [this](GameEvents::DailyTaskListRefresh* refresh) {
                                                                 if (_cfg && refresh->taskId == _cfg->Id)
                                                                     RefreshUI();
                                                             }});
}

// Redraws the whole row from the config and the live quest data. It keeps no state of its own, so
// it can be called at any time, and without a config it leaves the row as it is.
void ZDailyTaskItem::RefreshUI() {
    if (!_cfg)
        return;
    ZDailyTaskData& quests = Quests();
    ZLegacyDialog::SetPicture(imgTaskIcon, _cfg->Icon);
    ZLegacyDialog::SetLabel(txtTaskDesc, _cfg->Desc, _cfg->Param);
    if (txtRewardActivity)
        txtRewardActivity->text = std::to_string(_cfg->RewardActivity);
    const int target = ParamOf(*_cfg);
    // Progress beyond the goal is cut off for display: 8 steps on a task that needs 5 read "5/5".
    const int progress = std::min(quests.GetProgress(_cfg->Id), target);
    const bool done = quests.IsDailyTaskAcommplished(_cfg->Id);
    const bool claimed = quests.IsDailyTaskClaimed(_cfg->Id);
    // Exactly one of the three state objects is on. Claimed outranks done, so a task that is both
    // shows only the claimed mark and no claim button.
    ZLegacyDialog::SetActive(goTaskExecuting, !done && !claimed);
    ZLegacyDialog::SetActive(goTaskDone, done && !claimed);
    ZLegacyDialog::SetActive(goTaskClaimed, claimed);
    if (txtProgress)
        txtProgress->text = std::to_string(progress) + "/" + std::to_string(_cfg->Param);
    ZLegacyDialog::SetActive(goReward, _cfg->RewardActivity != 0);
    // A task with Param 0 has no meaningful "x/0" text, so the whole progress block is hidden for
    // it.
    ZLegacyDialog::SetActive(goProgress, _cfg->Param != 0);
    // Only the first reward item of the task is shown. An id that is not in the item table hides
    // the item block.
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(_cfg->RewardItem1);
    ZLegacyDialog::SetActive(goItem, item != nullptr);
    if (item) {
        ZLegacyDialog::SetPicture(imgItem, item->Icon);
        if (txtItem)
            txtItem->text = std::to_string(_cfg->RewardItemNum1);
    }
    // This comes last because the blocks switched on and off above decide what the layout has to
    // arrange.
    if (verticalLayout)
        if (const Handle<LayoutGroup> layout = verticalLayout->GetComponent<LayoutGroup>())
            layout->Arrange();
}

// The row does not navigate by itself. It sends its task as a filter event, and the window's
// OnFilter decides whether to follow it and then closes.
void ZDailyTaskItem::OnGo() {
    if (!_cfg)
        return;
    Log::Warning("ZDailyTaskItem.OnGo " + std::to_string(_cfg->Id));
    GetEventComp().Send(GameEvents::DailyTaskFilter::Create(_cfg));
}

void ZDailyTaskItem::OnClaim() {
    if (!_cfg)
        return;
    Log::Warning("ZDailyTaskItem.OnClaim " + std::to_string(_cfg->Id));
    // The id is copied because the answer comes through a callback, and the row may have been
    // given another task by then. The claim must go out for the task that was pressed.
    const int taskId = _cfg->Id;
    auto query = GameEvents::CheckUserOffline::Create();
    query->callback = {this, [this, taskId](bool online) {
                           // Without a connection the quest window is popped and no claim is sent.
                           if (!online) {
                               PopQuestDialog();
                               return;
                           }
                           GetEventComp().Send(GameEvents::ClaimDailyTaskActivity::Create(taskId));
                           GetEventComp().Send(GameEvents::PlaySound::Create("ui_quest_reward", 1.0f, nullptr, false));
                       }};
    GetEventComp().Send(std::move(query));
}

// ZDailyTaskChestItem

void ZDailyTaskChestItem::Describe(Description<ZDailyTaskChestItem>& type) {
    type.Field("imgChestIconOpen", &ZDailyTaskChestItem::imgChestIconOpen)
        .Field("imgChestIconClose", &ZDailyTaskChestItem::imgChestIconClose)
        .Field("imgChestIconClaimed", &ZDailyTaskChestItem::imgChestIconClaimed)
        .Field("txtChestPoint", &ZDailyTaskChestItem::txtChestPoint)
        .Handler("OnClick", &ZDailyTaskChestItem::OnClick);
}

void ZDailyTaskChestItem::OnCreated() {
    if (const Handle<UiButton> button = GetObject()->GetComponent<UiButton>())
        button->onClick.AddListener({this, &ZDailyTaskChestItem::OnClick});
}

bool ZDailyTaskChestItem::IsOpenable() const {
    return _openable;
}

bool ZDailyTaskChestItem::IsOpened() const {
    return _opened;
}

// Sets the chest's flags and look from the caller's reading of the quest data. With 50 points, a
// chest that asks for 40 is openable and one that asks for 60 is not. The flags are stored even
// without an entry, but pictures and animation then stay as they were, and Open does nothing.
void ZDailyTaskChestItem::SetChestState(bool openable, bool opened, Ref<Config::QuestActivityRewardConfig::Row> entry) {
    _openable = openable;
    _opened = opened;
    _cfg = std::move(entry);
    if (!_cfg)
        return;
    ZLegacyDialog::SetPicture(imgChestIconOpen, _cfg->RewardChestOpenRes);
    ZLegacyDialog::SetPicture(imgChestIconClose, _cfg->RewardChestCloseRes);
    ZLegacyDialog::SetPicture(imgChestIconClaimed, _cfg->RewardChestClaimedRes);
    // The open icon means reached but not yet opened, the closed icon means not reached, and the
    // claimed icon follows the opened flag alone.
    ZLegacyDialog::SetActive(imgChestIconOpen ? imgChestIconOpen->GetObject() : nullptr, openable && !opened);
    ZLegacyDialog::SetActive(imgChestIconClose ? imgChestIconClose->GetObject() : nullptr, !openable);
    ZLegacyDialog::SetActive(imgChestIconClaimed ? imgChestIconClaimed->GetObject() : nullptr, opened);
    if (txtChestPoint)
        txtChestPoint->text = std::to_string(_cfg->RequestActivityNum);
    // Only a chest that waits to be opened plays the full clip, and one not yet reached plays the
    // idle clip. A chest already opened starts no clip here.
    if (openable && !opened)
        PlayAnimation(FullClip, {});
    else if (!openable)
        PlayAnimation(IdleClip, {});
}

// Each press is checked for a connection first, even one that would only show the preview.
// Offline, it pops the whole quest window.
void ZDailyTaskChestItem::OnClick() {
    auto query = GameEvents::CheckUserOffline::Create();
    query->callback = {this, [this](bool online) {
                           if (!online) {
                               PopQuestDialog();
                               return;
                           }
                           Open();
                       }};
    GetEventComp().Send(std::move(query));
}

// Chooses by state: a chest not reached yet shows its rewards in the preview window, an opened one
// gives only a hint, and a reached one starts the opening. Daily and weekly chests both come
// through here, as both use this widget.
void ZDailyTaskChestItem::Open() {
    if (!_cfg)
        return;
    const Handle<ZUIManager> ui = ZUIManager::Instance();
    if (!_openable) {
        if (const Handle<ZMainDailyQuestRewardShowDialog> preview =
                ui ? ui->PushDialog(ZMainDailyQuestRewardShowDialog::DialogName).As<ZMainDailyQuestRewardShowDialog>()
                   : nullptr)
            preview->Init(_cfg);
        return;
    }
    if (_opened) {
        GameUtils::Prompt("TID_CODE_QUEST_REWARD_TIPS");
        return;
    }
    // Asks through an event whether a chest is already open. A yes ends the press. A no is
    // followed at once by DailyChestSetOpen, ahead of the animation, so that the mark is sent
    // before the clip has run.
    auto query = GameEvents::DailyChestIsOpen::Create();
    query->callBack = {
        this, [this](bool open) {
            if (open) {
                Log::Info("daily Chest open");
                return;
            }
            GetEventComp().Send<GameEvents::DailyChestSetOpen>();
            GetEventComp().Send(GameEvents::PlaySound::Create("ui_daily_activity_open", 1.0f, nullptr, false));
            // For the length of the click clip the closed and claimed icons are both on and the
            // open one is off. This is a passing look that does not match any state; the next
            // SetChestState with an entry sets the icons by the flags again.
            ZLegacyDialog::SetActive(imgChestIconClose ? imgChestIconClose->GetObject() : nullptr, true);
            ZLegacyDialog::SetActive(imgChestIconClaimed ? imgChestIconClaimed->GetObject() : nullptr, true);
            ZLegacyDialog::SetActive(imgChestIconOpen ? imgChestIconOpen->GetObject() : nullptr, false);
            // The row is copied for the callback, so the collect window shows the chest that was
            // pressed even if SetChestState replaces _cfg while the clip plays.
            const Ref<Config::QuestActivityRewardConfig::Row> cfg = _cfg;
            PlayAnimation(ClickClip,
                          {this, [cfg] {
                               // Looked up again after the clip, since the window stack may have
                               // changed meanwhile. A collect window already in the stack is left
                               // alone and no second one is pushed.
                               const Handle<ZUIManager> stack = ZUIManager::Instance();
                               if (!stack || stack->FindDialogByName(ZMainDailyQuestRewardCollectDialog::DialogName))
                                   return;
                               if (const Handle<ZMainDailyQuestRewardCollectDialog> collect =
                                       stack->PushDialog(ZMainDailyQuestRewardCollectDialog::DialogName)
                                           .As<ZMainDailyQuestRewardCollectDialog>())
                                   collect->Init(cfg);
                           }});
        }};
    GetEventComp().Send(std::move(query));
}

// ZMainDailyQuestDialog

void ZMainDailyQuestDialog::Describe(Description<ZMainDailyQuestDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("loopListView", &ZMainDailyQuestDialog::loopListView)
        .Field("imgDailyActivityFg", &ZMainDailyQuestDialog::imgDailyActivityFg)
        .Field("imgDailyActivityFgMask", &ZMainDailyQuestDialog::imgDailyActivityFgMask)
        .Field("imgDailyActivityBg", &ZMainDailyQuestDialog::imgDailyActivityBg)
        .Field("txtDailyActivity", &ZMainDailyQuestDialog::txtDailyActivity)
        .Field("dailyChestTemplate", &ZMainDailyQuestDialog::dailyChestTemplate)
        .Field("txtDailyActivityRefreshTime", &ZMainDailyQuestDialog::txtDailyActivityRefreshTime)
        .Field("txtWeeklyActivityRefreshTime", &ZMainDailyQuestDialog::txtWeeklyActivityRefreshTime)
        .Field("txtWeeklyActivity", &ZMainDailyQuestDialog::txtWeeklyActivity)
        .Field("weeklyChest1", &ZMainDailyQuestDialog::weeklyChest1)
        .Field("weeklyChest2", &ZMainDailyQuestDialog::weeklyChest2)
        .Field("weeklyChest3", &ZMainDailyQuestDialog::weeklyChest3);
}

void ZMainDailyQuestDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

void ZMainDailyQuestDialog::InitForDailyTask(int dailyTaskId) {
    ZLegacyDialog::InitForDailyTask(dailyTaskId);
    Init();
}

void ZMainDailyQuestDialog::InitByName() {
    Init();
}

// Both ways of opening the window end here. It fills the lists and labels at once, so nothing
// waits for the first tick of the timer.
void ZMainDailyQuestDialog::Init() {
    InitTaskList(true);
    InitDailyActivity(true);
    InitWeeklyActivity();
    UpdateWeeklyRefreshTime();
    UpdateDailyRefreshTime();
    // The old timer is stopped before a new one starts; otherwise a repeated Init would leave two
    // of them updating the same labels.
    _updatePerSecHdl.Stop();
    _updatePerSecHdl = Repeat(
        secondsBetweenUpdates,
        [this] {
            UpdateDailyRefreshTime();
            UpdateWeeklyRefreshTime();
        },
        TimeBase::Real);
    // Listeners are added on the first Init only, because a second set would run each refresh
    // twice.
    if (_listening)
        return;
    _listening = true;
    // Refreshes pass false: existing chest widgets get new states and no new ones are cloned.
    GetEventComp().Listen<GameEvents::DailyTaskActivityRefreshed>({this, [this] {
                                                                       InitDailyActivity(false);
                                                                       InitWeeklyActivity();
                                                                   }});
    GetEventComp().Listen<GameEvents::DailyTaskFilter>(
        {this, [this](GameEvents::DailyTaskFilter* filter) { OnFilter(filter->cfg); }});
    GetEventComp().Listen<GameEvents::DailyTaskListRefreshAll>({this, [this] { InitTaskList(false); }});
}

// The first Go press wins. Once the flag is set, further presses, such as a quick tap on a second
// row while the window closes, are logged and dropped, so only one DailyTaskGo is sent. It goes
// out before the window closes.
void ZMainDailyQuestDialog::OnFilter(Ref<Config::DailyQuestConfig::Row> cfg) {
    if (_hasGone) {
        Log::Warning(">>>>> Already Exist!");
        return;
    }
    _hasGone = true;
    GetEventComp().Send(GameEvents::DailyTaskGo::Create(cfg));
    OnClose();
}

// Orders tasks as ready to claim, then still running, then claimed, and by the Order column within
// each group. With A claimed (Order 1), B running (Order 2) and C done (Order 3) the result is C,
// B, A. The sort is stable, so tasks equal in all three keys keep their table order.
std::vector<Ref<Config::DailyQuestConfig::Row>> ZMainDailyQuestDialog::SortedTasks() {
    std::vector<Ref<Config::DailyQuestConfig::Row>> tasks;
    for (const Ref<Config::DailyQuestConfig::Row>& row : Config::Table<Config::DailyQuestConfig>::Rows())
        if (row)
            tasks.push_back(row);
    ZDailyTaskData& quests = Quests();
    StableSort(tasks, [&quests](const auto& a, const auto& b) {
        const bool aClaimed = quests.IsDailyTaskClaimed(a->Id);
        const bool bClaimed = quests.IsDailyTaskClaimed(b->Id);
        // Returning bClaimed puts the unclaimed task first. The done test below works the other
        // way round and puts the finished task first.
        if (aClaimed != bClaimed)
            return bClaimed;
        const bool aDone = quests.IsDailyTaskAcommplished(a->Id);
        const bool bDone = quests.IsDailyTaskAcommplished(b->Id);
        if (aDone != bDone)
            return aDone;
        return a->Order < b->Order;
    });
    return tasks;
}

// The sorted list must be replaced before SetCount, because renderRow reads it by index. With
// create false the row callbacks from the first call stay in place, and only the order and the
// count are renewed.
void ZMainDailyQuestDialog::InitTaskList(bool create) {
    _sortedDailyTasks = SortedTasks();
    if (!loopListView)
        return;
    if (create) {
        loopListView->makeRow = {this, [](SceneObject& parent) -> Handle<SceneObject> {
                                     const Handle<SceneObject> templ = parent.Find(ItemTemplate);
                                     if (!templ)
                                         return nullptr;
                                     const Handle<SceneObject> row = TreeBuilder::Clone(*templ, &parent);
                                     // The row gets a name of its own so that the next lookup by
                                     // ItemTemplate still finds the template and not one of its
                                     // copies.
                                     row->name = std::string(ItemTemplate) + "_row";
                                     row->SetActive(true);
                                     return row;
                                 }};
        loopListView->renderRow = {this, [this](int index, SceneObject& row) {
                                       if (index < 0 || static_cast<size_t>(index) >= _sortedDailyTasks.size())
                                           return;
                                       if (const Handle<ZDailyTaskItem> item = row.GetComponent<ZDailyTaskItem>())
                                           item->Init(_sortedDailyTasks[static_cast<size_t>(index)]);
                                   }};
    }
    loopListView->SetCount(static_cast<int>(_sortedDailyTasks.size()));
}

// Builds a single filled row directly, without the list's own callbacks. The template is looked
// for under the scroll view's content if there is one, otherwise under the list object. A bad
// index or a missing template gives null.
Handle<SceneObject> ZMainDailyQuestDialog::OnGetItemByIndex(RecyclingList& listView, int index) {
    if (index < 0 || static_cast<size_t>(index) >= _sortedDailyTasks.size())
        return nullptr;
    const Handle<ScrollView> view = listView.GetObject()->GetComponent<ScrollView>();
    SceneObject* parent = view && view->content ? view->content->GetObject() : listView.GetObject();
    const Handle<SceneObject> templ = parent->Find(ItemTemplate);
    if (!templ)
        return nullptr;
    const Handle<SceneObject> row = TreeBuilder::Clone(*templ, parent);
    row->SetActive(true);
    if (const Handle<ZDailyTaskItem> item = row->GetComponent<ZDailyTaskItem>())
        item->Init(_sortedDailyTasks[static_cast<size_t>(index)]);
    return row;
}

// Places a chest along the bar in proportion to the points it asks for: 30 of 120 points is a
// quarter of DailyBarWidth. A total of 0 or less puts it at 0 and avoids a division by zero.
float ZMainDailyQuestDialog::ChestX(int requestActivity, int totalActivity) {
    return totalActivity > 0 ? static_cast<float>(requestActivity) * DailyBarWidth / static_cast<float>(totalActivity)
                             : 0;
}

// Brings the daily chests, the point counter and the bar up to date. The first call clones one
// widget per daily chest and files it under the chest's id; later calls find it there and change
// only its state. A chest with no stored widget is passed over.
void ZMainDailyQuestDialog::InitDailyActivity(bool firstTimeCreate) {
    if (firstTimeCreate && dailyChestTemplate)
        dailyChestTemplate->GetObject()->SetActive(false);
    // The bar's full length stands for the points of all tasks together, claimed or not, so it
    // changes only with the config table.
    int total = 0;
    for (const Ref<Config::DailyQuestConfig::Row>& row : Config::Table<Config::DailyQuestConfig>::Rows())
        if (row)
            total += row->RewardActivity;
    ZDailyTaskData& quests = Quests();
    const int points = quests.DailyActivity();
    for (const Ref<Config::QuestActivityRewardConfig::Row>& chest :
         Config::Table<Config::QuestActivityRewardConfig>::Rows()) {
        if (!chest || chest->Type != "daily")
            continue;
        Handle<ZDailyTaskChestItem> widget;
        if (firstTimeCreate && dailyChestTemplate) {
            SceneObject& original = *dailyChestTemplate->GetObject();
            const Handle<SceneObject> copy = TreeBuilder::Clone(original, original.Parent().Get());
            copy->SetActive(true);
            copy->localScale = Vec3(1);
            // Only x depends on the chest. The height is taken from the template.
            if (const Handle<RectTransform> from = original.GetComponent<RectTransform>())
                if (const Handle<RectTransform> to = copy->GetComponent<RectTransform>())
                    to->anchoredPosition = Vec2(ChestX(chest->RequestActivityNum, total), from->anchoredPosition.y);
            widget = copy->GetComponent<ZDailyTaskChestItem>();
            dailyChests[chest->Id] = widget;
        } else if (const auto stored = dailyChests.find(chest->Id); stored != dailyChests.end()) {
            widget = stored->second;
        }
        if (widget)
            widget->SetChestState(points >= chest->RequestActivityNum, quests.IsDailyChestOpened(chest->Id), chest);
    }
    // The counter is created at the current points, and from then on it is steered to new values.
    // The clip plays only on a rise, and the comparison has to come before ChangeTo, while Current
    // still belongs to the old value. OnFrame moves the number along.
    if (_dailyActivityAnim) {
        if (_dailyActivityAnim->Current() < points)
            PlayClip(txtDailyActivity, NumberClip);
        _dailyActivityAnim->ChangeTo(points);
    } else {
        _dailyActivityAnim =
            std::make_unique<NumberAnim>(NumberAnim::IncType::VALUE, "###,###", 0, largestPoints, points);
        _dailyActivityAnim->AddUIText(txtDailyActivity);
        _dailyActivityAnim->SetSpeed(1);
    }
    if (imgDailyActivityFg && imgDailyActivityFgMask) {
        const Handle<RectTransform> full = imgDailyActivityFg->GetObject()->GetComponent<RectTransform>();
        const Handle<RectTransform> mask = imgDailyActivityFgMask->GetObject()->GetComponent<RectTransform>();
        if (full && mask) {
            // Points above the total are capped, so the bar never grows past its full width. With
            // 30 of 120 points and a fill image 800 wide, the mask becomes 200 wide and keeps its
            // height. Chest places use DailyBarWidth instead of this measured width, so the two
            // need to match for the marks to fit the fill.
            const float ratio =
                total > 0 ? std::min(static_cast<float>(points) / static_cast<float>(total), 1.0f) : 0.0f;
            mask->SetSize(Vec2(ratio * full->Size().x, mask->Size().y));
        }
    }
}

// The three weekly widgets are fixed and get the weekly rows in table order, so reordering those
// rows moves chests between widgets. Another number of rows is logged but still handled: surplus
// rows are ignored, and widgets without a row keep their state.
void ZMainDailyQuestDialog::InitWeeklyActivity() {
    std::vector<Ref<Config::QuestActivityRewardConfig::Row>> weekly;
    for (const Ref<Config::QuestActivityRewardConfig::Row>& chest :
         Config::Table<Config::QuestActivityRewardConfig>::Rows())
        if (chest && chest->Type == "weekly")
            weekly.push_back(chest);
    if (weekly.size() != 3)
        Log::Error("Wrong weekly publicchests count");
    ZDailyTaskData& quests = Quests();
    const std::vector<Handle<ZDailyTaskChestItem>> widgets = {weeklyChest1, weeklyChest2, weeklyChest3};
    for (size_t index = 0; index < widgets.size() && index < weekly.size(); ++index)
        if (widgets[index])
            widgets[index]->SetChestState(quests.WeeklyActivity() >= weekly[index]->RequestActivityNum,
                                          quests.IsWeeklyChestOpened(weekly[index]->Id), weekly[index]);
}

// Shows the clock time of the next daily reset and whether it is today or tomorrow. Both dates are
// in local time and only the day of the month is compared: a reset on the 12th at 05:00, seen on
// the 11th at 22:00, reads as tomorrow, 05:00.
void ZMainDailyQuestDialog::UpdateDailyRefreshTime() {
    const DateTime reset = ZDailyTaskData::NextLocalDailyRefreshDate();
    const DateTime now = ZTimeUtils::GetServerUTCTime().ToLocalTime();
    const std::string time = HoursAndMinutes(reset.Hour(), reset.Minute());
    const std::string key =
        reset.Day() == now.Day() ? "TID_CODE_DAILY_QUEST_RESET_TODAY" : "TID_CODE_DAILY_QUEST_RESET_TOMORROW";
    SetLabel(txtDailyActivityRefreshTime, key, time);
    Log::Info("Set txtDailyActivityRefreshTime " + time);
}

// On the day of the reset it shows the time left, otherwise the name of the reset's week day. It
// also renews the weekly points, so the one-second timer keeps both current.
void ZMainDailyQuestDialog::UpdateWeeklyRefreshTime() {
    const DateTime reset = ZDailyTaskData::NextLocalWeeklyRefreshDate();
    const DateTime now = ZTimeUtils::GetServerUTCTime().ToLocalTime();
    if (reset.Day() == now.Day()) {
        const TimeSpan span = reset - now;
        // Whole days are folded into the hours, so no part of the span is lost in the two-part
        // text. A span of 5 hours and 7 minutes reads "05:07".
        SetLabel(txtWeeklyActivityRefreshTime, "TID_CODE_WEEKLY_QUEST_RESET_TIME",
                 HoursAndMinutes(span.Hours() + span.Days() * 24, span.Minutes()));
    } else {
        constexpr int sunday = 0;
        constexpr int monday = 1;
        // Week days count from Sunday as 0. Only Monday and Sunday have a text here, and any other
        // day gives an empty name. As the reset is in local time, the day can depend on the
        // player's time zone.
        const std::string day = reset.DayOfWeek() == monday   ? LocalizationUtil::Translate("TID_CODE_MONDAY")
                                : reset.DayOfWeek() == sunday ? LocalizationUtil::Translate("TID_CODE_SUNDAY")
                                                              : std::string();
        SetLabel(txtWeeklyActivityRefreshTime, "TID_CODE_WEEKLY_QUEST_RESET_DAY", day);
    }
    const int points = Quests().WeeklyActivity();
    if (txtWeeklyActivity) {
        // The label itself holds the previous value, so the clip plays only when the points have
        // risen since the last tick. This relies on plain digits: with a grouped text such as
        // "1,200", atoi would read back 1. A text that does not start with a number counts as 0.
        const int shown = std::atoi(txtWeeklyActivity->text.c_str());
        if (shown < points)
            PlayClip(txtWeeklyActivity, NumberClip);
        txtWeeklyActivity->text = std::to_string(points);
    }
}

void ZMainDailyQuestDialog::OnFrame() {
    if (_dailyActivityAnim)
        _dailyActivityAnim->Update();
}

// Stops the timer once the window is being popped, so that the labels are no longer updated from
// it. The duration returned is the one from the base class.
float ZMainDailyQuestDialog::OnPop(Action callback) {
    const float duration = ZLegacyDialog::OnPop(std::move(callback));
    _updatePerSecHdl.Stop();
    return duration;
}

// Closing by the button and closing after a Go press both pass through here, so both send
// DailyQuestDialogClose. It goes out after the base class has begun the close.
void ZMainDailyQuestDialog::OnClose() {
    ZLegacyDialog::OnClose();
    GetEventComp().Send<GameEvents::DailyQuestDialogClose>();
}

const std::vector<Ref<Config::DailyQuestConfig::Row>>& ZMainDailyQuestDialog::SortedDailyTasks() const {
    return _sortedDailyTasks;
}

const std::map<int, Handle<ZDailyTaskChestItem>>& ZMainDailyQuestDialog::DailyChests() const {
    return dailyChests;
}

// ZMainDailyQuestRewardItem

void ZMainDailyQuestRewardItem::Describe(Description<ZMainDailyQuestRewardItem>& type) {
    type.Field("imgReward", &ZMainDailyQuestRewardItem::imgReward)
        .Field("txtNum", &ZMainDailyQuestRewardItem::txtNum)
        .Field("txtName", &ZMainDailyQuestRewardItem::txtName);
}

// The count is written even when the item is unknown; icon and name then keep what the template
// had.
void ZMainDailyQuestRewardItem::Init(Ref<Config::ItemConfig::Row> cfg, int num) {
    if (txtNum)
        txtNum->text = std::to_string(num);
    if (!cfg)
        return;
    ZLegacyDialog::SetPicture(imgReward, cfg->Icon);
    ZLegacyDialog::SetLabel(txtName, cfg->Title);
}

// ZMainDailyQuestRewardShowDialog

void ZMainDailyQuestRewardShowDialog::Describe(Description<ZMainDailyQuestRewardShowDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("rewardTemplate", &ZMainDailyQuestRewardShowDialog::rewardTemplate)
        .Field("goPlus1", &ZMainDailyQuestRewardShowDialog::goPlus1)
        .Field("goPlus2", &ZMainDailyQuestRewardShowDialog::goPlus2);
}

void ZMainDailyQuestRewardShowDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/ok", {this, [this] { OnClose(); }});
    WireButton("panel/close", {this, [this] { OnClose(); }});
}

// Opened by name alone, the window has no chest to show, so it takes the first row of the reward
// table. An empty table leaves it unfilled.
void ZMainDailyQuestRewardShowDialog::InitByName() {
    const auto& rows = Config::Table<Config::QuestActivityRewardConfig>::Rows();
    if (!rows.empty())
        Init(rows.front());
}

void ZMainDailyQuestRewardShowDialog::Init(Ref<Config::QuestActivityRewardConfig::Row> cfg) {
    // Entries from an earlier call are destroyed first, so a second Init replaces the rewards and
    // does not add to them.
    for (const Handle<ZMainDailyQuestRewardItem>& entry : _rewardItems)
        if (entry)
            entry->GetObject()->Destroy();
    _rewardItems.clear();
    if (cfg)
        _rewardItems = MakeRewardEntries(rewardTemplate, *cfg, true);
    // The plus signs stand between entries, and each object fits one count: goPlus1 for two
    // rewards, goPlus2 for three. With one reward or none both are hidden.
    SetActive(goPlus1, _rewardItems.size() == 2);
    SetActive(goPlus2, _rewardItems.size() == 3);
}

const std::vector<Handle<ZMainDailyQuestRewardItem>>& ZMainDailyQuestRewardShowDialog::RewardItems() const {
    return _rewardItems;
}

// ZMainDailyQuestRewardCollectDialog

void ZMainDailyQuestRewardCollectDialog::Describe(Description<ZMainDailyQuestRewardCollectDialog>& type) {
    type.Base<ZLegacyDialog>()
        .Field("rewardTemplate", &ZMainDailyQuestRewardCollectDialog::rewardTemplate)
        .Handler("OnClaim", &ZMainDailyQuestRewardCollectDialog::OnClaim);
}

void ZMainDailyQuestRewardCollectDialog::OnCreated() {
    ZLegacyDialog::OnCreated();
    WireButton("panel/claim", {this, &ZMainDailyQuestRewardCollectDialog::OnClaim});
}

void ZMainDailyQuestRewardCollectDialog::InitByName() {
    const auto& rows = Config::Table<Config::QuestActivityRewardConfig>::Rows();
    if (!rows.empty())
        Init(rows.front());
}

// The row is kept in a member because OnClaim needs its id later. Without a row the window shows
// no rewards, and its claim button does nothing.
void ZMainDailyQuestRewardCollectDialog::Init(Ref<Config::QuestActivityRewardConfig::Row> cfg) {
    PlaySound("ui_daily_activity_reward");
    _cfg = std::move(cfg);
    for (const Handle<ZMainDailyQuestRewardItem>& entry : _rewardItems)
        if (entry)
            entry->GetObject()->Destroy();
    _rewardItems.clear();
    if (_cfg)
        _rewardItems = MakeRewardEntries(rewardTemplate, *_cfg, false);
}

// This is where the chest is actually asked for. The steps before it, from the press to the
// animation, only lead to this window, so a chest whose window was never confirmed has sent no
// claim.
void ZMainDailyQuestRewardCollectDialog::OnClaim() {
    // A second press while the window closes must not ask for the chest again.
    if (_claimed || !_cfg)
        return;
    // The flag is set ahead of the claim event and the close, so a press that arrives during
    // either of them is already turned away.
    _claimed = true;
    Log::Warning("Not claim implementation");
    GetEventComp().Send(GameEvents::ClaimDailyTaskChest::Create(_cfg->Id));
    OnClose();
}

const std::vector<Handle<ZMainDailyQuestRewardItem>>& ZMainDailyQuestRewardCollectDialog::RewardItems() const {
    return _rewardItems;
}
