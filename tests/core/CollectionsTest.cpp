/*
 * Exercises the small shared containers: counted weak references to plain and scene objects, a
 * ring of fixed size, and a cache that evicts the entry unused for longest. The cache announces
 * evictions through an event, and two tests rely on that: one to see which entry went, the other
 * to subscribe from several threads during evictions.
 */
#include "core/MemoryCache.h"
#include "core/RoundRobinStorageArray.h"
#include "core/WeakRef.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <atomic>
#include <chrono>
#include <gmock/gmock.h>
#include <latch>
#include <thread>

namespace {

struct Thing : MyObject {};

TEST(WeakRef, CountsHoldersPerOwnerAndForgetsReleasedObjects) {
    const Ref<Thing> thing = MakeRef<Thing>();
    WeakRef first;
    // Copying a WeakRef counts as another holder, so the object is counted twice after the next
    // line.
    first.SetObject("A", thing);
    WeakRef second(first);
    EXPECT_EQ(WeakRef::GetRefCount(*thing), 2);
    EXPECT_EQ(second.GetObject<Thing>(), thing);
    EXPECT_TRUE(WeakRef::Equal(first, second));

    WeakRef::ObjectReleased(*thing);
    // IsAlive tells whether the holder is still set, not whether its object exists: after the
    // release it stays true while GetObject gives null. Only Clear makes it false.
    EXPECT_TRUE(first.IsAlive());
    EXPECT_EQ(first.GetObject(), nullptr);

    first.SetObject("A", thing);
    second.Copy(first);
    first.Clear();
    second.Clear();
    EXPECT_EQ(WeakRef::GetRefCount(*thing), 0);
    EXPECT_FALSE(first.IsAlive());
}

TEST(RoundRobinStorageArray, OverwritesTheOldestSlot) {
    RoundRobinStorageArray<int> ring(3);
    for (const int value : {1, 2, 3, 4})
        ring.Store(value);
    EXPECT_EQ(ring.StoredItemCount(), 3);
    // Indexes are storage slots, not ages. The fourth value wraps round to slot 0 and replaces 1,
    // leaving 4, 2, 3.
    EXPECT_EQ(ring[0], 4);
    EXPECT_EQ(ring[1], 2);
    EXPECT_EQ(ring[2], 3);
    ring.Clear();
    EXPECT_THROW(ring[0], std::out_of_range);
}

TEST(MemoryCache, EvictsTheLeastRecentlyUsedEntry) {
    MemoryCache<std::string, int> cache(2);
    std::vector<std::string> evicted;
    Object listener;
    cache.EntryRemovedFromCache.AddListener(
        {&listener, [&](std::string key, int value) { evicted.push_back(key + "=" + std::to_string(value)); }});
    cache.Cache("a", 1);
    cache.Cache("b", 2);
    int value = 0;
    // Reading "a" makes it the more recently used of the two, so storing "c" evicts "b" although
    // "a" was stored first.
    EXPECT_TRUE(cache.TryGet("a", value));
    cache.Cache("c", 3);
    EXPECT_THAT(evicted, testing::ElementsAre("b=2"));
    EXPECT_TRUE(cache.IsCached("a"));
    cache.Uncache("a");
    EXPECT_EQ(cache.EntryCount(), 1);

    // With room for nothing, an entry is evicted as soon as it is stored.
    MemoryCache<int, int> none(0);
    none.Cache(1, 1);
    EXPECT_EQ(none.EntryCount(), 0);
}

// A subscription from another thread waits while an eviction is being announced, and many threads may subscribe at
// once, each of their listeners hearing the evictions that follow.
TEST(MemoryCache, ListenersMaySubscribeFromAnyThread) {
    using namespace std::chrono_literals;
    // Capacity 0 makes each Cache call evict, and so announce, before it returns.
    MemoryCache<int, int> cache(0);
    {
        std::atomic<bool> subscribed = false;
        bool subscribedWhileAnnouncing = false;
        std::thread latecomer;
        // Listens only within this block.
        Object announcer;
        const auto announce = [&](int, int) {
            // Assigning to a thread that is still joinable would terminate the program, so only
            // the first announcement starts one.
            if (latecomer.joinable())
                return;
            latecomer = std::thread([&] {
                cache.EntryRemovedFromCache.AddListener({Unowned, [](int, int) {}});
                subscribed = true;
            });
            // Ample time for the other thread, were nothing holding it back.
            for (int wait = 0; wait < 100 && !subscribed; ++wait)
                std::this_thread::sleep_for(1ms);
            subscribedWhileAnnouncing = subscribed;
        };
        cache.EntryRemovedFromCache.AddListener({&announcer, announce});
        cache.Cache(1, 1);
        // The join must wait until Cache has returned. Inside the announcement it would deadlock,
        // because the other thread cannot subscribe before the announcement ends.
        latecomer.join();
        EXPECT_FALSE(subscribedWhileAnnouncing);
        EXPECT_TRUE(subscribed);
    }

    constexpr int threads = 4;
    constexpr int perThread = 200;
    std::atomic<int> heard = 0;
    // The four subscribers and this thread wait for one another, so that subscriptions and
    // evictions overlap.
    std::latch ready(threads + 1);
    std::vector<std::thread> subscribers;
    for (int t = 0; t < threads; ++t)
        subscribers.emplace_back([&cache, &heard, &ready] {
            ready.arrive_and_wait();
            for (int i = 0; i < perThread; ++i)
                cache.EntryRemovedFromCache.AddListener({Unowned, [&heard](int, int) { ++heard; }});
        });
    ready.arrive_and_wait();
    for (int i = 0; i < 2000; ++i)
        cache.Cache(i, i);
    for (std::thread& subscriber : subscribers)
        subscriber.join();
    // How many evictions each listener heard so far depends on timing. With all threads joined the
    // count starts afresh, and one more eviction must reach all 4 * 200 = 800 listeners.
    heard = 0;
    cache.Cache(-1, -1);
    EXPECT_EQ(heard, threads * perThread);
}

TEST(KVPair, ReadsAsKeyColonValue) {
    EXPECT_EQ((KVPair<int, int>(1, 2).ToString()), "1: 2");
    WeakHashSet<int> set;
    EXPECT_TRUE(set.Add(3));
    EXPECT_FALSE(set.Add(3));
}

} // namespace

namespace {

TEST(WeakRefScene, FindsTheObjectOnlyWhileItLives) {
    Handle<SceneObject> lamp = SceneObject::Create("lamp");
    WeakRefScene holder;
    holder.SetObject("room", lamp.Get());
    // The id is read while the lamp lives, to compare it later with that of a newly made object:
    // ids must not be reused, or a stale id could find the wrong object.
    const int id = holder.ObjID();
    ASSERT_NE(WeakRefScene::GetItem(id), nullptr);
    EXPECT_EQ(WeakRefScene::GetItem(id)->count, 1);
    EXPECT_EQ(holder.GetObject<SceneObject>(), lamp);

    const LogCapture log;
    WeakRefScene::DebugObjectReferents();
    EXPECT_THAT(log.lines, testing::Contains(testing::EndsWith(", name: lamp")));

    lamp->DestroyImmediately();
    RunFrames(1);
    EXPECT_TRUE(holder.IsAlive());
    EXPECT_FALSE(holder.GetObject());
    EXPECT_NE(InstanceIdOf(*SceneObject::Create("another").Get()), id);
}

} // namespace
