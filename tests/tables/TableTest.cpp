/*
 * Tests how config tables enter service: Init(false) replaces the rows of a table, while
 * Init(true) merges received rows into those in service by key. The live rows belong to the table
 * type and not to a table object, so they outlast the object that loaded them, and the tests serve
 * their own starting rows before checking a replacement or merge. The first test is the exception,
 * as it needs the item table still empty when it starts.
 */
#include "tables/Table.h"
#include "schema/serializer/BackendSerializer.h"
#include "schema/tables/Levels.h"
#include "schema/tables/Match3.h"
#include "schema/tables/Store.h"
#include "schema/tables/Story.h"
#include "support/WireBytes.h"

#include <gmock/gmock.h>

namespace {

using Config::Table;
using testing::ElementsAre;

// Fields that are not given stay empty, which lets the merge tests tell a copied column from an
// untouched one.
Ref<Config::ItemConfig::Row> ItemRow(int32_t id, std::string icon = "", std::string title = "") {
    auto row = MakeRef<Config::ItemConfig::Row>();
    row->Id = id;
    row->Icon = std::move(icon);
    row->Title = std::move(title);
    return row;
}

// `names` becomes the list of columns that a merge copies; plain loads leave it empty.
Ref<Config::ItemConfig> Items(std::vector<Ref<Config::ItemConfig::Row>> rows, std::vector<std::string> names = {}) {
    auto table = MakeRef<Config::ItemConfig>();
    table->rows = std::move(rows);
    table->server_use = std::move(names);
    return table;
}

// Keeps the order of the rows in service, so the tests check the order as well as the content.
std::vector<int32_t> LiveItemIds() {
    std::vector<int32_t> ids;
    for (const auto& row : Table<Config::ItemConfig>::Rows())
        ids.push_back(row->Id);
    return ids;
}

TEST(TableRuntime, PutsALoadedTableIntoService) {
    EXPECT_TRUE(Table<Config::ItemConfig>::Rows().empty());
    EXPECT_FALSE(Table<Config::ItemConfig>::FindBy_Id(1));

    const auto loaded = Items({ItemRow(1), ItemRow(2)});
    Table<Config::ItemConfig>(loaded).Init(false);
    // The rows in service are the loaded table's own list.
    EXPECT_EQ(&Table<Config::ItemConfig>::Rows(), &loaded->rows);
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(2), loaded->rows[1]);
    EXPECT_FALSE(Table<Config::ItemConfig>::FindBy_Id(3));

    // A reload replaces the rows; rows taken before stay valid for whoever holds them.
    const auto kept = Table<Config::ItemConfig>::FindBy_Id(1);
    Table<Config::ItemConfig>(Items({ItemRow(7)})).Init(false);
    EXPECT_THAT(LiveItemIds(), ElementsAre(7));
    EXPECT_FALSE(Table<Config::ItemConfig>::FindBy_Id(1));
    EXPECT_EQ(kept->Id, 1);
}

// Covers a text key, a number key in a column not called Id, and an enum key.
TEST(TableRuntime, FindsRowsByEachKindOfKey) {
    auto goals = MakeRef<Config::M3GoalConfig>();
    goals->rows.push_back(MakeRef<Config::M3GoalConfig::Row>());
    goals->rows[0]->Id = "SAND";
    Table<Config::M3GoalConfig>(goals).Init(false);
    EXPECT_TRUE(Table<Config::M3GoalConfig>::FindBy_Id("SAND"));
    // Text keys are compared with case, so "sand" does not find "SAND".
    EXPECT_FALSE(Table<Config::M3GoalConfig>::FindBy_Id("sand"));

    auto sequence = MakeRef<Config::LevelCountConfig>();
    sequence->rows.push_back(MakeRef<Config::LevelCountConfig::Row>());
    sequence->rows[0]->LevelCount = 4;
    Table<Config::LevelCountConfig>(sequence).Init(false);
    EXPECT_EQ(Table<Config::LevelCountConfig>::FindBy_LevelCount(4), sequence->rows[0]);

    auto elements = MakeRef<Config::M3ElementConfig>();
    elements->rows.push_back(MakeRef<Config::M3ElementConfig::Row>());
    elements->rows[0]->Id = static_cast<Common::ZElementName>(12);
    Table<Config::M3ElementConfig>(elements).Init(false);
    EXPECT_TRUE(Table<Config::M3ElementConfig>::FindBy_Id(static_cast<Common::ZElementName>(12)));
}

TEST(TableRuntime, RefusesADoubledKeyAndKeepsTheTableInService) {
    Table<Config::ItemConfig>(Items({ItemRow(1)})).Init(false);
    // Key 5 stands first and third, with the valid row 6 between them, so a load that put rows
    // into service one by one would leave traces.
    const auto doubled = Items({ItemRow(5), ItemRow(6), ItemRow(5)});
    EXPECT_THAT([&] { Table<Config::ItemConfig>(doubled).Init(false); },
                testing::ThrowsMessage<Config::DuplicateKeyError>(testing::HasSubstr("key 5 occurs twice")));
    EXPECT_THAT(LiveItemIds(), ElementsAre(1));
    EXPECT_TRUE(Table<Config::ItemConfig>::FindBy_Id(1));
    // Row 6 has a key of its own, but the refusal covers the whole table.
    EXPECT_FALSE(Table<Config::ItemConfig>::FindBy_Id(6));

    // An absent row is refused the same way, before anything changes.
    EXPECT_THROW(Table<Config::ItemConfig>(Items({ItemRow(2), nullptr})).Init(false), MissingObjectError);
    EXPECT_THAT(LiveItemIds(), ElementsAre(1));
}

TEST(TableRuntime, LeavesTheTableInServiceWhenItsFileIsMalformed) {
    Table<Config::ItemConfig>(Items({ItemRow(1)})).Init(false);
    const std::string cases[] = {
        Bytes("12 04 08 01 10"),                          // a row cut short
        Bytes("12 FF FF FF FF 0F 08 01"),                 // a row longer than the file
        Bytes("12 02 08 FF FF FF FF FF FF"),              // a varint that never ends
        Bytes("12 02 08 01") + std::string(3000, '\x53'), // groups opened without end
    };
    for (const std::string& bytes : cases) {
        // Reading and Init share one block, so the error may come from either step. The failure
        // text shows only the first 12 bytes, as the last case is over 3000 bytes long.
        EXPECT_THROW(
            {
                const auto table = BackendSerializer::DeserializeRoot<Config::ItemConfig>(bytes);
                Table<Config::ItemConfig>(table).Init(false);
            },
            MalformedInputError)
            << Hex(bytes.substr(0, 12));
        // Checked after each case, so a failure points to the input that disturbed the live table.
        EXPECT_THAT(LiveItemIds(), ElementsAre(1));
    }
}

TEST(ServerMerge, TakesTheNamedColumnsAndAddsNewRows) {
    Table<Config::ItemConfig>(Items({ItemRow(1, "one.png", "ONE"), ItemRow(2, "two.png", "TWO")})).Init(false);
    // Only Icon is named for copying. The sent row 2 has an empty title, which must not overwrite
    // "TWO".
    const auto received = Items({ItemRow(2, "a"), ItemRow(3, "b")}, {"Icon"});
    Table<Config::ItemConfig>(received).Init(true);

    const auto two = Table<Config::ItemConfig>::FindBy_Id(2);
    EXPECT_EQ(two->Icon, "a");
    EXPECT_EQ(two->Title, "TWO");
    // The row in service is still the loaded one with its icon changed; the received row has not
    // taken its place.
    EXPECT_NE(two, received->rows[0]);
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(1)->Icon, "one.png");
    // A row with a new key is added as it was sent, after the loaded rows.
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(3), received->rows[1]);
    EXPECT_THAT(LiveItemIds(), ElementsAre(1, 2, 3));
}

TEST(ServerMerge, ChangesNothingWithoutColumnNames) {
    Table<Config::ItemConfig>(Items({ItemRow(1, "one.png")})).Init(false);
    // With no column names the whole merge is skipped: row 1 keeps its icon, and row 9 is not
    // added although its key is new.
    Table<Config::ItemConfig>(Items({ItemRow(1, "a"), ItemRow(9)})).Init(true);
    EXPECT_THAT(LiveItemIds(), ElementsAre(1));
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(1)->Icon, "one.png");
}

TEST(ServerMerge, MatchesColumnNamesExactly) {
    Table<Config::ItemConfig>(Items({ItemRow(1, "one.png")})).Init(false);
    // A name that is no column, in any case, copies nothing; new rows still come in.
    Table<Config::ItemConfig>(Items({ItemRow(1, "a"), ItemRow(4)}, {"icon", "Nothing"})).Init(true);
    // "icon" differs from the column Icon only in case and still copies nothing. Row 4 comes in
    // because the list of names is not empty, unlike in the test before.
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(1)->Icon, "one.png");
    EXPECT_THAT(LiveItemIds(), ElementsAre(1, 4));
}

TEST(ServerMerge, CopiesListsNumbersLeftOutAndTheLastOfDoubledNewRows) {
    // The test keeps its own reference to this row, so it can see the merge change the loaded row
    // in place.
    auto booster = MakeRef<Config::BoosterConfig::Row>();
    booster->Id = "bomb";
    booster->BuyPrice = 30;
    booster->ResourceSub = {"a"};
    auto local = MakeRef<Config::BoosterConfig>();
    local->rows = {booster};
    Table<Config::BoosterConfig>(local).Init(false);

    // BuyPrice stays unset here although the column is named below, which tests how a missing
    // number is merged.
    auto sent = MakeRef<Config::BoosterConfig::Row>();
    sent->Id = "bomb";
    sent->ResourceSub = {"x", "y"};
    auto firstNew = MakeRef<Config::BoosterConfig::Row>();
    firstNew->Id = "line";
    firstNew->BuyPrice = 1;
    auto secondNew = MakeRef<Config::BoosterConfig::Row>();
    secondNew->Id = "line";
    secondNew->BuyPrice = 2;
    auto server = MakeRef<Config::BoosterConfig>();
    server->server_use = {"ResourceSub", "BuyPrice"};
    // One row matches the loaded "bomb", and two share the new key "line". The first "line" is
    // added, and the second is then merged into it, so its price goes from 1 to 2. A plain load
    // would refuse such a doubled key.
    server->rows = {sent, firstNew, secondNew};
    Table<Config::BoosterConfig>(server).Init(true);

    // The sent list replaces the old one and is not appended to it: "a" is gone.
    EXPECT_THAT(booster->ResourceSub, ElementsAre("x", "y"));
    // The row left the price out, so it reads as 0 and is taken as such.
    EXPECT_EQ(booster->BuyPrice, 0);
    // One loaded row and one new row; the second "line" adds none of its own.
    ASSERT_EQ(Table<Config::BoosterConfig>::Rows().size(), 2u);
    EXPECT_EQ(Table<Config::BoosterConfig>::FindBy_Id("line"), firstNew);
    EXPECT_EQ(firstNew->BuyPrice, 2);
}

TEST(ServerMerge, LeavesColumnSnapshotsAsTheyWere) {
    auto text = MakeRef<Config::StringConfig::Row>();
    text->Id = "TID_SKIP_BTN";
    text->En = "Skip";
    auto local = MakeRef<Config::StringConfig>();
    local->rows = {text};
    Table<Config::StringConfig>(local).Init(false);
    // Read by column name before the merge too, so that the two answers can be compared.
    EXPECT_EQ(text->GetStringByName("En"), "Skip");

    auto sent = MakeRef<Config::StringConfig::Row>();
    sent->Id = "TID_SKIP_BTN";
    sent->En = "Pass";
    auto server = MakeRef<Config::StringConfig>();
    server->server_use = {"En"};
    server->rows = {sent};
    Table<Config::StringConfig>(server).Init(true);
    // After the merge the same row gives two answers: the field holds the sent "Pass", while the
    // lookup by column name still returns the loaded "Skip". Code that needs merged text must read
    // the field.
    EXPECT_EQ(text->En, "Pass");
    EXPECT_EQ(text->GetStringByName("En"), "Skip");
}

TEST(ServerMerge, MergesEveryTableThatTheBundleHolds) {
    Table<Config::ItemConfig>(Items({ItemRow(1, "one.png")})).Init(false);
    // The game table is served here but left out of the bundle, to show that a table that was not
    // sent keeps its rows.
    auto game = MakeRef<Config::GameConfig>();
    game->rows.push_back(MakeRef<Config::GameConfig::Row>());
    game->rows[0]->Id = 1;
    game->rows[0]->MaxEnergy = 30;
    Table<Config::GameConfig>(game).Init(false);

    // Read from the bytes of a login answer: items with new icons, nothing for the game settings.
    Config::TableConfigs sent;
    sent.Item = Items({ItemRow(1, "a"), ItemRow(2, "b")}, {"Icon"});
    // Writing the bundle and reading it back takes the merge through the serializer, so the column
    // names and the absent tables must survive the trip as well.
    const auto bundle =
        BackendSerializer::DeserializeRoot<Config::TableConfigs>(BackendSerializer::SerializeRoot(sent));
    // Merges and does not replace: item 1 takes the new icon, and item 2 is added with its own.
    Config::Init(*bundle);
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(1)->Icon, "a");
    EXPECT_EQ(Table<Config::ItemConfig>::FindBy_Id(2)->Icon, "b");
    // The energy limit is still the 30 set above, as the bundle held no game table.
    EXPECT_EQ(Table<Config::GameConfig>::FindBy_Id(1)->MaxEnergy, 30);
}

} // namespace
