/*
 * Settles promises by hand and compares the list of strings their handlers leave behind, which
 * shows both which handlers ran and in what order. Each handler comes with an owner, or with
 * Unowned, and a handler is skipped once its owner is gone. No frames are run, so everything
 * expected here has to happen inside Resolve, Reject or the attaching call.
 */
#include "platform/base/Promise.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;

struct Owner : Object {
    std::vector<std::string> seen;
};

TEST(Promise, RunsHandlersInOrderOfAttachmentAndAtOnceWhenSettled) {
    Owner owner;
    Promise<int> promise;
    promise.Then({&owner, [&](int value) { owner.seen.push_back("then " + std::to_string(value)); }});
    promise.Finally({&owner, [&] { owner.seen.push_back("finally"); }});
    promise.Then({&owner, [&](int value) { owner.seen.push_back("second then " + std::to_string(value)); }});
    EXPECT_THAT(owner.seen, testing::IsEmpty());

    promise.Resolve(4);
    promise.Then({&owner, [&](int) { owner.seen.push_back("late"); }});
    EXPECT_THAT(owner.seen, ElementsAre("then 4", "finally", "second then 4", "late"));
    EXPECT_THROW(promise.Resolve(5), PromiseSettledError);
}

TEST(Promise, PassesErrorsDownTheChainToTheHandlerOfTheirType) {
    Owner owner;
    Promise<void> promise;
    // The rejection skips the Then handler, passes the out_of_range handler because the type
    // differs, and stops at invalid_argument. Finally runs after that, although the error has been
    // dealt with.
    promise.Then({&owner, [&] { owner.seen.push_back("not reached"); }})
        .Fail<std::out_of_range>({&owner, [&](const std::out_of_range&) { owner.seen.push_back("range"); }})
        .Fail<std::invalid_argument>(
            {&owner, [&](const std::invalid_argument& error) { owner.seen.push_back(error.what()); }})
        .Finally({&owner, [&] { owner.seen.push_back("finally"); }});
    promise.Reject(std::invalid_argument("bad"));
    EXPECT_THAT(owner.seen, ElementsAre("bad", "finally"));
}

TEST(Promise, RejectsTheNextPromiseWithWhatAHandlerThrowsAndFollowsAChainedOne) {
    Owner owner;
    Promise<int> first;
    Promise<std::string> inner;
    Promise<std::string> chained = first.Chain<std::string>({&owner, [&](int) { return inner; }});
    // A second branch from the same promise: what this handler throws rejects only the promise its
    // Then returned, so the chained branch is untouched.
    first.Then({&owner, [](int) { throw std::runtime_error("handler failed"); }})
        .FailWith({&owner, [&](std::exception_ptr) { owner.seen.push_back("caught"); }});
    chained.Then({&owner, [&](const std::string& text) { owner.seen.push_back(text); }});

    first.Resolve(1);
    // The chained promise now follows inner, which is still pending, so its text is missing until
    // inner resolves.
    EXPECT_THAT(owner.seen, ElementsAre("caught"));
    inner.Resolve("inner value");
    EXPECT_THAT(owner.seen, ElementsAre("caught", "inner value"));
}

TEST(Promise, RaceSettlesAsTheFirstAndIgnoresTheRest) {
    Owner owner;
    Promise<int> slow;
    Promise<int> fast;
    Promise<int>::Race({slow, fast}).Then({&owner, [&](int value) { owner.seen.push_back(std::to_string(value)); }});
    fast.Resolve(2);
    slow.Reject(std::runtime_error("too late"));
    EXPECT_THAT(owner.seen, ElementsAre("2"));
    // With no contestants nothing could ever settle the race, so it is rejected at once.
    EXPECT_TRUE(Promise<int>::Race({}).IsRejected());
}

TEST(Promise, SkipsHandlersWhoseOwnerDiedAndFreesOneThatNeverSettles) {
    auto held = std::make_shared<int>(0);
    const std::weak_ptr<int> watch = held;
    std::vector<std::string> seen;
    Promise<void> promise;
    {
        Owner gone;
        promise.Then({&gone, [&seen] { seen.push_back("gone"); }});
    }
    promise.Then({Unowned, [held = std::move(held)] {}});
    promise.Resolve();
    EXPECT_THAT(seen, testing::IsEmpty());

    {
        Promise<int> never;
        never.Then({Unowned, [kept = watch.lock()](int) {}}).Then({Unowned, [] {}});
    }
    EXPECT_TRUE(promise.IsResolved());
    // The promise itself is still alive here, so an expired watch means that it let go of its
    // handler, and of what the handler captured, once it had settled.
    EXPECT_TRUE(watch.expired());
}

} // namespace
