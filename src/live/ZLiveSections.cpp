/*
 * Wraps the daily and live-feature sections of the player record and answers what is open,
 * finished or waiting to be claimed. Getters read the section's record and the config tables when
 * called, while most setters write the record and then call NotifyDataChange. ZLiveSections holds
 * one wrapper per section, all bound to the same document, and makes them again when that document
 * changes. Rewards are worked out and marked here, but handing them to the player is left to the
 * caller. CheckCurrentStage has to run before the stage getters, because the current run lives in
 * memory only.
 */
#include "live/ZLiveSections.h"

#include "analytics/TAUtil.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/SideFeatures.h"
#include "platform/base/Log.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "schema/records/UserData.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"

#include <algorithm>

namespace {

// Used for the next-refresh dates only. FeatureClock gets its five-hour shift from ZTimeUtils, so
// changing this value alone would make the announced refresh disagree with the day the checks use.
constexpr int refreshHourUtc = 5;
constexpr int monday = 1;
// The balloon rows are Ids in BalloonGiftConfig, not positions in the table.
constexpr int vipBalloonRow = 2;
constexpr int advertGroupBalloonRow = 13;
constexpr int normalBalloonRow = 1;
// A player ad group, compared with UserAdGroup(). It equals the row Id above in number only, so
// the two can change separately.
constexpr int advertGroup13 = 13;

// Stamps the refresh times of the daily tasks and the daily gift. The balloon and stage code reads
// StableServerTime instead, so don't compare values of the two clocks without checking that they
// agree.
int32_t Now() {
    return ZTimeUtils::GetLocalStableTime();
}

// The settings are the single row with Id 1. It can be null, and each caller tests for that before
// reading a field.
Ref<Config::GameConfig::Row> Settings() {
    return Config::Table<Config::GameConfig>::FindBy_Id(1);
}

// The feature day's clock: the server time less five hours, in UTC.
DateTime FeatureClock(int deltaSeconds = 0) {
    return ZTimeUtils::GetNormalRefreshTime().AddSeconds(deltaSeconds);
}

bool Contains(const std::vector<int32_t>& list, int value) {
    return std::ranges::find(list, value) != list.end();
}

// Text that fails to parse gives 0 instead of throwing. For a stage run this means a bad StartTime
// counts as long past, while a bad EndTime counts as already over and keeps the run closed.
int64_t ParseSeconds(const std::string& text) {
    try {
        return static_cast<int64_t>((DateTime::Parse(text) - DateTime::UnixEpoch()).TotalSeconds());
    } catch (const std::exception&) {
        return 0;
    }
}

} // namespace

// ZDailyTaskData

ZDailyTaskData::ZDailyTaskData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::dailyTaskData) {}

int32_t ZDailyTaskData::DailyActivity() const {
    return _data->dailyActivity;
}

int32_t ZDailyTaskData::WeeklyActivity() const {
    return _data->weeklyActivity;
}

// Never below 1, also for an unknown quest. With a need of 0, a task whose stored progress is 0
// would already count as finished.
int32_t ZDailyTaskData::ParamOf(int taskId) {
    const Ref<Config::DailyQuestConfig::Row> quest = Config::Table<Config::DailyQuestConfig>::FindBy_Id(taskId);
    return std::max(1, quest ? quest->Param : 1);
}

// Stored progress may run past the need and is cut only for reading: 5 stored against a Param of 3
// reads as 3, and a task without an entry reads as 0.
int32_t ZDailyTaskData::GetProgress(int taskId) const {
    const auto found = _data->progress.find(taskId);
    const int32_t progress = found != _data->progress.end() ? found->second : 0;
    return std::min(progress, ParamOf(taskId));
}

// Compares the stored count, not the capped one. A task without an entry is unfinished, since the
// need is at least 1.
bool ZDailyTaskData::IsDailyTaskAcommplished(int taskId) const {
    const auto found = _data->progress.find(taskId);
    return found != _data->progress.end() && found->second >= ParamOf(taskId);
}

bool ZDailyTaskData::IsDailyTaskClaimed(int taskId) const {
    return Contains(_data->claimedDailyTasks, taskId);
}

// An Id without a row is never openable. Reaching the threshold exactly is enough: 40 points open
// a chest that asks for 40.
bool ZDailyTaskData::IsChestOpenable(int id, int32_t activity) const {
    const Ref<Config::QuestActivityRewardConfig::Row> chest =
        Config::Table<Config::QuestActivityRewardConfig>::FindBy_Id(id);
    return chest && activity >= chest->RequestActivityNum;
}

bool ZDailyTaskData::IsDailyChestOpenable(int id) const {
    return IsChestOpenable(id, _data->dailyActivity);
}

bool ZDailyTaskData::IsWeeklyChestOpenable(int id) const {
    return IsChestOpenable(id, _data->weeklyActivity);
}

bool ZDailyTaskData::IsDailyChestOpened(int id) const {
    return Contains(_data->openedDailyChests, id);
}

bool ZDailyTaskData::IsWeeklyChestOpened(int id) const {
    return Contains(_data->openedWeeklyChests, id);
}

bool ZDailyTaskData::HasChestUnclaimed() const {
    for (const Ref<Config::QuestActivityRewardConfig::Row>& chest :
         Config::Table<Config::QuestActivityRewardConfig>::Rows()) {
        if (!chest)
            continue;
        // Any Type other than "daily" is handled as weekly, so a new kind of chest would be
        // measured against the weekly points and the weekly opened list.
        const bool daily = chest->Type == "daily";
        if (daily ? IsDailyChestOpenable(chest->Id) && !IsDailyChestOpened(chest->Id)
                  : IsWeeklyChestOpenable(chest->Id) && !IsWeeklyChestOpened(chest->Id))
            return true;
    }
    return false;
}

bool ZDailyTaskData::HasLeftActivitiesUnclaimed() const {
    for (const Ref<Config::DailyQuestConfig::Row>& quest : Config::Table<Config::DailyQuestConfig>::Rows())
        if (quest && IsDailyTaskAcommplished(quest->Id) && !IsDailyTaskClaimed(quest->Id))
            return true;
    return false;
}

// Finds the daily chest with the lowest RequestActivityNum; on a tie the earlier row stays. It is
// true when today's points already reach that chest and the shifted time is still in the same
// feature day, because the points are cleared at the day's turn.
bool ZDailyTaskData::IsSmallestDailyChestOpenableInFuture(int timeDeltaInSeconds) const {
    Ref<Config::QuestActivityRewardConfig::Row> smallest;
    for (const Ref<Config::QuestActivityRewardConfig::Row>& chest :
         Config::Table<Config::QuestActivityRewardConfig>::Rows())
        if (chest && chest->Type == "daily" && (!smallest || chest->RequestActivityNum < smallest->RequestActivityNum))
            smallest = chest;
    if (!smallest || !IsDailyChestOpenable(smallest->Id))
        return false;
    // Compares the day of the month only, which tells days apart for shifts shorter than a month.
    return FeatureClock(timeDeltaInSeconds).Day() == FeatureClock().Day();
}

// What waits now still waits later only until the feature day turns. At 04:00 UTC the feature
// clock shows 23:00, so a shift of 3600 seconds reaches the next day and gives false, while 1800
// seconds stays inside and gives true.
bool ZDailyTaskData::HasUnclaimedRewardIncludingChestAndActivityInFuture(int timeDeltaInSeconds) const {
    if (!HasChestUnclaimed() && !HasLeftActivitiesUnclaimed())
        return false;
    return FeatureClock(timeDeltaInSeconds).Day() == FeatureClock().Day();
}

DateTime ZDailyTaskData::NextLocalDailyRefreshDate() {
    const DateTime now = ZTimeUtils::GetServerUTCTime();
    DateTime next = now.Date().AddHours(refreshHourUtc);
    // At exactly 05:00 the difference is 0 and the date moves on, so the result always lies ahead:
    // 04:59 gives today at 05:00, 05:00 gives tomorrow.
    if ((next - now).TotalSeconds() <= 0)
        next = next.AddDays(1);
    return next.ToLocalTime();
}

DateTime ZDailyTaskData::NextLocalWeeklyRefreshDate() {
    const DateTime now = ZTimeUtils::GetServerUTCTime();
    // Adding 7 before the remainder keeps it from going negative. For DayOfWeek 3 it is (1 - 3 +
    // 7) % 7 = 5 days; on a Monday it is 0.
    const int daysToMonday = (monday - now.DayOfWeek() + 7) % 7;
    DateTime next = now.Date().AddDays(daysToMonday).AddHours(refreshHourUtc);
    // On a Monday from 05:00 on, the zero-day step lands on a time that has passed, so the date
    // moves a full week.
    if ((next - now).TotalSeconds() <= 0)
        next = next.AddDays(7);
    return next.ToLocalTime();
}

// Progress, claims, opened chests and points are cleared together. Keeping the claimed list, for
// instance, would leave tasks finished on the new day unable to count as unclaimed. Weekly points
// and weekly chests survive unless this is the week's first refresh.
void ZDailyTaskData::RefreshDailyTask(bool firstTimeOfWeek) {
    _data->progress.clear();
    _data->dailyActivity = 0;
    _data->openedDailyChests.clear();
    _data->claimedDailyTasks.clear();
    if (firstTimeOfWeek) {
        _data->weeklyActivity = 0;
        _data->openedWeeklyChests.clear();
    }
    // Stamped on each refresh, so the stored day counts as handled even when there was nothing to
    // clear.
    _data->lastTimeRefreshDailyTask = Now();
    NotifyDataChange();
}

// The same points go to both totals. They drift apart because a plain daily refresh zeroes only
// the daily one: 30 points on each of two days leave 30 daily and 60 weekly.
void ZDailyTaskData::AddActivity(int delta) {
    _data->dailyActivity += delta;
    _data->weeklyActivity += delta;
    NotifyDataChange();
}

// ZMonthlySignInData

ZMonthlySignInData::ZMonthlySignInData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::monthlySignInData) {}

// Matches the feature clock, so before 05:00 UTC on the first of a month the previous month's row
// is still used. Falling back to the first row keeps the calendar filled when a month is not
// configured, and the error log is the only sign of it.
Ref<Config::MonthlySignInConfig::Row> ZMonthlySignInData::CurrentConfig() {
    const DateTime day = FeatureClock();
    const std::vector<Ref<Config::MonthlySignInConfig::Row>>& rows = Config::Table<Config::MonthlySignInConfig>::Rows();
    for (const Ref<Config::MonthlySignInConfig::Row>& row : rows)
        if (row && row->Year == day.Year() && row->Month == day.Month())
            return row;
    Log::Error("Cannot find any monthly sign in config matches year " + std::to_string(day.Year()) + " and month " +
               std::to_string(day.Month()));
    return rows.empty() ? nullptr : rows.front();
}

int ZMonthlySignInData::Today() {
    return FeatureClock().Day();
}

// Must run before the flags are read or written for a day, since they carry no month of their own.
// It does nothing while the stored month matches, so calling it often is cheap and announces
// nothing.
void ZMonthlySignInData::RollMonth() {
    const int month = FeatureClock().Month();
    if (_data->currentMonth == month)
        return;
    _data->currentMonth = month;
    _data->claimedFlags.clear();
    _data->monthlyBonusClaimed = false;
    NotifyDataChange();
}

void ZMonthlySignInData::ForceRefreshMonth() {
    // No month has the number 0, so RollMonth is certain to see a difference and clear the flags
    // and the bonus.
    _data->currentMonth = 0;
    RollMonth();
}

// Not const, because asking can roll the month and announce a change. Day 1 is stored at index 0.
bool ZMonthlySignInData::IsDayClaimed(int day) {
    RollMonth();
    const size_t index = static_cast<size_t>(day - 1);
    // The test for day >= 1 comes before the index is used: day 0 would turn into a huge unsigned
    // index.
    return day >= 1 && index < _data->claimedFlags.size() && _data->claimedFlags[index];
}

void ZMonthlySignInData::MarkDayClaimed(int day) {
    if (day < 1)
        return;
    // Rolling first matters: a roll after the write would clear the flag just set.
    RollMonth();
    // With two flags stored, marking day 5 grows the list to five, leaves days 3 and 4 false and
    // sets index 4.
    if (_data->claimedFlags.size() < static_cast<size_t>(day))
        _data->claimedFlags.resize(static_cast<size_t>(day), false);
    _data->claimedFlags[static_cast<size_t>(day - 1)] = true;
    NotifyDataChange();
}

// Counts all claimed days, in a row or not. It does not roll the month itself, so call RollMonth
// or IsDayClaimed first if the month may have turned.
int ZMonthlySignInData::ClaimedCount() const {
    return static_cast<int>(std::ranges::count(_data->claimedFlags, true));
}

// Goes to zero and below once enough days are claimed: a need of 20 with 22 claimed gives -2.
int ZMonthlySignInData::BonusClaimLeftDays() const {
    const Ref<Config::MonthlySignInConfig::Row> config = CurrentConfig();
    return (config ? config->MinSignInTimes : 0) - ClaimedCount();
}

// Tells only whether enough days are claimed. It stays true after the bonus is taken, so pair it
// with MonthlyBonusClaimed as HasUnclaimed does.
bool ZMonthlySignInData::MonthlyBonusClaimable() const {
    const Ref<Config::MonthlySignInConfig::Row> config = CurrentConfig();
    return config && ClaimedCount() >= config->MinSignInTimes;
}

bool ZMonthlySignInData::MonthlyBonusClaimed() const {
    return _data->monthlyBonusClaimed;
}

void ZMonthlySignInData::MarkBonusClaimed() {
    _data->monthlyBonusClaimed = true;
    NotifyDataChange();
}

bool ZMonthlySignInData::HasUnclaimed() {
    // IsDayClaimed stands first because it rolls the month, so the bonus tests after it read the
    // current month's flags.
    return !IsDayClaimed(Today()) || (MonthlyBonusClaimable() && !MonthlyBonusClaimed());
}

bool ZMonthlySignInData::HasUnclaimedInFuture(int timeDeltaInSeconds) {
    if (HasUnclaimed())
        return true;
    return !IsDayClaimed(FeatureClock(timeDeltaInSeconds).Day());
}

// ZSevenDaysRewardData

ZSevenDaysRewardData::ZSevenDaysRewardData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::sevenDaysData) {}

// An unlocked day not yet taken counts at once. Otherwise a new day is expected only if the shift
// reaches another feature day and fewer than seven are unlocked: with 3 taken of 3 unlocked, a
// shift of 86400 seconds gives true, with 7 of 7 it gives false.
bool ZSevenDaysRewardData::HasNewRewardInFuture(int timeDeltaInSeconds) const {
    if (_data->lastGotDays < _data->lastUnlockDays)
        return true;
    return FeatureClock(timeDeltaInSeconds).Day() != FeatureClock().Day() && _data->lastUnlockDays < MAX_DAYS;
}

void ZSevenDaysRewardData::Reset() {
    _data->lastGotDays = 0;
    _data->lastUnlockDays = 0;
    _data->expanded = false;
    NotifyDataChange();
}

// ZUserMailData

ZUserMailData::ZUserMailData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::userMailData) {}

bool ZUserMailData::IsReadId(const std::string& id) const {
    return std::ranges::find(_data->readIds, id) != _data->readIds.end();
}

int32_t ZUserMailData::todayReceivedEnergy() const {
    return _data->todayReceivedEnergy;
}

// Replaces the stored amount and does not add to it; the caller passes the new total.
void ZUserMailData::todayReceivedEnergy(int32_t value) {
    _data->todayReceivedEnergy = value;
    NotifyDataChange();
}

// ZBackpackData

ZBackpackData::ZBackpackData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::backpackData) {}

// ZSkinData

ZSkinData::ZSkinData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::skinData) {
    // Skin 0 stands for no choice yet, so the record has a current skin from construction on. The
    // write is not announced.
    if (_data->curSkinId == 0)
        _data->curSkinId = 1;
}

int32_t ZSkinData::curSkinId() const {
    return _data->curSkinId;
}

// Fills in entries for configured skins the record does not know yet, so skins added to the table
// later appear too. Existing entries keep their counts. The result is the live map, so changes
// through it reach the player record and need their own NotifyDataChange.
RecordMap<int32_t, Ref<Data::SkinData::Skin>>& ZSkinData::Skins() {
    for (const Ref<Config::SkinConfig::Row>& row : Config::Table<Config::SkinConfig>::Rows()) {
        if (!row || _data->skin.contains(row->Id))
            continue;
        auto skin = MakeRef<Data::SkinData::Skin>();
        skin->skinId = row->Id;
        _data->skin[row->Id] = skin;
    }
    return _data->skin;
}

// Does not fill in entries as Skins() does: a skin without one is simply incomplete, and so is one
// without a row.
bool ZSkinData::IsComplete(int skinId) const {
    const Ref<Config::SkinConfig::Row> row = Config::Table<Config::SkinConfig>::FindBy_Id(skinId);
    const auto found = _data->skin.find(skinId);
    return row && found != _data->skin.end() && found->second && found->second->curCount >= row->NeedCount;
}

void ZSkinData::AddSkinCount(int itemId, int count) {
    // Taken first so that the chosen skin, even a random one never collected before, has an entry
    // to count into.
    RecordMap<int32_t, Ref<Data::SkinData::Skin>>& skins = Skins();
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    // An unknown item and a TypeParam that does not start with a number both give 0, and so lead
    // to the random choice below.
    int skinId = item ? std::atoi(item->TypeParam.c_str()) : 0;
    if (skinId == 0) {
        std::vector<int> open;
        for (const Ref<Config::SkinConfig::Row>& row : Config::Table<Config::SkinConfig>::Rows())
            if (row && row->IsOpen && !IsComplete(row->Id))
                open.push_back(row->Id);
        // With every open skin complete, the pieces are dropped without a change or an
        // announcement.
        if (open.empty())
            return;
        skinId = open.at(static_cast<size_t>(Random::Range(0, static_cast<int>(open.size()))));
    }
    const Ref<Config::SkinConfig::Row> row = Config::Table<Config::SkinConfig>::FindBy_Id(skinId);
    if (!row || !skins.contains(skinId))
        return;
    Data::SkinData::Skin& skin = *skins[skinId];
    // Both states are read before the count changes; afterwards the moments of first piece and
    // completion could no longer be told apart from later calls.
    const bool wasEmpty = skin.curCount == 0;
    const bool wasComplete = skin.curCount >= row->NeedCount;
    // Pieces beyond the need are lost: 8 of 10 plus 5 gives 10, which also completes the skin. One
    // large grant to an empty open skin sets both isNewUnlock and firstUse.
    skin.curCount = std::min(row->NeedCount, skin.curCount + count);
    if (row->IsOpen && wasEmpty && skin.curCount > 0)
        skin.isNewUnlock = true;
    if (!wasComplete && skin.curCount >= row->NeedCount) {
        if (row->IsOpen)
            skin.firstUse = true;
        // Tracked once, on the step to complete, also for skins that are not open.
        TAUtil::Track("unlock_skin", {{"skin_id", skinId}});
    }
    NotifyDataChange();
}

bool ZSkinData::hasNewSkinState() const {
    for (const auto& [id, skin] : _data->skin)
        if (skin && (skin->isNewUnlock || skin->firstUse))
            return true;
    return false;
}

// ZMysteryGiftData

ZMysteryGiftData::ZMysteryGiftData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::mysteryGiftData) {}

// Only draws: nothing is granted or stored, and another call may give another gift. Skins with
// pieces missing go first, and the reward pool serves when there are none or when the drawn skin
// has no item.
std::optional<Common::Item> ZMysteryGiftData::GetMysteryGift() const {
    const Ref<Config::GameConfig::Row> settings = Settings();
    std::vector<int> missing;
    for (const Ref<Config::SkinConfig::Row>& row : Config::Table<Config::SkinConfig>::Rows())
        if (row && row->IsOpen && row->mystery == 1 && !ZLiveSections::Current().skin->IsComplete(row->Id))
            missing.push_back(row->Id);
    if (!missing.empty()) {
        const int skinId = missing.at(static_cast<size_t>(Random::Range(0, static_cast<int>(missing.size()))));
        // The item is found by comparing TypeParam as text, so "7" matches skin 7 but "07" would
        // not. The first match in table order wins.
        for (const Ref<Config::ItemConfig::Row>& item : Config::Table<Config::ItemConfig>::Rows())
            if (item && item->Type == Common::ItemType::tile_skin && item->TypeParam == std::to_string(skinId)) {
                Common::Item gift;
                gift.ItemId = item->Id;
                gift.Num = settings ? settings->MysterySkinCount : 1;
                return gift;
            }
    }
    if (!settings || settings->MySteryRewardPool.empty())
        return std::nullopt;
    const auto& pool = settings->MySteryRewardPool;
    const Ref<Common::Item>& drawn = pool.at(static_cast<size_t>(Random::Range(0, static_cast<int>(pool.size()))));
    // A copy goes out, so the caller can change the gift without touching the config row.
    return drawn ? std::optional<Common::Item>(*drawn) : std::nullopt;
}

bool ZMysteryGiftData::hasMystery() const {
    if (!_userData)
        return false;
    const Ref<Config::GameConfig::Row> settings = Settings();
    // Also keeps the remainder below from dividing by zero.
    if (!settings || settings->MysteryDurLevel <= 0) {
        Log::Error("Mystery gift skipped: MysteryDurLevel is not positive");
        return false;
    }
    const int32_t level = _userData->GetLevel();
    // The stored level stops a second gift at the same level: with a step of 5 and 10 stored,
    // level 12 gives false and 15 gives true, until LastShowLevel(15) is called.
    return level % settings->MysteryDurLevel == 0 && level > _data->lastShowLevel;
}

void ZMysteryGiftData::LastShowLevel(int32_t level) {
    _data->lastShowLevel = level;
    NotifyDataChange();
}

// ZDailyGiftData

ZDailyGiftData::ZDailyGiftData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::dailyGiftData) {}

bool ZDailyGiftData::hasOpen() const {
    return _data->hasOpen;
}

int32_t ZDailyGiftData::lastRefreshTime() const {
    return _data->lastRefreshTime;
}

bool ZDailyGiftData::allStageFinished() const {
    return _data->allStageFinished;
}

bool ZDailyGiftData::hasUnclaimedLevelReward() const {
    const Ref<Config::GameConfig::Row> settings = Settings();
    if (!settings)
        return false;
    // currentStage counts reached stages and may exceed the configured list, so it is capped
    // before indexing. With stage 2, ids 11, 12, 13 and only 11 received, 12 is still waiting; 13
    // is not looked at.
    const int32_t stages = std::min<int32_t>(_data->currentStage, static_cast<int32_t>(settings->DailyGiftIds.size()));
    for (int32_t i = 0; i < stages; ++i)
        if (!Contains(_data->receivedIds, settings->DailyGiftIds[static_cast<size_t>(i)]))
            return true;
    return false;
}

// Starts a fresh round and opens the gift. useDiamondInLevel is not part of the record and keeps
// its value.
void ZDailyGiftData::ResetData() {
    _data->dailyPoped = false;
    _data->lastPopTime = 0;
    _data->lastRefreshTime = Now();
    _data->hasOpen = true;
    _data->currentStage = 0;
    _data->passLevelNum = 0;
    _data->allStageFinished = false;
    _data->receivedIds.clear();
    NotifyDataChange();
}

// ZBalloonData

ZBalloonData::ZBalloonData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::balloonData) {}

// VIP is tested first, so a VIP player in ad group 13 still gets the VIP row.
Ref<Config::BalloonGiftConfig::Row> ZBalloonData::GetCurConfig() const {
    int id = normalBalloonRow;
    if (ZStoreSections::Current().vip->IsVIPNow())
        id = vipBalloonRow;
    else if (_userData && _userData->UserAdGroup() == advertGroup13)
        id = advertGroupBalloonRow;
    return Config::Table<Config::BalloonGiftConfig>::FindBy_Id(id);
}

// Time left of the balloon's duration, zero or negative once it has run out: shown at 1000 for
// 300, at 1200 it gives 100. Without a config row the duration counts as 0.
int64_t ZBalloonData::GetCountdownCD() const {
    const Ref<Config::BalloonGiftConfig::Row> config = GetCurConfig();
    return _data->lastPopupTime + (config ? config->durationTime : 0) - ZTimeUtils::StableServerTime();
}

void ZBalloonData::lastPopupTime(int64_t value) {
    _data->lastPopupTime = value;
    NotifyDataChange();
}

void ZBalloonData::SetLastWatchTime() {
    lastVip = false;
    // Stored before the hide event goes out, so a handler that reads the section finds the new
    // time. Without an event manager the time is still kept.
    _data->lastWatchTime = ZTimeUtils::StableServerTime();
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(HideBalloonEvent::Create());
    NotifyDataChange();
}

// ZDailyPopRewardsData

ZDailyPopRewardsData::ZDailyPopRewardsData(Ref<ZUserData> userData)
    : ZSectionWrapper(userData, &Data::UserData::dailPopRewardsData) {}

void ZDailyPopRewardsData::ResetData() {
    _data->dailyPoped = false;
    _data->lastPopTime = 0;
    _data->hasOpen = true;
    NotifyDataChange();
}

// ZLetterData

ZLetterData::ZLetterData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::letterData) {}

// Lists letters sent but not yet received that carry rewards. The entries point to the stored
// letters, not to copies.
std::vector<std::pair<int32_t, Ref<Data::LetterData::Letter>>> ZLetterData::rewardLetters() const {
    std::vector<std::pair<int32_t, Ref<Data::LetterData::Letter>>> letters;
    for (const auto& [id, letter] : _data->letters)
        if (letter && letter->rewardState == Data::LetterData::Letter::RewardState::send && !letter->rewards.empty())
            letters.emplace_back(id, letter);
    return letters;
}

void ZLetterData::SendLetter(int letterId, int type, std::vector<Ref<Common::Item>> rewards,
                             Ref<Data::LetterData::Letter>& letter) {
    // Cleared before any test, so a refused call never leaves the caller with an earlier letter.
    letter = nullptr;
    // A received letter stays in the map, so its id remains taken until ResetData clears it.
    if (type != SendReward || _data->letters.contains(letterId))
        return;
    letter = MakeRef<Data::LetterData::Letter>();
    letter->letterId = letterId;
    letter->rewardState = Data::LetterData::Letter::RewardState::send;
    letter->rewards = std::move(rewards);
    _data->letters[letterId] = letter;
    NotifyDataChange();
}

std::vector<Ref<Common::Item>> ZLetterData::ClaimLetter(int letterId) {
    const auto found = _data->letters.find(letterId);
    if (found == _data->letters.end() || !found->second ||
        found->second->rewardState != Data::LetterData::Letter::RewardState::send)
        return {};
    // The state changes before the rewards go out, so a second claim of the same id returns
    // nothing. The caller must grant what it gets, as the letter won't give it again.
    found->second->rewardState = Data::LetterData::Letter::RewardState::received;
    NotifyDataChange();
    return found->second->rewards;
}

void ZLetterData::ResetData() {
    _data->letters.clear();
    NotifyDataChange();
}

// ZStageData

ZStageData::ZStageData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::stageData) {}

namespace {

constexpr size_t stageInfoLength = 5;

// The stage settings, or none (logged) when a server merge left them short.
const std::vector<int32_t>* StageInfo() {
    // The result points into the settings row, so use it at once and don't store it. Its values
    // are read by position: 0 for the item life, 1 and 2 for the bounds of the item count.
    const Ref<Config::GameConfig::Row> settings = Settings();
    if (!settings || settings->StageInfo.size() < stageInfoLength) {
        Log::Error("Stage collection skipped: StageInfo needs five values");
        return nullptr;
    }
    return &settings->StageInfo;
}

} // namespace

// Keeps the current run while it is open and looks for another only when it is not. Call it after
// the wrappers are made again, and when the level or time may have moved a run's limits.
void ZStageData::CheckCurrentStage() {
    if (!_userData)
        return;
    const int64_t now = ZTimeUtils::StableServerTime();
    const int32_t level = _userData->GetLevel();
    // A run is open from its level and between its dates, and never again once the player has completed it.
    const auto open = [&](const Config::StageRewardConfig::Row& row) {
        // The start second belongs to the run and the end second does not, so runs that meet at
        // one moment are not both open.
        return level >= row.UnlockLevel && ParseSeconds(row.StartTime) <= now && now < ParseSeconds(row.EndTime) &&
               row.Id != _data->stageCompleteID;
    };
    if (_currentConfig && open(*_currentConfig))
        return;
    // Without a current run, the last open run in table order becomes current.
    Ref<Config::StageRewardConfig::Row> found;
    for (const Ref<Config::StageRewardConfig::Row>& row : Config::Table<Config::StageRewardConfig>::Rows())
        if (row && open(*row))
            found = row;
    // The stored flag is closed only when a run ends with no successor. Finding no run when there
    // was none before changes nothing.
    if (_currentConfig && !found) {
        _data->isOpenActivity = false;
        NotifyDataChange();
    }
    _currentConfig = found;
}

bool ZStageData::IsOpen() const {
    // The run is tested first, so short settings are logged only while a run is current.
    return _currentConfig != nullptr && StageInfo() != nullptr;
}

bool ZStageData::CanCollection() const {
    return _userData && IsOpen() && Contains(_data->appearLevels, _userData->GetLevel());
}

// The settings are tested before the draw, so missing ones give 0 pieces. Bounds of 3 and 6 give
// 3, 4 or 5.
int ZStageData::GetRandomNum() const {
    return StageInfo() ? Random::Range(ItemNumMin(), ItemNumMax()) : 0;
}

int ZStageData::ItemNumMin() const {
    const std::vector<int32_t>* info = StageInfo();
    return info ? info->at(1) : 0;
}

int ZStageData::ItemNumMax() const {
    const std::vector<int32_t>* info = StageInfo();
    return info ? info->at(2) : 0;
}

int ZStageData::ItemLife() const {
    const std::vector<int32_t>* info = StageInfo();
    return info ? info->at(0) : 0;
}

int64_t ZStageData::currentActivityEnd() const {
    return _currentConfig ? ParseSeconds(_currentConfig->EndTime) : 0;
}

// Null once stageIndex has passed the last item, and also for an item whose award is missing or
// has ItemId 0. The negative test comes before the cast, which would turn -1 into a huge index.
Ref<Config::StageRewardItemConfig::Row> ZStageData::GetCurrentStageRewardItem() const {
    if (!_currentConfig || _data->stageIndex < 0 ||
        static_cast<size_t>(_data->stageIndex) >= _currentConfig->StageItems.size())
        return nullptr;
    const Ref<Config::StageRewardItemConfig::Row> item = Config::Table<Config::StageRewardItemConfig>::FindBy_Id(
        _currentConfig->StageItems[static_cast<size_t>(_data->stageIndex)]);
    return item && item->award && item->award->ItemId != 0 ? item : nullptr;
}

int32_t ZStageData::CollectNum() const {
    return _data->collectNum;
}

void ZStageData::CollectNum(int32_t value) {
    _data->collectNum = value;
    NotifyDataChange();
}

// Resets the record in place, including stageCompleteID, so a finished run is no longer
// remembered. The current run is dropped too, and the event stays closed until CheckCurrentStage
// runs.
void ZStageData::Clear() {
    *_data = Data::StageData();
    _currentConfig = nullptr;
    NotifyDataChange();
}

// ZWinStreakData

ZWinStreakData::ZWinStreakData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::winStreakData) {}

bool ZWinStreakData::hasOpen() const {
    return _data->hasOpen;
}

int32_t ZWinStreakData::winStreakRound() const {
    return _data->currentWinStreakRound;
}

// ZMakeoverData

ZMakeoverData::ZMakeoverData(Ref<ZUserData> userData) : ZSectionWrapper(userData, &Data::UserData::makeoverData) {}

bool ZMakeoverData::IsOpen() const {
    constexpr size_t makeoverInfoLength = 4;
    const Ref<Config::GameConfig::Row> settings = Settings();
    if (!_userData)
        return false;
    // The length is checked before the first value, the opening level, is read. Without a player
    // the method has already left, so nothing is logged then.
    if (!settings || settings->MokeoverInfo.size() < makeoverInfoLength) {
        Log::Error("Makeover skipped: MokeoverInfo needs four values");
        return false;
    }
    return _userData->GetLevel() >= settings->MokeoverInfo[0];
}

bool ZMakeoverData::IsOpenIntroPanel() const {
    return _data->isOpenIntroPanel;
}

bool ZMakeoverData::ShowIcon() const {
    // The makeover windows are not part of this game, so the event never shows its icon.
    return false;
}

// Replaces the record's content in place, then tells listeners after the new state is stored.
void ZMakeoverData::Clear() {
    *_data = Data::MakeoverData();
    NotifyDataChange();
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send<GameEvents::MakeoverDataChange>();
}

// ZLiveSections

ZLiveSections& ZLiveSections::Current() {
    // Compares which document is loaded, not its content; an empty letter wrapper marks the very
    // first call. Without player data the wrappers are made again on each call. Fetch them through
    // here each time, since a kept one may belong to an earlier document.
    ZLiveSections& sections = Service<ZLiveSections>();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    if (!sections.letter || !userData || sections._document != userData->GetData())
        sections.Build(userData);
    return sections;
}

// Makes the wrappers again even when the document is the same one. This drops what lives in memory
// only: the current stage run, lastVip and useDiamondInLevel.
ZLiveSections& ZLiveSections::Renew() {
    ZLiveSections& sections = Service<ZLiveSections>();
    sections.Build(ZGameRuntime::UserData());
    return sections;
}

void ZLiveSections::Build(Ref<ZUserData> userData) {
    _document = userData ? userData->GetData() : nullptr;
    // Player data without a document is treated as none, so the methods that test _userData see
    // null and leave early.
    if (!_document)
        userData = nullptr;
    dailyTask = MakeRef<ZDailyTaskData>(userData);
    monthlySignIn = MakeRef<ZMonthlySignInData>(userData);
    sevenDays = MakeRef<ZSevenDaysRewardData>(userData);
    mail = MakeRef<ZUserMailData>(userData);
    backpack = MakeRef<ZBackpackData>(userData);
    skin = MakeRef<ZSkinData>(userData);
    mysteryGift = MakeRef<ZMysteryGiftData>(userData);
    dailyGift = MakeRef<ZDailyGiftData>(userData);
    balloon = MakeRef<ZBalloonData>(userData);
    dailyPopRewards = MakeRef<ZDailyPopRewardsData>(userData);
    letter = MakeRef<ZLetterData>(userData);
    stage = MakeRef<ZStageData>(userData);
    winStreak = MakeRef<ZWinStreakData>(userData);
    makeover = MakeRef<ZMakeoverData>(userData);
}

// Null while no run is current; CheckCurrentStage sets it.
auto ZStageData::currentConfig() const -> Ref<Config::StageRewardConfig::Row> {
    return _currentConfig;
}
