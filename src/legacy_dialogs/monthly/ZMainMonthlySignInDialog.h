#pragma once

#include "legacy_dialogs/ZLegacyDialog.h"
#include "ui/views/ZViewBase.h"

#include <string>
#include <vector>

class DateTime;
class UiImage;
class UiText;
template <class T>
class Description;

// One cell of the sign-in calendar: a day of this month with its reward and claimed mark, or a greyed day of the
// month before or after.
class MonthlySignInDayItem : public ZComponentBase {
public:
    static constexpr const char* ClaimClip = "UI_main_monthly_button_click";

    static void Describe(Description<MonthlySignInDayItem>& type);

    void InitEmpty(int day);
    // An item id or a count below 1 keeps what the cell shows.
    void InitNormal(int day, bool claimed, int itemId, int count);
    // A tap signs in when the cell is today's.
    void OnClick();
    // Plays the claim effect, then calls back.
    void SetClaimed(Action callback);
    int Day() const;

    Handle<SceneObject> goClaimed;
    Handle<UiText> txtCount;
    Handle<UiImage> imgCountBg;
    Handle<UiImage> imgItem;
    Handle<UiText> txtDay;
    Handle<SceneObject> goReward;
    Handle<SceneObject> claimEffect;

protected:
    void OnCreated() override;

private:
    int _day = 0;
};

// The monthly sign-in calendar: a cell per day with its reward, today's cell to sign in on, and the month's bonus
// for signing in on enough days.
class ZMainMonthlySignInDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Monthly_Login_Dialog";
    static constexpr int DaysPerWeek = 7;
    // More cells than five weeks take the six-row layout.
    static constexpr int FiveWeeks = 35;

    static void Describe(Description<ZMainMonthlySignInDialog>& type);

    void Init();
    void InitForDailyTask(int dailyTaskId) override;
    void InitByName() override;
    void RefreshDaysList();
    void RefreshBonus();
    void RefreshTimeLeft();
    void ClaimBonus();

    // The leading cells of a month: the week-day column of its first day, weeks from Sunday.
    static int LeadingCells(int today, int weekDay);
    static int TrailingCells(int cells);
    // The reset text's key and time, as "HH:MM" of the next feature day's start in local time.
    static std::string TimeLeftKey(bool todayClaimed, bool sameDay);
    static DateTime NextLocalReset(const DateTime& featureDate);

    Handle<SceneObject> goDaysRoot;
    Handle<SceneObject> goDaysRootHigh, goDaysRootLow;
    Handle<SceneObject> goWeekHigh, goWeekLow;
    Handle<MonthlySignInDayItem> normalItemTemplate;
    Handle<MonthlySignInDayItem> emptyItemTemplate;
    Handle<MonthlySignInDayItem> todayItemTemplate;
    Handle<MonthlySignInDayItem> passedItemTemplate;
    int itemOffsetX = 120;
    int itemOffsetY = 120;
    Handle<UiText> txtTitle;
    Handle<UiText> txtUnclaimable;
    Handle<SceneObject> goUnclaimable, goClaimable, goClaimed;
    Handle<UiImage> imgBonus;
    Handle<UiText> txtBonusCount;
    Handle<UiText> txtBonusClaimStat;
    Handle<SceneObject> goClaimableEffect, goClaimableEffect1;
    Handle<UiText> txtTimeLeft;

    const std::vector<Handle<MonthlySignInDayItem>>& AllDayItems() const;
    Handle<MonthlySignInDayItem> TodayItem() const;
    Handle<MonthlySignInDayItem> TodayPassedItem() const;

protected:
    void OnCreated() override;

private:
    Handle<MonthlySignInDayItem> AddCell(const Handle<MonthlySignInDayItem>& templ);
    void Place(const Handle<MonthlySignInDayItem>& cell, int index);
    void OnDayClaimed(int claimedDay, int itemId);
    void OnBonusClaimed(int itemId);

    std::vector<Handle<MonthlySignInDayItem>> _allDayItems;
    std::vector<Handle<MonthlySignInDayItem>> _thisMonthItems;
    Handle<MonthlySignInDayItem> _todayItem;
    Handle<MonthlySignInDayItem> _todayPassedItem;
    bool _listening = false;
};

// Shows the furniture that a month's bonus gave, with the room and house it belongs to.
class ZMainMonthlyRewardDialog : public ZLegacyDialog {
public:
    static constexpr const char* DialogName = "Main_Monthly_Reward_Dialog";

    static void Describe(Description<ZMainMonthlyRewardDialog>& type);

    void Init(int itemId, std::string itemIcon);
    void InitByName() override;

    Handle<UiImage> imgItem;
    Handle<UiText> txtDesc;

protected:
    void OnCreated() override;
};
