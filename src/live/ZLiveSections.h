#pragma once

#include "core/time/DateTime.h"
#include "platform/base/Ref.h"
#include "schema/records/Common.h"
#include "schema/records/Daily.h"
#include "schema/records/Home.h"
#include "schema/records/Profile.h"
#include "schema/serializer/RecordMap.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Levels.h"
#include "store/ZSectionWrapper.h"

#include <cstdint>
#include <map>
#include <optional>
#include <utility>
#include <vector>

// The daily and live-feature sections of the player data, each behind its wrapper. A feature day starts at 05:00 UTC.

// Daily quests and the activity chests they open.
class ZDailyTaskData : public ZSectionWrapper<Data::DailyTaskData> {
public:
    explicit ZDailyTaskData(Ref<ZUserData> userData);

    int32_t DailyActivity() const;
    int32_t WeeklyActivity() const;
    // Capped at the quest's Param (0 counts as 1).
    int32_t GetProgress(int taskId) const;
    bool IsDailyTaskAcommplished(int taskId) const;
    bool IsDailyTaskClaimed(int taskId) const;
    bool IsDailyChestOpenable(int id) const;
    bool IsWeeklyChestOpenable(int id) const;
    bool IsDailyChestOpened(int id) const;
    bool IsWeeklyChestOpened(int id) const;
    bool HasChestUnclaimed() const;
    bool HasLeftActivitiesUnclaimed() const;
    bool IsSmallestDailyChestOpenableInFuture(int timeDeltaInSeconds) const;
    bool HasUnclaimedRewardIncludingChestAndActivityInFuture(int timeDeltaInSeconds) const;
    // Both in local time.
    static DateTime NextLocalDailyRefreshDate();
    static DateTime NextLocalWeeklyRefreshDate();
    // Clears the day's fields, and the week's too when asked.
    void RefreshDailyTask(bool firstTimeOfWeek);
    void AddActivity(int delta);

private:
    static int32_t ParamOf(int taskId);
    bool IsChestOpenable(int id, int32_t activity) const;
};

// The monthly sign-in calendar. A day beyond the stored flags reads as not claimed.
class ZMonthlySignInData : public ZSectionWrapper<Data::MonthlySignInData> {
public:
    explicit ZMonthlySignInData(Ref<ZUserData> userData);

    // The month's row, else the first row; none without rows.
    static Ref<Config::MonthlySignInConfig::Row> CurrentConfig();
    // The feature day's day of the month.
    static int Today();
    // Stores the feature month when it differs, clearing the flags and the bonus.
    void RollMonth();
    void ForceRefreshMonth();
    bool IsDayClaimed(int day);
    // Grows the flags with false up to the day.
    void MarkDayClaimed(int day);
    int ClaimedCount() const;
    int BonusClaimLeftDays() const;
    bool MonthlyBonusClaimable() const;
    bool MonthlyBonusClaimed() const;
    void MarkBonusClaimed();
    bool HasUnclaimed();
    bool HasUnclaimedInFuture(int timeDeltaInSeconds);
};

// The seven-day login rewards.
class ZSevenDaysRewardData : public ZSectionWrapper<Data::SevenDaysRewardData> {
public:
    static constexpr int MAX_DAYS = 7;

    explicit ZSevenDaysRewardData(Ref<ZUserData> userData);

    bool HasNewRewardInFuture(int timeDeltaInSeconds) const;
    void Reset();
};

// Mail: what was read and collected, and the energy received today.
class ZUserMailData : public ZSectionWrapper<Data::UserMailData> {
public:
    explicit ZUserMailData(Ref<ZUserData> userData);

    bool IsReadId(const std::string& id) const;
    int32_t todayReceivedEnergy() const;
    void todayReceivedEnergy(int32_t value);
};

// The inventory section, which keeps nothing of its own: the backpack shows skins and letters.
class ZBackpackData : public ZSectionWrapper<Data::BackpackData> {
public:
    explicit ZBackpackData(Ref<ZUserData> userData);
};

// The tile skins.
class ZSkinData : public ZSectionWrapper<Data::SkinData> {
public:
    explicit ZSkinData(Ref<ZUserData> userData);

    int32_t curSkinId() const;
    // Adds pieces up to the skin's need (skin 0: a random open skin with pieces missing); unlocks it when complete.
    void AddSkinCount(int itemId, int count);
    bool hasNewSkinState() const;
    // An entry for every configured skin.
    RecordMap<int32_t, Ref<Data::SkinData::Skin>>& Skins();
    bool IsComplete(int skinId) const;
};

// The mystery gift of every few levels.
class ZMysteryGiftData : public ZSectionWrapper<Data::MysteryGiftData> {
public:
    explicit ZMysteryGiftData(Ref<ZUserData> userData);

    std::optional<Common::Item> GetMysteryGift() const;
    bool hasMystery() const;
    void LastShowLevel(int32_t level);
};

// The daily gift.
class ZDailyGiftData : public ZSectionWrapper<Data::DailyGiftData> {
public:
    explicit ZDailyGiftData(Ref<ZUserData> userData);

    bool hasOpen() const;
    int32_t lastRefreshTime() const;
    bool allStageFinished() const;
    bool hasUnclaimedLevelReward() const;
    void ResetData();

    // Gems were spent during the current level; memory only.
    bool useDiamondInLevel = false;
};

// The balloon gift of tile levels.
class ZBalloonData : public ZSectionWrapper<Data::BalloonData> {
public:
    explicit ZBalloonData(Ref<ZUserData> userData);

    int64_t GetCountdownCD() const;
    Ref<Config::BalloonGiftConfig::Row> GetCurConfig() const;
    void lastPopupTime(int64_t value);
    void SetLastWatchTime();

    bool lastVip = false;
};

// The daily pop-up reward.
class ZDailyPopRewardsData : public ZSectionWrapper<Data::DailyPopRewardsData> {
public:
    explicit ZDailyPopRewardsData(Ref<ZUserData> userData);

    void ResetData();
};

// Letters of the rooms' decoration marks; a reward letter is claimed once.
class ZLetterData : public ZSectionWrapper<Data::LetterData> {
public:
    static constexpr int SendReward = 0;

    explicit ZLetterData(Ref<ZUserData> userData);

    std::vector<std::pair<int32_t, Ref<Data::LetterData::Letter>>> rewardLetters() const;
    // Stores a new reward letter; `letter` gets it, or null when the type is another or the id is known.
    void SendLetter(int letterId, int type, std::vector<Ref<Common::Item>> rewards,
                    Ref<Data::LetterData::Letter>& letter);
    // Marks a reward letter received and gives its rewards; empty for a letter without rewards waiting.
    std::vector<Ref<Common::Item>> ClaimLetter(int letterId);
    void ResetData();
};

// The stage collection event. Its rules come with the event's rows; without a running round it is closed.
class ZStageData : public ZSectionWrapper<Data::StageData> {
public:
    explicit ZStageData(Ref<ZUserData> userData);

    bool IsOpen() const;
    bool CanCollection() const;
    // Gold pieces for a level: at least ItemNumMin, fewer than ItemNumMax.
    int GetRandomNum() const;
    int ItemNumMin() const;
    int ItemNumMax() const;
    int ItemLife() const;
    void CheckCurrentStage();
    Ref<Config::StageRewardConfig::Row> currentConfig() const;
    int64_t currentActivityEnd() const;
    Ref<Config::StageRewardItemConfig::Row> GetCurrentStageRewardItem() const;
    int32_t CollectNum() const;
    void CollectNum(int32_t value);
    void Clear();

private:
    Ref<Config::StageRewardConfig::Row> _currentConfig;
};

// The win streak.
class ZWinStreakData : public ZSectionWrapper<Data::WinStreakData> {
public:
    explicit ZWinStreakData(Ref<ZUserData> userData);

    bool hasOpen() const;
    int32_t winStreakRound() const;
};

// The makeover event.
class ZMakeoverData : public ZSectionWrapper<Data::MakeoverData> {
public:
    explicit ZMakeoverData(Ref<ZUserData> userData);

    bool IsOpen() const;
    bool IsOpenIntroPanel() const;
    bool ShowIcon() const;
    void Clear();
};

// The wrappers of the current player data, made again when another document is loaded.
class ZLiveSections {
public:
    static ZLiveSections& Current();
    // Makes the wrappers again for the runtime's player data, as loading its document does.
    static ZLiveSections& Renew();

    Ref<ZDailyTaskData> dailyTask;
    Ref<ZMonthlySignInData> monthlySignIn;
    Ref<ZSevenDaysRewardData> sevenDays;
    Ref<ZUserMailData> mail;
    Ref<ZBackpackData> backpack;
    Ref<ZSkinData> skin;
    Ref<ZMysteryGiftData> mysteryGift;
    Ref<ZDailyGiftData> dailyGift;
    Ref<ZBalloonData> balloon;
    Ref<ZDailyPopRewardsData> dailyPopRewards;
    Ref<ZLetterData> letter;
    Ref<ZStageData> stage;
    Ref<ZWinStreakData> winStreak;
    Ref<ZMakeoverData> makeover;

private:
    void Build(Ref<ZUserData> userData);

    Ref<Data::UserData> _document;
};
