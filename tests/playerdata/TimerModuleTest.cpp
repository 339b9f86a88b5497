/*
 * Drives a TimerModule by hand: each test sets timers, lets time pass with RunSeconds and then
 * calls UpdateTimers, so a callback runs only inside that call. Counter records how often it was
 * called back. The delegate is the key of a timer: setting an equal one again reaches the timer
 * that is already there. A test that changes the time scale puts it back at its end.
 */
#include "playerdata/TimerModule.h"

#include "platform/base/Time.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

struct Counter : Object {
    void Tick() { ++ticks; }
    // Calls back into the module while UpdateTimers is still running. The module pointer starts
    // out null, so it has to be assigned before this fires.
    void TickAndRearm() {
        ++ticks;
        module->SetTimer(1, false, {this, &Counter::TickAndRearm}, true);
    }

    int ticks = 0;
    TimerModule* module = nullptr;
};

class Timers : public testing::Test {
protected:
    void Update(double seconds) {
        RunSeconds(seconds);
        module.UpdateTimers();
    }

    TimerModule module;
    Counter counter;
    TimerDelegate tick{&counter, &Counter::Tick};
};

TEST_F(Timers, AnEqualCallbackUpdatesTheTimerItHas) {
    const auto first = module.SetTimer(5, true, tick, true);
    // Built separately from tick, so the match is by object and method and not by the identity of
    // the delegate.
    const auto second = module.SetTimer(2, false, TimerDelegate{&counter, &Counter::Tick}, true);
    EXPECT_EQ(first, second);
    EXPECT_EQ(module.Timers().size(), 1u);
    EXPECT_EQ(second->TimerID, 0u);
    EXPECT_EQ(second->Interval, 2);
    EXPECT_FALSE(second->Loop);
}

TEST_F(Timers, AOneShotFiresOnceAndLeaves) {
    module.SetTimer(2, false, tick, true);
    Update(1.5);
    EXPECT_EQ(counter.ticks, 0);
    Update(0.6);
    EXPECT_EQ(counter.ticks, 1);
    EXPECT_TRUE(module.Timers().empty());
}

TEST_F(Timers, ALoopFiresFromWhenItLastFired) {
    module.SetTimer(1, true, tick, true);
    Update(2.5);
    EXPECT_EQ(counter.ticks, 1);
    // The update at 2.5 fired once, although two intervals had passed, and the next wait counts
    // from there: 3.1 is too early, 3.6 is due.
    Update(0.6);
    EXPECT_EQ(counter.ticks, 1);
    Update(0.5);
    EXPECT_EQ(counter.ticks, 2);
}

TEST_F(Timers, ClearingRemovesAtTheNextUpdateUnlessSetAgain) {
    const auto timer = module.SetTimer(1, true, tick, true);
    module.ClearTimer(timer->TimerID);
    // Clearing only marks the timer; it counts as active until the next update, which is why
    // setting it again can still revive it.
    EXPECT_TRUE(module.IsTimerActive(tick));
    const auto revived = module.SetTimer(3, true, tick, true);
    EXPECT_EQ(revived->TimerID, timer->TimerID);
    Update(3.1);
    EXPECT_EQ(counter.ticks, 1);

    // An interval of 0 removes the timer of this callback without a last tick, though five seconds
    // pass.
    module.SetTimer(0, true, tick, true);
    Update(5);
    EXPECT_EQ(counter.ticks, 1);
    EXPECT_FALSE(module.IsTimerActive(tick));
}

TEST_F(Timers, AStoppedTimerWaitsForStart) {
    const auto timer = module.SetTimer(1, true, tick, false);
    Update(2);
    EXPECT_EQ(counter.ticks, 0);
    timer->Start();
    Update(1.1);
    EXPECT_EQ(counter.ticks, 1);
}

TEST_F(Timers, GameTimeStopsInPauseAndRealTimeDoesNot) {
    module.SetTimer(1, true, tick, true);
    Time::SetScale(0);
    Update(2);
    EXPECT_EQ(counter.ticks, 0);
    module.CanBePaused = false;
    // Set again after the switch, so the 1.1 seconds are measured from here.
    module.SetTimer(1, true, tick, true);
    Update(1.1);
    EXPECT_EQ(counter.ticks, 1);
    Time::SetScale(1);
}

TEST_F(Timers, ARefiredOneShotGetsANewIdThatWasNeverUsed) {
    counter.module = &module;
    const auto first = module.SetTimer(1, false, {&counter, &Counter::TickAndRearm}, true);
    Update(1.1);
    ASSERT_EQ(module.Timers().size(), 1u);
    // The rearmed timer is a new entry; reusing the fired one would give the same ID.
    EXPECT_EQ(module.Timers()[0]->TimerID, first->TimerID + 1);
}

} // namespace
