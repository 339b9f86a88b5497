/*
 * Steps coroutines by hand on a yielder and checks their order, waiting, pausing, results and
 * failures. Every call of ProcessCoroutines is one step, and no game time passes unless a test
 * runs it. The routines write to a log owned by the test, so the expected lists show exactly which
 * routine ran in which step.
 */
#include "core/toolkit/PDYieldInstruction.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

using testing::ElementsAre;

namespace {

// With 0 steps it never yields and finishes in its first step. The name is taken by value because
// a coroutine outlives the call that made it, and a reference to a temporary would dangle.
Routine Counting(std::vector<std::string>* log, std::string name, int steps) {
    for (int step = 0; step < steps; ++step) {
        log->push_back(name + std::to_string(step));
        co_yield true;
    }
    log->push_back(name + " done");
}

Routine WaitingFrames(std::vector<std::string>* log, int frames) {
    co_yield PDYield(std::make_shared<WaitForFrameCount>(frames));
    log->push_back("after");
}

// Yields the int 1 first, so a test can tell the last value from an earlier one.
Routine Yielding(std::any last) {
    co_yield 1;
    co_yield std::move(last);
}

Routine Throwing() {
    co_yield true;
    throw std::runtime_error("broken");
}

Routine WaitingSeconds(std::vector<std::string>* log) {
    co_await Seconds(1);
    log->push_back("next step");
}

} // namespace

TEST(YieldInstructionTest, AFrameCountHoldsItsParentForThatManySteps) {
    PDCoroutineYielder yielder;
    std::vector<std::string> log;
    yielder.StartCoroutine(WaitingFrames(&log, 3));
    // The first step reaches the wait; the three after it are held.
    for (int step = 0; step < 4; ++step)
        yielder.ProcessCoroutines();
    EXPECT_TRUE(log.empty());
    yielder.ProcessCoroutines();
    EXPECT_THAT(log, ElementsAre("after"));
    EXPECT_EQ(yielder.Count(), 0);
}

TEST(YieldInstructionTest, EngineWaitsMeanTheNextStepAndFinishedRoutinesLetTheNextOneRun) {
    PDCoroutineYielder yielder;
    std::vector<std::string> log;
    yielder.StartCoroutine(WaitingSeconds(&log));
    yielder.StartCoroutine(Counting(&log, "a", 0));
    yielder.StartCoroutine(Counting(&log, "b", 1));
    yielder.ProcessCoroutines();
    // The first routine stops at its wait. The second ends without yielding, which lets the third
    // run within the same step.
    EXPECT_THAT(log, ElementsAre("a done", "b0"));
    yielder.ProcessCoroutines();
    // The routine waiting for a second continues although no time has passed: such a wait only
    // lasts until the next step.
    EXPECT_THAT(log, ElementsAre("a done", "b0", "next step", "b done"));
}

TEST(YieldInstructionTest, PausedRoutinesLeaveAndComeBackBehindTheOthers) {
    PDCoroutineYielder yielder;
    std::vector<std::string> log;
    auto first = yielder.StartCoroutine(Counting(&log, "a", 5));
    yielder.StartCoroutine(Counting(&log, "b", 5));
    int changes = 0;
    first->StateChanged.AddListener({Unowned, [&] { ++changes; }});
    first->Pause();
    first->Pause();
    EXPECT_EQ(changes, 1);
    yielder.ProcessCoroutines();
    first->Resume();
    yielder.ProcessCoroutines();
    // Only b runs while a is paused, giving b0. Once resumed, a queues behind b, so the next step
    // gives b1 and then a0.
    EXPECT_THAT(log, ElementsAre("b0", "b1", "a0"));
    first->Stop();
    first->Stop();
    // One change each for pausing, resuming and stopping; repeating a call in the same state adds
    // none.
    EXPECT_EQ(changes, 3);
    EXPECT_EQ(first->State(), YieldStateType::Stopped);
}

TEST(YieldInstructionTest, AValuedRoutineHandsOnOnlyAnExactType) {
    PDCoroutineYielder yielder;
    std::vector<int> got;
    auto exact = yielder.StartCoroutine<int>(Yielding(42), {Unowned, [&](int value) { got.push_back(value); }});
    // 42L is a long, and no conversion to int is made. The value is then 0, not the int 1 yielded
    // earlier.
    auto other = yielder.StartCoroutine<int>(Yielding(42L));
    for (int step = 0; step < 3; ++step)
        yielder.ProcessCoroutines();
    EXPECT_THAT(got, ElementsAre(42));
    EXPECT_EQ(exact->Value(), 42);
    EXPECT_EQ(other->Value(), 0);
}

TEST(YieldInstructionTest, AThrowingRoutineEndsItsInstructionAndKeepsTheError) {
    PDCoroutineYielder yielder;
    bool caught = false;
    auto failing = yielder.StartCoroutine<int>(Throwing());
    failing->CaughtException.AddListener({Unowned, [&] { caught = true; }});
    yielder.ProcessCoroutines();
    // The first step reaches the yield and the second runs into the throw. The error does not
    // leave this call; it is kept and thrown when the value is read.
    yielder.ProcessCoroutines();
    EXPECT_TRUE(caught);
    EXPECT_EQ(failing->State(), YieldStateType::CaughtException);
    EXPECT_THROW(failing->Value(), std::runtime_error);
    EXPECT_THROW(failing->Reset(), std::logic_error);
}

TEST(YieldInstructionTest, WaitingForTimeFollowsGameTime) {
    EXPECT_THROW(WaitForTime(-1), std::invalid_argument);
    WaitForTime none(0);
    // A wait of zero is over at the first question, without costing a step.
    EXPECT_FALSE(none.MoveNext());
    WaitForTime second(1);
    EXPECT_TRUE(second.MoveNext());
    RunSeconds(1.1);
    EXPECT_FALSE(second.MoveNext());
}

TEST(YieldInstructionTest, WaitTypeCompareUsesTheNumbers) {
    enum class Kind { Delay, SyncRate };
    // Two arguments compare and one argument hashes, so the same object can serve an unordered
    // container in both roles.
    const WaitTypeCompare compare;
    EXPECT_TRUE(compare(Kind::SyncRate, Kind::SyncRate));
    EXPECT_FALSE(compare(Kind::Delay, Kind::SyncRate));
    EXPECT_EQ(compare(Kind::SyncRate), 1u);
}
