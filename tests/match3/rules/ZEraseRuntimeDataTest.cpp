/*
 * Drives the state of a play session by hand, without a board: moves, time, scores, intro cells
 * and the end of the game. Two helpers build pages, each with a mode and a limit, and a session
 * over a list of them, of which the last is the main page. A session starts on page 0 and moves on
 * through NextPage, which loads the new page's limit and clears the counters kept per page.
 * Listeners count events from the moment they are added.
 */
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"

#include <gtest/gtest.h>

namespace {

Ref<ZEraseMapData> Page(ZMapMode mode, int32_t limit, std::vector<ZEraseMapData::Target> targets = {}) {
    auto page = MakeRef<ZEraseMapData>();
    page->mode = mode;
    page->limit = limit;
    page->targets = std::move(targets);
    return page;
}

// A null extra leaves the page limits as given; with one, the moves of the last page may be
// adjusted.
Ref<ZEraseRuntimeData> Runtime(std::vector<Ref<ZEraseMapData>> pages, Ref<ZEraseMapExtraData> extra = nullptr) {
    return MakeRef<ZEraseRuntimeData>(12, std::move(pages), std::vector<std::string>{}, std::move(extra),
                                      ZGameMode::NORMAL);
}

TEST(ZEraseRuntimeData, WalksItsPagesForwardAndStartsEachAfresh) {
    const auto runtime =
        Runtime({Page(ZMapMode::MOVE, 10), Page(ZMapMode::TIME, 60), Page(ZMapMode::MOVE, 20, {{"JAM", 4}})});
    EXPECT_EQ(runtime->UUID().size(), 10u);
    EXPECT_EQ(runtime->currentPage(), 0);
    EXPECT_FALSE(runtime->isInMainPage());
    EXPECT_EQ(runtime->moveLeft(), 10);
    runtime->IncreaseLevelScore(40);
    runtime->IncreaseSpecial(2, false);
    runtime->increaseContinueTimes();
    runtime->NormalErase();

    int moveEvents = 0;
    int scoreEvents = 0;
    // The listeners join after the scoring calls above, so they count just what NextPage raises.
    // The move event comes although the new page runs on time, so it also announces a new time
    // limit.
    runtime->MoveChangeEvent.AddListener({Unowned, [&] { ++moveEvents; }});
    runtime->ScoreUpdateEvent.AddListener({Unowned, [&] { ++scoreEvents; }});
    ASSERT_TRUE(runtime->NextPage());
    EXPECT_EQ(runtime->mode(), ZMapMode::TIME);
    EXPECT_FLOAT_EQ(runtime->timeLeft(), 60);
    EXPECT_EQ(runtime->levelScore(), 0) << "scores count per page";
    EXPECT_EQ(runtime->combineSpecial(), 0);
    EXPECT_EQ(runtime->ContinueTimes(), 1) << "continues count over the session";
    EXPECT_EQ(runtime->normalElementCount(), 1);
    EXPECT_EQ(moveEvents, 1);
    EXPECT_EQ(scoreEvents, 1);

    ASSERT_TRUE(runtime->NextPage());
    EXPECT_TRUE(runtime->isInMainPage());
    EXPECT_TRUE(runtime->goal().HasTarget(ZLvTarget::JAM));
    EXPECT_FALSE(runtime->NextPage());
    EXPECT_EQ(runtime->currentPage(), 2);
    // There is no page 7 among the three, and the session stays on page 2 rather than failing.
    runtime->LoadPage(7);
    EXPECT_EQ(runtime->currentPage(), 2);
}

TEST(ZEraseRuntimeData, CountsMovesOnlyOnMovePagesAndTimeOnlyOnTimePages) {
    const auto moves = Runtime({Page(ZMapMode::MOVE, 2)});
    moves->DecreaseTime(5);
    // timeLeft gives the page's limit on a move page too, here 2, and the clock leaves it alone.
    EXPECT_FLOAT_EQ(moves->timeLeft(), 2);
    moves->DoMove();
    moves->DoMove();
    moves->DoMove();
    EXPECT_EQ(moves->moveLeft(), 0);
    EXPECT_TRUE(moves->IsLevelEnded());
    moves->AddMove(5);
    EXPECT_FALSE(moves->IsLevelEnded());
    // Five moves less nine would be -4, which is raised to 1, so a cost alone cannot end the
    // level.
    moves->CostMoveOrTime(9);
    EXPECT_EQ(moves->moveLeft(), 1) << "a cost never leaves less than one";

    const auto timed = Runtime({Page(ZMapMode::TIME, 3)});
    int moveEvents = 0;
    timed->MoveChangeEvent.AddListener({Unowned, [&] { ++moveEvents; }});
    timed->DoMove();
    EXPECT_EQ(moveEvents, 0);
    EXPECT_EQ(timed->moveLeft(), 3);
    timed->DecreaseTime(1);
    EXPECT_FALSE(timed->IsLevelEnded());
    EXPECT_FLOAT_EQ(timed->GetMoveOrTimeProcess(), 2.0f / 3);
    timed->DecreaseTime(5);
    // 2 - 5 would be -3, but time stops just below zero instead of at zero; the float comparison
    // tells the two apart.
    EXPECT_FLOAT_EQ(timed->timeLeft(), -0.000001f);
    EXPECT_TRUE(timed->IsLevelEnded());
    // Each DecreaseTime raised the move event once; the ignored DoMove raised none.
    EXPECT_EQ(moveEvents, 2);

    // A tile page counts in time, but no clock runs on it.
    const auto tile = Runtime({Page(ZMapMode::TILE, 3)});
    tile->DecreaseTime(5);
    EXPECT_FLOAT_EQ(tile->timeLeft(), 3);
}

TEST(ZEraseRuntimeData, AdjustsOnlyTheMovesOfTheLastPageOfANonCoinLevel) {
    struct Case {
        std::vector<ZEraseMapData::Target> targets;
        int32_t delta;
        int32_t moves;
    };
    // 20 - 30 is -10 and is raised to 1; 20 + 4 gives 24; with a coin target the 20 stands in
    // spite of the delta.
    const Case cases[] = {
        {{{"NORMAL_A", 5}}, -30, 1},
        {{{"NORMAL_A", 5}}, 4, 24},
        {{{"COIN", 0}}, -30, 20},
    };
    for (const Case& c : cases) {
        const auto last = Page(ZMapMode::MOVE, 20, c.targets);
        auto extra = MakeRef<ZEraseMapExtraData>(last);
        extra->AdjustMove(c.delta);
        const auto runtime = Runtime({Page(ZMapMode::MOVE, 20), last}, extra);
        EXPECT_EQ(runtime->moveLeft(), 20) << "the intro page is not adjusted";
        runtime->NextPage();
        EXPECT_EQ(runtime->moveLeft(), c.moves) << c.delta;
    }
}

TEST(ZEraseRuntimeData, EndsForGoodAndLeavesTheBonusFiguresAtZero) {
    const auto runtime = Runtime({Page(ZMapMode::MOVE, 20)});
    runtime->Start();
    EXPECT_FALSE(runtime->IsLevelEnded());
    runtime->End();
    EXPECT_TRUE(runtime->hasEnded());
    EXPECT_TRUE(runtime->IsLevelEnded()) << "moves are left, but the game has ended";
    EXPECT_EQ(runtime->successMoveLeft(), 0);
    EXPECT_EQ(runtime->successTimeLeft(), 0);
    EXPECT_EQ(runtime->bonusScore(), 0);
    runtime->Restart();
    EXPECT_FALSE(runtime->IsLevelEnded());
}

TEST(ZEraseRuntimeData, HandsOutAPagesIntroCellsOnce) {
    auto withCells = Page(ZMapMode::MOVE, 20);
    withCells->introCells = {{1, 2}, {3, 4}};
    const auto runtime = Runtime({Page(ZMapMode::MOVE, 20), withCells});
    EXPECT_FALSE(runtime->GetAndFinishIntroCell());
    runtime->NextPage();
    const auto cells = runtime->GetAndFinishIntroCell();
    // The result is null when there is nothing to hand out, so it must be checked before it is
    // read.
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->size(), 2u);
    EXPECT_FALSE(runtime->GetAndFinishIntroCell());
}

TEST(ZEraseRuntimeData, KeepsTheEnergyScoreApartFromTheLevelScore) {
    const auto runtime = Runtime({Page(ZMapMode::MOVE, 20)});
    int energyEvents = 0;
    runtime->EnergyScoreUpdateEvent.AddListener({Unowned, [&] { ++energyEvents; }});
    runtime->IncreaseScore(30);
    runtime->IncreaseLevelScore(5);
    EXPECT_EQ(runtime->energyScore(), 30);
    EXPECT_EQ(runtime->levelScore(), 5);
    runtime->ClearEnergyScore();
    EXPECT_EQ(runtime->energyScore(), 0);
    // Raising the energy score, raising the level score and clearing come to one event between
    // them.
    EXPECT_EQ(energyEvents, 1);
}

} // namespace
