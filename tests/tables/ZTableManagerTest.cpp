// Loading the tables from the built content through the table manager, in both forms and with missing files.

#include "tables/ZTableManager.h"
#include "app/context/ApplicationContext.h"
#include "events/Match3.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "support/LogCapture.h"
#include "tables/Table.h"

#include <gmock/gmock.h>

namespace {

using testing::Contains;
using testing::HasSubstr;

// UseJsonConfig belongs to the whole process, so it is put back both before and after a test;
// TearDown runs even when an ASSERT has ended the test early. The tables come from the installed
// content, without which SetUp fails.
class TableManager : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        ApplicationContext::Instance().UseJsonConfig = false;
    }
    void TearDown() override { ApplicationContext::Instance().UseJsonConfig = false; }
};

TEST_F(TableManager, NamesFilesAfterTheTableTypeAndGroup) {
    // The group number appears twice, as folder and as suffix. The type name is kept whole, even
    // where it ends in a doubled "Config", and the JSON form adds "_json" to the folder.
    EXPECT_EQ(ZTableManager::BinFileName("tables", 0, "GameConfig"), "tables/0/GameConfig_0.bytes");
    EXPECT_EQ(ZTableManager::BinFileName("tables", 0, "LevelConfigConfig"), "tables/0/LevelConfigConfig_0.bytes");
    EXPECT_EQ(ZTableManager::JsonFileName("tables", 0, "AdConfig"), "tables_json/0/AdConfig_0.json.txt");
}

TEST_F(TableManager, LoadsEveryTableInBothFormsAlike) {
    LogCapture logs;
    ZTableManager& tables = ZTableManager::Instance();
    tables.ReloadTables("tables", 3);
    EXPECT_TRUE(logs.errors.empty()) << "a group without files reads group 0";
    // This reference keeps the binary row alive after the next load, so the identity check below
    // compares two living objects.
    const auto game = tables.CurrentGameConfig();
    ASSERT_TRUE(game);
    EXPECT_EQ(game, tables.GetGameConfigByID(1));
    EXPECT_FALSE(tables.GetGameConfigByID(2));
    // Taken before the second load, since that puts other rows into service.
    const size_t strings = Config::Table<Config::StringConfig>::Rows().size();
    const int32_t maxEnergy = game->MaxEnergy;

    ApplicationContext::Instance().UseJsonConfig = true;
    tables.ReloadTables("tables", 0);
    EXPECT_TRUE(logs.errors.empty());
    EXPECT_NE(tables.CurrentGameConfig(), game) << "the JSON form was read anew";
    EXPECT_EQ(tables.CurrentGameConfig()->MaxEnergy, maxEnergy);
    EXPECT_EQ(Config::Table<Config::StringConfig>::Rows().size(), strings);
    // Checks that the enum value finds the row whose text id is "SAND". Both sides are references,
    // so the very same row is meant, not an equal one.
    for (const auto& row : Config::Table<Config::M3GoalConfig>::Rows())
        if (row->Id == "SAND")
            EXPECT_EQ(tables.GetM3GoalByID(ZLvTarget::SAND), row);
}

TEST_F(TableManager, AMissingFileIsReportedOnceAndKeepsTheRowsInService) {
    ZTableManager& tables = ZTableManager::Instance();
    // A good load has to come first, or there would be no rows that the failing load could keep.
    tables.ReloadTables("tables", 0);
    const auto game = tables.CurrentGameConfig();
    LogCapture logs;
    tables.ReloadTables("elsewhere", 0);
    EXPECT_THAT(logs.errors, Contains(HasSubstr("Table Bin not found: GameConfig")));
    // Counts every line that mentions the table, so a second report in other words would be
    // noticed too.
    EXPECT_EQ(std::count_if(logs.errors.begin(), logs.errors.end(),
                            [](const std::string& line) { return line.find("GameConfig") != std::string::npos; }),
              1);
    EXPECT_EQ(tables.CurrentGameConfig(), game);
    EXPECT_FALSE(ZTableManager::LoadBinTable("elsewhere", 0, typeid(Config::AdConfig)));
}

// The line comes from the reader of the form asked for, also when all tables are loaded at once.
TEST_F(TableManager, AMissingFileIsReportedByTheReaderOfItsForm) {
    std::vector<std::string> members;
    // Both readers log the same text, so the member name in the entry is what tells them apart.
    // The observer writes into a local vector and must be removed before that vector goes; hence
    // no ASSERT stands in between.
    const int observer = Log::AddObserver([&](const Log::Entry& entry) {
        if (entry.text == "Table Bin not found: GameConfig")
            members.push_back(entry.where.Member());
    });
    ZTableManager::Instance().ReloadTables("elsewhere", 0);
    ApplicationContext::Instance().UseJsonConfig = true;
    ZTableManager::Instance().ReloadTables("elsewhere", 0);
    // The JSON switch is still on here, yet a direct call to the binary reader stays binary, which
    // gives the third name.
    ZTableManager::LoadBinTable("elsewhere", 0, typeid(Config::GameConfig));
    Log::RemoveObserver(observer);
    EXPECT_THAT(members, testing::ElementsAre("LoadBinTable", "LoadJsonTable", "LoadBinTable"));
}

} // namespace
