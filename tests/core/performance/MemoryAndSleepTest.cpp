/*
 * Checks how memory sizes are written, which build settings apply by default, and when the screen
 * may go to sleep. The sleep test puts a fake in place of the device's power service and moves
 * time and touches forward by hand. Its steps build on one another, so their order matters.
 */
#include "core/performance/BuildSettings.h"
#include "core/performance/Memory.h"
#include "core/performance/ScreenSleepTimeout.h"
#include "platform/base/Service.h"
#include "platform/input/Input.h"
#include "platform/render/DevicePower.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

// Lets a test choose the battery state and read back the last sleep setting that was requested.
class FakePower : public DevicePower {
public:
    Battery ReadBattery() const override { return battery; }
    void SetScreenNeverSleeps(bool value) override { neverSleeps = value; }
    bool ScreenNeverSleeps() const override { return neverSleeps; }

    Battery battery;
    bool neverSleeps = false;
};

} // namespace

TEST(MemoryTest, SizesAreShownInWholeUnits) {
    // Units are cut and not rounded: 1610612736 bytes are 1.5 GiB and show as 1GiB. Negative sizes
    // stay in bytes.
    const std::pair<int64_t, const char*> cases[] = {
        {1023, "1023B"},      {1024, "1KiB"},       {1048575, "1023KiB"}, {1048576, "1MiB"},
        {1073741824, "1GiB"}, {1610612736, "1GiB"}, {-5, "-5B"},
    };
    for (const auto& [bytes, text] : cases)
        EXPECT_EQ(MemoryInfoFormatter::ToString(bytes), text) << bytes;

    const MemoryCleanResult result = MemoryCleaner::Clean();
    const std::string report = MemoryInfoFormatter::ToString(result.Before, result.After);
    EXPECT_THAT(report, testing::StartsWith("MemoryInfo:\nGame Time: "));
    EXPECT_THAT(report, testing::HasSubstr("\nTotalUnusedReserved: "));
}

TEST(MemoryTest, BuildSettingsWithoutTheAssetTakeTheDefaults) {
    const auto settings = BuildSettings::Current();
    EXPECT_EQ(settings->playerType, "Completed");
    EXPECT_EQ(settings->svnversion, "no");
    EXPECT_TRUE(settings->disableBitcode);
    EXPECT_EQ(settings->buildEnv(), "FINAL");
    // A second request returns the same settings object, not an equal copy.
    EXPECT_EQ(BuildSettings::Current(), settings);
}

TEST(ScreenSleepTimeoutTest, KeepsTheScreenAwakeUntilAPeriodWithoutTouches) {
    // The service takes over the fake, and the reference stays usable for as long as the service
    // holds it.
    FakePower& power = ProvideService<DevicePower>(std::make_unique<FakePower>());
    power.battery.level = 0.5f;
    // A period of zero is refused, and there is nothing to reset until a period has been accepted.
    EXPECT_THROW(ScreenSleepTimeout::SetTime(0), std::invalid_argument);
    EXPECT_THROW(ScreenSleepTimeout::ResetTime(), std::logic_error);

    ScreenSleepTimeout::SetTime(60);
    EXPECT_TRUE(power.neverSleeps);
    RunSeconds(59);
    // The touch comes one second before the period ends. About 30 s later the screen is still kept
    // awake, and after 40 s more roughly 70 s have passed without a touch, which exceeds 60.
    Service<Input>().Push(PointerEvent{1, PointerPhase::Began, {10, 10}});
    RunFrames(1);
    Service<Input>().Push(PointerEvent{1, PointerPhase::Ended, {10, 10}});
    RunSeconds(30);
    EXPECT_TRUE(power.neverSleeps);
    RunSeconds(40);
    EXPECT_FALSE(power.neverSleeps);

    // At this charge a new period does not keep the screen awake, whereas it did at 0.5.
    power.battery.level = 0.2f;
    ScreenSleepTimeout::SetTime(10);
    EXPECT_FALSE(power.neverSleeps);
}
