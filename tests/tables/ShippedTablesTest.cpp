// The tables as the content build ships them: every table of the bundle, in the form the game reads, agreeing with
// its JSON form, and with the rows that the start of the game reads.

#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/content/ContentLibrary.h"
#include "schema/records/Common.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Store.h"
#include "schema/tables/Story.h"
#include "support/WireBytes.h"
#include "tables/Table.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace {

using Config::Table;

class ShippedTables : public testing::Test {
protected:
    void SetUp() override {
        const auto installed = ContentLibrary::FindInstalled();
        ASSERT_FALSE(installed.empty()) << "the built content is missing";
        ASSERT_TRUE(Service<ContentLibrary>().Open(installed));
    }

    template <class T>
    Ref<T> Load() {
        const std::string name(T::Schema().name);
        const AssetHandle file = Service<Assets>().Load<BytesAsset>("assets/arts/tables/0/" + name + "_0.bytes");
        EXPECT_TRUE(file->Succeeded()) << name << ": " << file->Error();
        const auto bytes = file->template Get<BytesAsset>();
        if (!bytes)
            return nullptr;
        EXPECT_FALSE(bytes->bytes.empty()) << name << ": an empty file reads as a missing one";
        const auto table = BackendSerializer::DeserializeRoot<T>(bytes->bytes);
        // Written in the game's own form, and the same as its JSON form.
        EXPECT_EQ(Hex(BackendSerializer::SerializeRoot(*table)), Hex(bytes->bytes)) << name;
        const AssetHandle json = Service<Assets>().Load<JsonAsset>("assets/arts/tables_json/0/" + name + "_0.json.txt");
        EXPECT_TRUE(json->Succeeded()) << name << ": " << json->Error();
        if (const auto value = json->template Get<JsonAsset>())
            EXPECT_EQ(ToJson(*table), value->value) << name;
        return table;
    }
};

TEST_F(ShippedTables, HoldEveryTableInServiceableForm) {
    Config::TableConfigs().ForEachTable([&](const auto& absent) {
        using T = typename std::remove_cvref_t<decltype(absent)>::element_type;
        if (const Ref<T> table = Load<T>())
            EXPECT_NO_THROW(Table<T>(table).Init(false)) << T::Schema().name;
    });
}

TEST_F(ShippedTables, HoldTheRowsThatTheStartReads) {
    Config::TableConfigs().ForEachTable([&](const auto& absent) {
        using T = typename std::remove_cvref_t<decltype(absent)>::element_type;
        if (const Ref<T> table = Load<T>())
            Table<T>(table).Init(false);
    });
    const auto game = Table<Config::GameConfig>::FindBy_Id(1);
    ASSERT_TRUE(game);
    EXPECT_EQ(Table<Config::GameConfig>::Rows().front(), game);
    EXPECT_GT(game->MaxEnergy, 0);
    EXPECT_GT(game->PerEnergyRecoverCd, 0);
    EXPECT_TRUE(Table<Config::StartupConfig>::FindBy_Id(1));
    EXPECT_TRUE(Table<Config::LevelGlobalConfig>::FindBy_Id(1));
    const auto fallback = Table<Config::AdsCountryConfig>::FindBy_Id(0);
    ASSERT_TRUE(fallback);
    EXPECT_TRUE(Table<Config::AdsItemConfig>::FindBy_Id(fallback->NromalID));
    const auto languages = Table<Config::StringConfig>::FindBy_Id("TID_LANGUAGE_AVAILABLE");
    ASSERT_TRUE(languages);
    EXPECT_NE(languages->En, "0");
    for (const char* feature : {"daily_quest", "monthly_sign_in", "seven_days_login"})
        EXPECT_TRUE(Table<Config::NewFeatureConfig>::FindBy_Id(feature)) << feature;
    EXPECT_FALSE(Table<Config::AutoNameConfig>::Rows().empty());
    EXPECT_FALSE(Table<Config::PlayerNameConfig>::Rows().empty());
}

// A calendar month takes its own row, with a reward for each of its days; a month without one is logged and the first
// row stands in for it.
TEST_F(ShippedTables, GiveEachMonthOfTheComingYearsItsSignInRowWithADayRewardForEachDay) {
    const Ref<Config::MonthlySignInConfig> months = Load<Config::MonthlySignInConfig>();
    ASSERT_TRUE(months);
    for (int year = 2026; year <= 2030; ++year)
        for (int month = 1; month <= 12; ++month) {
            const auto row = std::ranges::find_if(months->rows, [&](const auto& candidate) {
                return candidate->Year == year && candidate->Month == month;
            });
            ASSERT_NE(row, months->rows.end()) << year << "-" << month;
            const auto days = static_cast<size_t>(static_cast<unsigned>(
                std::chrono::year_month_day_last(std::chrono::year(year),
                                                 std::chrono::month_day_last(std::chrono::month(month)))
                    .day()));
            EXPECT_EQ((*row)->DayItemId.size(), days) << year << "-" << month;
            EXPECT_EQ((*row)->DayItemNum.size(), days) << year << "-" << month;
        }
}

// A daily quest counts only what the game announces to the quests: levels played and passed, pieces combined,
// boosters used before and during a level, the month's sign-in, and coins and gems spent. Any other kind would stand on
// the quest list for ever.
TEST_F(ShippedTables, GiveEveryDailyQuestAKindThatTheGameCounts) {
    const Ref<Config::DailyQuestConfig> quests = Load<Config::DailyQuestConfig>();
    ASSERT_TRUE(quests);
    ASSERT_FALSE(quests->rows.empty());
    const std::vector<int32_t> counted = {1, 2, 3, 4, 5, 6, 10, 11};
    for (const auto& row : quests->rows) {
        EXPECT_TRUE(std::ranges::find(counted, row->Type) != counted.end()) << row->Id << ": kind " << row->Type;
        EXPECT_GT(row->Param, 0) << row->Id;
    }
}

// A portrait that names no picture leaves its slot empty, and the story is told by nobody.
TEST_F(ShippedTables, GiveEveryStoryLineAPortraitThatExists) {
    const Ref<Config::StoryContentConfig> content = Load<Config::StoryContentConfig>();
    ASSERT_TRUE(content);
    for (const auto& row : content->rows) {
        EXPECT_FALSE(row->RolePrefab.empty()) << row->Id;
        for (const std::string& picture : row->RolePrefab)
            EXPECT_TRUE(Service<Assets>().Exists(typeid(BytesAsset), "assets/arts/" + picture + ".png"))
                << row->Id << ": " << picture;
    }
}

// The two-kind window sells one piece or a pack; the pack is the bargain, and one piece costs less than a pack.
TEST_F(ShippedTables, SellBoosterPacksForLessThanTheirPiecesOneByOne) {
    const Ref<Config::BoosterConfig> boosters = Load<Config::BoosterConfig>();
    ASSERT_TRUE(boosters);
    for (const auto& row : boosters->rows) {
        if (row->BuyNum < 2)
            continue;
        EXPECT_LT(row->BuyPriceS, row->BuyPrice) << row->Id;
        EXPECT_LT(row->BuyPrice, row->BuyPriceS * row->BuyNum) << row->Id;
    }
}

// The fewer-adverts window shows the first pack by its first place and the first two gem piles by their second, each
// with its row's price; with no pack in the table the window's pack stands unfilled, with a price of no product.
TEST_F(ShippedTables, OfferAPackAndTwoGemPilesInTheFewerAdvertsWindow) {
    const Ref<Config::IapStoreConfig> store = Load<Config::IapStoreConfig>();
    ASSERT_TRUE(store);
    int packs = 0;
    int piles = 0;
    for (const auto& row : store->rows) {
        // A pack on a timer or for beginners may have gone; one of them must always be there.
        if (row->GetRemoveAdsOrderByIndex(0) != 0 && row->LimitdTime < 1 && row->Type != "beginner")
            ++packs;
        if (row->GetRemoveAdsOrderByIndex(1) != 0)
            ++piles;
    }
    EXPECT_GE(packs, 1);
    EXPECT_GE(piles, 2);
}

// A skin piece adds to the skin its item names, and the mystery gift draws the mystery skin's pieces until that skin
// is whole, then from its pool: with no shipped skin behind the piece, or nothing in the pool, the gift never pays.
TEST_F(ShippedTables, GiveSkinPiecesToShippedSkinsAndTheMysteryGiftSomethingToDraw) {
    const Ref<Config::ItemConfig> items = Load<Config::ItemConfig>();
    const Ref<Config::SkinConfig> skins = Load<Config::SkinConfig>();
    const Ref<Config::GameConfig> game = Load<Config::GameConfig>();
    ASSERT_TRUE(items && skins && game);
    const auto skin = [&](const std::string& id) {
        return std::ranges::find_if(skins->rows, [&](const auto& row) { return std::to_string(row->Id) == id; }) !=
               skins->rows.end();
    };
    for (const auto& item : items->rows)
        if (item->Type == Common::ItemType::tile_skin)
            EXPECT_TRUE(skin(item->TypeParam)) << item->Id << " names skin " << item->TypeParam;
    for (const auto& row : skins->rows)
        if (row->mystery == 1)
            EXPECT_TRUE(std::ranges::any_of(items->rows,
                                            [&](const auto& item) {
                                                return item->Type == Common::ItemType::tile_skin &&
                                                       item->TypeParam == std::to_string(row->Id);
                                            }))
                << "no piece of the mystery skin " << row->Id;
    ASSERT_FALSE(game->rows.empty());
    EXPECT_FALSE(game->rows.front()->MySteryRewardPool.empty());
}

} // namespace
