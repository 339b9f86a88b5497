#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/board/ZEraseMap.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>
#include <nlohmann/json.hpp>

#include <fstream>
#include <iterator>

namespace {

TEST(ZEraseMapData, StartsFromTheDefaults) {
    const auto page = ZEraseMapData::FromJson("{}");
    EXPECT_EQ(page->version, 3);
    EXPECT_EQ(page->width, 11);
    EXPECT_EQ(page->height, 9);
    EXPECT_EQ(page->mode, ZMapMode::TILE);
    EXPECT_EQ(page->limit, 25);
    EXPECT_TRUE(page->layers.empty());
    EXPECT_EQ(page->jamBagCountLimit, -1);
    EXPECT_FALSE(page->magicBoxCreator);
    for (const auto* weights : {&page->cellWeightConfig, &page->collectionWeightConfig}) {
        EXPECT_EQ(weights->normal, 10);
        EXPECT_EQ(weights->special1, 1);
        EXPECT_EQ(weights->special2, 0);
    }
    EXPECT_EQ(page->itemBoosterConfig.normal, 0);
    EXPECT_EQ(page->GetElement({11, 0}), ZElementName::NULL_);
}

TEST(ZEraseMapData, ReadsEnumerationsByNameOrNumber) {
    EXPECT_EQ(ZEraseMapData::FromJson(R"({"mode": "MOVE"})")->mode, ZMapMode::MOVE);
    EXPECT_EQ(ZEraseMapData::FromJson(R"({"mode": 0})")->mode, ZMapMode::MOVE);
    EXPECT_EQ(ZEraseMapData::FromJson(R"({"mode": "TIME"})")->mode, ZMapMode::TIME);
    const auto page = ZEraseMapData::FromJson(
        R"({"creators": [{"elements": [{"k": "NORMAL_A", "v": 4}], "creatorType": "Special"},
                         {"elements": [], "creatorType": 1}]})");
    ASSERT_EQ(page->creators.size(), 2u);
    EXPECT_EQ(page->creators[0].creatorType, CreatorType::Special);
    EXPECT_EQ(page->creators[1].creatorType, CreatorType::Special);
    EXPECT_EQ(page->creators[0].elements[0].v, 4);
}

TEST(ZEraseMapData, WritesWhatItReads) {
    auto page = PageFromRows({"A B #", "~ . ?"});
    page->mode = ZMapMode::MOVE;
    page->creators = {Creator({{"NORMAL_A", 3}}, CreatorType::Special)};
    page->magicBoxCreator = Creator({{"NORMAL_B", 1}});
    page->genPositions = {{0, 1, 0}};
    page->targets = {{"NORMAL_A", 12}};
    page->wormHole = {{{0, 0}, {2, 1}}};
    page->collectionTarget.collectPos->push_back({1, 0});
    page->cellWeightConfig.special1Cells = {{1, 1}};
    const std::string text = page->ToJson();
    EXPECT_THAT(text, testing::HasSubstr(R"("mode": "MOVE")"));
    EXPECT_THAT(text, testing::HasSubstr(R"("creatorType": "Special")"));
    EXPECT_EQ(ZEraseMapData::FromJson(text)->ToJson(), text);
}

// A layer names its parameters only when it has some, with null at the cells without one; pages written with a list
// on every layer and "" at such cells read the same.
TEST(ZEraseMapData, WritesParametersOnlyWhereThereAreAndReadsTheOlderForm) {
    auto page = PageFromRows({"A B"});
    page->layers[0].eleParams = {"", "7"};
    AddLayer(*page, "SAND", {". ."});
    const Json written = Json::parse(page->ToJson());
    EXPECT_EQ(written["layers"][0]["eleParams"], Json::parse(R"([null, "7"])"));
    EXPECT_FALSE(written["layers"][1].contains("eleParams"));

    const std::string layer = R"({"layers": [{"layer": "OBJECT", "elements": ["NORMAL_A", "RAINBOW_CAKE"], )";
    for (const std::string& params : {R"("eleParams": [null, "7"])", R"("eleParams": ["", "7"])"})
        EXPECT_EQ(ZEraseMapData::FromJson(layer + params + "}]}")->layers[0].eleParams,
                  (std::vector<std::string>{"", "7"}))
            << params;
    for (const std::string& params : {R"("eleParams": [])", R"("eleParams": null)", R"("none": 0)"})
        EXPECT_TRUE(ZEraseMapData::FromJson(layer + params + "}]}")->layers[0].eleParams.empty()) << params;
}

TEST(ZEraseMapData, CountsTheJamStillToSpreadOnOldPages) {
    auto old = PageFromRows({"# A A", "A ~ A", "A A A"});
    AddLayer(*old, "SAND", {". . .", ". . JAM", ". . ."});
    old->targets = {{"JAM", 5}, {"NORMAL_A", 3}};
    old->version = 2;
    auto current = ZEraseMapData::FromJson(old->ToJson());
    old->VersionFix();
    EXPECT_EQ(old->version, 3);
    EXPECT_EQ(old->targets[0].count, 6);
    EXPECT_EQ(old->targets[1].count, 3);
    EXPECT_TRUE(old->IsJamLevel());
    EXPECT_FALSE(old->IsCoinLevel());

    current->version = 3;
    current->VersionFix();
    EXPECT_EQ(current->targets[0].count, 5);
}

class PageCheck : public testing::Test {
protected:
    void SetUp() override { UseShippedElementRows(); }
};

// Pages arrive in downloaded bundles; each of these would have broken the board built from it.
TEST_F(PageCheck, RefusesPagesThatNoBoardCanBeBuiltFrom) {
    const std::string objects =
        R"("width": 2, "height": 1, "layers": [{"layer": "OBJECT", "elements": ["RANDOM", "EMPTY"]}])";
    const std::string creator = R"("creators": [{"elements": [{"k": "NORMAL_A", "v": 1}]}])";
    std::string heavy = R"(, "creators": [{"elements": [)";
    for (int i = 0; i < 101; ++i)
        heavy += std::string(i ? "," : "") + R"({"k": "NORMAL_A", "v": 1000000})";
    heavy += "]}]";
    const struct {
        std::string text;
        std::string reason;
    } cases[] = {
        {"[1, 2]", "not a JSON object"},
        {"{", "not JSON"},
        {std::string(ZEraseMapData::MAX_PAGE_TEXT + 1, ' '), "bytes long"},
        {R"({"width": "wide"})", "'width' is not a number"},
        {R"({"height": 1e300})", "'height' is out of range"},
        {R"({"limit": 4294967296})", "'limit' is out of range"},
        {R"({"layers": {}})", "'layers' is not a list"},
        {R"({"mode": 7})", "'mode' has no member 7"},
        {R"({"width": 0, "height": 3})", "the board is 0 × 3 cells"},
        {R"({"width": 5000, "height": 5000})", "the board is 5000 × 5000 cells"},
        {R"({"width": 1, "height": 1, "layers": []})", "no OBJECT layer"},
        {R"({"width": 1, "height": 1, "layers": [{"layer": "TILE_1", "elements": ["EMPTY"]}]})",
         "the layer 'TILE_1' is no board layer"},
        {R"({"width": 2, "height": 1, "layers": [{"layer": "OBJECT", "elements": ["EMPTY"]}]})",
         "the layer OBJECT lists 1 of 2 cells"},
        {R"({"width": 2, "height": 1, "layers": [{"layer": "OBJECT", "elements": ["EMPTY", "EMPTY"],
             "eleParams": ["x"]}]})",
         "has 1 of 2 parameters"},
        {R"({"width": 1, "height": 1, "layers": [{"layer": "OBJECT", "elements": ["COUNT"]}]})",
         "places COUNT, which has no element row"},
        {"{" + objects + "}", "random cells need a creator"},
        {"{" + objects + R"(, "creators": [{"elements": []}]})", "creator 0 has no entries"},
        {"{" + objects + R"(, "creators": [{"elements": [{"k": "RANDOM", "v": 1}]}]})", "no piece"},
        {"{" + objects + R"(, "creators": [{"elements": [{"k": "NORMAL_A", "v": -3}]}]})", "the weight -3"},
        {"{" + objects + heavy + "}", "weighs 101000000 in all"},
        {"{" + objects + "," + creator + R"(, "cellWeightConfig": {"normal": 2000000000}})",
         "cellWeightConfig gives a cell the weight 2000000000"},
        {"{" + objects + "," + creator + R"(, "genPositions": [{"x": 0, "y": 0, "creator": 3}]})",
         "names creator 3 of 1"},
        {"{" + objects + "," + creator + R"(, "genPositions": [{"x": 0, "y": 0, "creator": -1}]})",
         "names creator -1 of 1"},
        {"{" + objects + "," + creator + R"(, "genPositions": [{"x": 1, "y": 0}, {"x": 1, "y": 0}]})", "listed twice"},
        {"{" + objects + "," + creator + R"(, "genPositions": [{"x": 2, "y": 0}]})", "outside the board"},
        {"{" + objects + "," + creator + R"(, "wormHole": [{"from": {"x": 0, "y": 0}, "to": {"x": 1, "y": 0}},
             {"from": {"x": 0, "y": 0}, "to": {"x": 1, "y": 0}}]})",
         "shares an end"},
        {"{" + objects + "," + creator + R"(, "wormHole": [{"from": {"x": 0, "y": 0}, "to": {"x": 1, "y": 4}}]})",
         "leaves the board"},
        {R"({"width": 1, "height": 1, "layers": [{"layer": "OBJECT", "elements": ["GIFT_BOX1"]}]})",
         "gift boxes need a gift-box creator"},
        {"{" + objects + "," + creator + R"(, "collectionTarget": {"isTarget": true, "total": 3}})", "none is named"},
    };
    for (const auto& each : cases) {
        try {
            ZEraseMapData::LoadPage(each.text);
            ADD_FAILURE() << "accepted: " << each.text.substr(0, 200);
        } catch (const ZBadPageError& error) {
            EXPECT_THAT(error.what(), testing::HasSubstr(each.reason)) << each.text.substr(0, 200);
        }
    }
}

TEST_F(PageCheck, AcceptsAWholePage) {
    auto page = PageFromRows({"? ? GIFT_BOX1", "A B ."});
    page->creators = {Creator({{"NORMAL_A", 1}, {"JELLY_L1", 20}})};
    page->magicBoxCreator = Creator({{"NORMAL_C", 1}});
    page->genPositions = {{0, 1, 0}, {1, 1, 0}};
    page->wormHole = {{{2, 0}, {0, 0}}};
    EXPECT_EQ(page->FindFault(), std::nullopt);
    EXPECT_NO_THROW(ZEraseMapData::LoadPage(page->ToJson()));
}

TEST_F(PageCheck, EmptyCreatorsOnlyMatterWhereSomethingDrawsFromThem) {
    // The level editor writes all its generator slots and a gift-box creator, most of them empty.
    auto page = PageFromRows({"? ?", "A B"});
    page->creators = {Creator({{"NORMAL_A", 1}}), Creator({}), Creator({}, CreatorType::Special)};
    page->magicBoxCreator = Creator({});
    page->genPositions = {{0, 1, 0}};
    EXPECT_EQ(page->FindFault(), std::nullopt);
    page->genPositions = {{0, 1, 0}, {1, 1, 2}};
    EXPECT_THAT(page->FindFault().value_or(""), testing::HasSubstr("creator 2 has no entries"));
    page->genPositions = {{0, 1, 0}};
    page->layers[0].elements[0] = "GIFT_BOX1";
    EXPECT_THAT(page->FindFault().value_or(""), testing::HasSubstr("the gift-box creator has no entries"));
}

TEST_F(PageCheck, BuildsABoardFromTheSamplePage) {
    std::ifstream file(std::string(TESTS_DIR) + "/fuzz/pages/small.json");
    const std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto page = ZEraseMapData::LoadPage(text);
    EXPECT_EQ(page->targets[0].count, 14) << "an old page counts again the cells that the jam must cover";
    const ZEraseMap board(page, nullptr, true);
    EXPECT_FALSE(board.IsInside({3, 3}));
    EXPECT_TRUE(board.IsAirCell({2, 1}));
    EXPECT_TRUE(board.hasWormHole());
}

} // namespace
