/*
 * Checks where ZEraseConfig::segConfig() takes its timings from: a component on a live scene
 * object, an instance made from the shipped template, or built-in values. A LogCapture records
 * what each lookup logs, so a silent fallback can be told from a reported one.
 */
#include "match3/rules/timeline/ZSegmentConfig.h"

#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/World.h"
#include "support/Frames.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// Searches all captured lines, whatever their severity, so a count of 0 means that the text was
// not logged at all.
int WarningsAbout(const LogCapture& log, const std::string& text) {
    return static_cast<int>(std::ranges::count_if(
        log.lines, [&](const std::string& line) { return line.find(text) != std::string::npos; }));
}

// The scene's own object comes first and is asked again once it is gone; without one the shipped template serves.
TEST(SegmentTimings, TheScenesObjectComesFirstThenTheTemplate) {
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    const LogCapture log;
    const Handle<SceneObject> scene = SceneObject::Create(ZEraseConfig::SCENE_OBJECT);
    const Handle<ZSegmentConfig> own = scene->AddComponent<ZSegmentConfig>();
    // The 5 differs from the built-in 2, so the read below can't pass on a default.
    own->FALL_INTERVAL = 5;
    EXPECT_EQ(&ZEraseConfig::segConfig(), own.Get());
    EXPECT_EQ(ZEraseConfig::segConfig().FALL_INTERVAL, 5u);

    // The component must be gone before the next call, which then has to look again instead of
    // returning the old address.
    scene->DestroyImmediately();
    const ZSegmentConfig& shipped = ZEraseConfig::segConfig();
    EXPECT_EQ(shipped.FALL_INTERVAL, ZSegmentConfig().FALL_INTERVAL);
    EXPECT_EQ(shipped.Shuff_Animation_Seg, ZSegmentConfig().Shuff_Animation_Seg);
    const Handle<SceneObject> made = FindObject(ZEraseConfig::SCENE_OBJECT);
    ASSERT_TRUE(made) << "the template's instance";
    EXPECT_EQ(made->GetComponent<ZSegmentConfig>().Get(), &shipped);
    EXPECT_EQ(WarningsAbout(log, "built-in timings"), 0);
    EXPECT_TRUE(log.errors.empty());
}

TEST(SegmentTimings, WithNeitherTheBuiltInValuesServeAndTheLogSaysSoOnce) {
    const LogCapture log;
    const ZSegmentConfig& config = ZEraseConfig::segConfig();
    EXPECT_EQ(config.Normal_Element_Erase_Seg, 20u);
    EXPECT_EQ(config.FALL_INTERVAL, 2u);
    // The second lookup yields the same object and adds no second warning.
    EXPECT_EQ(&ZEraseConfig::segConfig(), &config);
    EXPECT_EQ(WarningsAbout(log, "built-in timings"), 1);
    EXPECT_TRUE(log.errors.empty());
}

} // namespace
