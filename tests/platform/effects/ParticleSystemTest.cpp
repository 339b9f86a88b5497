/*
 * Checks particle systems and trails by stepping frames and comparing exact counts, events and
 * pictures. AddSystem makes a silent system with a fixed lifetime, each test adds the emission it
 * needs, and RunFrames or RunSeconds moves time on. Burst draws one seeded effect and clears it
 * away, so that whole pictures can be compared byte by byte. The expected counts follow from the
 * rates, burst times and lifetimes set just above them, so these have to change together.
 */
#include "platform/effects/ParticleSystem.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/effects/Trail.h"
#include "platform/render/Renderer.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "support/Drawing.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

// A system that lets out nothing by itself until told to, so that counts are exact.
ParticleSystem& AddSystem(const std::string& name, SceneObject* parent = nullptr) {
    // The handle ends with this function, but the scene keeps the object, so the returned
    // reference holds until the object is destroyed.
    const Handle<SceneObject> object = SceneObject::Create(name, parent);
    ParticleSystem& system = *object->AddComponent<ParticleSystem>();
    system.playOnStart = false;
    system.rateOverTime = 0;
    // Both ends of the range are equal, which fixes each lifetime at one second unless a test sets
    // another.
    system.startLifetime = {1, 1};
    return system;
}

TEST(ParticleSystem, PlaysPausesStopsClearsAndEmitsWithItsChildren) {
    ParticleSystem& parent = AddSystem("effect");
    ParticleSystem& child = AddSystem("glints", parent.GetObject());
    // A burst is a time and a count: four particles at the very start of play.
    parent.bursts = {{0, 4}};
    child.bursts = {{0, 3}};

    parent.Play();
    RunFrames(1);
    EXPECT_TRUE(child.IsPlaying()) << "playing a parent plays its children";
    EXPECT_EQ(parent.ParticleCount(), 4);
    EXPECT_EQ(child.ParticleCount(), 3);

    parent.Pause();
    const float pausedAt = child.Time();
    // Twice the particles' lifetime, so they would be gone by now if pausing did not hold their
    // age.
    RunSeconds(2);
    EXPECT_TRUE(child.IsPaused());
    EXPECT_EQ(child.ParticleCount(), 3) << "paused particles neither age nor die";
    EXPECT_EQ(child.Time(), pausedAt);

    parent.Stop();
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 3) << "stopping lets the living particles die in their time";
    EXPECT_TRUE(parent.IsAlive());
    // Just over the one-second lifetime, and the two paused seconds do not count towards it.
    RunSeconds(1.1);
    EXPECT_EQ(child.ParticleCount(), 0);
    EXPECT_FALSE(parent.IsAlive());

    parent.Emit(0);
    EXPECT_EQ(parent.ParticleCount(), 0);
    parent.Emit(5);
    EXPECT_EQ(parent.ParticleCount(), 5) << "emitting works while stopped";
    parent.Play(false);
    RunFrames(1);
    EXPECT_FALSE(child.IsPlaying()) << "a parent alone leaves its children";
    parent.Clear();
    EXPECT_EQ(parent.ParticleCount(), 0);
    // Gives the child something to lose, since it was left out of the last Play and has no
    // particles of its own.
    child.Emit(2);
    parent.Stop(true, true);
    EXPECT_EQ(child.ParticleCount(), 0) << "stopping with clearing empties the children too";
}

TEST(ParticleSystem, WaitsForItsDelayEmitsByRateAndBurstsAndFinishesOnce) {
    ParticleSystem& system = AddSystem("effect");
    system.startDelay = 0.5f;
    system.duration = 1;
    system.rateOverTime = 10;
    system.bursts = {{0, 5}, {0.5f, 5}};
    system.startLifetime = {2, 2};
    int finished = 0;
    system.finished.AddListener({system.GetObject(), [&] { ++finished; }});

    system.Play();
    RunSeconds(0.4);
    EXPECT_EQ(system.ParticleCount(), 0) << "nothing before the delay";
    // Now 0.6 s in, which is 0.1 s after the delay: the burst of 5 and 10 per second for 0.1 s
    // make 6.
    RunSeconds(0.2);
    EXPECT_EQ(system.ParticleCount(), 6) << "the first burst and a tenth of a second's rate";
    // At 1.6 s the emission has ended, as it ran from 0.5 to 1.5 s: two bursts of 5 and 10 by rate
    // make 20. The oldest particles live until 2.5 s, so none is missing yet.
    RunSeconds(1);
    EXPECT_NEAR(system.ParticleCount(), 20, 1) << "both bursts and a second's rate, then no more";
    EXPECT_TRUE(system.IsPlaying()) << "playing while its particles live";
    EXPECT_EQ(finished, 0);
    // The last particles leave at about 1.5 s and live 2 s, so at 3.6 s they are gone and the
    // system can finish.
    RunSeconds(2);
    EXPECT_FALSE(system.IsPlaying());
    EXPECT_EQ(system.ParticleCount(), 0);
    // A further second would show up a second call of the finished event.
    RunSeconds(1);
    EXPECT_EQ(finished, 1);

    // Without emission the rate and bursts let nothing out, but Emit still does.
    system.emissionEnabled = false;
    system.Play();
    // Long enough to pass the 0.5 s delay, after which the burst at 0 would have come out.
    RunSeconds(1);
    EXPECT_EQ(system.ParticleCount(), 0);
    system.Emit(3);
    EXPECT_EQ(system.ParticleCount(), 3);
}

TEST(ParticleSystem, ALoopingSystemBurstsEveryCycleUntilStopped) {
    ParticleSystem& system = AddSystem("effect");
    system.loop = true;
    system.duration = 0.5f;
    system.bursts = {{0, 2}};
    // Longer than the whole test, so the count shows what was emitted with no deaths to allow for.
    system.startLifetime = {10, 10};
    system.Play();
    RunSeconds(1.6);
    EXPECT_EQ(system.ParticleCount(), 8) << "cycles starting at 0, 0.5, 1 and 1.5 s";
    // Goes from 1.6 to 3.6 s in one step and crosses the cycle starts at 2, 2.5, 3 and 3.5 s: four
    // more bursts of 2.
    system.Simulate(2);
    EXPECT_EQ(system.ParticleCount(), 16) << "one long step passes every cycle on its way";
    system.Stop();
    RunSeconds(1);
    EXPECT_EQ(system.ParticleCount(), 16) << "no bursts once stopped";
}

Image Burst(uint64_t seed) {
    const SmallScreen screen;
    // Seeded before the system emits, as speed and size are drawn from ranges; a later seed would
    // leave those draws to chance.
    Random::Seed(seed);
    ParticleSystem& system = AddSystem("burst");
    system.bursts = {{0, 40}};
    system.startSpeed = {0.5f, 2};
    system.startSize = {0.3f, 0.8f};
    system.startColor = Color::FromBytes(255, 220, 120);
    system.startColorOther = Color::FromBytes(240, 160, 40);
    system.gravity = {0, -2};
    system.Play();
    RunSeconds(0.5);
    const Image image = screen.Capture();
    // Removed at once so that this burst is not in the next call's picture.
    system.GetObject()->DestroyImmediately();
    RunFrames(1);
    return image;
}

TEST(ParticleSystem, TheSameSeedGivesTheSameEffectDrawnInOneBatch) {
    const Image first = Burst(7);
    const Image again = Burst(7);
    const Image other = Burst(8);
    const auto bytes = [](const Image& image) {
        // The cast makes the whole product a size_t, so the four bytes per pixel are not
        // multiplied in int.
        return std::vector<uint8_t>(image.Data(), image.Data() + size_t(image.Width()) * image.Height() * 4);
    };
    EXPECT_EQ(bytes(first), bytes(again));
    EXPECT_NE(bytes(first), bytes(other));

    const SmallScreen screen;
    ParticleSystem& system = AddSystem("batched");
    Renderer& renderer = Service<Renderer>();
    const auto callsToDraw = [&] {
        // The counter runs on from earlier drawing, so the cost of one capture is the difference
        // around it.
        const int before = renderer.DrawCalls();
        screen.Capture();
        return renderer.DrawCalls() - before;
    };
    system.Emit(5);
    const int few = callsToDraw();
    system.Emit(200);
    EXPECT_EQ(callsToDraw(), few) << "more particles, no more draw calls";
}

TEST(Trail, FollowsItsObjectAndFadesAway) {
    const SmallScreen screen;
    const Handle<SceneObject> comet = SceneObject::Create("comet");
    Trail& trail = *comet->AddComponent<Trail>();
    trail.time = 0.5f;
    trail.startWidth = 0.6f;
    // Width and colour are the same at both ends, so the pixel check below does not depend on how
    // far along the ribbon it falls.
    trail.endWidth = 0.6f;
    trail.startColor = Color::FromBytes(250, 200, 90);
    trail.endColor = trail.startColor;
    for (int frame = 0; frame < 20; ++frame) {
        // Moved before each frame, from -3 to 2.7 in steps of 0.3, so the trail has a new place to
        // record each time.
        comet->localPosition = {-3 + frame * 0.3f, 0, 0};
        RunFrames(1);
    }
    EXPECT_GT(trail.PointCount(), 10);
    const Image drawn = screen.Capture();
    // Behind the object, in the ribbon's colour.
    EXPECT_TRUE(Near(drawn.Pixel(30, 30), trail.startColor));

    trail.emitting = false;
    // Outlasts the trail's 0.5 s, so even the newest point has aged away.
    RunSeconds(0.6);
    EXPECT_EQ(trail.PointCount(), 0) << "every point aged away";
    comet->localPosition = {2, 0, 0};
    trail.emitting = true;
    RunFrames(2);
    trail.Clear();
    EXPECT_EQ(trail.PointCount(), 0);
}

} // namespace
