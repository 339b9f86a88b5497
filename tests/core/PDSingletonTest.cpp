/*
 * Checks which of several placed copies a PDSingleton registers as its instance, using a component
 * that counts its own hook calls. Place builds a copy, RunFrames lets creation and destruction
 * take effect, and the counters then show which copy was registered and how often. Later tests
 * cover the loss of either copy, copies that live across scenes, and the new search after the
 * quitting signal.
 */
#include "core/PDSingleton.h"
#include "platform/base/Application.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/ToolkitLog.h"

#include <gmock/gmock.h>
#include <memory>

namespace {

class Downloader : public PDSingleton<Downloader> {
public:
    int inits = 0;
    int awakes = 0;
    int updates = 0;
    // Whether Init found this copy awake already.
    bool awakeAtInit = false;

protected:
    void Init() override {
        ++inits;
        awakeAtInit = awakes > 0;
    }
    void PlimsaAwake() override { ++awakes; }
    void PlimsaUpdate() override { ++updates; }
};

Routine CountSteps(std::shared_ptr<int> steps) {
    for (;;) {
        ++*steps;
        co_await NextFrame();
    }
}

Handle<Downloader> Place(const char* name, bool liveAcrossScenes = false) {
    auto object = SceneObject::Create(name);
    // The object stays inactive while the component is added, so LiveAcrossScenes already has its
    // value when activation wakes the copy.
    object->SetActive(false);
    const Handle<Downloader> copy = object->AddComponent<Downloader>();
    copy->LiveAcrossScenes = liveAcrossScenes;
    object->SetActive(true);
    return copy;
}

TEST(PDSingleton, IsNeverMadeAndRegistersTheFirstCopy) {
    EXPECT_FALSE(Downloader::Instance());
    const Handle<Downloader> first = Place("first");
    const Handle<Downloader> second = Place("second");
    RunFrames(1);
    EXPECT_EQ(Downloader::Instance(), first);
    EXPECT_EQ(first->inits, 1);
    EXPECT_EQ(second->inits, 0);
    // Without LiveAcrossScenes a second copy is left alive, merely unregistered.
    EXPECT_TRUE(second);
}

TEST(PDSingleton, RunsTheToolkitHooksAndRoutinesOfItsInstance) {
    const Handle<Downloader> only = Place("only");
    EXPECT_EQ(only->awakes, 1);
    EXPECT_TRUE(only->awakeAtInit);
    const auto steps = std::make_shared<int>(0);
    only->StartPlimsaCoroutine(CountSteps(steps));
    RunFrames(3);
    EXPECT_EQ(only->updates, 3);
    // A lower bound, because the routine may take a step on being started, before the first of the
    // three frames.
    EXPECT_GE(*steps, 3);
}

TEST(PDSingleton, DestroyingAnUnregisteredCopyKeepsTheRegisteredOne) {
    const Handle<Downloader> first = Place("first");
    const Handle<Downloader> second = Place("second");
    second->GetObject()->Destroy();
    RunFrames(1);
    EXPECT_EQ(Downloader::Instance(), first);
    EXPECT_EQ(first->inits, 1);
}

TEST(PDSingleton, DestroyingTheRegisteredOneRegistersTheNextCopyFound) {
    const Handle<Downloader> first = Place("first");
    const Handle<Downloader> second = Place("second");
    // The frame after Destroy lets the removal finish before the instance is looked up.
    first->GetObject()->Destroy();
    RunFrames(1);
    EXPECT_EQ(Downloader::Instance(), second);
    EXPECT_EQ(second->inits, 1);
}

// The warning goes to the toolkit's logger, which is silent unless it is given a target, and not to the game's log.
TEST(PDSingleton, LaterCopiesOfOneThatLivesAcrossScenesAreDestroyed) {
    const Handle<Downloader> first = Place("first", true);
    const auto arrive = [] {
        Service<World>().ClearScene();
        const Handle<Downloader> copy = Place("copy", true);
        RunFrames(1);
        return copy;
    };
    {
        const LogCapture log;
        // The first copy outlives ClearScene, so the newcomer is destroyed within the frame and
        // its handle tests as empty.
        EXPECT_FALSE(arrive());
        EXPECT_THAT(log.lines, testing::Not(testing::Contains(testing::HasSubstr("Found duplicate of "))));
    }
    const ToolkitLog toolkit;
    EXPECT_FALSE(arrive());
    EXPECT_TRUE(first);
    EXPECT_EQ(Downloader::Instance(), first);
    ASSERT_EQ(toolkit.messages.size(), 1u);
    EXPECT_THAT(toolkit.messages[0], testing::StartsWith("Found duplicate of "));
    EXPECT_THAT(toolkit.messages[0], testing::EndsWith("::Downloader"));
    EXPECT_EQ(toolkit.levels[0], LogLevel::Warn);
}

TEST(PDSingleton, SearchesAgainAfterTheApplicationQuits) {
    const Handle<Downloader> first = Place("first", true);
    Service<Application>().quitting.Dispatch();
    EXPECT_EQ(Downloader::Instance(), first);
    // Init ran once when the copy was placed and runs again on the same copy after quitting, so
    // the count is 2 and not 1.
    EXPECT_EQ(first->inits, 2);
}

} // namespace
