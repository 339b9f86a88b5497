/*
 * Exercises several kinds of timer, which differ in what moves them on. Runner timers, sales and
 * waits advance with the frames the tests run, while the passive timer just computes from the
 * clock whenever it is asked. The stopwatch needs real time to pass and then a frame before its
 * callback is seen. The fixture supplies a new runner for each test and records when callbacks
 * fire, relative to its own start.
 */
#include "toolkit/timers/Timers.h"
#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "toolkit/timers/SaleTimer.h"
#include "toolkit/timers/StopWatch.h"

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <thread>

namespace {

using testing::ElementsAre;

class FrameTimers : public testing::Test {
protected:
    Handle<TimerRunner> runner = SceneObject::Create("Runner")->AddComponent<TimerRunner>();
    std::vector<float> fired;

    TimerCallback Record() {
        return {Unowned, [this](BaseTimer&) { fired.push_back(Time::Now() - start); }};
    }
    float start = Time::Now();
};

TEST_F(FrameTimers, ARepeatingTimerWaitsItsFirstCycleThenEveryPeriod) {
    // The first cycle of 0.2 s replaces the first period only, so ticks fall at 0.2, 1.2 and 2.2.
    // Running 2.3 s stops well short of the next at 3.2.
    const auto timer = runner->FireTimer(1, Record(), true, 0.2f);
    RunSeconds(2.3);
    ASSERT_EQ(fired.size(), 3u);
    EXPECT_NEAR(fired[0], 0.2f, 0.02f);
    EXPECT_NEAR(fired[1], 1.2f, 0.02f);
    EXPECT_NEAR(fired[2], 2.2f, 0.02f);
    EXPECT_EQ(timer->CyclesSinceBase(), 3);
    // A timer driven by the runner refuses a new base; the passive timer further down accepts one.
    EXPECT_THROW(timer->ResetBase(DateTime::UtcNow()), std::logic_error);

    // Stopped, it fires no more and leaves the runner at the end of the next pass.
    timer->Stop();
    RunFrames(1);
    EXPECT_EQ(runner->RunningCount(), 0u);
}

TEST_F(FrameTimers, ALongFrameCatchesUpAndAOneShotLeavesAtOnce) {
    const auto repeating = runner->FireTimer(1, Record(), true);
    const auto once = runner->FireTimer(2, {}, false, 0);
    EXPECT_NEAR(once->TimeSinceLastTick().TotalSeconds(), 0, 1e-6);
    // One frame at this scale covers about 3.5 s of game time, so the ticks due at 1, 2 and 3 all
    // fire within it and 0.5 s remains until 4.
    Time::SetScale(210);
    RunFrames(1);
    // The scale is global, so it goes back to normal before anything else runs frames.
    Time::SetScale(1);
    EXPECT_EQ(fired.size(), 3u);
    EXPECT_NEAR(repeating->TimeToNextTick().TotalSeconds(), 0.5, 0.01);
    EXPECT_TRUE(once->Finished());
    // The one-shot is already gone after the pass in which it finished; only the repeating timer
    // is left.
    EXPECT_EQ(runner->RunningCount(), 1u);
}

TEST_F(FrameTimers, ATimerThatThrowsFiresAgainInTheNextFrame) {
    int calls = 0;
    runner->FireTimer(0.01f, {Unowned, [&calls](BaseTimer&) {
                                  if (++calls == 1)
                                      throw std::runtime_error("first tick fails");
                              }});
    LogCapture capture;
    // The timer is due in the first frame, where the throw keeps it on the runner. The second
    // frame calls it again, it returns normally and, being a one-shot, leaves.
    RunFrames(2);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(runner->RunningCount(), 0u);
}

TEST(PassiveCyclicTimer, CountsCyclesFromItsBaseOnTheClock) {
    PassiveCyclicTimer timer(25, 10);
    // Starting 25 s into cycles of 10 s gives two whole cycles, 5 s since the last tick and 5 s to
    // the next.
    EXPECT_EQ(timer.CyclesSinceBase(), 2);
    EXPECT_NEAR(timer.TimeSinceLastTick().TotalSeconds(), 5, 1e-3);
    EXPECT_NEAR(timer.TimeToNextTick().TotalSeconds(), 5, 1e-3);
    timer.ResetBase(DateTime::UtcNow().AddSeconds(-31));
    EXPECT_EQ(timer.CyclesSinceBase(), 3);
}

struct Consumer : ISaleTimerConsumer {
    void SetSaleTime(TimeSpan timeSpan) override {
        // Rounded because the time left is seldom a whole number when the call comes: 2.98 s
        // should count as 3, where a plain cast would give 2.
        times.push_back(static_cast<int>(std::lround(timeSpan.TotalSeconds())));
    }
    void SetSaleEnd() override { ++ends; }
    std::vector<int> times;
    int ends = 0;
};

TEST_F(FrameTimers, ASaleCountsDownOncePerSecondAndEndsOnce) {
    const int64_t ticksPerSecond = 10'000'000;
    const int64_t end = (Time::UtcSeconds() + 3) * ticksPerSecond;
    SaleTimer sale(*runner, end);
    ASSERT_TRUE(sale.IsRunning());
    auto consumer = std::make_shared<Consumer>();
    sale.AddConsumer(consumer);
    // Runs past the end of the 3 s sale, so that a second end call would be noticed. No 0 is
    // announced, as SetSaleEnd takes its place.
    RunSeconds(4.1);
    EXPECT_THAT(consumer->times, ElementsAre(3, 2, 1));
    EXPECT_EQ(consumer->ends, 1);
    EXPECT_FALSE(sale.IsRunning());

    auto late = std::make_shared<Consumer>();
    sale.AddConsumer(late);
    // A consumer that joins after the end is told at once, so it needs no check of its own.
    EXPECT_EQ(late->ends, 1);

    SaleTimer past(*runner, (Time::UtcSeconds() - 5) * ticksPerSecond);
    EXPECT_FALSE(past.IsRunning());
}

TEST(UpdateTimer, AWaitPassesStrictlyAfterItsTimeAndAPauseDoesNotCount) {
    UpdateTimer waits;
    // A wait that was never started does not pass, and clearing one at the end brings back this
    // state.
    EXPECT_FALSE(waits.OnUpdateTime(WaitType::Delay));
    waits.SetStartTime(WaitType::Delay, 0.5f);
    RunSeconds(0.45);
    EXPECT_FALSE(waits.OnUpdateTime(WaitType::Delay));
    waits.TimePause(true);
    RunSeconds(3);
    EXPECT_FALSE(waits.OnUpdateTime(WaitType::Delay));
    waits.TimePause(false);
    // The 3 s spent paused are left out, so 0.45 s of the 0.5 s have been used. The 0.1 s that
    // follows brings it to 0.55 and the wait passes.
    EXPECT_FALSE(waits.OnUpdateTime(WaitType::Delay));
    RunSeconds(0.1);
    EXPECT_TRUE(waits.OnUpdateTime(WaitType::Delay));
    waits.ClearTimeValue(WaitType::Delay);
    EXPECT_FALSE(waits.OnUpdateTime(WaitType::Delay));
}

struct Listener : Object {
    void OnTick(StopWatchMoment moment) { moments.push_back(moment); }
    std::vector<StopWatchMoment> moments;
};

TEST(StopWatch, CallsBackOnTheMainThreadAndRefusesWhatItCannotDo) {
    LogCapture capture;
    Listener listener;
    // Stopping is accepted quietly before any context has been caught, whereas Start is refused
    // until SynchronizationContextCatcher has run.
    StopWatch::Stop({&listener, &Listener::OnTick});
    EXPECT_TRUE(capture.errors.empty());
    StopWatch::Start({&listener, &Listener::OnTick}, 5);
    EXPECT_THAT(capture.errors, ElementsAre(testing::HasSubstr("CantStartBecauseNullContext")));

    StopWatch::SynchronizationContextCatcher();
    StopWatch::Start({&listener, &Listener::OnTick}, 5);
    // Object and method together form the key, so another period does not make this a second
    // stopwatch. The same method on another object, as in the later Stop, is a different key.
    StopWatch::Start({&listener, &Listener::OnTick}, 50);
    EXPECT_THAT(capture.errors.back(), testing::HasSubstr("CantStartBecauseTheKeyAlreadyUsed"));
    // Sleeping lets the stopwatch's real time pass and the frame lets its callbacks arrive; about
    // half a second is allowed for two of them.
    for (int i = 0; i < 50 && listener.moments.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        RunFrames(1);
    }
    ASSERT_GE(listener.moments.size(), 2u);
    // The period was raised to the 20 ms minimum.
    EXPECT_GE(listener.moments[1].Delta.TotalMilliseconds(), 20);
    EXPECT_EQ((StopWatchMoment{TimeSpan::FromMilliseconds(1500), TimeSpan::FromMilliseconds(20)}).ToString(),
              "Passed: 1500ms Delta: 20");

    StopWatch::Stop({&listener, &Listener::OnTick});
    Listener other;
    StopWatch::Stop({&other, &Listener::OnTick});
    EXPECT_THAT(capture.errors.back(), testing::HasSubstr(" CantResetBecauseNotExistCallback"));
    // Stopping the only running stopwatch empties its bucket, and the refused start at 50 ms left
    // none behind.
    EXPECT_EQ(StopWatch::BucketCount(), 0u);
}

} // namespace
