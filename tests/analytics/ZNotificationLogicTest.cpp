/*
 * Checks which local notifications ZNotificationLogic plans, when they fire and what they say.
 * Most cases go through Plan, which rebuilds the services, sets a virtual clock and a scripted
 * device, plans once and returns the batch handed to the device. The player's state comes from a
 * stub with fixed answers, except in the last test, which uses the game's own loaded player. The
 * planner renumbers notifications before handing them over, so the tests recognise them by the
 * creation id kept in the extra text.
 */
#include "analytics/ZNotificationLogic.h"

#include "platform/base/Clock.h"
#include "platform/base/Service.h"
#include "platform/content/Settings.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Game.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"
#include "support/ScriptedSdk.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A player whose answers the case sets. Energy regenerates so that it is never empty ahead unless said.
struct Player : NotificationPlayerState {
    // Derived from energyFull: without a fill time the energy counts as full already, so setting
    // the one field keeps both answers consistent.
    bool hasFullEnergy() const override { return !energyFull; }
    std::optional<DateTime> energyFullDateTime() const override { return energyFull; }
    // The forecasts ignore how far ahead they are asked about, so one flag gives the same answer
    // for today's reminders and for those days later.
    bool hasFullEnergyInFuture(int) const override { return fullAhead; }
    bool hasNonEmptyEnergyInFuture(int) const override { return energyAhead; }
    bool IsFeatureUnlocked(const std::string& name) const override { return unlocked.contains(name); }
    bool SevenDaysHasNewRewardInFuture(int) const override { return sevenDays; }
    bool MonthlyHasUnclaimedInFuture(int) const override { return monthly; }
    bool IsSmallestDailyChestOpenableInFuture(int) const override { return chestOpenable; }
    bool HasUnclaimedRewardIncludingChestAndActivityInFuture(int) const override { return questUnclaimed; }

    std::optional<DateTime> energyFull;
    bool fullAhead = false;
    bool energyAhead = true;
    std::set<std::string> unlocked;
    bool sevenDays = false;
    bool monthly = false;
    bool chestOpenable = false;
    bool questUnclaimed = false;
};

// The three vectors share their index, in the order the device received the batch. They stay empty
// when nothing was scheduled.
struct Planned {
    std::vector<int> ids;
    std::vector<std::string> texts;
    std::vector<ZPlatformUtils::sNotification> handed;
};

constexpr int64_t day = 86400;
constexpr int64_t secondsPerHour = 3600;
constexpr int64_t secondsPerMinute = 60;
// Wednesday 2026-01-14 00:00 UTC.
constexpr int64_t midnight = testStartTime - 12 * secondsPerHour;

// Plans with the local clock at `hour`:`minute` on 2026-01-14 in a zone `zoneHours` ahead of UTC.
Planned Plan(int zoneHours, int hour, int minute, const Player& player, int awakeIndex = 0) {
    // Clears what an earlier case registered, so it has to come before the new clock, settings and
    // device are provided.
    ResetServices();
    auto& clock = ProvideService<Clock>(std::make_unique<VirtualClock>(midnight));
    clock.SetZone(zoneHours * 3600);
    // Turns the local wall clock into UTC by taking the zone off. For 21:50 in zone -5 this gives
    // midnight + 21:50 + 5 h, which is 02:50 UTC on 15 January, so the local and UTC dates differ.
    clock.SetUtc(midnight + hour * secondsPerHour + minute * secondsPerMinute - zoneHours * secondsPerHour);
    Service<Settings>().SetInt(ZNotificationLogic::KEY_AWAKE_INDEX, awakeIndex);
    ScriptedPlatformUtils& device = ScriptedPlatformUtils::Install();
    device.platformVersion = "12";
    const Handle<ZNotificationLogic> logic = SceneObject::Create("notes")->AddComponent<ZNotificationLogic>();
    // The logic gets its own copy of the player. It must be set before planning, since the planner
    // otherwise asks the game's loaded player.
    logic->SetPlayerState(std::make_shared<Player>(player));
    logic->ScheduleNotifications();
    Planned planned;
    if (!device.scheduled.empty())
        planned.handed = device.scheduled.back();
    for (const ZPlatformUtils::sNotification& notification : planned.handed) {
        // The creation id survives the renumbering in the extra data.
        planned.ids.push_back(std::stoi(notification.extra.substr(6)));
        planned.texts.push_back(notification.text);
    }
    return planned;
}

// The reminders for an inactive player have the creation ids 0 to 29.
std::vector<int> Inactive() {
    std::vector<int> ids;
    for (int k = 0; k < 30; ++k)
        ids.push_back(k);
    return ids;
}

std::vector<int> Concat(std::vector<int> first, const std::vector<int>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

DateTime LocalToday(int hour, int minute, int second = 0) {
    return DateTime(2026, 1, 14, hour, minute, second, DateTimeKind::Local);
}

// Creation ids show the kind of reminder: 1000 is the energy one, 2000 to 2003 are the noons and
// 3000 to 3002 the evenings, with 2000 and 3000 standing for today. The expected lists also fix
// the order of the batch.
TEST(NotificationPlan, MomentsByClockZoneAndEnergy) {
    Player plain;
    Player energyAt2025;
    // Five minutes after the evening reminder's 20:20, close enough that the energy reminder
    // replaces it.
    energyAt2025.energyFull = LocalToday(20, 25);
    Player energyAt2330;
    energyAt2330.energyFull = LocalToday(23, 30);
    Player energyAt2200;
    energyAt2200.energyFull = LocalToday(22, 0);
    Player energyAt2159;
    // One second before the limit: a fill time of 21:59:59 still gets an energy reminder, while
    // 22:00:00 gets none. It is also far enough from 20:20 for today's evening reminder to stay.
    energyAt2159.energyFull = LocalToday(21, 59, 59);
    Player noEnergyAhead;
    noEnergyAhead.energyAhead = false;

    // The hour and minute are local to the zone, and ids lists creation ids in the order they are
    // handed over.
    struct Case {
        const char* name;
        int zone;
        int hour;
        int minute;
        Player player;
        std::vector<int> ids;
    };
    const std::vector<Case> cases = {
        // Today's noon and evening are past; the inactive days come first, then the later noons and evenings.
        {"21:50 at UTC", 0, 21, 50, plain, Concat(Inactive(), {2001, 2002, 2003, 3001, 3002})},
        {"21:50 five hours behind UTC", -5, 21, 50, plain, Concat(Inactive(), {2001, 2002, 2003, 3001, 3002})},
        // Today's evening is only 25 minutes ahead.
        {"19:55 two hours ahead", 2, 19, 55, plain, Concat(Inactive(), {2001, 2002, 2003, 3001, 3002})},
        {"09:00 at UTC", 0, 9, 0, plain, Concat(Inactive(), {2000, 2001, 2002, 2003, 3000, 3001, 3002})},
        // Less than half an hour before noon.
        {"11:55 nine hours ahead", 9, 11, 55, plain, Concat(Inactive(), {2001, 2002, 2003, 3000, 3001, 3002})},
        // The energy reminder comes first and keeps today's evening away.
        {"energy full at 20:25", -5, 13, 0, energyAt2025,
         Concat(Concat({1000}, Inactive()), {2001, 2002, 2003, 3001, 3002})},
        {"energy full at 23:30", 0, 13, 0, energyAt2330, Concat(Inactive(), {2001, 2002, 2003, 3000, 3001, 3002})},
        {"energy full at 22:00:00", 0, 13, 0, energyAt2200, Concat(Inactive(), {2001, 2002, 2003, 3000, 3001, 3002})},
        {"energy full at 21:59:59", 0, 13, 0, energyAt2159,
         Concat(Concat({1000}, Inactive()), {2001, 2002, 2003, 3000, 3001, 3002})},
        // Without energy ahead and no feature unlocked, noon and evening have nothing to say.
        {"no energy ahead", 0, 9, 0, noEnergyAhead, Inactive()},
    };
    for (const Case& c : cases) {
        const Planned planned = Plan(c.zone, c.hour, c.minute, c.player);
        EXPECT_THAT(planned.ids, ElementsAreArray(c.ids)) << c.name;
        for (size_t k = 0; k < planned.handed.size(); ++k) {
            // The device sees consecutive numbers from 0 in batch order, whatever the creation ids
            // were.
            EXPECT_EQ(planned.handed[k].id, static_cast<int>(k)) << c.name;
            EXPECT_EQ(planned.handed[k].seqId, static_cast<int>(k)) << c.name;
            EXPECT_EQ(planned.handed[k].intervalSeconds, 0) << c.name;
        }
    }
}

TEST(NotificationPlan, TextsFollowWhatThePlayerCanCollect) {
    struct Case {
        const char* name;
        Player player;
        // The noon text is matched by its beginning, since the expected value can be a prefix such
        // as the one ending in an underscore. The evening text is matched whole, and a null
        // evening is not checked.
        const char* noon;
        const char* evening;
    };
    Player sevenDays;
    // The daily quest is unlocked as well, so this case also shows that the seven days bonus goes
    // ahead of the quest chest at noon.
    sevenDays.unlocked = {"seven_days_login", "daily_quest"};
    sevenDays.sevenDays = true;
    Player monthly;
    monthly.unlocked = {"monthly_sign_in"};
    monthly.monthly = true;
    Player chestClosed;
    chestClosed.unlocked = {"daily_quest"};
    chestClosed.questUnclaimed = true;
    // Starts from the closed chest and turns both quest answers round. Noon then falls back to the
    // normal text, and with no quest reward left the evening speaks of the full energy ahead.
    Player chestOpenable = chestClosed;
    chestOpenable.chestOpenable = true;
    chestOpenable.questUnclaimed = false;
    chestOpenable.fullAhead = true;
    const std::vector<Case> cases = {
        {"seven days", sevenDays, "TID_NOTIFICATION_7DAYS_BONUS_ANDROID", nullptr},
        {"monthly", monthly, "TID_NOTIFICATION_DAILY_BONUS_ANDROID", nullptr},
        {"chest not openable", chestClosed, "TID_NOTIFICATION_QUEST_CHEST_BONUS_ANDROID",
         "TID_NOTIFICATION_QUEST_BONUS_ANDROID"},
        {"chest openable", chestOpenable, "TID_NOTIFICATION_NORMAL_ANDROID_", "TID_NOTIFICATION_ENERGY_ANDROID"},
    };
    for (const Case& c : cases) {
        const Planned planned = Plan(0, 9, 0, c.player);
        // 30 inactive reminders, 4 noons and 3 evenings make 37, so today's noon sits at index 30
        // and today's evening at 30 + 4 = 34.
        ASSERT_EQ(planned.ids.size(), 37u) << c.name;
        // Noon of today is the first after the thirty inactive reminders, the evening of today comes after the noons.
        EXPECT_EQ(planned.texts.at(30).rfind(c.noon, 0), 0u) << c.name << planned.texts.at(30);
        if (c.evening)
            EXPECT_EQ(planned.texts.at(34), c.evening) << c.name;
    }
}

TEST(NotificationPlan, InactiveTextsRotateAndTheIndexIsKept) {
    const Planned planned = Plan(0, 9, 0, Player{}, 3);
    std::vector<std::string> expected;
    for (int k = 0; k < 30; ++k)
        expected.push_back("TID_NOTIFICATION_ANDROID_AWAKE_" + std::to_string((3 + k) % 5 + 1));
    EXPECT_THAT(std::vector(planned.texts.begin(), planned.texts.begin() + 30), ElementsAreArray(expected));
    // Thirty reminders are six whole turns through the five texts, so the rotation ends where it
    // began.
    EXPECT_EQ(Service<Settings>().GetInt(ZNotificationLogic::KEY_AWAKE_INDEX), 3);
    // Three days ahead at 20:20, on the local clock.
    const ZPlatformUtils::sNotification& first = planned.handed.at(0);
    // seconds is a delay from now, not a moment: from 09:00 to 20:20 three days later is 259200 +
    // 32400 + 1200 = 292800.
    EXPECT_EQ(first.seconds, 3 * day + (20 - 9) * secondsPerHour + 20 * secondsPerMinute);
    EXPECT_EQ(first.extra, "{id : 0}");
}

TEST(NotificationPlan, TitlesAndEmojiByOsVersion) {
    const std::string emoji = "Full \xF0\x9F\x98\x80!";
    struct Case {
        const char* version;
        bool customTitle;
        std::string text;
    };
    // Version 5.1 loses the emoji, 6.0.1 keeps it but not the custom title, and 10 gets both.
    // Compared as text, "10" would sort before "6", so the major version has to be read as a
    // number. A version that is empty or not a number keeps the emoji and gets the standard title.
    const std::vector<Case> cases = {
        {"6.0.1", false, emoji}, {"5.1", false, "Full !"}, {"10", true, emoji},
        {"12", true, emoji},     {"", false, emoji},       {"beta", false, emoji},
    };
    for (const Case& c : cases) {
        ScriptedPlatformUtils::Install().platformVersion = c.version;
        const Handle<ZNotificationLogic> logic = SceneObject::Create("notes")->AddComponent<ZNotificationLogic>();
        // Builds a single notification directly, so no player, clock or plan is involved in the
        // result.
        const ZPlatformUtils::sNotification made = logic->CreateNotification(1000, 1000, 0, "Title", emoji);
        EXPECT_EQ(made.title, c.customTitle ? "Title" : "TID_NOTIFICATION_TITLE_ANDROID") << c.version;
        EXPECT_EQ(made.text, c.text) << c.version;
        EXPECT_EQ(made.extra, "{id : 1000}");
    }
}

// The game's own player: what it can collect comes from its sections, and a feature counts once its level is reached.
TEST(NotificationPlan, TheLoadedPlayersSectionsAndFeatureLevelsChooseTheNoonText) {
    struct Case {
        const char* name;
        int monthlyUnlockLevel;
        const char* noon;
    };
    const std::vector<Case> cases = {
        {"monthly sign-in open, today not claimed", 1, "TID_NOTIFICATION_DAILY_BONUS_ANDROID"},
        {"monthly sign-in above the player's level", 9, "TID_NOTIFICATION_NORMAL_ANDROID_"},
    };
    for (const Case& c : cases) {
        ResetServices();
        auto& clock = ProvideService<Clock>(std::make_unique<VirtualClock>(midnight));
        // The zone is left unset here, and the clock is moved to 09:00 before the player's world
        // is built, so the data is loaded on the same day that is planned.
        clock.SetUtc(midnight + 9 * 3600);
        const PlayerDataWorld world;
        // A table with a single row makes the unlock level the one thing that differs between the
        // two cases. The player is new and still below level 9, so the second case keeps the
        // feature locked.
        auto features = MakeRef<Config::NewFeatureConfig>();
        features->rows.push_back(MakeRef<Config::NewFeatureConfig::Row>());
        features->rows.back()->Id = "monthly_sign_in";
        features->rows.back()->UnlockLevel = c.monthlyUnlockLevel;
        Config::Table<Config::NewFeatureConfig>(features).Init(false);
        ScriptedPlatformUtils& device = ScriptedPlatformUtils::Install();
        device.platformVersion = "12";

        // No player state is set, so the planner works from the player data loaded above.
        SceneObject::Create("notes")->AddComponent<ZNotificationLogic>()->ScheduleNotifications();
        ASSERT_FALSE(device.scheduled.empty()) << c.name;
        const std::vector<ZPlatformUtils::sNotification>& handed = device.scheduled.back();
        // Looks for today's noon by its creation id and not by position, because the player's own
        // energy may change what comes before it in the batch.
        const auto noon = std::ranges::find(handed, std::string("{id : 2000}"), &ZPlatformUtils::sNotification::extra);
        ASSERT_NE(noon, handed.end()) << c.name;
        EXPECT_EQ(noon->text.rfind(c.noon, 0), 0u) << c.name << ": " << noon->text;
    }
}

} // namespace
