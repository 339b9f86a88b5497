/*
 * Checks four object pools that differ in what they do when an object is returned and in which one
 * they hand out next. Most of them take callbacks, and the tests record the calls as text, so that
 * both their number and their order are compared.
 */
#include "core/ObjectPools.h"
#include "core/ZSimpleObjectPool.h"
#include "platform/scene/SceneObject.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

struct Piece : IResetable {
    // Adds its own letter, so that the log tells this call from the pool's reset callback, which
    // adds "reset".
    void Reset() override { log += "R"; }
    std::string log;
    int id = 0;
};

TEST(EasyPool, KeepsUpToItsSizeAndHandsOutTheOldestFirst) {
    std::vector<std::string> steps;
    int made = 0;
    // The callbacks make, clean and destroy a value, in that order. Made values start at 100 to
    // differ from the pushed ones.
    EasyPool<int> pool(
        2, [&] { return 100 + made++; }, [&](int& value) { steps.push_back("clean " + std::to_string(value)); },
        [&](int& value) { steps.push_back("destroy " + std::to_string(value)); });
    pool.Push(1);
    pool.Push(2);
    pool.Push(3);
    // Each pushed value is cleaned first, even the third, which finds the pool full and is
    // destroyed.
    EXPECT_THAT(steps, testing::ElementsAre("clean 1", "clean 2", "clean 3", "destroy 3"));
    EXPECT_EQ(pool.Pop(), 1);
    EXPECT_EQ(pool.Pop(), 2);
    EXPECT_EQ(pool.Pop(), 100);

    // Size 0 means no limit here, so all 50 values are kept.
    EasyPool<int> unbounded(0, [] { return 0; }, [](int&) {}, [&](int&) { steps.push_back("destroyed"); });
    unbounded.Push(std::vector<int>(50, 7));
    EXPECT_EQ(unbounded.Count(), 50);
}

TEST(ZObjPool, RunsInitOnNewObjectsAndResetOnReusedOnes) {
    ZObjPool<Piece> pool(4, [](Piece& piece) { piece.log += "reset"; }, [](Piece& piece) { piece.log += "init"; });
    EXPECT_EQ(pool.New()->log, "init");

    auto first = pool.Create();
    first->id = 1;
    auto second = pool.Create();
    second->id = 2;
    pool.Store(std::move(first));
    pool.Store(std::move(second));
    const auto reused = pool.New();
    // The object stored last comes back first, unlike in EasyPool.
    EXPECT_EQ(reused->id, 2);
    // "init" dates from its creation, "R" from the object's own Reset and "reset" from the
    // callback as it is reused.
    EXPECT_EQ(reused->log, "initRreset");
}

TEST(ObjPoolUniform, RewindsToTheFirstObject) {
    ObjPoolUniform<Piece> pool(
        2, [](Piece& piece) { piece.log += "reset"; }, [](Piece& piece) { piece.log += "init"; });
    Piece& first = pool.New();
    Piece& second = pool.New();
    EXPECT_NE(&first, &second);
    // Objects are not returned one by one: this makes all of them available again, and the same
    // addresses are handed out from the start. The log has no "R", so the object's own Reset is
    // not called.
    pool.ResetAll();
    Piece& again = pool.New();
    EXPECT_EQ(&again, &first);
    EXPECT_EQ(again.log, "initreset");
}

TEST(ZSimpleObjectPool, ReusesItsOwnObjectsAndDestroysForeignOnes) {
    const Handle<SceneObject> waiting = SceneObject::Create("waiting");
    const Handle<SceneObject> prototype = SceneObject::Create("coin");
    // Both pools share the waiting parent and the prototype, so an object's origin is all that can
    // tell them apart.
    ZSimpleObjectPool pool(waiting, prototype);
    ZSimpleObjectPool other(waiting, prototype);

    const Handle<SceneObject> coin = pool.GetObject();
    pool.ReturnObject(coin);
    EXPECT_FALSE(coin->IsActiveSelf());
    EXPECT_EQ(coin->Parent(), waiting);
    EXPECT_EQ(pool.GetObject(), coin);
    EXPECT_TRUE(coin->IsActiveSelf());

    const LogCapture log;
    const Handle<SceneObject> stranger = other.GetObject();
    pool.ReturnObject(stranger);
    // The foreign object's destruction needs a frame to take effect before its handle reads as
    // empty.
    RunFrames(1);
    EXPECT_FALSE(stranger);
    EXPECT_THAT(log.lines,
                testing::Contains(testing::EndsWith(" was returned to a pool it wasn't spawned from! Destroying.")));
    // The coin is still in use, so the pool must give out another object.
    EXPECT_NE(pool.GetObject(), coin);
}

} // namespace
