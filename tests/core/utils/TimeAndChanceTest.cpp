/*
 * Pins down the helpers for duration texts, time stamps, delayed routines, random choice,
 * distances and screen shape. The formatting checks walk through tables of inputs picked around
 * the points where the format changes. The time checks read a test clock that is moved by hand,
 * and the routine checks count callbacks between runs of frames. Random helpers get inputs that
 * leave few valid results, or are judged by properties that hold for every draw.
 */
#include "core/time/ServerTimeTranslator.h"
#include "core/time/ZTimeUtils.h"
#include "core/utils/CommonUtils.h"
#include "core/utils/GameUtils.h"
#include "platform/base/Culture.h"
#include "platform/base/Time.h"
#include "support/Frames.h"

#include <gmock/gmock.h>
#include <set>

namespace {

struct Host : Component {};

TEST(CommonUtils, WritesDurationsAndClockTimes) {
    // Hours appear from 3600 seconds on and never turn into days: 90000 / 3600 gives 25.
    const std::pair<int64_t, const char*> hms[] = {{59, "00:59"}, {3600, "01:00:00"}, {90000, "25:00:00"}};
    for (const auto& [seconds, text] : hms)
        EXPECT_EQ(GameUtils::DurationToHMS(seconds), text);
    // Exactly one hour still counts in minutes, and exactly one day still in hours; the larger
    // unit starts just after. Days are the whole days plus one, so 86,401 s gives 2D and an exact
    // two days gives 3D.
    const std::pair<int64_t, const char*> diffs[] = {
        {3'600'000, "60:00"}, {3'601'000, "01h00m"}, {86'400'000, "24h00m"}, {86'401'000, "2D"}, {172'800'000, "3D"}};
    for (const auto& [milliseconds, text] : diffs)
        EXPECT_EQ(CommonUtils::ConvertMSDiff2Time(milliseconds), text);
    // Here the larger unit starts exactly at the hour or the day, and days are cut down, so two
    // days and three hours is "02d". Zero and negative spans show dashes.
    const std::pair<TimeSpan, const char*> left[] = {
        {TimeSpan(), "--:--"},           {TimeSpan::FromSeconds(-5), "--:--"}, {TimeSpan::FromMinutes(90), "01h30m"},
        {TimeSpan(2, 3, 0, 0), "02d"},   {TimeSpan::FromHours(1), "01h00m"},   {TimeSpan::FromDays(1), "01d"},
        {TimeSpan(0, 0, 59, 5), "59:05"}};
    for (const auto& [span, text] : left)
        EXPECT_EQ(CommonUtils::GetLeftTimeString(span), text) << text;
    // The flag picks the long form once a day is reached: 90,061 s is 1 day, 1 hour, 1 minute and
    // 1 second, shown as "1d 01:01" or "1d 1h". Half an hour past the day also shows as 1h, an
    // exact day shows no hours, and a negative time shows as zero.
    const std::tuple<int64_t, bool, const char*> long_[] = {
        {59'999, true, "00:00:59"},   {59'999, false, "00:00:59"},  {90'061'000, true, "1d 01:01"},
        {90'061'000, false, "1d 1h"}, {88'200'000, false, "1d 1h"}, {86'400'000, false, "1d"},
        {-5, false, "00:00:00"}};
    for (const auto& [milliseconds, full, text] : long_)
        EXPECT_EQ(CommonUtils::FormatLongToTimeStr(milliseconds, full), text);
    EXPECT_EQ(CommonUtils::ConvertDateNumber(7), "07");
    EXPECT_EQ(CommonUtils::ConvertDateNumber(10), "10");

    // The clock format follows the current culture, which is global, so it is set before each
    // group of checks.
    Culture::SetCurrent(Culture::ForLanguage("EN"));
    // Midnight keeps its hour 00 instead of becoming 12, while 13 turns into 01 pm.
    EXPECT_EQ(GameUtils::GetLocalizedTime(0, 5, 9), "00:05:09 am");
    EXPECT_EQ(GameUtils::GetLocalizedTime(12, 0, 0), "12:00:00 pm");
    EXPECT_EQ(GameUtils::GetLocalizedTime(13, 0, 0), "01:00:00 pm");
    Culture::SetCurrent(Culture::ForLanguage("FR"));
    EXPECT_EQ(GameUtils::GetLocalizedTime(13, 0, 0), "13:00:00");
}

TEST(CommonUtils, StampsLocalAndUtcTimeAndFindsTheNextClock) {
    // An offset of one hour makes local and UTC stamps differ, so mixing them up would show.
    TestClock().SetZone(3600);
    EXPECT_EQ(CommonUtils::GetUTCTime(), testStartTime * 1000);
    EXPECT_EQ(CommonUtils::GetCurTime(), (testStartTime + 3600) * 1000);
    // This stamp is in seconds, while the two above are in milliseconds.
    EXPECT_EQ(GameUtils::GetUnixTimeStamp(), testStartTime);
    // The local stamp already contains the offset, so the conversion must not add it a second
    // time.
    EXPECT_EQ(CommonUtils::ConvertFromUnixTimestamp(CommonUtils::GetCurTime()).ToString("yyyy-MM-dd HH:mm"),
              "2026-01-14 13:00");
    EXPECT_EQ(GameUtils::GetTimeStamp(60), DateTime::UnixEpoch().AddSeconds(static_cast<double>(testStartTime + 60)));

    // Stamped at 13:00 local; the boundary is 05:00 on the next day.
    const int64_t stamp = CommonUtils::GetCurTime();
    EXPECT_FALSE(CommonUtils::IsTimeOverNextClock(stamp, 5));
    // From 13:00 to midnight is 11 hours, and 5 more lead to the boundary.
    EXPECT_EQ(CommonUtils::TimeDiffToNextClock(stamp, 5), TimeSpan::FromHours(16));
    // Lands exactly on 05:00, which already counts as over.
    TestClock().Advance(16 * 3600);
    EXPECT_TRUE(CommonUtils::IsTimeOverNextClock(stamp, 5));
    // Hour 24 is refused, not taken as the next midnight.
    EXPECT_THROW(CommonUtils::IsTimeOverNextClock(stamp, 24), std::out_of_range);

    // Calendar days count, not elapsed time: one hour across midnight is enough.
    EXPECT_TRUE(CommonUtils::IsDateTimeNextDayLeast(DateTime(2026, 1, 2), DateTime(2026, 1, 1, 23, 0, 0)));
    EXPECT_FALSE(CommonUtils::IsDateTimeNextDayLeast(DateTime(2026, 1, 2), DateTime(2026, 1, 2, 1, 0, 0)));
    // The day of the year falls from 365 to 1 here, so the year has to be compared too.
    EXPECT_TRUE(CommonUtils::IsDateTimeNextDayLeast(DateTime(2026, 1, 1), DateTime(2025, 12, 31)));
    // A later year with an earlier day of the year is not before.
    EXPECT_FALSE(CommonUtils::IsDateTimeNextDayLeast(DateTime(2025, 12, 31), DateTime(2026, 1, 1)));
}

TEST(CommonUtils, RunsDelayedAndStepwiseWork) {
    const Handle<Host> host = SceneObject::Create("host")->AddComponent<Host>();
    int calls = 0;
    const Action count{Unowned, [&] { ++calls; }};
    // With no action to call, the routine ends at once and does not wait out its second.
    EXPECT_FALSE(host->StartRoutine(CommonUtils::DelayWork(1, nullptr)).IsRunning());
    host->StartRoutine(CommonUtils::DelayWorkFrame(0, count));
    // A delay of zero frames runs the action inside StartRoutine, before any frame has passed.
    EXPECT_EQ(calls, 1);
    host->StartRoutine(CommonUtils::DelayWorkFrame(2, count));
    RunFrames(1);
    EXPECT_EQ(calls, 1);
    RunFrames(1);
    EXPECT_EQ(calls, 2);
    host->StartRoutine(CommonUtils::DelayWork(0.5f, count));
    RunSeconds(0.55);
    EXPECT_EQ(calls, 3);

    std::vector<float> reports;
    bool finished = false;
    host->StartRoutine(CommonUtils::ProgressWork(0.1f, {Unowned, [&](float s) { reports.push_back(s); }},
                                                 {Unowned, [&] { finished = true; }}));
    RunSeconds(0.2);
    EXPECT_TRUE(finished);
    ASSERT_FALSE(reports.empty());
    // Reports carry the elapsed time, from 0 up to but not including the duration; reaching the
    // end is told by the second callback alone.
    EXPECT_EQ(reports.front(), 0);
    EXPECT_LT(reports.back(), 0.1f);

    std::vector<float> values;
    int jumped = 0;
    const RoutineHandle jump = host->StartRoutine(CommonUtils::DoProgressJump(
        {Unowned, [&](float v) { values.push_back(v); }}, 0, 1, 1, {Unowned, [&] { ++jumped; }}));
    RunSeconds(1.2);
    EXPECT_EQ(values.size(), 31u);
    EXPECT_EQ(values.back(), 1);
    EXPECT_EQ(jumped, 1);
    EXPECT_FALSE(jump.IsRunning());
    // Shorter than one step: the value jumps to the end, the callback runs and the routine ends.
    values.clear();
    const RoutineHandle quick = host->StartRoutine(CommonUtils::DoProgressJump(
        {Unowned, [&](float v) { values.push_back(v); }}, 0, 1, 0.01f, {Unowned, [&] { ++jumped; }}));
    // No frame has run since the start, so all of this happened inside StartRoutine.
    EXPECT_EQ(values, std::vector<float>{1});
    EXPECT_EQ(jumped, 2);
    EXPECT_FALSE(quick.IsRunning());

    const Handle<SceneObject> mover = SceneObject::Create("mover");
    const RoutineHandle move = host->StartRoutine(CommonCoroutine::MoveToForSec(mover, {3, 0, 0}, 0.01f));
    RunFrames(1);
    // The first frame already puts the object on its target; the routine itself ends one frame
    // later.
    EXPECT_EQ(mover->Position(), Vec3(3, 0, 0));
    RunFrames(1);
    EXPECT_FALSE(move.IsRunning());
}

TEST(GameUtils, ChoosesAtRandomByTheRules) {
    // Repeated because a single draw could come out right by luck.
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(GameUtils::RandomIndexByWeight({0, 0, 5}), 2);
        // When no weight is above zero, the last index is chosen.
        EXPECT_EQ(GameUtils::RandomIndexByWeight({0, 0, 0}), 2);
        std::vector<int> two = {1, 2};
        GameUtils::ArrayShuffle(two);
        // The shuffle leaves no item in its old place. Two items can therefore only swap, and
        // three have just two of their six orders left.
        EXPECT_EQ(two, (std::vector<int>{2, 1}));
        std::vector<int> three = {0, 1, 2};
        GameUtils::ArrayShuffle(three);
        EXPECT_TRUE(three == (std::vector<int>{1, 2, 0}) || three == (std::vector<int>{2, 0, 1}));
    }
    // Empty weights give -1, whereas picking an element from an empty list throws.
    EXPECT_EQ(GameUtils::RandomIndexByWeight({}), -1);
    EXPECT_THROW(GameUtils::RandomElement(std::vector<int>{}), std::out_of_range);
    EXPECT_EQ(GameUtils::RandomElementByWeight(std::vector<char>{'a', 'b'}, {0, 1}), 'b');

    // Asking for as many values as the range holds forces each one out exactly once, which also
    // shows that the upper bound is excluded.
    const std::vector<int> all = CommonUtils::GenerateRandom(3, 0, 3);
    EXPECT_EQ(std::set<int>(all.begin(), all.end()), (std::set<int>{0, 1, 2}));
    const std::vector<int> some = CommonUtils::GenerateRandom(4, 10, 20);
    EXPECT_EQ(std::set<int>(some.begin(), some.end()).size(), 4u);
    try {
        // The values must all differ, so four cannot come from a range of three.
        CommonUtils::GenerateRandom(4, 0, 3);
        ADD_FAILURE();
    } catch (const std::out_of_range& error) {
        EXPECT_STREQ(error.what(), "Range 0 to 3 (3 values), or count 4 is illegal");
    }
    const std::vector<int> sorted = CommonUtils::RandomSortList(std::vector{1, 2, 3, 4});
    // A multiset ignores the order but would still show a lost or doubled item.
    EXPECT_EQ(std::multiset<int>(sorted.begin(), sorted.end()), (std::multiset<int>{1, 2, 3, 4}));
}

TEST(GameUtils, ComparesNumbersAndMeasuresDistances) {
    EXPECT_TRUE(GameUtils::FloatEqual(1, 1.0000005f));
    EXPECT_FALSE(GameUtils::FloatApproximateEqual(1, 1.02f));
    EXPECT_TRUE(GameUtils::NearlyVectorZero({0.005f, 0, 0}));
    EXPECT_TRUE(GameUtils::NearlyVectorZero({-5, 0, 0}));
    EXPECT_FALSE(GameUtils::NearlyVectorZero({0.02f, 0, 0}));
    // This is an estimate, as the true length is 5. The sum 7 less half the smaller side, rounded
    // down to 1, gives 6.
    EXPECT_EQ(GameUtils::FastDistance(3, 4), 6);
    EXPECT_EQ(GameUtils::FastDistance(10, 0), 10);
    // The result is 0 within reach, 1 beyond it and -1 when too near. The three numbers add up to
    // 12, so 11 is inside and 13 is outside.
    EXPECT_EQ(GameUtils::CheckDistance(Vec3(0), Vec3(11, 0, 0), 2.f, 0.f, 10.f), 0);
    EXPECT_EQ(GameUtils::CheckDistance(Vec3(0), Vec3(13, 0, 0), 2.f, 0.f, 10.f), 1);
    // A distance of 3 lies below the lower limit of 5.
    EXPECT_EQ(GameUtils::CheckDistance(Vec3(0), Vec3(0, 0, 3), 5, 9), -1);
    EXPECT_EQ(GameUtils::CheckDistance(Vec3(0), Vec3(1, 0, 0), Vec3(0, 2, 0)), -1);
    const Vec3 start(0, 0, 0);
    const Vec3 control(4, 4, 0);
    const Vec3 end(8, 0, 0);
    EXPECT_EQ(GameUtils::CalculateCubicBezierPoint(0, start, control, end), start);
    EXPECT_EQ(GameUtils::CalculateCubicBezierPoint(1, start, control, end), end);
    // There is a single control point, so the weights halfway are 1/4, 1/2 and 1/4, those of a
    // quadratic curve.
    EXPECT_EQ(GameUtils::CalculateCubicBezierPoint(0.5f, start, control, end), start / 4.f + control / 2.f + end / 4.f);
    EXPECT_FLOAT_EQ(GameUtils::CircBoth(2, 4, 0, 0.5f), 2);
    EXPECT_FLOAT_EQ(GameUtils::CircBoth(2, 4, 0.5f, 0.5f), 3);
    EXPECT_FLOAT_EQ(GameUtils::CircBoth(2, 4, 1, 0.5f), 4);
    // The result holds an angle in degrees around z, not quaternion parts, which would stay within
    // 1.
    EXPECT_FLOAT_EQ(GameUtils::DirToQuat(0, 1).z, 90);
    EXPECT_NEAR(GameUtils::Rotate({1, 0}, std::numbers::pi_v<float> / 2).y, 1, 1e-6);
    // The jitter is random, so only the unit length, which it must keep, can be checked.
    EXPECT_NEAR(glm::length(GameUtils::JitterDir({1, 0}, 0.5f)), 1, 1e-5);
}

TEST(CommonUtils, TellsTheScreensShape) {
    // The ratios are 1.33, 1.6 and 1.78. The middle screen is exactly 16:10 and still counts as
    // squarish, so that limit is included.
    const std::tuple<int, int, bool, bool> screens[] = {
        {2048, 1536, true, true}, {2560, 1600, true, false}, {1920, 1080, false, false}};
    for (const auto& [width, height, squarish, wide] : screens) {
        EXPECT_EQ(CommonUtils::IsLE_16_10(width, height), squarish) << width << "x" << height;
        EXPECT_EQ(OYUtils::isPadSize(width, height), squarish);
        EXPECT_EQ(CommonUtils::IsWideScreenDevice(width, height), wide) << width << "x" << height;
        EXPECT_TRUE(CommonUtils::IsPad(width, height));
    }
    // 160 dots per inch is the base density, so at 320 each unit covers two pixels, and the second
    // call reverses the first.
    EXPECT_FLOAT_EQ(CommonUtils::Px2Dp(320, 320), 160);
    EXPECT_FLOAT_EQ(CommonUtils::Dp2Px(160, 320), 320);
    EXPECT_FLOAT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(150, 100, 300), 0.5f);
    // A position past the end of the content is held at 1.
    EXPECT_FLOAT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(900, 100, 300), 1);
    // Content no wider than the view has nothing to scroll.
    EXPECT_EQ(CommonUtils::CalculateHorizontalNormalizedPosition(50, 100, 100), 0);
}

} // namespace
