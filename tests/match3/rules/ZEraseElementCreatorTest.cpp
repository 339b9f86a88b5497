/*
 * Checks the random sources and the element creators that fill and refill a board. One source
 * carries its own seed, while ZEraseRandom is drawn through static calls on shared state, so the
 * fixture reseeds it before each test and a test that compares two runs reseeds before each run.
 * The creator tests prepare a page with weighted lists, build the creator from that page, and then
 * read the weights it settled on or ask it for pieces. The creator holds running state such as the
 * jam bag limit and the pre-placed lists, so the order of the drops in a test matters.
 */
#include "match3/rules/board/ZEraseElementCreator.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "schema/tables/Game.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <cmath>

namespace {

using KV = ZEraseMapData::KeyValue;

// The seed goes up by one with each draw. Seed 0 gives sin(0) = 0, and for seed 1 the expected
// 0.7098 is the fraction of sin(1) * 10000 = 8414.7098.
TEST(ZConsistentRandom, FollowsTheScaledSine) {
    ZConsistentRandom random(0);
    EXPECT_EQ(random.Random(), 0.0);
    EXPECT_EQ(random.seed(), 1);
    EXPECT_NEAR(random.Random(), 0.7098, 1e-4);
    EXPECT_EQ(random.Range(5, 5), 5);
    EXPECT_EQ(random.seed(), 3) << "a range of one value still draws";
    for (int i = 0; i < 200; ++i) {
        // Both ends of the range are allowed results, so -2 and 2 must pass as well.
        const int value = random.Range(-2, 2);
        EXPECT_GE(value, -2);
        EXPECT_LE(value, 2);
    }
}

TEST(ZEraseRandom, RepeatsItsDrawsForTheSameSeed) {
    const auto draw = [] {
        // Reseeding inside the lambda gives both calls the same start. The shuffle comes after
        // thirty draws, so it also depends on the state they left behind.
        ZEraseRandom::Reseed(42);
        std::vector<int> values;
        for (int i = 0; i < 30; ++i)
            values.push_back(ZEraseRandom::Range(0, 9));
        std::vector<int> shuffled = {1, 2, 3, 4, 5, 6};
        ZEraseRandom::ArrayShuffle(shuffled);
        values.insert(values.end(), shuffled.begin(), shuffled.end());
        return values;
    };
    EXPECT_EQ(draw(), draw());
}

TEST(ZEraseRandom, DrawsByWeightAndFallsBackOnTheLastEntry) {
    ZEraseRandom::Reseed(3);
    const std::vector<char> names = {'a', 'b', 'c'};
    for (int i = 0; i < 100; ++i)
        EXPECT_NE(ZEraseRandom::RandomElementByWeight(names, {5, 0, 5}), 'b');
    // With a total weight of 0 no entry can win the draw, and the last one is the answer whatever
    // its own weight. The jam bag test below relies on this.
    EXPECT_EQ(ZEraseRandom::RandomElementByWeight(names, {0, 0, 0}), 'c');
}

class Creators : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(11);
    }
};

TEST_F(Creators, SplitJellyChancesFromWeights) {
    // The jelly weight 30 becomes the chance in the first of two slots, one for each jelly level.
    // Its entry stays in the list with weight 0, so the weights still line up with the names, and
    // the jam bag keeps its 5 as an ordinary entry.
    const CreatorNormal creator(Creator({{"NORMAL_A", 10}, {"JELLY_L1", 30}, {"NORMAL_B", 10}, {"JAM_BAG1", 5}}),
                                nullptr);
    EXPECT_TRUE(creator.hasJelly());
    EXPECT_EQ(creator.jellyProbability(), (std::array<int32_t, 2>{30, 0}));
    EXPECT_EQ(creator.weights(), (std::vector<int32_t>{10, 0, 10, 5}));
}

TEST_F(Creators, RollJellyByItsInclusiveChance) {
    // A chance of 100 has to cover the highest roll too, and a creator without jelly has to give
    // NULL_, so these results hold for any seed.
    CreatorNormal always(Creator({{"NORMAL_A", 1}, {"JELLY_L1", 100}}), nullptr);
    CreatorNormal second(Creator({{"NORMAL_A", 1}, {"JELLY_L2", 100}}), nullptr);
    CreatorNormal never(Creator({{"NORMAL_A", 1}}), nullptr);
    for (int i = 0; i < 20; ++i) {
        EXPECT_EQ(always.RollJelly(), ZElementName::JELLY_L1);
        EXPECT_EQ(second.RollJelly(), ZElementName::JELLY_L2);
        EXPECT_EQ(never.RollJelly(), ZElementName::NULL_);
    }
}

TEST_F(Creators, UseTheProtectedWeightsOnTheFirstCreatorOnly) {
    auto page = PageFromRows({"A"});
    page->creators = {Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 0}, {"NORMAL_D", 10}, {"COIN", 5}}),
                      Creator({{"NORMAL_B", 10}})};
    page->targets = {{"NORMAL_B", 20}};
    auto config = MakeRef<Config::GameConfig::Row>();
    config->Id = 1;
    config->M34ElementsChange = 1;
    config->M3DropWeightRatio = 2;
    UseRows<Config::GameConfig>({config});

    ZEraseMapExtraData extra(page);
    // Protection is opened before the creator is built from the extra data. It lifts NORMAL_B, the
    // page's target, from 10 to 30 in the first creator, while the second keeps its 10 for the
    // same piece.
    extra.OpenProtect();
    EXPECT_TRUE(extra.hasLevelProtect());
    EXPECT_EQ(extra.defaultDropWeightModify(), (std::map<ZElementName, int32_t>{{ZElementName::NORMAL_B, 30}}));
    const ZEraseElementCreator creator(*page, &extra);
    EXPECT_EQ(creator.creators()[0]->weights(), (std::vector<int32_t>{10, 30, 0, 10, 5}));
    EXPECT_EQ(creator.creators()[1]->weights(), (std::vector<int32_t>{10}));

    // The installed row is edited in place, and extra data opened afterwards sees the new value
    // without another UseRows.
    config->M34ElementsChange = 2;
    ZEraseMapExtraData two(page);
    two.OpenProtect();
    EXPECT_EQ(two.defaultDropWeightModify().size(), 2u);
    EXPECT_EQ(two.defaultDropWeightModify().at(ZElementName::NORMAL_B), 30);

    // Protection can be on without changing a weight, so hasLevelProtect does not promise a filled
    // map.
    config->M34ElementsChange = 0;
    ZEraseMapExtraData none(page);
    none.OpenProtect();
    EXPECT_TRUE(none.hasLevelProtect());
    EXPECT_TRUE(none.defaultDropWeightModify().empty());
}

TEST_F(Creators, DropPrePlacedPiecesFirstAndRollForOtherNames) {
    auto page = PageFromRows({". . ."});
    page->creators = {Creator({{"NORMAL_A", 1}})};
    // The third list serves the drops at {2, 0}, one entry a drop: RANDOM rolls the creator,
    // NORMAL_C comes as named, and once the list is used up the creator rolls again.
    page->prePlacedElement = {{}, {}, ZEraseMapData::PrePlaceList({"RANDOM", "NORMAL_C"})};
    ZEraseElementCreator creator(*page, nullptr);
    CreatorItem* used = nullptr;
    EXPECT_EQ(creator.DropElement({2, 0}, used), ZElementName::NORMAL_A);
    EXPECT_NE(used, nullptr);
    EXPECT_EQ(creator.DropElement({2, 0}, used), ZElementName::NORMAL_C);
    EXPECT_EQ(used, nullptr) << "a pre-placed piece comes from no creator";
    EXPECT_EQ(creator.DropElement({2, 0}, used), ZElementName::NORMAL_A);
}

TEST_F(Creators, HoldJamBagsToTheLimitButNotGiftBoxes) {
    auto page = PageFromRows({"."});
    page->creators = {Creator({{"JAM_BAG1", 10}, {"NORMAL_A", 0}})};
    page->magicBoxCreator = Creator({{"JAM_BAG2", 5}});
    page->jamBagCountLimit = 1;
    ZEraseElementCreator creator(*page, nullptr);
    CreatorItem* used = nullptr;
    EXPECT_EQ(creator.DropElement({0, 0}, used), ZElementName::JAM_BAG1);
    // The first bag takes the limit from 1 to 0, which shuts the bag out of later drops and leaves
    // just the 0 of NORMAL_A.
    EXPECT_EQ(creator.jamBagCountLimit(), 0);
    EXPECT_EQ(creator.DropElement({0, 0}, used), ZElementName::NORMAL_A) << "all weights 0 give the last entry";
    EXPECT_EQ(creator.GiftBoxDrop(), ZElementName::JAM_BAG2);

    // A gift box that opens before the next refill, with the limit already used up, leaves the limit in force.
    ZEraseElementCreator early(*page, nullptr);
    // A second creator from the same page may drop a bag again, because the limit is counted down
    // in the creator and not in the page.
    EXPECT_EQ(early.DropElement({0, 0}, used), ZElementName::JAM_BAG1);
    EXPECT_EQ(early.GiftBoxDrop(), ZElementName::JAM_BAG2);
    EXPECT_EQ(early.jamBagCountLimit(), 0);
    EXPECT_EQ(early.DropElement({0, 0}, used), ZElementName::NORMAL_A) << "no jam bag beyond the limit";
}

TEST_F(Creators, FillRandomCellsFromTheFirstCreatorWhenTheirsIsSpecial) {
    auto page = PageFromRows({". ."});
    page->creators = {Creator({{"NORMAL_A", 1}}), Creator({{"NORMAL_B", 1}}, CreatorType::Special)};
    // The entry gives cell {0, 0} the creator with index 1. As that one is special, the first fill
    // passes it over, but refills do use it.
    page->genPositions = {{0, 0, 1}};
    ZEraseElementCreator creator(*page, nullptr);
    EXPECT_EQ(creator.InitElement({0, 0}), ZElementName::NORMAL_A);
    EXPECT_EQ(creator.InitElement({1, 0}), ZElementName::NORMAL_A);
    CreatorItem* used = nullptr;
    EXPECT_EQ(creator.DropElement({0, 0}, used), ZElementName::NORMAL_B);
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->creatorType(), CreatorType::Special);
}

TEST_F(Creators, DrawTheSameRefillsForTheSameSeed) {
    auto page = PageFromRows({"."});
    page->creators = {Creator({{"NORMAL_A", 3}, {"NORMAL_B", 2}, {"NORMAL_C", 1}, {"NORMAL_D", 0}})};
    const auto draw = [&] {
        ZEraseRandom::Reseed(5);
        ZEraseElementCreator creator(*page, nullptr);
        std::vector<ZElementName> names;
        CreatorItem* used = nullptr;
        for (int i = 0; i < 40; ++i)
            names.push_back(creator.DropElement({0, 0}, used));
        return names;
    };
    const auto names = draw();
    EXPECT_EQ(names, draw());
    // A weight of 0 keeps NORMAL_D out although it is the last entry, since the fallback needs a
    // total of 0. The fixed seed makes both this and the next check repeatable.
    EXPECT_THAT(names, testing::Not(testing::Contains(ZElementName::NORMAL_D)));
    EXPECT_THAT(names, testing::Contains(ZElementName::NORMAL_C));
}

} // namespace
