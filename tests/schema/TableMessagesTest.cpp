/*
 * Checks the bytes that table records are written to against hex spelled out by hand, then the
 * lookups that rows offer on top of their columns. The byte cases sit in one array, each with a
 * function that builds its record, and a parameterised test writes, compares, reads back and
 * writes again. The separate tests cover what one fixed byte string shows badly: list encodings,
 * the large game settings row, joining and unknown fields in the bundle, and access by position,
 * name or number. Rows remember their columns at the first lookup, so a test has to fill a row
 * before it asks.
 */
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Client.h"
#include "schema/tables/Daily.h"
#include "schema/tables/Game.h"
#include "schema/tables/Gifts.h"
#include "schema/tables/Home.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "schema/tables/Story.h"
#include "schema/tables/TableConfigs.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

#include <functional>
#include <set>

namespace {

using namespace BackendSerializer;
using testing::ElementsAre;
using testing::HasSubstr;

// The record comes from a function rather than a ready object, so nothing is built during static
// initialisation and every call gives a new record. The expected bytes are hex text with spaces,
// which Bytes() turns into raw bytes.
struct TableBytes {
    const char* what;
    std::function<Ref<Message>()> build;
    const char* bytes;
};

// T is named by the caller and Fill is deduced. The filler is copied into the returned function
// because that function outlives this call. The copy is const there, so a filler declared mutable
// would not compile.
template <class T, class Fill>
std::function<Ref<Message>()> With(Fill fill) {
    // The reference is converted to the base type last, so the filler still sees the concrete
    // record and can set its columns.
    return [fill] {
        auto record = MakeRef<T>();
        fill(*record);
        return Ref<Message>(record);
    };
}

// For records left as their constructor made them. The expected bytes then show which columns are
// written even at zero and which are left out.
template <class T>
std::function<Ref<Message>()> Fresh() {
    return [] { return Ref<Message>(MakeRef<T>()); };
}

// Builds a table with one row. AdGroups(1, "g1") becomes the column name under field 1 (0A 09 and
// nine letters), then the row under field 2 (12 06 08 01 12 02 67 31).
Ref<Config::UserAdGroupConfig> AdGroups(int32_t id, std::string publishId) {
    auto table = MakeRef<Config::UserAdGroupConfig>();
    table->server_use = {"PublishId"};
    auto row = MakeRef<Config::UserAdGroupConfig::Row>();
    row->Id = id;
    row->PublishId = std::move(publishId);
    table->rows.push_back(row);
    return table;
}

// Whole records, which pin the field numbers and kinds of the columns they touch.
const TableBytes wholeRecords[] = {
    {"an item row of the booster kind", With<Config::ItemConfig::Row>([](auto& row) {
         // The kind is written as its number: 18 0B is column 3 with booster as 11. In 22 0A the
         // second byte is the text length, ten letters.
         row.Id = 5;
         row.Type = Common::ItemType::booster;
         row.TypeParam = "auto_match";
     }),
     "08 05 18 0B 22 0A 61 75 74 6F 5F 6D 61 74 63 68"},
    {"a skin row", With<Config::SkinConfig::Row>([](auto& row) {
         // A flag takes one varint byte like a number: 30 01 is column 6 set to 1.
         row.Id = 3;
         row.NeedCount = 10;
         row.IsOpen = true;
         row.mystery = 1;
     }),
     "08 03 10 0A 20 01 30 01"},
    {"an advert settings row has no column 3", Fresh<Config::AdsConfig::Row>(),
     "08 00 10 00 20 00 28 00 30 00 38 00 40 00 48 00 50 00 58 00 60 00 68 00 70 00 78 00 80 01 00"},
    {"a booster row with its text key empty", Fresh<Config::BoosterConfig::Row>(),
     "18 00 20 00 28 00 68 00 70 00 78 00 80 01 00 88 01 00 90 01 00"},
    {"an activity row has no columns 5 and 6", Fresh<Config::ActivityConfig::Row>(), "08 00 10 00 18 00 38 00 40 00"},
    {"a start-up row", Fresh<Config::StartupConfig::Row>(), "08 00 10 00"},
    {"a screen scaler row", Fresh<Config::ScreenScalerConfig::Row>(), "08 00 10 00 18 00 22 00"},
    {"an audio row without texts", Fresh<Config::AudioConfig::Row>(), "08 00 18 00 30 00 38 00 40 00 48 00 50 00"},
    {"a player name row with one name", With<Config::PlayerNameConfig::Row>([](auto& row) { row.EN_NAME = "Ann"; }),
     "08 00 12 03 41 6E 6E"},
    {"a level sequence row keyed by its count",
     With<Config::LevelCountConfig::Row>([](auto& row) { row.LevelCount = 7; }), "08 07 10 00 1A 00"},
    {"a level row without note and state", Fresh<Config::LevelConfigConfig::Row>(),
     "08 00 10 00 18 00 32 00 38 00 40 00"},
    {"a stage row without its award", Fresh<Config::StageRewardItemConfig::Row>(), "08 00 10 00 20 00"},
    {"a feature row keyed by text", With<Config::NewFeatureConfig::Row>([](auto& row) { row.Id = "daily_quest"; }),
     "0A 0B 64 61 69 6C 79 5F 71 75 65 73 74 18 00 20 00 40 00"},
    {"an empty table in the bundle's first field",
     With<Config::TableConfigs>([](auto& bundle) { bundle.Ad = MakeRef<Config::AdConfig>(); }), "0A 00"},
    {"the bundle's headers for fields 17, 61 and 64", With<Config::TableConfigs>([](auto& bundle) {
         // A header is the field number times 8 plus 2 for length-delimited data, as a varint.
         // Field 17 gives 138, or 8A 01; field 61 gives 490, or EA 03; field 64 gives 514, or 82
         // 04. The 00 after each is the length of an empty table.
         bundle.Item = MakeRef<Config::ItemConfig>();
         bundle.UserAdGroup = MakeRef<Config::UserAdGroupConfig>();
         bundle.MakeOverScene = MakeRef<Config::MakeOverSceneConfig>();
     }),
     "8A 01 00 EA 03 00 82 04 00"},
    {"a table inside the bundle",
     With<Config::TableConfigs>([](auto& bundle) { bundle.UserAdGroup = AdGroups(1, "g1"); }),
     "EA 03 13 0A 09 50 75 62 6C 69 73 68 49 64 12 06 08 01 12 02 67 31"},
};

// Adds no state of its own; it only ties the test body to the parameter type, so that GetParam()
// returns one entry of the array.
class TableWritesBytes : public testing::TestWithParam<TableBytes> {};

TEST_P(TableWritesBytes, AsTheColumnsSay) {
    const Ref<Message> built = GetParam().build();
    // Through this base reference typeid yields the class of the object itself, not Message. That
    // is how the read below finds the right record type without the case naming it.
    const Message& record = *built;
    const std::string written = SerializeRoot(record);
    EXPECT_EQ(Hex(written), Hex(Bytes(GetParam().bytes)));
    // The second half compares bytes instead of members, so it works for any record type. A column
    // that is written but not read back would show up here.
    EXPECT_EQ(Hex(SerializeRoot(*DeserializeRoot(typeid(record), written))), Hex(written));
}

INSTANTIATE_TEST_SUITE_P(Tables, TableWritesBytes, testing::ValuesIn(wholeRecords));

TEST(TableColumns, KeepFloatsAndListsInTheirWireForms) {
    Config::IapStoreConfig::Row product;
    // 0.99f is 3F7D70A4 and goes out lowest byte first, after the header 95 01 for field 18 with
    // four fixed bytes.
    product.PurchaseDollar = 0.99f;
    // Written packed: A2 01 is field 20, 02 the length in bytes, then both numbers. The read below
    // takes the unpacked form too, where the header A0 01 stands before each number.
    product.RemoveAdsOrder = {1, 2};
    const std::string written = Hex(SerializeRoot(product));
    EXPECT_THAT(written, HasSubstr("95 01 A4 70 7D 3F"));
    EXPECT_THAT(written, HasSubstr("A2 01 02 01 02"));
    EXPECT_THAT(DeserializeRoot<Config::IapStoreConfig::Row>(Bytes("A0 01 01 A0 01 02"))->RemoveAdsOrder,
                ElementsAre(1, 2));

    Config::RoomConfig::Row room;
    // For floats the packed length counts bytes, not elements: 0C is 12, three floats of four
    // bytes. Unpacked, each float has its own header A5 01.
    room.ProgressRewadsRatio = {0.25f, 0.5f, 1.0f};
    EXPECT_THAT(Hex(SerializeRoot(room)), HasSubstr("A2 01 0C 00 00 80 3E 00 00 00 3F 00 00 80 3F"));
    EXPECT_THAT(DeserializeRoot<Config::RoomConfig::Row>(Bytes("A5 01 00 00 80 3E A5 01 00 00 00 3F A5 01 00 00 80 3F"))
                    ->ProgressRewadsRatio,
                ElementsAre(0.25f, 0.5f, 1.0f));

    // Text lists are one field per element, never packed; an empty element still counts.
    Config::BalloonGiftConfig::Row balloon;
    // 6A is the header of field 13 and appears twice, with length 2 for "ad" and length 0 for the
    // empty element. Dropping the empty one would shift the positions of later elements.
    balloon.AppearOrder = {"ad", ""};
    EXPECT_THAT(Hex(SerializeRoot(balloon)), HasSubstr("6A 02 61 64 6A 00"));

    // A band of levels is written whole, also when both ends are 0, and only when present.
    Config::BonusGiftConfig::Row bonus;
    EXPECT_THAT(Hex(SerializeRoot(bonus)), testing::Not(HasSubstr("12 04")));
    // Present with both ends 0 and absent are different states: the first writes four bytes of
    // content, the second writes nothing. Reading zero bytes must give the absent state.
    bonus.Region = MakeRef<Config::BonusGiftConfig::Row::RegionObj>();
    EXPECT_THAT(Hex(SerializeRoot(bonus)), HasSubstr("12 04 08 00 10 00"));
    EXPECT_FALSE(DeserializeRoot<Config::BonusGiftConfig::Row>("")->Region);
}

// Walks the raw fields of a default row and sorts them by wire type, so a column that is lost,
// added or given another kind changes one of the two lists.
TEST(TableColumns, GameSettingsRowWritesEveryNumberAndEveryPackedList) {
    const std::string written = SerializeRoot(Config::GameConfig::Row());
    Reader reader(written);
    std::vector<int> scalars;
    std::vector<int> packed;
    // A field number of 0 marks the end of the input. Each pass must consume the field's value, by
    // ReadString or SkipField, or the next header would be read from the middle of it.
    while (const int field = reader.ReadFieldHeader()) {
        if (reader.GetWireType() == WireType::LengthDelimited) {
            // An empty packed list has the same form as an empty string, a header and length 0, so
            // it can be read as text here.
            EXPECT_EQ(reader.ReadString(), "") << field;
            packed.push_back(field);
        } else {
            reader.SkipField();
            scalars.push_back(field);
        }
    }
    EXPECT_EQ(scalars.size(), 104u);
    EXPECT_THAT(scalars, testing::Not(testing::Contains(107)));
    EXPECT_THAT(packed, ElementsAre(48, 49, 84, 89, 112, 114, 116, 120, 125));

    // Numbers the row does not know, 107 among them, come back after its own columns.
    const auto read = DeserializeRoot<Config::GameConfig::Row>(written + Bytes("D8 06 05 F0 07 01"));
    // The appended D8 06 05 is field 107 with value 5, and F0 07 01 is field 126 with value 1.
    // Neither may end up in a member of the row.
    EXPECT_TRUE(read->M3CoinLevelMultiplyGem.empty());
    EXPECT_FALSE(read->Advertising);
    EXPECT_EQ(Hex(SerializeRoot(*read)), Hex(written + Bytes("D8 06 05 F0 07 01")));
}

TEST(TableBundle, HoldsOnlyTheTablesItCarries) {
    // Collects the names of the tables that are there. The set sorts them, so expected names must
    // be listed alphabetically, not in field order.
    const auto present = [](const Config::TableConfigs& bundle) {
        std::set<std::string> names;
        bundle.ForEachTable([&](const auto& table) {
            if (table)
                names.insert(std::string(table->Info().name));
        });
        return names;
    };
    // The bundle is empty, yet all 55 places are visited: ForEachTable passes absent tables as
    // well, so its callers must test each reference before using it.
    size_t tables = 0;
    Config::TableConfigs().ForEachTable([&](const auto&) { ++tables; });
    EXPECT_EQ(tables, 55u);
    EXPECT_TRUE(present(*DeserializeRoot<Config::TableConfigs>("")).empty());
    EXPECT_THAT(present(*DeserializeRoot<Config::TableConfigs>(Bytes("0A 00"))), ElementsAre("AdConfig"));

    // A table that comes twice is one table with the rows of both, in order of arrival.
    const std::string twice = SerializeRoot(*[] {
        Config::TableConfigs bundle;
        bundle.UserAdGroup = AdGroups(1, "a");
        return MakeRef<Config::TableConfigs>(bundle);
    }());
    // The added bytes are field 61 again with a table of four bytes, holding one row whose Id is 2
    // and which has no text.
    const auto joined = DeserializeRoot<Config::TableConfigs>(twice + Bytes("EA 03 04 12 02 08 02"));
    ASSERT_EQ(joined->UserAdGroup->rows.size(), 2u);
    EXPECT_EQ(joined->UserAdGroup->rows[0]->PublishId, "a");
    EXPECT_EQ(joined->UserAdGroup->rows[1]->Id, 2);

    // Numbers that no table takes are kept, not read as tables, and written after all tables.
    const auto unknown = DeserializeRoot<Config::TableConfigs>(Bytes("12 00 B2 04 01 41 0A 00"));
    EXPECT_THAT(present(*unknown), ElementsAre("AdConfig"));
    // The input had fields 2, 70 and 1 in that order. Field 1 moves to the front, and the other
    // two follow in the order they arrived, even though 2 is a low number.
    EXPECT_EQ(Hex(SerializeRoot(*unknown)), "0A 00 12 00 B2 04 01 41");
}

// A position outside the list, negative or too large, gives a fallback instead of an error: -1 for
// numbers and nullopt for text. An element that really is -1 cannot be told from a missing one.
TEST(TableRows, ReadListsByPosition) {
    Config::FurnitureGroupConfig::Row group;
    group.SelectShow = {4, 5};
    EXPECT_EQ(group.GetSelectShowByIndex(1), 5);
    for (const int32_t outside : {-1, 2})
        EXPECT_EQ(group.GetSelectShowByIndex(outside), -1) << outside;
    EXPECT_EQ(group.GetShowPriceNumByIndex(0), -1);

    Config::BoosterConfig::Row booster;
    booster.ResourceSub = {"a"};
    EXPECT_EQ(booster.GetResourceSubByIndex(0), "a");
    EXPECT_EQ(booster.GetResourceSubByIndex(1), std::nullopt);
    EXPECT_EQ(booster.GetResourceSubByIndex(-1), std::nullopt);
}

TEST(TableRows, GiveFurniturePathsFromTheId) {
    Config::FurnitureConfig::Row furniture;
    // The room number comes from the id, as 30512 / 10000 gives 3, while the file name keeps the
    // whole id.
    furniture.Id = 30512;
    EXPECT_EQ(furniture._Icon(), "rooms/room3/icon/30512.png");
    EXPECT_EQ(furniture._ArtRes(), "rooms/room3/prefabs/30512.prefab");
    // A filled column wins over the derived path. The row has to be reset afterwards before a
    // derived path can be seen again.
    furniture.Icon = "x.png";
    furniture.ArtRes = "y.prefab";
    EXPECT_EQ(furniture._Icon(), "x.png");
    EXPECT_EQ(furniture._ArtRes(), "y.prefab");
    // The division truncates toward zero.
    furniture = {};
    furniture.Id = -10001;
    // -10001 lands in room -1; rounding down would have given -2.
    EXPECT_EQ(furniture._Icon(), "rooms/room-1/icon/-10001.png");
}

TEST(TableRows, ReadColumnsByNameIgnoringCase) {
    Config::StringConfig::Row text;
    text.Id = "TID_SKIP_BTN";
    text.En = "Skip";
    EXPECT_EQ(text.GetStringByName("en"), "Skip");
    EXPECT_EQ(text.GetStringByName("EN"), "Skip");
    // An unknown name gives an empty text, which differs from the nullopt that a known column of
    // another kind gives further down.
    EXPECT_EQ(text.GetStringByName("Klingon"), "");
    EXPECT_TRUE(text.GetObjectByName("Klingon").is_null());

    Config::GameConfig::Row game;
    game.MaxEnergy = 30;
    game.DiscountCD = 1.5f;
    // The second argument is used only when no such column exists. A column of the wrong type does
    // not fall back to it.
    EXPECT_EQ(game.GetObjectByName<int32_t>("maxenergy", 5), 30);
    EXPECT_EQ(game.GetObjectByName<int32_t>("NoSuchColumn", 5), 5);
    EXPECT_EQ(game.GetObjectByName<float>("DiscountCD", 0), 1.5f);
    // A value of another kind gives nothing.
    EXPECT_EQ(game.GetObjectByName<std::string>("MaxEnergy", "x"), std::nullopt);
    EXPECT_EQ(game.GetStringByName("MaxEnergy"), std::nullopt);
    // Derived paths and the lookups' own state are no columns.
    Config::FurnitureConfig::Row furniture;
    EXPECT_TRUE(furniture.GetObjectByName("_Icon").is_null());
}

TEST(TableRows, ReadColumnsByFieldNumber) {
    // Starts with a leftover text because the lookup must overwrite its output argument. For an
    // unknown number the name is cleared, so the previous column's name does not linger.
    std::string name = "stale";
    Config::LevelCountConfig::Row count;
    count.LevelCount = 9;
    EXPECT_EQ(count.GetObjectByTag(1, name), 9);
    EXPECT_EQ(name, "LevelCount");
    Config::ItemConfig::Row item;
    item.Id = 4;
    EXPECT_EQ(item.GetObjectByTag<int32_t>(1, name, 0), 4);
    EXPECT_EQ(name, "Id");
    EXPECT_TRUE(item.GetObjectByTag(99, name).is_null());
    EXPECT_EQ(name, "");
    EXPECT_EQ(item.GetObjectByTag<int32_t>(99, name, -7), -7);
}

// The first lookup freezes the values it can return, and later changes to the members stay
// invisible to it. Code that edits a row after a lookup must read the member itself.
TEST(TableRows, AnswerColumnLookupsFromTheirFirstSnapshot) {
    Config::StringConfig::Row text;
    text.En = "old";
    EXPECT_EQ(text.GetStringByName("En"), "old");
    text.En = "new";
    EXPECT_EQ(text.GetStringByName("En"), "old");
    // The index by number is taken on its own first use.
    std::string name;
    EXPECT_EQ(text.GetObjectByTag(4, name), "new");
    text.En = "newer";
    EXPECT_EQ(text.GetObjectByTag(4, name), "new");
}

} // namespace
