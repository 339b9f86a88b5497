/*
 * Checks work that runs after a delay: single actions, promises with a time limit, and an event
 * that merges bursts of requests. Time advances only as the tests run frames, so each one
 * dispatches first, runs some seconds and then looks at what happened. Two tests destroy the
 * dispatcher from inside one of its own actions. The queue of tokens is tested here too, without
 * any clock.
 */
#include "core/DelayedDispatcher.h"
#include "platform/base/Time.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

TEST(DelayedDispatcher, RunsOnceAfterTheDelayUnlessCancelled) {
    DelayedDispatcher dispatcher;
    Object owner;
    int runs = 0;
    float ranAt = 0;
    Time::Now();
    const float start = Time::Now();
    dispatcher.Dispatch({&owner, [&] { ++runs, ranAt = Time::Now(); }}, 0.5f);
    // Adding 100 makes a cancelled action that ran anyway stand out from the expected single run.
    const std::string cancelled = dispatcher.Dispatch({&owner, [&] { runs += 100; }}, 0.5f);
    EXPECT_EQ(dispatcher.PendingCount(), 2);
    dispatcher.Cancel(cancelled);
    // Cancelling an identifier a second time must do no harm.
    dispatcher.Cancel(cancelled);
    RunSeconds(1);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(ranAt - start, 0.5f);
    // The action may come late by at most one and a half frames at 60 a second, 0.025 s.
    EXPECT_LT(ranAt - start, 0.5f + 1.5f / 60);
    EXPECT_EQ(dispatcher.PendingCount(), 0);

    // An empty action is accepted and leaves nothing pending.
    dispatcher.Dispatch(nullptr, 0.1f);
    RunSeconds(0.5);
    EXPECT_EQ(dispatcher.PendingCount(), 0);
}

TEST(DelayedDispatcher, AnActionMayEndItsOwnDispatcher) {
    // As a scene change does when the dispatcher belongs to the context that it ends.
    auto dispatcher = std::make_unique<DelayedDispatcher>();
    bool ran = false;
    dispatcher->Dispatch({Unowned,
                          [&] {
                              // The running action must outlive the dispatcher that held it: the
                              // next line still uses what the lambda captured.
                              dispatcher.reset();
                              ran = true;
                          }},
                         0.1f);
    RunSeconds(0.5);
    EXPECT_TRUE(ran);
}

TEST(DelayedDispatcher, WhatWaitsEndsWithTheDispatcherWithoutRunning) {
    // The dispatcher goes inside its first action, with a second action due in the same frame, a later one and a
    // promise still waiting, and a burst event that outlives it.
    auto dispatcher = std::make_unique<DelayedDispatcher>();
    ThresholdingEvent burst(*dispatcher, 1, 3);
    std::vector<int> ran;
    dispatcher->Dispatch({Unowned,
                          [&] {
                              dispatcher.reset();
                              ran.push_back(1);
                          }},
                         0.1f);
    dispatcher->Dispatch({Unowned, [&] { ran.push_back(2); }}, 0.1f);
    dispatcher->Dispatch({Unowned, [&] { ran.push_back(3); }}, 0.5f);
    const Promise<void> waiting = dispatcher->DelayedPromise(0.3f);
    RunSeconds(1);
    EXPECT_THAT(ran, testing::ElementsAre(1));
    // The promise is left pending for good, neither resolved nor rejected, so nothing chained to
    // it runs.
    EXPECT_TRUE(waiting.IsPending());
    // The event was built on the dispatcher that is now gone. The request and the seconds after it
    // must simply pass without touching it.
    burst.RequestDispatch();
    RunSeconds(2);
}

TEST(DelayedDispatcher, TimeOutResolvesAPromiseThatDoesNotSettleInTime) {
    DelayedDispatcher dispatcher;
    const Promise<void> never;
    const Promise<void> timedOut = dispatcher.TimeoutPromise(never, 1);
    // The last argument is the value to resolve with when time runs out; a timeout counts as a
    // result, not as a rejection.
    const Promise<int> answered = dispatcher.TimeoutPromise(Promise<int>(), 1, 7);
    const Promise<void> failing;
    const Promise<void> failed = dispatcher.TimeoutPromise(failing, 1);
    // A rejection passes through at once, before any frame has run.
    failing.Reject(std::runtime_error("offline"));
    EXPECT_TRUE(failed.IsRejected());
    RunSeconds(0.5);
    EXPECT_TRUE(timedOut.IsPending());
    RunSeconds(1);
    EXPECT_TRUE(timedOut.IsResolved());
    int value = 0;
    // The promise is already resolved, so the callback runs within Then and value can be checked
    // on the next line.
    answered.Then({Unowned, [&](const int& given) { value = given; }});
    EXPECT_EQ(value, 7);
}

TEST(QueueTokenManager, TakesTokensBackInOrder) {
    QueueTokenManager tokens;
    const std::string a = tokens.GetToken();
    const std::string b = tokens.GetToken();
    EXPECT_NE(a, b);
    // Sixteen bytes in Base64 take 22 characters and two of padding, which gives the length of 24
    // and the ending.
    EXPECT_EQ(a.size(), 24u);
    EXPECT_TRUE(a.ends_with("=="));
    try {
        // Tokens must come back in the order they were given out. The refused return changes
        // nothing, so a and then b are still accepted below.
        tokens.ReturnToken(b);
        ADD_FAILURE() << "returned out of order";
    } catch (const std::logic_error& error) {
        EXPECT_STREQ(error.what(), "This token is not ready to dequeue");
    }
    tokens.ReturnToken(a);
    tokens.ReturnToken(b);
    EXPECT_EQ(tokens.BorrowedTokenCount(), 0);
}

TEST(ThresholdingEvent, NotifiesWhenTheMaximumWaitIsExceededAndAfterTheBurst) {
    DelayedDispatcher dispatcher;
    ThresholdingEvent burst(dispatcher, 1, 3);
    Object owner;
    std::vector<float> notified;
    Time::Now();
    const float start = Time::Now();
    burst.Dispatched.AddListener({&owner, [&] { notified.push_back(Time::Now() - start); }});
    // Eleven requests, half a second apart, from 0 to 5 s. The quiet time of 1 s does not pass
    // between them, so the limit of 3 s acts first: the request at 3.5 s is the first to exceed
    // it. The one at 4 s begins a new burst, which ends 1 s after the last request, at 6 s.
    for (int request = 0; request <= 10; ++request) {
        burst.RequestDispatch();
        RunSeconds(0.5);
    }
    RunSeconds(2);
    ASSERT_EQ(notified.size(), 2u);
    EXPECT_NEAR(notified[0], 3.5f, 0.05f);
    EXPECT_NEAR(notified[1], 6.0f, 0.05f);
}

} // namespace
