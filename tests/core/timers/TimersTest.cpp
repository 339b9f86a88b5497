/*
 * Steps simulated time with RunSeconds and RunFrames and compares counters that the callbacks
 * raise through references to locals. The looped callbacks run on a host object or on the shared
 * manager, and end when they return true, when they are stopped, or when their host or the manager
 * goes. The once-per-second helper follows the time scale, while the looped callbacks do not.
 */
#include "core/timers/Delay.h"
#include "core/timers/LoopedCallback.h"
#include "core/timers/TimerHelper.h"
#include "platform/base/Time.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

struct Countdown : ITimer {
    void DecreaseTimeLeft() override { ++calls; }
    int calls = 0;
};

TEST(LoopedCallback, CallsEveryRealIntervalUntilDoneOrStopped) {
    const Handle<SceneObject> host = SceneObject::Create("host");
    int calls = 0;
    // Pre-increment makes the first call return true, which ends the loop and empties the handle.
    const Handle<LoopedCallback> once =
        ZTimerManager::ScheduleTimedCallback(*host, 0.5f, {Unowned, [&] { return ++calls > 0; }});
    // With game time halted the callback still fires, so its interval counts real time: nothing at
    // 0.45, one call by 0.55.
    Time::SetScale(0);
    RunSeconds(0.45);
    EXPECT_EQ(calls, 0);
    RunSeconds(0.1);
    EXPECT_EQ(calls, 1);
    RunSeconds(2);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(once);

    int stopped = 0;
    const Handle<LoopedCallback> early =
        ZTimerManager::Instance()->ScheduleTimedCallback(0.5f, {Unowned, [&] { return ++stopped, false; }});
    early->Stop();
    RunSeconds(2);
    EXPECT_EQ(stopped, 0);
    EXPECT_FALSE(early);

    int self = 0;
    // Declared before it is assigned so that the callback can capture it by reference and stop its
    // own loop while running. It returns false, so only Stop can end the loop.
    Handle<LoopedCallback> inside;
    inside = ZTimerManager::ScheduleTimedCallback(*host, 0.25f, {Unowned, [&] {
                                                                     ++self;
                                                                     inside->Stop();
                                                                     return false;
                                                                 }});
    RunSeconds(2);
    EXPECT_EQ(self, 1);

    int orphaned = 0;
    ZTimerManager::ScheduleTimedCallback(*host, 0.25f, {Unowned, [&] { return ++orphaned, false; }});
    RunSeconds(0.6);
    // Calls at 0.25 and 0.5 fit into 0.6 seconds; the one due at 0.75 comes after the host is
    // destroyed.
    EXPECT_EQ(orphaned, 2);
    host->Destroy();
    RunSeconds(1);
    EXPECT_EQ(orphaned, 2);
}

TEST(ZTimerManager, IsMadeInTheSceneOnFirstUseAndGoesWithItsCallbacks) {
    const Handle<ZTimerManager> manager = ZTimerManager::Instance();
    ASSERT_TRUE(manager);
    EXPECT_THAT(manager->GetObject()->name, testing::EndsWith("ZTimerManager"));
    EXPECT_EQ(ZTimerManager::Instance(), manager);
    int calls = 0;
    manager->ScheduleTimedCallback(0.25f, {Unowned, [&] { return ++calls, false; }});
    RunSeconds(0.3);
    EXPECT_EQ(calls, 1);
    Service<World>().ClearScene();
    RunSeconds(1);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(manager);
    EXPECT_TRUE(ZTimerManager::Instance());
}

TEST(TimerHelper, TicksRegisteredTimersOncePerGameSecond) {
    Countdown first;
    Countdown second;
    TimerHelper& helper = TimerHelper::Instance();
    helper.RegisterTimer(first);
    // Registering twice must not tick twice: two seconds give 2 calls, not 4. Deregistering a
    // timer that was never added does nothing.
    helper.RegisterTimer(first);
    helper.DeregisterTimer(second);
    RunSeconds(2.05);
    EXPECT_EQ(first.calls, 2);
    Time::SetScale(0);
    RunSeconds(3);
    EXPECT_EQ(first.calls, 2);
    Time::SetScale(1);
    helper.RegisterTimer(second);
    helper.DeregisterTimer(first);
    RunSeconds(1.05);
    EXPECT_EQ(first.calls, 2);
    EXPECT_EQ(second.calls, 1);
    // The helper is shared and calls into timers that live on this stack, so they have to be taken
    // out before the test returns.
    helper.DeregisterTimer(second);
}

TEST(Delay, HidesAtOnceAndShowsAfterEachEnabling) {
    const Handle<SceneObject> target = SceneObject::Create("target");
    const Handle<SceneObject> host = SceneObject::Create("host");
    // Inactive while the fields are filled, so that the component is first enabled with its target
    // and time in place.
    host->SetActive(false);
    const Handle<Delay> delay = host->AddComponent<Delay>();
    delay->delayObj = target;
    delay->delayTime = 0.5f;
    host->SetActive(true);
    RunFrames(1);
    EXPECT_FALSE(target->IsActiveSelf());
    RunSeconds(0.5);
    EXPECT_TRUE(target->IsActiveSelf());
    delay->SetEnabled(false);
    EXPECT_FALSE(target->IsActiveSelf());

    const Handle<SceneObject> empty = SceneObject::Create("empty");
    // No target is set, and running past the wait must not fail.
    empty->AddComponent<Delay>();
    RunSeconds(2);
}

} // namespace
