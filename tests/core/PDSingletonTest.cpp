#include "core/PDSingleton.h"
#include "platform/base/Application.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

class Downloader : public PDSingleton<Downloader> {
public:
    int inits = 0;

protected:
    void Init() override { ++inits; }
};

Handle<Downloader> Place(const char* name, bool liveAcrossScenes = false) {
    auto object = SceneObject::Create(name);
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
    EXPECT_TRUE(second);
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
    first->GetObject()->Destroy();
    RunFrames(1);
    EXPECT_EQ(Downloader::Instance(), second);
    EXPECT_EQ(second->inits, 1);
}

TEST(PDSingleton, LaterCopiesOfOneThatLivesAcrossScenesAreDestroyed) {
    const LogCapture log;
    const Handle<Downloader> first = Place("first", true);
    Service<World>().ClearScene();
    const Handle<Downloader> copy = Place("copy", true);
    RunFrames(1);
    EXPECT_TRUE(first);
    EXPECT_FALSE(copy);
    EXPECT_EQ(Downloader::Instance(), first);
    EXPECT_THAT(log.lines, testing::Contains(testing::StartsWith("Found duplicate of ")));
    EXPECT_THAT(log.lines, testing::Contains(testing::EndsWith("::Downloader")));
}

TEST(PDSingleton, SearchesAgainAfterTheApplicationQuits) {
    const Handle<Downloader> first = Place("first", true);
    Service<Application>().quitting.Dispatch();
    EXPECT_EQ(Downloader::Instance(), first);
    EXPECT_EQ(first->inits, 2);
}

} // namespace
