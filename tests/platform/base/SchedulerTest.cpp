/*
 * Drives coroutines, timers and the frame loop by hand: a routine advances by MoveNext, while
 * timers and posted work advance when the test runs frames or seconds. Results are recorded in
 * lists or counters and compared before and after each advance, so a callback that comes a frame
 * early fails as surely as one that never comes.
 */
#include "platform/base/Scheduler.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Time.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

#include <thread>

namespace {

using testing::ElementsAre;

struct Owner : Object {
    std::vector<std::string> seen;
};

Routine YieldsEveryKind() {
    co_yield {};
    co_await Seconds(2);
    co_yield 7;
    co_yield std::string("last");
}

TEST(Routine, CanBeSteppedByHandAndShowsWhatItYields) {
    Routine routine = YieldsEveryKind();
    ASSERT_TRUE(routine.MoveNext());
    // An empty co_yield arrives as the std::any alternative without a value, which tells it apart
    // from a wait such as Seconds.
    const auto* nothing = std::get_if<std::any>(&routine.Current());
    ASSERT_TRUE(nothing);
    EXPECT_FALSE(nothing->has_value());

    ASSERT_TRUE(routine.MoveNext());
    ASSERT_TRUE(std::holds_alternative<Seconds>(routine.Current()));
    EXPECT_EQ(std::get<Seconds>(routine.Current()).seconds, 2);

    ASSERT_TRUE(routine.MoveNext());
    ASSERT_TRUE(routine.YieldedValue<int>());
    EXPECT_EQ(*routine.YieldedValue<int>(), 7);
    // The type has to match exactly: the int 7 is not offered as a long.
    EXPECT_FALSE(routine.YieldedValue<long>());
    ASSERT_TRUE(routine.MoveNext());
    EXPECT_FALSE(routine.MoveNext());
    // What it yielded last stays readable after its end.
    EXPECT_EQ(std::any_cast<std::string>(std::get<std::any>(routine.Current())), "last");
}

TEST(Timer, ADelayOfNothingWaitsForTheNextFrameAndRepeatsKeepTheirBeat) {
    Owner owner;
    // A delay of 0 still does not run inside the call; it fires in the following frame, startFrame
    // + 1.
    Scheduler::Delay(0, {&owner, [&] { owner.seen.push_back("delay at " + std::to_string(Time::FrameCount())); }});
    const int64_t startFrame = Time::FrameCount();
    EXPECT_THAT(owner.seen, testing::IsEmpty());
    RunFrames();
    EXPECT_THAT(owner.seen, ElementsAre("delay at " + std::to_string(startFrame + 1)));

    int calls = 0;
    const TimerHandle repeat = Scheduler::Repeat(0.5f, {&owner, [&] { ++calls; }});
    RunSeconds(2);
    // A beat of 0.5 seconds fits four times into 2 seconds; the first call comes after one beat,
    // not at the start.
    EXPECT_EQ(calls, 4);
    repeat.Stop();
    RunSeconds(1);
    EXPECT_EQ(calls, 4);
}

TEST(Timer, WaitUntilTellsWhetherTheConditionCameTrueInTime) {
    Owner owner;
    bool ready = false;
    Scheduler::WaitUntil({&owner, [&] { return ready; }}, 1,
                         {&owner, [&](bool met) { owner.seen.push_back(met ? "met" : "timed out"); }});
    Scheduler::WaitUntil({&owner, [&] { return ready; }}, 5,
                         {&owner, [&](bool met) { owner.seen.push_back(met ? "met" : "timed out"); }});
    // After 1.5 seconds the limit of 1 has passed and the limit of 5 has not, so only the first
    // wait has reported.
    RunSeconds(1.5);
    EXPECT_THAT(owner.seen, ElementsAre("timed out"));
    ready = true;
    RunFrames();
    EXPECT_THAT(owner.seen, ElementsAre("timed out", "met"));
}

TEST(FrameLoop, RunsWorkPostedFromAnotherThreadAtTheStartOfTheNextFrame) {
    std::vector<std::string> seen;
    std::thread worker([&] { FrameLoop::PostToMainThread([&] { seen.push_back("posted"); }); });
    // Joining first makes sure the work is queued before the frame runs, and that the worker no
    // longer touches the list.
    worker.join();
    EXPECT_TRUE(seen.empty());
    FrameLoop::AddStep(FramePhase::Poll, {Unowned, [&] { seen.push_back("poll"); }});
    RunFrames();
    EXPECT_THAT(seen, ElementsAre("posted", "poll"));
}

} // namespace
