/*
 * Pins how tile layouts are read from JSON, written back, refused and checked. Parse either
 * returns a layout or logs one error carrying the name it was given and returns an empty Ref.
 * Problems is a second step on a layout that did parse, so an unfit layout still comes back from
 * Parse and lists its faults there. The last test puts the JSON files of the content folder
 * through both steps.
 */
#include "tile/M3LevelLayout.h"
#include "support/LogCapture.h"

#include <filesystem>
#include <fstream>
#include <gmock/gmock.h>

namespace {

using testing::HasSubstr;

// The second layer has no "p" and an empty tile list, yet it still counts as a layer, and the tile
// total is 3 + 0 = 3.
TEST(M3LevelLayoutTest, ReadsLayersTilesAndGroups) {
    const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(
        R"({"p":[0,0,0],"lockNum":4,"levelConfigId":7,"l":[{"p":[0,0,0],"t":[[0,0],[100,0,0],[200,0,0,3]]},{"t":[]}]})",
        "heart");
    ASSERT_TRUE(layout);
    EXPECT_EQ(layout->lockNum, 4);
    EXPECT_EQ(layout->levelConfigId, 7);
    ASSERT_EQ(layout->l.size(), 2u);
    EXPECT_EQ(layout->l[0].t.at(2), (std::vector<int>{200, 0, 0, 3}));
    EXPECT_EQ(layout->TileCount(), 3);
    // What the editor writes reads back the same.
    const Ref<M3LevelLayout> again = M3LevelLayout::FromJson(layout->ToJson(), "heart");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->l[0].t, layout->l[0].t);
}

TEST(M3LevelLayoutTest, RefusesMalformedLayoutsNamingThem) {
    const struct {
        const char* text;
        const char* reason;
    } cases[] = {
        {"{not json", "not JSON"},
        {"[1,2]", "not an object"},
        {R"({"lockNum":0})", "no layer list"},
        {R"({"l":[{"p":[0,0,0]}]})", "no tile list"},
        {R"({"l":[{"t":[[100]]}]})", "fewer than two numbers"},
        {R"({"l":[{"t":[[100,"a"]]}]})", "whole numbers"},
        {R"({"l":[{"t":[[1.5,0]]}]})", "whole numbers"},
        {R"({"lockNum":"5","l":[]})", "lockNum"},
    };
    for (const auto& bad : cases) {
        // Each case gets a fresh capture; with a shared one the errors of earlier cases would add
        // up and the count of one would fail.
        LogCapture log;
        EXPECT_FALSE(M3LevelLayout::Parse(bad.text, "layout_12")) << bad.text;
        ASSERT_EQ(log.errors.size(), 1u) << bad.text;
        EXPECT_THAT(log.errors[0], HasSubstr("layout_12")) << bad.text;
        EXPECT_THAT(log.errors[0], HasSubstr(bad.reason)) << bad.text;
    }
}

TEST(M3LevelLayoutTest, RefusesAMissingFileNamingIt) {
    LogCapture log;
    EXPECT_FALSE(M3LevelLayout::Load(999));
    ASSERT_FALSE(log.errors.empty());
    EXPECT_THAT(log.errors.back(), HasSubstr("LeveLayout/999.json"));
}

TEST(M3LevelLayoutTest, ChecksWhatAShippedLayoutNeeds) {
    const struct {
        const char* text;
        const char* problem;
    } cases[] = {
        {R"({"l":[{"t":[[0,0],[100,0]]}]})", "not a multiple of 3"},
        {R"({"l":[{"t":[[0,0],[100,0],[0,0]]}]})", "two tiles at 0,0"},
        {R"({"l":[{"t":[[0,0],[100,0],[125,0]]}]})", "off the grid"},
        {R"({"l":[{"t":[[-500,0],[0,0],[500,0]]}]})", "wide"},
        {R"({"l":[{"t":[[0,-400],[0,0],[0,400]]}]})", "tall"},
        {R"({"l":[]})", "no tiles"},
    };
    // These texts must parse, because the fault is for Problems to find. Contains leaves room for
    // other problems beside the expected one. The grid case fails on x 125, while 50 and 150 pass
    // in the stacked layout below.
    for (const auto& bad : cases) {
        const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(bad.text, "check");
        ASSERT_TRUE(layout) << bad.text;
        EXPECT_THAT(layout->Problems(), testing::Contains(HasSubstr(bad.problem))) << bad.text;
    }
    // The same cell on two layers is how tiles stack.
    const Ref<M3LevelLayout> sound =
        M3LevelLayout::Parse(R"({"l":[{"t":[[0,0],[100,0],[200,0]]},{"t":[[0,0],[50,0],[150,0]]}]})", "ok");
    EXPECT_THAT(sound->Problems(), testing::IsEmpty());
}

} // namespace

namespace {

TEST(M3LevelLayoutTest, EveryShippedLayoutIsSound) {
    const std::filesystem::path folder = std::filesystem::path(TESTS_DIR) / ".." / "content" / "base" / "LeveLayout";
    int checked = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream file(entry.path());
        const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(text, entry.path().filename().string());
        ASSERT_TRUE(layout) << entry.path();
        EXPECT_THAT(layout->Problems(), testing::IsEmpty()) << entry.path();
        ++checked;
    }
    // The floor keeps the test from passing on an empty folder, where the loop would check
    // nothing.
    EXPECT_GE(checked, 20);
}

} // namespace
