/*
 * Checks when ZMainThreadRunner runs the actions it is given: within the call if that comes from
 * the known main thread, otherwise in a later frame. Instance() comes first in each test, and
 * Init() then marks the calling thread as the main one; without Init() even the test's own calls
 * are queued.
 */
#include "server/ZMainThreadRunner.h"

#include "support/Frames.h"

#include <gmock/gmock.h>
#include <thread>

namespace {

TEST(MainThreadRunner, QueuesEverythingUntilTheMainThreadIsKnown) {
    ZMainThreadRunner::Instance();
    int runs = 0;
    ZMainThreadRunner::CallInMainThread([&runs] { ++runs; });
    EXPECT_EQ(runs, 0);
    RunFrames();
    EXPECT_EQ(runs, 1);

    ZMainThreadRunner::Init();
    ZMainThreadRunner::CallInMainThread([&runs] { ++runs; });
    // No frame was needed: after Init() the action ran inside the call.
    EXPECT_EQ(runs, 2);
    ZMainThreadRunner::CallInMainThread(nullptr);
}

TEST(MainThreadRunner, RunsWorkFromOtherThreadsInTheNextFrameOnTheMainThread) {
    ZMainThreadRunner::Instance();
    ZMainThreadRunner::Init();
    const std::thread::id main = std::this_thread::get_id();
    std::vector<int> ran;
    bool allOnMain = true;
    std::vector<std::thread> workers;
    for (int worker = 0; worker < 4; ++worker)
        workers.emplace_back([&, worker] {
            for (int i = 0; i < 50; ++i)
                ZMainThreadRunner::CallInMainThread([&, worker, i] {
                    allOnMain = allOnMain && std::this_thread::get_id() == main;
                    // Needs no lock, as the actions run one after another on the main thread and
                    // the workers only queue them. The value tells its origin: worker 2 with i = 7
                    // gives 207, and 207 / 100 is 2 again because i stays below 100.
                    ran.push_back(worker * 100 + i);
                });
        });
    for (std::thread& worker : workers)
        worker.join();
    EXPECT_TRUE(ran.empty());
    RunFrames();
    ASSERT_EQ(ran.size(), 200u);
    EXPECT_TRUE(allOnMain);
    // Each thread's actions keep their order, and none runs twice.
    for (int worker = 0; worker < 4; ++worker) {
        std::vector<int> own;
        for (int value : ran)
            if (value / 100 == worker)
                own.push_back(value);
        EXPECT_EQ(own.size(), 50u);
        // Each worker queued rising values, so a sorted list means that its order was kept.
        EXPECT_TRUE(std::is_sorted(own.begin(), own.end()));
    }
    RunFrames();
    EXPECT_EQ(ran.size(), 200u);
}

TEST(MainThreadRunner, KeepsTheActionsAfterOneThatThrowsForTheNextFrame) {
    ZMainThreadRunner::Instance();
    std::vector<int> ran;
    ZMainThreadRunner::CallInMainThread([] { throw std::runtime_error("broken"); });
    ZMainThreadRunner::CallInMainThread([&ran] { ran.push_back(2); });
    RunFrames();
    // The throw must neither leave RunFrames() nor lose the action queued behind it, which may
    // need this further frame.
    RunFrames();
    EXPECT_EQ(ran, std::vector{2});
}

} // namespace
