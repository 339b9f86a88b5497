/*
 * Checks which asset groups are listed once content is open, in what order, and what becomes of a
 * group named twice. The first test writes a content folder, opens it through the shared library
 * and reads the shared configuration; the second fills a configuration by hand and builds its list
 * itself.
 */
#include "app/content/AssetConfig.h"
#include "app/content/AssetDownloadManager.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>

namespace {

std::vector<std::string> Names(const std::vector<AssetGroup>& groups) {
    std::vector<std::string> names;
    for (const AssetGroup& group : groups)
        names.push_back(group.name);
    return names;
}

// ASSERT_TRUE leaves only this helper, so after a failed open the failure is recorded and the
// calling test still runs on.
void OpenEmptyGroups(const TempFolder& temp, const std::vector<std::string>& names) {
    std::ofstream list(temp.Path() / "groups.json");
    list << "[";
    for (size_t i = 0; i < names.size(); ++i) {
        list << (i ? ", " : "") << '"' << names[i] << '"';
        std::ofstream(temp.Path() / (names[i] + ".manifest.json"))
            << R"({"group": ")" << names[i] << R"(", "version": 1, "bundles": []})";
    }
    list << "]";
    // Closing puts the buffered list on disk before Open reads it; each manifest stream is a
    // temporary that closes at the end of its own statement.
    list.close();
    ASSERT_TRUE(Service<ContentLibrary>().Open(temp.Path()));
}

TEST(AssetConfig, ListsThePreloadTheBaseAndTheRoomGroupsOfTheContent) {
    TempFolder temp;
    OpenEmptyGroups(temp, {"Room2", "Base", "Extras", "Preload", "Room1", "Roomy"});
    const AssetConfig& config = Service<AssetConfig>();
    EXPECT_EQ(config.baseAssetGroup->name, "Base");
    EXPECT_EQ(config.preloadAssetGroup->name, "Preload");
    // Preload comes before Base although the content lists it later, and the rooms keep the
    // content's order, so Room2 stays ahead of Room1.
    EXPECT_THAT(Names(config.GetAssetGroups()), testing::ElementsAre("Preload", "Base", "Room2", "Room1"));
    EXPECT_EQ(config.GetAssetGroup("Room1")->name, "Room1");
    EXPECT_FALSE(config.GetAssetGroup("Extras"));
    EXPECT_FALSE(config.GetAssetGroup("Roomy"));

    // Only listed groups are measured, and an unlisted one has nothing to download.
    LogCapture log;
    AssetDownloadManager& downloads = Service<AssetDownloadManager>();
    downloads.GetAllDownloadSizeAsync();
    EXPECT_FALSE(downloads.NeedDownload("Extras"));
    EXPECT_EQ(log.errors.size(), 1u);
}

TEST(AssetConfig, AGroupListedTwiceIsAConfigurationErrorAndTheFirstIsKept) {
    AssetConfig config;
    EXPECT_TRUE(config.GetAssetGroups().empty()) << "no content is open";
    config.baseAssetGroup = AssetGroup{"Base"};
    config.roomAssetGroups = {{"Room1"}, {"Base"}, {"Room3"}};
    LogCapture log;
    config.BuildAssetGroups();
    EXPECT_THAT(Names(config.GetAssetGroups()), testing::ElementsAre("Base", "Room1", "Room3"));
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("Base")));
}

} // namespace
