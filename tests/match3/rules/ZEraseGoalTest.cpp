#include "match3/rules/flow/ZEraseGoal.h"
#include "match3/rules/level/ZEraseMapData.h"

#include <gtest/gtest.h>

namespace {

Ref<ZEraseMapData> Page(ZMapMode mode, std::vector<ZEraseMapData::Target> targets) {
    auto page = MakeRef<ZEraseMapData>();
    page->mode = mode;
    page->targets = std::move(targets);
    return page;
}

int32_t Current(const ZEraseGoal& goal, size_t index) {
    return goal.targets().at(index).current;
}

TEST(ZTargetHelper, CountsEachGoalPieceForItsKindAndNothingElse) {
    struct Case {
        ZElementName name;
        ZLvTarget target;
    };
    const Case cases[] = {
        {ZElementName::NORMAL_A, ZLvTarget::NORMAL_A},
        {ZElementName::NORMAL_F, ZLvTarget::NORMAL_F},
        {ZElementName::SAND_L1, ZLvTarget::SAND},
        {ZElementName::SAND_L3, ZLvTarget::SAND},
        {ZElementName::SPREAD_SAND, ZLvTarget::SPREAD_SAND},
        {ZElementName::JAM, ZLvTarget::JAM},
        {ZElementName::COLLECTION1, ZLvTarget::COLLECTION},
        {ZElementName::COLLECTION3, ZLvTarget::COLLECTION},
        {ZElementName::BALLOON, ZLvTarget::BALLOON},
        {ZElementName::COIN, ZLvTarget::COIN},
        {ZElementName::BREAD, ZLvTarget::BREAD},
        {ZElementName::BREAD_MACHINE, ZLvTarget::BREAD},
        {ZElementName::TIRE, ZLvTarget::TIRE},
        {ZElementName::DIAMOND, ZLvTarget::DIAMOND},
        {ZElementName::BULB_1, ZLvTarget::BULB},
        {ZElementName::BULB_2, ZLvTarget::BULB},
        {ZElementName::PLANT, ZLvTarget::PLANT},
        {ZElementName::TOWEL, ZLvTarget::TOWEL},
        {ZElementName::STATUE_1, ZLvTarget::STATUE},
        {ZElementName::STATUE_3, ZLvTarget::STATUE},
        {ZElementName::BUBBLE, ZLvTarget::BUBBLE},
        {ZElementName::JEWELRY_BOX1, ZLvTarget::JEWELRY_BOX},
        {ZElementName::JEWELRY_BOX2, ZLvTarget::JEWELRY_BOX},
        // Specials, blockers, generators and the rest count for nothing.
        {ZElementName::ENERGYBOMB_A, ZLvTarget::Null},
        {ZElementName::LINE_H, ZLvTarget::Null},
        {ZElementName::SQUARE_ERASE, ZLvTarget::Null},
        {ZElementName::CIRRUS_L1, ZLvTarget::Null},
        {ZElementName::STONE_L2, ZLvTarget::Null},
        {ZElementName::COLLECTION1_GEN1, ZLvTarget::Null},
        {ZElementName::DISH, ZLvTarget::Null},
        {ZElementName::RAINBOW_CAKE, ZLvTarget::Null},
        {ZElementName::GIFT_BOX2, ZLvTarget::Null},
        {ZElementName::ICEBERG, ZLvTarget::Null},
        {ZElementName::BUBBLE_MACHINE, ZLvTarget::Null},
        {ZElementName::EMPTY, ZLvTarget::Null},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ZTargetHelper::GetTarget(c.name), c.target) << ZEnumText::NameOf(c.name);
}

TEST(ZTargetHelper, NamesTheLayerAndThePieceOfATarget) {
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(ZLvTarget::NORMAL_C), ZElementLayer::OBJECT);
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(ZLvTarget::JAM), ZElementLayer::SAND);
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(ZLvTarget::SPREAD_SAND), ZElementLayer::SAND);
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(ZLvTarget::BUBBLE), ZElementLayer::BUBBLE);
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(ZLvTarget::JEWELRY_BOX), ZElementLayer::OBJECT);
    EXPECT_EQ(ZTargetHelper::GetTargetLayer(static_cast<ZLvTarget>(22)), ZElementLayer::NULL_);
    EXPECT_EQ(ZTargetHelper::GetTargetName(ZLvTarget::NORMAL_A), ZElementName::NORMAL_A);
    EXPECT_EQ(ZTargetHelper::GetTargetName(ZLvTarget::NORMAL_F), ZElementName::NORMAL_F);
    EXPECT_EQ(ZTargetHelper::GetTargetName(ZLvTarget::SAND), ZElementName::NULL_);
}

TEST(ZEraseGoal, CountsCollectedPiecesIntoEveryEntryOfTheirTarget) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::MOVE, {{"SAND", 3}, {"NORMAL_A", 1}, {"NORMAL_A", 2}}));
    for (int i = 0; i < 3; ++i)
        goal.CollectElement(ZElementName::SAND_L2);
    goal.CollectElement(ZElementName::LINE_H);
    EXPECT_EQ(Current(goal, 0), 3);
    EXPECT_TRUE(goal.targets()[0].isFinished());
    EXPECT_FALSE(goal.IsTargetFinished());
    goal.CollectElement(ZElementName::NORMAL_A);
    EXPECT_EQ(Current(goal, 1), 1);
    EXPECT_EQ(Current(goal, 2), 1) << "a target listed twice counts in both entries";
    EXPECT_FALSE(goal.IsTargetFinished());
    goal.CollectElement(ZElementName::NORMAL_A);
    EXPECT_TRUE(goal.IsTargetFinished());
    EXPECT_TRUE(goal.HasTarget(ZLvTarget::SAND));
    EXPECT_FALSE(goal.HasTarget(ZLvTarget::JAM));
}

TEST(ZEraseGoal, CountsGeneratedSpreadingSandAsNeedAndGeneratedJamAsProgress) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::MOVE, {{"SPREAD_SAND", 5}, {"JAM", 2}}));
    goal.GenerateElement(ZElementName::SPREAD_SAND);
    goal.GenerateElement(ZElementName::JAM);
    goal.GenerateElement(ZElementName::NORMAL_A);
    EXPECT_EQ(goal.targets()[0].need, 6);
    EXPECT_EQ(goal.targets()[0].current, 0);
    EXPECT_EQ(goal.targets()[1].current, 1);
    goal.CollectElement(ZElementName::JAM);
    EXPECT_TRUE(goal.targets()[1].isFinished());
}

TEST(ZEraseGoal, NeverFinishesACoinGoal) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::TIME, {{"COIN", 0}}));
    EXPECT_TRUE(goal.IsCoinGoal());
    for (int i = 0; i < 5; ++i)
        goal.CollectElement(ZElementName::COIN);
    EXPECT_EQ(Current(goal, 0), 5);
    EXPECT_FALSE(goal.IsTargetFinished());
}

TEST(ZEraseGoal, IsFinishedAtOnceOnAPageWithoutTargets) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::MOVE, {}));
    EXPECT_TRUE(goal.IsTargetFinished());
    EXPECT_FALSE(goal.IsCoinGoal());
}

TEST(ZEraseGoal, CountsTilesOnATilePageAndKeepsTheTargetsOfTheLastOtherPage) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::TILE, {{"NORMAL_A", 3}}));
    // A tile page loaded first leaves an empty list, never a missing one.
    EXPECT_TRUE(goal.targets().empty());
    EXPECT_FALSE(goal.HasTarget(ZLvTarget::NORMAL_A));
    goal.SetTileGoal(2);
    goal.CollectElement(ZElementName::STONE_L1);
    EXPECT_FALSE(goal.IsTargetFinished());
    goal.CollectElement(ZElementName::NORMAL_B);
    EXPECT_TRUE(goal.IsTargetFinished());

    goal.Load(Page(ZMapMode::MOVE, {{"COIN", 0}, {"BALLOON", 1}}));
    goal.Load(Page(ZMapMode::TILE, {}));
    ASSERT_EQ(goal.targets().size(), 2u);
    EXPECT_TRUE(goal.IsCoinGoal());
    goal.CollectElement(ZElementName::BALLOON);
    goal.IncreaseTarget(ZLvTarget::BALLOON, 3);
    EXPECT_EQ(Current(goal, 1), 0) << "nothing counts for the targets on a tile page";
    EXPECT_EQ(goal.TileGoal(), -1);
}

TEST(ZEraseGoal, RefusesAnUnknownTargetNameAndKeepsItsTargets) {
    ZEraseGoal goal;
    goal.Load(Page(ZMapMode::MOVE, {{"BALLOON", 2}}));
    EXPECT_THROW(goal.Load(Page(ZMapMode::MOVE, {{"balloon", 1}})), ZBadPageError);
    ASSERT_EQ(goal.targets().size(), 1u);
    EXPECT_EQ(goal.targets()[0].need, 2);
}

} // namespace
