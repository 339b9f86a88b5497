/*
 * Exercises scene components and animation helpers by building small scene objects, running frames
 * and reading back transforms, viewports, promises and signals. Expected values follow from
 * elapsed game time, which is why the tolerances are about one frame's worth of movement.
 * Components are either added and configured in code or made from a JSON template, and both ways
 * must end in the same fields. Time scale and the template services are shared by the whole
 * process, so a test that changes the scale must put it back.
 */
#include "toolkit/animation/SceneComponents.h"
#include "platform/animation/Animator.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/render/Camera.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::Pair;

// A routine needs a component to run on; this one adds no behaviour of its own.
struct Host : Component {};

TEST(SceneComponents, AValueAnimationReportsEachFrameThenItsEnd) {
    std::vector<std::pair<float, bool>> steps;
    Routine routine = KTAnimationUtils::AnimateValue(
        0.5f, [&steps](float progress, bool done) { steps.emplace_back(progress, done); });
    const Handle<SceneObject> host = SceneObject::Create("host");
    // At this scale a frame advances game time by about 0.2 s, or 0.4 of the half-second
    // animation. The steps are therefore 0, 0.4, 0.8 and then 1, because 1.2 is capped and
    // reported with the done flag.
    Time::SetScale(12);
    host->AddComponent<Host>()->StartRoutine(std::move(routine));
    RunFrames(4);
    // Reset before the first ASSERT, since a failing ASSERT leaves the test at once and would pass
    // the scale on to later tests.
    Time::SetScale(1);
    ASSERT_EQ(steps.size(), 4u);
    EXPECT_THAT(steps[0], Pair(0.f, false));
    EXPECT_NEAR(steps[1].first, 0.4f, 1e-4);
    EXPECT_NEAR(steps[2].first, 0.8f, 1e-4);
    EXPECT_THAT(steps[3], Pair(1.f, true));
}

TEST(SceneComponents, AStateBehaviourSignalsEntryAndExitAndSettlesItsPromises) {
    const Handle<SceneObject> object = SceneObject::Create("door");
    const Handle<Animator> animator = object->AddComponent<Animator>();
    animator->states = {{"Closed", "", 1, {}}, {"Open", "", 1, {}}};
    const Handle<BasicAnimationState> open = object->AddComponent<BasicAnimationState>();
    // The behaviour reacts only to the state named here, so entering Closed adds nothing to the
    // list of signals.
    open->_stateName = "Open";
    EXPECT_FALSE(open->LoadedPromise.IsPending());
    const int32_t hash = AnimatorStateInfo::StringToHash("Open");
    // Both promises are requested before the state is played, so the test can watch each of them
    // go from pending to resolved.
    const Promise<void> entered = open->GetEnterPromise(hash);
    const Promise<void> exited = open->GetExitPromise(hash);
    EXPECT_FALSE(entered.IsResolved());
    std::vector<std::string> seen;
    open->EnterSignal.AddListener(
        {Unowned, [&seen](Animator*, const AnimatorStateInfo& info, int) { seen.push_back("enter " + info.name); }});
    open->ExitSignal.AddListener(
        {Unowned, [&seen](Animator*, const AnimatorStateInfo& info, int) { seen.push_back("exit " + info.name); }});

    animator->Play("Open");
    EXPECT_TRUE(open->IsPlaying());
    EXPECT_TRUE(entered.IsResolved());
    // Entering settles the enter promise alone; the exit promise has to wait until another state
    // is played.
    EXPECT_TRUE(open->GetExitPromise(hash).IsPending());
    animator->Play("Closed");
    EXPECT_FALSE(open->IsPlaying());
    EXPECT_TRUE(exited.IsResolved());
    EXPECT_THAT(seen, ElementsAre("enter Open", "exit Open"));
    // Once settled, the next request makes a fresh promise.
    EXPECT_TRUE(open->GetEnterPromise(hash).IsPending());
    EXPECT_EQ(AnimatorStateInfoUtils::FindStateName({"Open", hash}, {"Closed", "Open"}), "Open");
    // The result is taken from the candidate names, so a state whose name is not among them gives
    // no value.
    EXPECT_EQ(AnimatorStateInfoUtils::FindStateName({"Open", hash}, {"Closed"}), std::nullopt);
}

TEST(SceneComponents, TheLetterboxKeepsTheWantedAspect) {
    const Handle<Camera> camera = SceneObject::Create("eye")->AddComponent<Camera>();
    // The render target sets the camera's size, which makes the result independent of the window.
    // 400 by 300 is 1.333, narrower than 1.778, so the height shrinks to 1.333 / 1.778 = 0.75 and
    // half of the remaining 0.25 becomes the offset y.
    camera->targetTexture = Texture::CreateTarget(400, 300);
    const Handle<CameraAspectRatioChanger> changer = camera->GetObject()->AddComponent<CameraAspectRatioChanger>();
    changer->ChangeAspectRatio(16.f / 9);
    EXPECT_NEAR(camera->viewport.y, 0.125f, 1e-4);
    EXPECT_NEAR(camera->viewport.height, 0.75f, 1e-4);
    // Now the target is wider than wanted, at 2 to 1, so the bars move to the sides: the width is
    // 1.778 / 2 = 0.889 and x is half the rest, 0.0556.
    camera->targetTexture = Texture::CreateTarget(400, 200);
    changer->ChangeAspectRatio(16.f / 9);
    EXPECT_NEAR(camera->viewport.x, 0.0556f, 1e-3);
    EXPECT_NEAR(camera->viewport.width, 0.889f, 1e-3);
    // A ratio of 0 means no letterbox and gives back the full viewport.
    changer->ChangeAspectRatio(0);
    EXPECT_EQ(camera->viewport, (Rect{0, 0, 1, 1}));
}

TEST(SceneComponents, AnEmitterSendsWholeGroupsAndTakesObjectsBackPastTheirDistance) {
    Service<TemplateLibrary>().Add("Leaf", Json{{"name", "leaf"}});
    const Handle<SceneObject> object = SceneObject::Create("wind");
    const Handle<PooledObjectEmitter> emitter = object->AddComponent<PooledObjectEmitter>();
    emitter->_prefabToEmit = "Leaf";
    emitter->_minEmissionGroupSize = 2;
    emitter->_maxEmissionGroupSize = 5;
    // Equal limits make the delay fixed, while the group size still varies, so the checks below
    // use bounds and not exact counts.
    emitter->_minEmissionDelay = emitter->_maxEmissionDelay = 0.1f;
    emitter->_maxTotalEmittedObjects = 6;
    emitter->_emissionSpeed = 4;
    emitter->_maxDistance = 1;
    emitter->_heightCurve = ValueCurve({{0, 0}, {1, 2}});
    std::vector<size_t> counts;
    for (int frame = 0; frame < 40; ++frame) {
        RunFrames(1);
        counts.push_back(emitter->Emitted().size());
    }
    // Groups of 2 to 4 go out until 6 or more are out; the first ones come back after a quarter of a second.
    EXPECT_GE(*std::max_element(counts.begin(), counts.end()), 2u);
    // The total is tested before a group goes out, and groups go out whole: with 5 out, a group of
    // 4 may still follow, which makes 9.
    EXPECT_LE(*std::max_element(counts.begin(), counts.end()), 9u);
    for (const PooledObjectEmitter::EmittedObject& leaf : emitter->Emitted()) {
        const Vec3 at = leaf.Transform->Position();
        // Distance counts on the ground plane only, since the height curve moves y. The extra 0.1
        // covers the last step past the limit: at speed 4, a sixtieth of a second moves an object
        // 0.07.
        EXPECT_LE(glm::distance(Vec2(at.x, at.z), Vec2(leaf.OriginPosition.x, leaf.OriginPosition.z)), 1.1f);
    }
    // Objects taken back must return to the pool for reuse and not be destroyed.
    EXPECT_GT(Service<TemplatePools>().IdleCount("Leaf"), 0);
}

TEST(SceneComponents, RotationsTurnAndLock) {
    const Handle<SceneObject> object = SceneObject::Create("fan");
    object->localRotation = {10, 20, 30};
    object->AddComponent<RotateObject>()->_anglesPerSecond = {60, 60, 60};
    const Handle<RotationLock> lock = object->AddComponent<RotationLock>();
    lock->_lockX = true;
    RunSeconds(1);
    // The rotation also turns x, so it stays at 10 only because the lock puts it back. The free y
    // axis goes from 20 to about 80 in one second.
    EXPECT_FLOAT_EQ(object->localRotation.x, 10);
    EXPECT_NEAR(object->localRotation.y, 80, 1.5);
}

TEST(SceneComponents, ADesignedObjectCarriesTheComponentsWithTheirSettings) {
    // The keys are the component type names and their field names. With a total of 0 the emitter
    // never sends anything, so this test needs no Leaf objects.
    Service<TemplateLibrary>().Add("Mill", Json::parse(R"({"name": "mill", "components": {
        "RotateObject": {"_anglesPerSecond": [0, 90, 0]},
        "RotationLock": {"_lockZ": true},
        "PooledObjectEmitter": {"_prefabToEmit": "Leaf", "_maxDistance": 4, "_maxTotalEmittedObjects": 0,
                                "_heightCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 2}]}},
        "DisableObjectCallback": {}}})"));
    const Handle<SceneObject> mill = Service<TemplateLibrary>().Instantiate("Mill");
    const Handle<PooledObjectEmitter> emitter = mill->GetComponent<PooledObjectEmitter>();
    ASSERT_TRUE(emitter);
    EXPECT_EQ(emitter->_prefabToEmit, "Leaf");
    EXPECT_FLOAT_EQ(emitter->_maxDistance, 4);
    EXPECT_FLOAT_EQ(emitter->_heightCurve.Evaluate(1), 2);
    // The template does not mention the speed, so the field keeps its default.
    EXPECT_EQ(emitter->_emissionSpeed, 1);
    ASSERT_TRUE(mill->GetComponent<RotationLock>());
    EXPECT_TRUE(mill->GetComponent<RotationLock>()->_lockZ);

    // The lock holds the angle the object was made with.
    mill->localRotation.z = 15;
    RunSeconds(1);
    EXPECT_NEAR(mill->localRotation.y, 90, 2);
    // The template gives no rotation, so the locked angle is 0 and the 15 set above is undone.
    EXPECT_FLOAT_EQ(mill->localRotation.z, 0);
    EXPECT_TRUE(emitter->Emitted().empty());
    // An animation event reaches the switch by its handler's name.
    const Handle<DisableObjectCallback> off = mill->GetComponent<DisableObjectCallback>();
    ASSERT_TRUE(off);
    // A true result means that a handler of that name was found; the next check shows that it
    // really switched the object off.
    EXPECT_TRUE(ComponentType::Of(*off)->CallHandler(*off, "DisableGameObject"));
    EXPECT_FALSE(mill->IsActiveInHierarchy());
}

} // namespace
