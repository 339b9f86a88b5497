#pragma once

#include "analytics/ZPlatformUtils.h"
#include "app/runtime/ZLogicBase.h"
#include "core/time/DateTime.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// What the planner asks about the player now and at a moment ahead (seconds from now).
class NotificationPlayerState {
public:
    virtual ~NotificationPlayerState() = default;

    virtual bool hasFullEnergy() const = 0;
    // Present whenever the energy is not full.
    virtual std::optional<DateTime> energyFullDateTime() const = 0;
    virtual bool hasFullEnergyInFuture(int delta) const = 0;
    virtual bool hasNonEmptyEnergyInFuture(int delta) const = 0;
    virtual bool IsFeatureUnlocked(const std::string& name) const = 0;
    virtual bool SevenDaysHasNewRewardInFuture(int delta) const = 0;
    virtual bool MonthlyHasUnclaimedInFuture(int delta) const = 0;
    virtual bool IsSmallestDailyChestOpenableInFuture(int delta) const = 0;
    virtual bool HasUnclaimedRewardIncludingChestAndActivityInFuture(int delta) const = 0;
};

// The runtime's player: energy from the player data, the daily features from their sections and the new-feature table.
class PlayerDataNotificationState : public NotificationPlayerState {
public:
    bool hasFullEnergy() const override;
    std::optional<DateTime> energyFullDateTime() const override;
    bool hasFullEnergyInFuture(int delta) const override;
    bool hasNonEmptyEnergyInFuture(int delta) const override;
    bool IsFeatureUnlocked(const std::string& name) const override;
    bool SevenDaysHasNewRewardInFuture(int delta) const override;
    bool MonthlyHasUnclaimedInFuture(int delta) const override;
    bool IsSmallestDailyChestOpenableInFuture(int delta) const override;
    bool HasUnclaimedRewardIncludingChestAndActivityInFuture(int delta) const override;
};

// Works out in one pass the local notifications that the device shows while the game is closed, and hands them to the
// device bridge. Nothing in the game asks for a plan yet.
class ZNotificationLogic : public ZLogicBase {
public:
    enum class NotificationType : int32_t {
        awakeInactiveUsers = 0,
        energyFull = 1,
        notificationOn1220 = 2,
        notificationOn2020 = 3
    };

    static constexpr std::string_view KEY_AWAKE_INDEX = "znl.awake.index";
    static constexpr int TIMES_OF_NOTIFICATIONS_TO_AWAKE_INACTIVE_USERS = 30;
    static constexpr int MAX_TIMES_OF_NOTIFICATION_1220 = 4;
    static constexpr int MAX_TIMES_OF_NOTIFICATION_2020 = 3;
    static constexpr int SECONDS_IN_DAY = 86400;

    const std::string DEFAULT_ANDROID_TID = "TID_NOTIFICATION_TITLE_ANDROID";
    const int ANDROID_VERSION_TO_SUPPORT_CUSTOM_TITLE = 7;
    const int ANDROID_VERSION_TO_SUPPORT_EMOJ = 6;

    static std::string platform();
    static int32_t GetSeqId(NotificationType type);
    static NotificationType GetNotificationType(int32_t seqId);

    void registerEvents() override;
    void ScheduleNotifications();
    void OnApplicationPause(bool paused);
    void OnApplicationQuit();

    const std::vector<ZPlatformUtils::sNotification>& Notifications() const;
    int32_t AwakeIndex() const;
    // Replaces the player's state the planner asks; the runtime's player by default.
    void SetPlayerState(std::shared_ptr<NotificationPlayerState> state);

    bool IsDateTimeApproriate(DateTime dateTime, std::string& reason) const;
    bool IsIntervalSafe(DateTime dateTime) const;
    static bool IsIntervalSafe(DateTime t1, DateTime t2);
    static DateTime GetLastOfflineTime();
    static DateTime GetNewDateTime(DateTime dateTime, int hour, int min, int sec);
    ZPlatformUtils::sNotification CreateNotification(int32_t id, int32_t seqId, int32_t endTime, std::string title,
                                                     std::string text);
    void HandleAndroidTitle(std::string& title) const;
    void HandleAndroidText(std::string& text) const;

private:
    NotificationPlayerState& PlayerState();
    void HandleAwakeIndex();
    void SetNextAwakeIndex();
    void ScheduleNotificationsForEnergyFull();
    void ScheduleNotificationsForInactiveUsers();
    void ScheduleNotificationsFor1220();
    void ScheduleNotificationsFor2020();
    void Accept(DateTime moment, ZPlatformUtils::sNotification notification);
    std::string GetNotificationContentForInactiveUsers() const;
    std::string GetNotificationContentForEnergyFull() const;
    static std::string GetLocalizedString(const std::string& tid);
    void DumpNotificationInfo() const;
    void adjustNotificationId();

    int32_t _awakeIndex = 0;
    std::vector<ZPlatformUtils::sNotification> _notifications;
    std::vector<DateTime> _scheduledDateTimes;
    std::shared_ptr<NotificationPlayerState> _playerState;
};

// A second notification logic without behaviour of its own.
class NotificationLogic : public ZLogicBase {
public:
    void registerEvents() override;
};
