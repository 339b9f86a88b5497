// The choice of the advert settings row by platform, country, advert group and payment time.

#include "tables/ZStrategyConfig.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "playerdata/ZUserData.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tables/Table.h"

#include <gtest/gtest.h>

namespace {

struct Country {
    int32_t id;
    std::string country;
    int32_t userValue;
    int32_t platform;
};

// Serves a country table and a matching advert table. Country row n points to advert item 100 + n
// through NromalID, so the chosen item's id tells which country row won: 102 means row 2.
void PutCountries(const std::vector<Country>& countries) {
    auto table = MakeRef<Config::AdsCountryConfig>();
    for (const Country& c : countries) {
        auto row = MakeRef<Config::AdsCountryConfig::Row>();
        row->Id = c.id;
        row->Country = c.country;
        row->userValue = c.userValue;
        row->platform = c.platform;
        row->NromalID = 100 + c.id;
        table->rows.push_back(row);
    }
    Config::Table<Config::AdsCountryConfig>(table).Init(false);
    auto items = MakeRef<Config::AdsItemConfig>();
    for (const Country& c : countries) {
        auto row = MakeRef<Config::AdsItemConfig::Row>();
        row->Id = 100 + c.id;
        items->rows.push_back(row);
    }
    Config::Table<Config::AdsItemConfig>(items).Init(false);
}

TEST(ZStrategyConfig, ChoosesTheCountryRowByCountryThenAdvertGroup) {
    PlayerDataWorld world;
    LogCapture logs;
    PutCountries({{0, "", 0, 0}, {1, "DE", 2, 1}, {2, "DE", 0, 1}, {3, "FR", 2, 1}});
    const auto userData = ZGameRuntime::UserData();
    // Dates the account at the server's present second, so its age is zero in all the cases.
    userData->userCreatTime(ServerTimeTranslator::Instance().ServerUnixTimestampSecond());
    struct Case {
        std::string country;
        int32_t group;
        int32_t item;
    };
    // Germany has no row for group 3 and falls to its row with userValue 0 (item 102); group 2 has
    // its own row (101). Japan has no row at all and gets the blank-country row 0, although the
    // French row matches its group.
    for (const Case& c : {Case{"DE", 3, 102}, Case{"DE", 2, 101}, Case{"JP", 2, 100}}) {
        userData->UserAdGroup(c.group);
        userData->ServerCountry(c.country);
        ASSERT_TRUE(ZStrategyConfig::AdsStrategyConfig()) << c.country;
        EXPECT_EQ(ZStrategyConfig::AdsStrategyConfig()->Id, c.item) << c.country << " " << c.group;
    }
    PutCountries({{5, "US", 0, 1}});
    // The user is still from JP in group 2, which fits neither field of the new row. The choice is
    // asked for by hand after the tables change.
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
    EXPECT_EQ(ZStrategyConfig::AdsStrategyConfig()->Id, 105) << "the one row of the platform";
}

TEST(ZStrategyConfig, AnItemIdWithoutAnAdvertRowKeepsTheBlankRow) {
    PlayerDataWorld world;
    LogCapture logs;
    PutCountries({{5, "US", 0, 1}});
    // Takes away item 105, to which the country row points. The choice must then be a row with Id
    // 0 and a logged error, not a null reference.
    Config::Table<Config::AdsItemConfig>(MakeRef<Config::AdsItemConfig>()).Init(false);
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
    ASSERT_TRUE(ZStrategyConfig::AdsStrategyConfig());
    EXPECT_EQ(ZStrategyConfig::AdsStrategyConfig()->Id, 0);
    EXPECT_FALSE(logs.errors.empty());
}

} // namespace
