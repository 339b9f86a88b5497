/*
 * Checks the energy rules on the user data that PlayerDataWorld builds: the cap, the regeneration
 * clock, spending, unlimited periods and the time texts. Store writes the raw record without going
 * through ZEnergyData, and the tests then act on energy and read the outcome from it or from the
 * record. The announcements counter follows DataChangedEvent, so a test also sees whether a call
 * told its listeners of a change.
 */
#include "playerdata/ZEnergyData.h"

#include "core/time/ZTimeUtils.h"
#include "playerdata/ZUserData.h"
#include "support/Frames.h"
#include "support/PlayerDataWorld.h"

#include <gmock/gmock.h>

namespace {

constexpr int perPoint = PlayerDataWorld::secondsPerEnergy;

class Energy : public testing::Test {
protected:
    Energy() {
        userData.DataChangedEvent.AddListener({Unowned, [this] { ++announcements; }});
    }

    // Sets the record as stored, at the current time.
    void Store(int value, int64_t cdStart, int64_t unlimitedUntil = 0) {
        record.curValue = value;
        record.cdStart = cdStart;
        record.unlimitedTimeStamp = unlimitedUntil;
        // Zeroed last, so a test counts only what happens after the setup.
        announcements = 0;
    }

    static int64_t Now() { return ZTimeUtils::GetLocalStableTime(); }

    // Declared first, because the references below are bound through it in declaration order.
    PlayerDataWorld world;
    ZUserData& userData = *world.userData;
    ZEnergyData& energy = *userData.ZEnergyData;
    Data::EnergyData& record = *userData.GetData()->energy;
    int announcements = 0;
};

TEST_F(Energy, ANewRecordStartsFull) {
    EXPECT_EQ(energy.curValue(), PlayerDataWorld::maxEnergy);
    // -1 stands for a clock that is not running, and then there is no time at which the energy
    // becomes full.
    EXPECT_EQ(energy.cdStart(), -1);
    EXPECT_TRUE(energy.hasFullEnergy());
    EXPECT_FALSE(energy.energyFullDateTime());
}

TEST_F(Energy, GrantsAndRegenerationAreCappedAndMoveTheClockOnlyByPointsGained) {
    struct Case {
        int stored;
        int delta;
        bool fromCd;
        int expected;
        int64_t clockMovedBy;
        int announced;
    };
    // 1 + 10 is cut to 5, a gain of 4, so the clock moves by 4 * perPoint and not by 10. Without
    // fromCd the clock stays where it was, and a grant at the cap gains nothing and is not
    // announced.
    const Case cases[] = {
        {4, 3, false, 5, 0, 1},
        {5, 3, false, 5, 0, 0},
        {1, 10, true, 5, int64_t{4} * perPoint, 1},
        {2, 1, true, 3, perPoint, 1},
    };
    for (const Case& c : cases) {
        Store(c.stored, 1000);
        energy.IncreaseEnergy(c.delta, c.fromCd);
        EXPECT_EQ(energy.curValue(), c.expected) << c.stored << "+" << c.delta;
        EXPECT_EQ(energy.cdStart(), 1000 + c.clockMovedBy) << c.stored << "+" << c.delta;
        EXPECT_EQ(announcements, c.announced) << c.stored << "+" << c.delta;
    }
}

TEST_F(Energy, SpendingFromFullStartsTheClockAndOtherwiseKeepsIt) {
    struct Case {
        int stored;
        int delta;
        int expected;
        bool clockRestarts;
        int announced;
    };
    // Leaving the full value of 5 starts the wait anew, while from 3 the running wait keeps its
    // start of 1000. Spending from 0 changes nothing and stays silent.
    const Case cases[] = {
        {5, 1, 4, true, 1},
        {5, 2, 3, true, 1},
        {3, 1, 2, false, 1},
        {0, 1, 0, false, 0},
    };
    for (const Case& c : cases) {
        Store(c.stored, 1000);
        energy.DecreaseEnergy(c.delta);
        EXPECT_EQ(energy.curValue(), c.expected) << c.stored << "-" << c.delta;
        EXPECT_EQ(energy.cdStart(), c.clockRestarts ? Now() : 1000) << c.stored << "-" << c.delta;
        EXPECT_EQ(announcements, c.announced) << c.stored << "-" << c.delta;
    }
}

TEST_F(Energy, UnlimitedPeriodsExtendOrRestartAndShowTheirTime) {
    // This period ended 1000 s ago, so the next one counts from now and not from the old end.
    Store(0, Now(), Now() - 1000);
    EXPECT_FALSE(energy.EnoughEnergy(5));
    energy.IncreaseUnlimitedTimeStamp(600);
    EXPECT_EQ(record.unlimitedTimeStamp, Now() + 600);
    EXPECT_TRUE(energy.EnoughEnergy(5));
    energy.IncreaseUnlimitedTimeStamp(0);
    // Adding 0 seconds is not announced; the one announcement belongs to the 600.
    EXPECT_EQ(announcements, 1);

    // With 300 s left the period is still running, so 600 is added to its end: 900 from now.
    Store(5, -1, Now() + 300);
    energy.IncreaseUnlimitedTimeStamp(600);
    EXPECT_EQ(record.unlimitedTimeStamp, Now() + 900);

    // Under two hours the minutes run past 59, as 7199 = 119 * 60 + 59; from 7200 on the hours are
    // split off. Time already over reads as zero.
    const std::pair<int64_t, std::string> texts[] = {
        {-5, "00:00"}, {7199, "119:59"}, {7200, "02:00:00"}, {65, "01:05"}};
    for (const auto& [left, text] : texts) {
        record.unlimitedTimeStamp = Now() + left;
        EXPECT_EQ(ZEnergyTimeFormatUtils::UpdateUnlimitedRemainTime(), text) << left;
    }
}

TEST_F(Energy, CountdownsAndForecasts) {
    // The wait began perPoint - 65 s ago, which leaves 65 s: one minute and five seconds.
    Store(3, Now() - perPoint + 65);
    EXPECT_EQ(ZEnergyTimeFormatUtils::UpdateHeartCdTime(), "01 : 05");

    Store(3, Now());
    // From 3 to the cap of 5 two points are needed and the clock has just started, so full energy
    // is 2 * perPoint away.
    EXPECT_EQ(*energy.energyFullDateTime(), ZTimeUtils::GetLocalStableDateTime(Now() + int64_t{2} * perPoint));
    EXPECT_FALSE(energy.hasFullEnergyInFuture(-1));
    EXPECT_FALSE(energy.hasFullEnergyInFuture(2 * perPoint - 10));
    EXPECT_TRUE(energy.hasFullEnergyInFuture(2 * perPoint + 10));

    Store(0, Now());
    EXPECT_FALSE(energy.hasNonEmptyEnergyInFuture(-1));
    EXPECT_TRUE(energy.hasNonEmptyEnergyInFuture(perPoint + 10));
}

TEST_F(Energy, ARegenerationStartInTheFutureIsBroughtBack) {
    // Left alone, a start 5000 s ahead would stretch the wait for the next point by that much.
    Store(2, Now() + 5000);
    energy.FixEnergyCd();
    EXPECT_EQ(energy.cdStart(), Now());
    EXPECT_EQ(announcements, 0);
}

} // namespace
