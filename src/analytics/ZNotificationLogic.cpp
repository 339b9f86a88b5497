/*
 * Plans the local notifications for the coming days and passes them to the platform bridge. One
 * call to ScheduleNotifications empties the last plan and then runs four planners in a fixed
 * order: energy full, inactive users, 12:20 and 20:20. A planner takes a candidate moment, has it
 * checked against the clock and the moments already accepted, chooses localized text from the
 * player's state, and stores the result. Because accepted moments block later ones nearby, the
 * order of the planners is also their priority. Player questions go through a replaceable state
 * object, whose default answers cautiously until a player is loaded.
 */
#include "analytics/ZNotificationLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/ZRandom.h"
#include "live/ZLiveSections.h"
#include "live/ZPopDialogLogic.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "playerdata/ZEnergyData.h"
#include "playerdata/ZUserData.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

#include <cmath>
#include <cstdlib>

namespace {

// Gives an empty reference until the player's data is loaded, so callers need a single null test.
// The leading :: names the global type, since ZUserData has a member of the same name.
Ref<::ZEnergyData> Energy() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? userData->ZEnergyData : Ref<::ZEnergyData>();
}

// The daily-feature sections of the loaded player, or none before a player is loaded.
ZLiveSections* LiveSections() {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    return userData && userData->GetData() ? &ZLiveSections::Current() : nullptr;
}

// Fills the {0} of a text key, so "TID_NOTIFICATION_QUEST_TITLE_{0}" becomes
// "TID_NOTIFICATION_QUEST_TITLE_ANDROID". The key is known only at run time, hence fmt::runtime; a
// malformed key throws instead of failing to compile.
std::string WithPlatform(std::string_view key) {
    return fmt::format(fmt::runtime(key), ZNotificationLogic::platform());
}

// A tick is 100 nanoseconds, so ten million make one second and fractions are cut off.
// DumpNotificationInfo reverses this by adding the seconds to localStart() again, so both must use
// the same start.
int32_t SecondsFromLocalEpoch(DateTime moment) {
    return static_cast<int32_t>((moment - ZTimeUtils::localStart()).Ticks() / 10'000'000);
}

// The major version: the number before the first "."; nothing when there is none.
std::optional<int> MajorVersion(const std::string& version) {
    // Leading dots are skipped: "7.1.2" and ".7.1" both give 7. A version without a dot, such as
    // "10", is taken whole.
    size_t start = 0;
    while (start < version.size() && version[start] == '.')
        ++start;
    const size_t end = version.find('.', start);
    const std::string part = version.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (part.empty())
        return std::nullopt;
    char* rest = nullptr;
    const long value = std::strtol(part.c_str(), &rest, 10);
    // The entire part must be numeric: "7a.1" leaves "a" unread and gives nothing rather than 7.
    if (!rest || *rest != '\0')
        return std::nullopt;
    return static_cast<int>(value);
}

// Drops every character outside the basic 16-bit plane (four-byte UTF-8 sequences), such as emoji.
std::string WithoutAstralCharacters(const std::string& text) {
    std::string kept;
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // The lead byte tells the length of a UTF-8 sequence. A stray continuation byte counts as
        // one byte and is kept, so the loop still moves on, and append stops at the end of the
        // text if the last sequence is cut short.
        const size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        if (length != 4)
            kept.append(text, i, length);
        i += length;
    }
    return kept;
}

// The fallback is needed because GetNotificationType casts a plain number, which may match none of
// the enumerators.
const char* KindName(ZNotificationLogic::NotificationType type) {
    switch (type) {
    case ZNotificationLogic::NotificationType::awakeInactiveUsers: return "awakeInactiveUsers";
    case ZNotificationLogic::NotificationType::energyFull: return "energyFull";
    case ZNotificationLogic::NotificationType::notificationOn1220: return "notificationOn1220";
    case ZNotificationLogic::NotificationType::notificationOn2020: return "notificationOn2020";
    }
    return "unknown";
}

} // namespace

// Without energy data the answer is true, which makes the energy planner stop early. The questions
// about the future answer false in that case, so they select no energy text either.
bool PlayerDataNotificationState::hasFullEnergy() const {
    const Ref<::ZEnergyData> energy = Energy();
    return !energy || energy->hasFullEnergy();
}

std::optional<DateTime> PlayerDataNotificationState::energyFullDateTime() const {
    const Ref<::ZEnergyData> energy = Energy();
    return energy ? energy->energyFullDateTime() : std::nullopt;
}

bool PlayerDataNotificationState::hasFullEnergyInFuture(int delta) const {
    const Ref<::ZEnergyData> energy = Energy();
    return energy && energy->hasFullEnergyInFuture(delta);
}

bool PlayerDataNotificationState::hasNonEmptyEnergyInFuture(int delta) const {
    const Ref<::ZEnergyData> energy = Energy();
    return energy && energy->hasNonEmptyEnergyInFuture(delta);
}

// The saved awake index is loaded here, so this has to run before the first plan; otherwise the
// texts for inactive users would start again from index 0.
void ZNotificationLogic::registerEvents() {
    ZLogicBase::registerEvents();
    HandleAwakeIndex();
    ZPlatformUtils::Instance()->RequestNotificationAuthorization("");
}

void ZNotificationLogic::OnApplicationPause(bool paused) {}

void ZNotificationLogic::OnApplicationQuit() {}

// Creates the runtime's state on first use, so a state set earlier through SetPlayerState is kept.
NotificationPlayerState& ZNotificationLogic::PlayerState() {
    if (!_playerState)
        _playerState = std::make_shared<PlayerDataNotificationState>();
    return *_playerState;
}

void ZNotificationLogic::HandleAwakeIndex() {
    const Settings& settings = Service<Settings>();
    _awakeIndex = settings.HasKey(KEY_AWAKE_INDEX) ? settings.GetInt(KEY_AWAKE_INDEX) : 0;
}

// Cycles through 0 to 4 and saves at once, so the next session goes on with the following text:
// after 4 comes 0.
void ZNotificationLogic::SetNextAwakeIndex() {
    _awakeIndex = (_awakeIndex + 1) % 5;
    Service<Settings>().SetInt(KEY_AWAKE_INDEX, _awakeIndex);
}

void ZNotificationLogic::ScheduleNotifications() {
    // Both lists are emptied together; moments left from an earlier plan would block the same
    // slots in the new one.
    _notifications.clear();
    _scheduledDateTimes.clear();
    // Energy goes first and so wins a conflict: with energy full at 12:15, today's 12:20 slot is
    // only 300 seconds away and is refused. The 20:20 planner covers today and the next two days,
    // and the inactive-user planner starts on the third, so these two don't compete.
    ScheduleNotificationsForEnergyFull();
    ScheduleNotificationsForInactiveUsers();
    ScheduleNotificationsFor1220();
    ScheduleNotificationsFor2020();
    if (_notifications.empty())
        return;
    // The dump reads the kind from seqId, so it must come before the renumbering. Afterwards every
    // seqId is small and would be shown as awakeInactiveUsers.
    DumpNotificationInfo();
    adjustNotificationId();
    ZPlatformUtils::Instance()->ScheduleNotifications(_notifications);
}

// Runs the checks in order and reports the first that fails; on success the reason is empty.
bool ZNotificationLogic::IsDateTimeApproriate(DateTime dateTime, std::string& reason) const {
    const DateTime now = DateTime::Now();
    reason.clear();
    if (dateTime <= now) {
        reason = "less than now";
        return false;
    }
    if (!IsIntervalSafe(dateTime)) {
        reason = "interval less than 10min";
        return false;
    }
    // GetLastOfflineTime returns the present moment, so this requires more than 30 minutes from
    // now. At 12:00 the 12:20 slot is 1200 seconds ahead and is refused.
    if ((dateTime - GetLastOfflineTime()).TotalSeconds() <= 1800) {
        reason = "offline time less than 30min";
        return false;
    }
    // Both limits are compared on the candidate's own day and are exclusive: 8:00:00 and 22:00:00
    // sharp are refused.
    if (!(dateTime > GetNewDateTime(dateTime, 8, 0, 0) && dateTime < GetNewDateTime(dateTime, 22, 0, 0))) {
        reason = "not between 8:00 - 22:00";
        return false;
    }
    return true;
}

// Compares with every accepted moment, whatever its kind; with none accepted yet, the answer is
// true.
bool ZNotificationLogic::IsIntervalSafe(DateTime dateTime) const {
    for (const DateTime& scheduled : _scheduledDateTimes)
        if (!IsIntervalSafe(scheduled, dateTime))
            return false;
    return true;
}

// The order of the two moments doesn't matter. A gap of exactly 600 seconds is still too small.
bool ZNotificationLogic::IsIntervalSafe(DateTime t1, DateTime t2) {
    return std::abs((t1 - t2).TotalSeconds()) > 600;
}

DateTime ZNotificationLogic::GetLastOfflineTime() {
    return DateTime::Now();
}

// Keeps the calendar day and the kind of the given moment and replaces the time of day.
DateTime ZNotificationLogic::GetNewDateTime(DateTime dateTime, int hour, int min, int sec) {
    return DateTime(dateTime.Year(), dateTime.Month(), dateTime.Day(), hour, min, sec, dateTime.Kind());
}

// The two lists grow together: the notification goes to the device, while the moment is what
// IsIntervalSafe checks for later candidates.
void ZNotificationLogic::Accept(DateTime moment, ZPlatformUtils::sNotification notification) {
    _notifications.push_back(std::move(notification));
    _scheduledDateTimes.push_back(moment);
}

std::string ZNotificationLogic::GetLocalizedString(const std::string& tid) {
    return LocalizationUtil::Translate(tid);
}

// A draw of 0 gives "TID_NOTIFICATION_ANDROID_ENERGY_1".
std::string ZNotificationLogic::GetNotificationContentForEnergyFull() const {
    return fmt::format("TID_NOTIFICATION_{0}_ENERGY_{1}", platform(), ZRandom::NextRandom(3) + 1);
}

// The index counts from 0 and the keys from 1: index 4 gives "TID_NOTIFICATION_ANDROID_AWAKE_5".
std::string ZNotificationLogic::GetNotificationContentForInactiveUsers() const {
    return fmt::format("TID_NOTIFICATION_{0}_AWAKE_{1}", platform(), _awakeIndex + 1);
}

void ZNotificationLogic::ScheduleNotificationsForEnergyFull() {
    NotificationPlayerState& state = PlayerState();
    if (state.hasFullEnergy())
        return;
    const std::optional<DateTime> moment = state.energyFullDateTime();
    if (!moment)
        return;
    std::string reason;
    if (!IsDateTimeApproriate(*moment, reason)) {
        Log::Info(fmt::format("notification energy full ignored: {0}", reason));
        return;
    }
    const std::string title = GetLocalizedString(WithPlatform("TID_NOTIFICATION_ENERGY_TITLE_{0}"));
    const std::string text = GetLocalizedString(GetNotificationContentForEnergyFull());
    // 1000 is the number GetSeqId gives for energyFull, which lets the dump name the kind.
    Accept(*moment, CreateNotification(1000, 1000, SecondsFromLocalEpoch(*moment), title, text));
}

// Plans one slot a day at 20:20, starting three days from now. The ids 0 to 29 stay below 1000, so
// they map back to awakeInactiveUsers.
void ZNotificationLogic::ScheduleNotificationsForInactiveUsers() {
    const DateTime base = GetNewDateTime(DateTime::Now().AddDays(3), 20, 20, 0);
    const int32_t baseEnd = SecondsFromLocalEpoch(base);
    const std::string title = GetLocalizedString(WithPlatform("TID_NOTIFICATION_AWAKE_TITLE_{0}"));
    for (int k = 0; k < TIMES_OF_NOTIFICATIONS_TO_AWAKE_INACTIVE_USERS; ++k) {
        const DateTime moment = base.AddSeconds(static_cast<double>(k) * SECONDS_IN_DAY);
        std::string reason;
        if (!IsDateTimeApproriate(moment, reason)) {
            Log::Info(fmt::format("notification inactive({0}) ignored: {1}", k, reason));
            continue;
        }
        // The key is built before the index moves on, so the current text is used. A refused slot
        // has already continued the loop and uses up no text.
        const std::string key = GetNotificationContentForInactiveUsers();
        SetNextAwakeIndex();
        Accept(moment, CreateNotification(k, k, baseEnd + k * SECONDS_IN_DAY, title, GetLocalizedString(key)));
    }
}

// Tries 12:20 today and on the next three days. The state is asked about the slot's own moment,
// delta seconds ahead, not about the present.
void ZNotificationLogic::ScheduleNotificationsFor1220() {
    NotificationPlayerState& state = PlayerState();
    const DateTime now = DateTime::Now();
    const DateTime base = GetNewDateTime(now, 12, 20, 0);
    const int32_t baseEnd = SecondsFromLocalEpoch(base);
    for (int i = 0; i < MAX_TIMES_OF_NOTIFICATION_1220; ++i) {
        const DateTime moment = base.AddSeconds(static_cast<double>(i) * SECONDS_IN_DAY);
        const int delta = static_cast<int>((moment - now).TotalSeconds());
        std::string reason;
        if (!IsDateTimeApproriate(moment, reason)) {
            Log::Info(fmt::format("notification 1220({0}) ignored: {1}", i, reason));
            continue;
        }
        std::string title;
        std::string text;
        // The first matching reason wins: the seven-day login, then the monthly sign-in, then the
        // daily quest while its smallest chest can't be opened, then any energy left.
        if (state.IsFeatureUnlocked("seven_days_login") && state.SevenDaysHasNewRewardInFuture(delta)) {
            title = "TID_NOTIFICATION_7DAYS_TITLE_{0}";
            text = "TID_NOTIFICATION_7DAYS_BONUS_{0}";
        } else if (state.IsFeatureUnlocked("monthly_sign_in") && state.MonthlyHasUnclaimedInFuture(delta)) {
            title = "TID_NOTIFICATION_BONUS_TITLE_{0}";
            text = "TID_NOTIFICATION_DAILY_BONUS_{0}";
        } else if (state.IsFeatureUnlocked("daily_quest") && !state.IsSmallestDailyChestOpenableInFuture(delta)) {
            title = "TID_NOTIFICATION_QUEST_TITLE_{0}";
            text = "TID_NOTIFICATION_QUEST_CHEST_BONUS_{0}";
        } else if (state.hasNonEmptyEnergyInFuture(delta)) {
            title = "TID_NOTIFICATION_NORMAL_TITLE_1_{0}";
            // The doubled braces survive this first formatting as {0} for WithPlatform. A draw of
            // 1 gives "TID_NOTIFICATION_NORMAL_{0}_2" and finally
            // "TID_NOTIFICATION_NORMAL_ANDROID_2".
            text = fmt::format("TID_NOTIFICATION_NORMAL_{{0}}_{0}", 1 + ZRandom::NextRandom(3));
        } else {
            // With nothing to say the slot isn't accepted, so it blocks no later candidate.
            continue;
        }
        Accept(moment,
               CreateNotification(2000 + i, 2000 + i, baseEnd + i * SECONDS_IN_DAY,
                                  GetLocalizedString(WithPlatform(title)), GetLocalizedString(WithPlatform(text))));
    }
}

// Works like the 12:20 planner for today and the next two days, but looks for unclaimed quest
// rewards first, then full energy, then any energy.
void ZNotificationLogic::ScheduleNotificationsFor2020() {
    NotificationPlayerState& state = PlayerState();
    const DateTime now = DateTime::Now();
    const DateTime base = GetNewDateTime(now, 20, 20, 0);
    const int32_t baseEnd = SecondsFromLocalEpoch(base);
    for (int i = 0; i < MAX_TIMES_OF_NOTIFICATION_2020; ++i) {
        const DateTime moment = base.AddSeconds(static_cast<double>(i) * SECONDS_IN_DAY);
        const int delta = static_cast<int>((moment - now).TotalSeconds());
        std::string reason;
        if (!IsDateTimeApproriate(moment, reason)) {
            Log::Info(fmt::format("notification 2020({0}) ignored: {1}", i, reason));
            continue;
        }
        std::string title;
        std::string text;
        if (state.IsFeatureUnlocked("daily_quest") &&
            state.HasUnclaimedRewardIncludingChestAndActivityInFuture(delta)) {
            title = "TID_NOTIFICATION_QUEST_TITLE_{0}";
            text = "TID_NOTIFICATION_QUEST_BONUS_{0}";
        } else if (state.hasFullEnergyInFuture(delta)) {
            title = "TID_NOTIFICATION_ENERGY_TITLE_{0}";
            text = "TID_NOTIFICATION_ENERGY_{0}";
        } else if (state.hasNonEmptyEnergyInFuture(delta)) {
            title = "TID_NOTIFICATION_NORMAL_TITLE_2_{0}";
            // Starts from 4 where the 12:20 planner starts from 1; a draw of 0 gives the key
            // ending in 4.
            text = fmt::format("TID_NOTIFICATION_NORMAL_{{0}}_{0}", 4 + ZRandom::NextRandom(3));
        } else {
            continue;
        }
        Accept(moment,
               CreateNotification(3000 + i, 3000 + i, baseEnd + i * SECONDS_IN_DAY,
                                  GetLocalizedString(WithPlatform(title)), GetLocalizedString(WithPlatform(text))));
    }
}

// An unreadable version counts as too old and gets the default title. "6.0.1" is replaced as well,
// while "7.0" keeps its own title.
void ZNotificationLogic::HandleAndroidTitle(std::string& title) const {
    const std::optional<int> major = MajorVersion(ZPlatformUtils::Instance()->GetPlatformVersion());
    if (!major || *major < ANDROID_VERSION_TO_SUPPORT_CUSTOM_TITLE)
        title = GetLocalizedString(DEFAULT_ANDROID_TID);
}

// Unlike the title, the text is left alone when the version is empty or unreadable. Only a known
// major version below 6, such as "5.1", loses its four-byte characters.
void ZNotificationLogic::HandleAndroidText(std::string& text) const {
    const std::string version = ZPlatformUtils::Instance()->GetPlatformVersion();
    if (version.empty())
        return;
    const std::optional<int> major = MajorVersion(version);
    if (!major) {
        Log::Info(fmt::format("no major version in '{}'", version));
        return;
    }
    if (*major < ANDROID_VERSION_TO_SUPPORT_EMOJ)
        text = WithoutAstralCharacters(text);
}

ZPlatformUtils::sNotification ZNotificationLogic::CreateNotification(int32_t id, int32_t seqId, int32_t endTime,
                                                                     std::string title, std::string text) {
    HandleAndroidTitle(title);
    HandleAndroidText(text);
    ZPlatformUtils::sNotification notification;
    notification.id = id;
    notification.seqId = seqId;
    notification.endTime = endTime;
    // The Android bridge sends this countdown, not endTime, so it is measured when the
    // notification is made.
    notification.seconds = endTime - SecondsFromLocalEpoch(DateTime::Now());
    notification.title = std::move(title);
    notification.text = std::move(text);
    // An interval below 1 makes the Android bridge add a notification that doesn't repeat.
    notification.intervalSeconds = 0;
    // Gives "{id : 1000}" for id 1000. The later renumbering doesn't touch this text, so it keeps
    // the planner's number.
    notification.extra = fmt::format("{{id : {0}}}", id);
    return notification;
}

void ZNotificationLogic::DumpNotificationInfo() const {
    Log::Info("===- Scheduled Notifications -===\n");
    for (const ZPlatformUtils::sNotification& notification : _notifications) {
        const std::string moment =
            ZTimeUtils::localStart().AddSeconds(notification.endTime).ToString("yyyy-MM-dd HH:mm:ss");
        Log::Info(fmt::format("\tNotification ({0})\n\t\tSchedule Time: ({1})\n\t\tEnd Time: ({2})\n\t\tSeconds: "
                              "({3})\n\t\tTitle: ({4})\n\t\tContent: ({5})\n\t\tExtra Data: ({6})\n\n",
                              KindName(GetNotificationType(notification.seqId)), moment, notification.endTime,
                              notification.seconds, notification.title, notification.text, notification.extra));
    }
    Log::Info("===- The End -===\n");
}

// Replaces the planners' numbers with 0, 1, 2 and so on in order of acceptance. The kind can't be
// read from seqId after this.
void ZNotificationLogic::adjustNotificationId() {
    for (size_t k = 0; k < _notifications.size(); ++k) {
        _notifications[k].id = static_cast<int32_t>(k);
        _notifications[k].seqId = static_cast<int32_t>(k);
    }
}

void NotificationLogic::registerEvents() {
    ZLogicBase::registerEvents();
}

bool PlayerDataNotificationState::IsFeatureUnlocked(const std::string& name) const {
    return LiveSections() && ZNewFeatureUtils::IsFeatureUnlocked(name);
}

// A section may be absent even with a player loaded, so it is tested before it is asked; the
// questions below do the same.
bool PlayerDataNotificationState::SevenDaysHasNewRewardInFuture(int delta) const {
    const ZLiveSections* live = LiveSections();
    return live && live->sevenDays && live->sevenDays->HasNewRewardInFuture(delta);
}

bool PlayerDataNotificationState::MonthlyHasUnclaimedInFuture(int delta) const {
    const ZLiveSections* live = LiveSections();
    return live && live->monthlySignIn && live->monthlySignIn->HasUnclaimedInFuture(delta);
}

// A missing section answers false. The 12:20 planner negates this, so there it counts as a chest
// that can't be opened.
bool PlayerDataNotificationState::IsSmallestDailyChestOpenableInFuture(int delta) const {
    const ZLiveSections* live = LiveSections();
    return live && live->dailyTask && live->dailyTask->IsSmallestDailyChestOpenableInFuture(delta);
}

bool PlayerDataNotificationState::HasUnclaimedRewardIncludingChestAndActivityInFuture(int delta) const {
    const ZLiveSections* live = LiveSections();
    return live && live->dailyTask && live->dailyTask->HasUnclaimedRewardIncludingChestAndActivityInFuture(delta);
}

std::string ZNotificationLogic::platform() {
    return "ANDROID";
}

// Each kind has a block of 1000 numbers, and GetNotificationType undoes this by integer division:
// 2003 belongs to kind 2, notificationOn1220.
int32_t ZNotificationLogic::GetSeqId(NotificationType type) {
    return static_cast<int32_t>(type) * 1000;
}

auto ZNotificationLogic::GetNotificationType(int32_t seqId) -> NotificationType {
    return static_cast<NotificationType>(seqId / 1000);
}

// Refers to the live list, which the next ScheduleNotifications empties and fills again.
auto ZNotificationLogic::Notifications() const -> const std::vector<ZPlatformUtils::sNotification>& {
    return _notifications;
}

int32_t ZNotificationLogic::AwakeIndex() const {
    return _awakeIndex;
}

// Passing null brings back the runtime's state at the next question.
void ZNotificationLogic::SetPlayerState(std::shared_ptr<NotificationPlayerState> state) {
    _playerState = std::move(state);
}
