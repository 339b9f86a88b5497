/*
 * Checks when a ZSingleton is made on demand and which instance wins when several are placed. The
 * small classes each take one variant: plain, marked as never made, derived from a marked class,
 * and a view that needs a root.
 */
#include "core/ZSingleton.h"
#include "support/Frames.h"

#include <gmock/gmock.h>

namespace {

class AudioManager : public ZSingleton<AudioManager> {};
class UICamera : public ZSingleton<UICamera>, public NeverMadeOnDemand {};
class WideUICamera : public UICamera {};
class RootView : public ZSingletonView<RootView> {};

TEST(Singleton, IsMadeOnDemandOnceUnlessMarked) {
    const Handle<AudioManager> made = AudioManager::Instance();
    ASSERT_TRUE(made);
    EXPECT_THAT(made->GetObject()->name, testing::EndsWith("::AudioManager"));
    EXPECT_EQ(AudioManager::Instance(), made);
    // A single root shows that the second lookup made no further object.
    EXPECT_EQ(Service<World>().Roots().size(), 1u);

    EXPECT_FALSE(UICamera::Instance());
    // The mark also counts when it is inherited through UICamera.
    EXPECT_FALSE(ZSingleton<WideUICamera>::Instance());
    const Handle<UICamera> placed = SceneObject::Create("camera")->AddComponent<UICamera>();
    EXPECT_EQ(UICamera::Instance(), placed);
}

TEST(Singleton, NewestInstanceWinsFromTheNextFrame) {
    const Handle<AudioManager> older = SceneObject::Create("older")->AddComponent<AudioManager>();
    RunFrames(1);
    const Handle<AudioManager> newer = SceneObject::Create("newer")->AddComponent<AudioManager>();
    // Within the frame of its arrival the newer one does not answer yet; the next frame destroys
    // the older one.
    EXPECT_EQ(AudioManager::Instance(), older);
    RunFrames(1);
    EXPECT_FALSE(older);
    EXPECT_EQ(AudioManager::Instance(), newer);
}

TEST(Singleton, InstancesSetUpInOneFrameAllSurvive) {
    const Handle<AudioManager> first = SceneObject::Create("first")->AddComponent<AudioManager>();
    const Handle<AudioManager> second = SceneObject::Create("second")->AddComponent<AudioManager>();
    RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_TRUE(second);
    // Neither was there a frame earlier, so none is replaced and the first keeps answering.
    EXPECT_EQ(AudioManager::Instance(), first);
}

TEST(Singleton, RootViewIsMadeOnlyUnderTheGameRoot) {
    EXPECT_FALSE(RootView::Instance());
    const Handle<SceneObject> root = SceneObject::Create("root");
    // Until this is set, asking for the view gives an empty handle.
    Service<SingletonViewRoot>().root = root;
    const Handle<RootView> view = RootView::Instance();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->GetObject()->Parent(), root);
}

} // namespace
