/*
 * Plays whole pages through ZEraseFlow and checks what the player, the goal and the listener get
 * to see. A session builds the runtime data, the map and the flow, starts the flow and records its
 * callbacks; tests then act on the board and tick until it waits again or the page ends. Later
 * groups skip the ticking: one hands ready-made responses to PlayRsp, the other deals messages to
 * cells and looks at the responses they fill. The element and message tables are shared by the
 * whole program, so the fixtures install them before a session is built.
 */
#include "match3/rules/flow/ZEraseFlow.h"

#include "match3/rules/ZMsgUtil.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <map>

namespace {

using testing::ElementsAre;

Ref<Config::M3MsgConfig::Row> MsgRow(std::string id) {
    auto row = MakeRef<Config::M3MsgConfig::Row>();
    row->Id = std::move(id);
    return row;
}

// Plain pieces are erased by matches and blasts; wood shields what lies under it from lines.
void UseMsgRows() {
    auto normal = MsgRow("normal");
    normal->three = "default";
    normal->line_erase = "default";
    // The column is the message and the value names the action that the piece runs for it, here
    // one that makes a special piece instead of the plain erase.
    normal->four_one_line_h = "genBomb";
    auto wood = MsgRow("wood");
    wood->line_erase = "default";
    // An ignored message is absorbed: the wood does nothing itself, and the piece under it does
    // not get the message either.
    wood->spade_tap = "ignore";
    auto bomb = MsgRow("bomb");
    bomb->line_erase = "default";
    auto statue = MsgRow("statue");
    statue->line_erase = "default";
    // The two rows with a leading underscore describe no piece group. They say for each message
    // whether it spreads to neighbouring cells or to the other layers of its own cell.
    auto neighbors = MsgRow("_notify_neighbor");
    neighbors->three = "true";
    // The capital letter is deliberate: only the exact text "true" switches spreading on, so
    // line_erase must not spread.
    neighbors->line_erase = "True";
    auto otherLevels = MsgRow("_notify_other_level");
    otherLevels->three = "true";
    UseRows<Config::M3MsgConfig>({normal, wood, bomb, statue, neighbors, otherLevels});
}

// Owns one running page and is also the listener of its flow. The flow gets a plain pointer to it,
// so a session has to stay where it was built for as long as the flow runs.
class Session : public IEraseFlowListener {
public:
    Session(Ref<ZEraseMapData> page, int32_t level = 1) {
        runtime = MakeRef<ZEraseRuntimeData>(level, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                             nullptr, ZGameMode::NORMAL);
        map = MakeRef<ZEraseMap>(page, nullptr, true);
        // The flow is stored in its field before Start is called, because WaitForInput reads that
        // field.
        flow = MakeRef<ZEraseFlow>(runtime, nullptr, nullptr, this);
        flow->SetAi(true);
        flow->Start(map, true);
    }

    void EraseEnd(EraseEndType type) override { ends.push_back(type); }
    void WaitForInput() override {
        ++waits;
        // The count has to be taken inside the callback, since the flow sets it back to 0
        // afterwards and a test that asks later would miss the cascades of the chain.
        roundsAtWait.push_back(flow->autoEraseRound());
    }

    // Ticks until the board waits or the page has ended, at most the given number.
    void Settle(int maxTicks = 600) {
        // The counters run on over the life of a session, so the loop compares them with their
        // values at entry and stops at the next event. Running out of ticks is not reported here;
        // the caller sees it in waits or ends.
        const int startWaits = waits;
        const size_t startEnds = ends.size();
        for (int i = 0; i < maxTicks && waits == startWaits && ends.size() == startEnds; ++i)
            flow->Tick();
    }
    // Gives an empty reference when the cell holds no object, which tests use to see that a piece
    // has gone.
    Ref<ZEraseElement> At(int32_t x, int32_t y) const {
        return map->GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    }
    // Targets are numbered in the order in which the page lists them.
    int32_t Collected(size_t target) const { return runtime->goal().targets().at(target).current; }

    Ref<ZEraseRuntimeData> runtime;
    Ref<ZEraseMap> map;
    Ref<ZEraseFlow> flow;
    // Holds one entry for each reported end, so a test can tell a page that ended twice from one
    // that ended once.
    std::vector<EraseEndType> ends;
    std::vector<int32_t> roundsAtWait;
    int waits = 0;
};

// The limit counts moves on a MOVE page and is the clock on a TIME page.
Ref<ZEraseMapData> Page(const std::vector<std::string>& rows, ZMapMode mode, std::vector<ZEraseMapData::Target> targets,
                        int32_t limit = 20) {
    auto page = PageFromRows(rows);
    page->mode = mode;
    page->limit = limit;
    page->targets = std::move(targets);
    return page;
}

class ZEraseFlowTest : public testing::Test {
protected:
    // Runs before each test, so a test may replace these rows without touching the next one.
    void SetUp() override {
        UseShippedElementRows();
        UseMsgRows();
    }
};

// Swapping the bottom right B and A makes a row of A; once it is gone the row above drops beside the E on the right:
// a cascade of three E.
const std::vector<std::string> cascadeRows = {"F C D F", "D E E C", "C D F E", "A A B A"};

TEST_F(ZEraseFlowTest, PlaysASwapAndItsCascadeUntilTheBoardIsStableAndThePageWon) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 3}, {"NORMAL_E", 3}}));
    s.Settle();
    ASSERT_EQ(s.waits, 1) << "a fresh board waits for the player";
    EXPECT_TRUE(s.flow->isWaitingForInput());

    // Rows are written from the top down, so y = 0 is the last one, A A B A. The swap makes it A A
    // A B. When the three A have gone, the first three columns fall by one and y = 1 reads D E E
    // E, which erases three more. That gives the 3 + 3 = 6 normal pieces below, for one move out
    // of 20.
    ASSERT_TRUE(s.flow->Swap({2, 0}, {3, 0}));
    EXPECT_FALSE(s.flow->isWaitingForInput());
    s.Settle();
    EXPECT_THAT(s.ends, ElementsAre(EraseEndType::SUCCESS));
    EXPECT_FALSE(s.flow->timeline().started()) << "an ended page stops its timeline";
    EXPECT_EQ(s.Collected(0), 3);
    EXPECT_EQ(s.Collected(1), 3);
    EXPECT_EQ(s.runtime->moveLeft(), 19);
    EXPECT_EQ(s.runtime->normalElementCount(), 6);
    EXPECT_GE(s.flow->autoEraseRound(), 1) << "the cascade after the swap";
    EXPECT_EQ(s.flow->comboEraseRound(), 1 + s.flow->autoEraseRound()) << "the swap and each cascade";
}

TEST_F(ZEraseFlowTest, WaitsAgainAfterAChainThatLeavesTheGoalOpen) {
    // Thirty A are far more than this chain erases, so the same swap has to end in a second wait
    // instead of a win.
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    s.Settle();
    ASSERT_TRUE(s.flow->Swap({2, 0}, {3, 0}));
    s.Settle();
    ASSERT_EQ(s.waits, 2);
    EXPECT_EQ(s.roundsAtWait[0], 0);
    EXPECT_GE(s.roundsAtWait[1], 1) << "the listener reads the chain's cascades";
    EXPECT_EQ(s.flow->autoEraseRound(), 0);
    EXPECT_TRUE(s.ends.empty());
}

TEST_F(ZEraseFlowTest, SwapsBackASwapThatMatchesNothingAndCountsNoMove) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 3}}));
    s.Settle();
    const auto b = s.At(1, 3);
    EXPECT_FALSE(s.flow->Swap({1, 3}, {1, 1})) << "cells that do not touch are refused";
    EXPECT_TRUE(s.flow->isWaitingForInput());
    EXPECT_FALSE(s.flow->Swap({1, 3}, {5, 3}));
    // Touching cells are accepted even when nothing will match. C and D change places, no line
    // forms, and the flow moves them back while it is ticked.
    ASSERT_TRUE(s.flow->Swap({1, 3}, {2, 3}));
    s.Settle();
    // Compares the references and not the names, so it must be the very same piece that came back.
    EXPECT_EQ(s.At(1, 3), b);
    EXPECT_EQ(s.runtime->moveLeft(), 20);
    EXPECT_EQ(s.waits, 2);
}

TEST_F(ZEraseFlowTest, FailsAMovePageWhoseLastMoveLeavesTheGoalOpenAndWinsOneWhoseLastMoveReachesIt) {
    struct Case {
        int32_t need;
        EraseEndType end;
    };
    // Both pages have a single move. The end is decided after the chain has played out, not when
    // the move is spent: three A fail a goal of 30 and reach a goal of 3.
    for (const Case c : {Case{30, EraseEndType::FAILED}, Case{3, EraseEndType::SUCCESS}}) {
        Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", c.need}}, 1));
        s.Settle();
        ASSERT_TRUE(s.flow->Swap({2, 0}, {3, 0}));
        s.Settle();
        EXPECT_THAT(s.ends, ElementsAre(c.end)) << c.need;
    }
}

TEST_F(ZEraseFlowTest, EndsATimePageOnceWhenItsClockRunsOutWhileWaiting) {
    struct Case {
        std::vector<ZEraseMapData::Target> targets;
        EraseEndType end;
    };
    // A need of 0 is met from the start, yet the TIME page stays open while its clock runs. The
    // goal only decides which end is reported when the time is up.
    const Case cases[] = {
        {{{"NORMAL_A", 30}}, EraseEndType::FAILED},
        {{{"COIN", 0}}, EraseEndType::SUCCESS},
    };
    for (const Case& c : cases) {
        Session s(Page(cascadeRows, ZMapMode::TIME, c.targets, 10));
        s.Settle();
        s.flow->DecreaseTime(4);
        EXPECT_TRUE(s.ends.empty());
        // The clock stands at 6 after the first step. It goes to 2, then runs out in the second
        // frame of this loop, and the three frames left must not report the end again.
        for (int frame = 0; frame < 5; ++frame)
            s.flow->DecreaseTime(4);
        EXPECT_THAT(s.ends, ElementsAre(c.end)) << "an ended page reports its end once";

        s.runtime->AddTime(30);
        s.flow->Start(s.map, true);
        // Drains the clock in the runtime data behind the flow's back, so the end is reported by
        // the flow's own next time step.
        s.runtime->DecreaseTime(100);
        s.flow->DecreaseTime(1);
        EXPECT_EQ(s.ends.size(), 2u) << "a flow started again reports a new end";
    }
}

TEST_F(ZEraseFlowTest, SendsTheFirstCollectionPieceOfTwoLevelsToAFixedCell) {
    const auto page = Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 3}});
    struct Case {
        int32_t level;
        size_t pages;
        ZGameMode mode;
        ZCoordinate expected;
    };
    // Two levels have a fixed cell, and only when they have two pages. The other NORMAL cases are
    // cleared to invalid, while a CHALLENGE page leaves the value alone.
    const Case cases[] = {
        {188, 2, ZGameMode::NORMAL, {2, 1}},
        {236, 2, ZGameMode::NORMAL, {2, 0}},
        {188, 1, ZGameMode::NORMAL, ZCoordinate::invalid},
        {187, 2, ZGameMode::NORMAL, ZCoordinate::invalid},
        {188, 2, ZGameMode::CHALLENGE, {7, 7}},
    };
    for (const Case& c : cases) {
        const auto runtime = MakeRef<ZEraseRuntimeData>(c.level, std::vector<Ref<ZEraseMapData>>(c.pages, page),
                                                        std::vector<std::string>{}, nullptr, c.mode);
        ZEraseFlow flow(runtime, nullptr, nullptr, nullptr);
        // A preset value that no rule yields shows whether Start wrote the field: {7, 7} survives
        // only where Start does not touch it.
        flow.collectionGen = {7, 7};
        flow.Start(MakeRef<ZEraseMap>(page, nullptr, true), true);
        EXPECT_EQ(flow.collectionGen, c.expected) << c.level;
        if (c.pages == 2 && c.mode == ZGameMode::NORMAL) {
            // Moves the runtime data on to the second page first, so that this start clears the
            // cell set for the first one.
            runtime->NextPage();
            flow.Start(MakeRef<ZEraseMap>(page, nullptr, true), false);
            EXPECT_EQ(flow.collectionGen, ZCoordinate::invalid) << "only on the first page";
        }
    }
}

TEST_F(ZEraseFlowTest, RefusesActionsOnPiecesThatDoNotTakeTheirMessage) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    s.Settle();
    // The rows for plain pieces leave these messages blank, and {9, 9} lies outside the board. A
    // refused action must leave the flow waiting, or the player could not act any more.
    EXPECT_FALSE(s.flow->Tap({0, 0})) << "plain pieces take no double tap";
    EXPECT_FALSE(s.flow->Spade({0, 0})) << "nor the spade, in these rows";
    EXPECT_FALSE(s.flow->BoomSet({9, 9}));
    EXPECT_TRUE(s.flow->isWaitingForInput());
    ASSERT_TRUE(s.flow->Shuffle());
    EXPECT_FALSE(s.flow->isWaitingForInput());
    s.Settle();
    EXPECT_EQ(s.waits, 2) << "the shuffled board waits again";
    EXPECT_EQ(s.runtime->moveLeft(), 20);
    EXPECT_FALSE(s.flow->EnterBonusMode());
    EXPECT_FALSE(s.flow->isInBonusMode());
    EXPECT_FALSE(s.flow->IsBonusTimeReachMax());
}

TEST_F(ZEraseFlowTest, TurnsChosenBoostersIntoSpecialPiecesOnTheBoard) {
    auto page = Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}});
    page->itemBoosterConfig.normal = 10;
    Session s(page);
    s.Settle();
    // A call that yields no piece is refused, be it for an empty list or for a booster without a
    // piece of its own.
    EXPECT_FALSE(s.flow->ReplaceBoosterItems(true, {}, false));
    EXPECT_FALSE(s.flow->ReplaceBoosterItems(true, {"in_shuffle"}, false)) << "it stands for no piece";
    ASSERT_TRUE(s.flow->ReplaceBoosterItems(true, {"pre_line_erase", "pre_double_bomb"}, false));
    std::map<ZElementName, int> specials;
    // Counts over the whole board because the test does not fix which cells are chosen. No tick is
    // needed: the special pieces are in place when the call returns.
    for (int32_t x = 0; x < s.map->width(); ++x)
        for (int32_t y = 0; y < s.map->height(); ++y)
            if (const auto piece = s.At(x, y); piece && ZEraseDefine::IsSpecialElement(piece->group()))
                ++specials[piece->name()];
    EXPECT_EQ(specials, (std::map<ZElementName, int>{
                            {ZElementName::LINE_H, 1}, {ZElementName::LINE_V, 1}, {ZElementName::BOMB, 2}}));
}

TEST_F(ZEraseFlowTest, ClearsARowWithTheLineBooster) {
    // The bottom row holds exactly three A beside one B. The goal for one E is still open once
    // they have gone.
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 3}, {"NORMAL_E", 1}}));
    s.Settle();
    EXPECT_FALSE(s.flow->LineEraseH({7, 7}));
    ASSERT_TRUE(s.flow->LineEraseH({1, 0}));
    EXPECT_FALSE(s.flow->isWaitingForInput());
    s.Settle();
    EXPECT_EQ(s.Collected(0), 3) << "the whole bottom row went";
    EXPECT_EQ(s.runtime->moveLeft(), 20) << "a booster costs no move";
}

TEST_F(ZEraseFlowTest, CountsCombosWithinOneAndAHalfSecondsOfGameTime) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    // The time limit runs from the previous combo and not from the first of the series. The third
    // call comes 1 + 1.4 = 2.4 s after the first and still counts as 3, while the gap of 1.6 s
    // before the last one drops the count to 1.
    RunSeconds(2);
    EXPECT_EQ(s.flow->Combo(), 1);
    RunSeconds(1);
    EXPECT_EQ(s.flow->Combo(), 2);
    RunSeconds(1.4);
    EXPECT_EQ(s.flow->Combo(), 3);
    RunSeconds(1.6);
    EXPECT_EQ(s.flow->Combo(), 1) << "a pause of more than 1.5 s starts again";
    EXPECT_EQ(s.flow->comboEraseRound(), 1);
}

// Hands responses built by hand straight to PlayRsp, so the checks can follow at once without
// ticking. The game row opens the energy score at level 5.
class ApplyingResponses : public ZEraseFlowTest {
protected:
    void SetUp() override {
        ZEraseFlowTest::SetUp();
        auto game = MakeRef<Config::GameConfig::Row>();
        game->Id = 1;
        game->M3EnergyOpenLevel = 5;
        UseRows<Config::GameConfig>({game});
    }
};

TEST_F(ApplyingResponses, ErasesEachPieceOnceAndCountsItForTheGoal) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 5}, {"BREAD", 2}}));
    const auto a = s.At(0, 0);
    const int before = s.flow->timeline().AllSegmentCount();
    ZEraseMsgResponse rsp;
    // Names the same piece twice, as two messages in one step could. It must count once for the
    // goal and lead to one new segment, not two.
    rsp.Erase(a).Erase(a).Target(ZElementName::BREAD);
    EXPECT_TRUE(s.flow->PlayRsp(rsp).empty());
    EXPECT_FALSE(s.At(0, 0));
    EXPECT_EQ(s.Collected(0), 1);
    EXPECT_EQ(s.Collected(1), 1) << "a goal item counts without a piece leaving";
    EXPECT_EQ(s.runtime->normalElementCount(), 1);
    EXPECT_EQ(s.flow->timeline().AllSegmentCount(), before + 1) << "the piece's cell hears that its object went";

    ZEraseMsgResponse again;
    // The reference keeps the piece alive after it has left the board, so a late response can
    // still name it. Nothing may be counted or scheduled for it then.
    again.Erase(a);
    s.flow->PlayRsp(again);
    EXPECT_EQ(s.Collected(0), 1) << "a piece no longer on the board is skipped";
    EXPECT_EQ(s.flow->timeline().AllSegmentCount(), before + 1);
}

TEST_F(ApplyingResponses, CreatesAndReplacesPiecesGeneratedOnesFirst) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"SPREAD_SAND", 1}}));
    const auto b = s.At(1, 1);
    const auto c = s.At(0, 1);
    std::vector<ZElementName> called;
    ZEraseMsgResponse rsp;
    // The callback receives the new piece, not the one it replaces, and it has run by the time
    // PlayRsp returns.
    rsp.Modify(b, ZElementName::LINE_H, 0, {},
               {Unowned, [&](const Ref<ZEraseElement>& e) { called.push_back(e->name()); }});
    rsp.Modify(c, ZElementName::NORMAL_C, 0);
    rsp.Gen({0, 1}, ZElementName::SPREAD_SAND, 0);
    rsp.Gen({0, 2}, ZElementName::SPREAD_SAND, 0,
            {Unowned, [](const ZEraseMap&, const ZCoordinate&) { return false; }});
    // Four requests give two pieces: the replacement by the same name and the sand whose test
    // fails are dropped. The sand comes first in the result although the replacement was asked for
    // first.
    const auto created = s.flow->PlayRsp(rsp);
    ASSERT_EQ(created.size(), 2u);
    EXPECT_EQ(created[0]->name(), ZElementName::SPREAD_SAND);
    EXPECT_EQ(created[1]->name(), ZElementName::LINE_H);
    EXPECT_EQ(s.At(1, 1), created[1]);
    EXPECT_EQ(s.At(0, 1), c) << "a replacement by the same name is skipped";
    EXPECT_THAT(called, ElementsAre(ZElementName::LINE_H));
    // Sand lies in a layer of its own, so it shares the cell with the C piece checked above.
    EXPECT_EQ(s.map->GetElement({0, 1}, ZElementLayer::SAND, ZCellShape::CENTER), created[0]);
    EXPECT_FALSE(s.map->GetElement({0, 2}, ZElementLayer::SAND, ZCellShape::CENTER)) << "its test said no";
    // The need grows from 1 to 2 for the one piece of sand created; the one that was turned down
    // adds nothing.
    EXPECT_EQ(s.runtime->goal().targets()[0].need, 2) << "generated spreading sand must be cleared too";

    ZEraseMsgResponse same;
    same.Gen({0, 1}, ZElementName::SPREAD_SAND, 0);
    EXPECT_TRUE(s.flow->PlayRsp(same).empty()) << "the cell holds that piece already";
}

// A festival piece that leaves the board counts at once; until the page is won it is handed to the effects to fly
// to its counter, which a script may give a flight.
TEST_F(ApplyingResponses, CountsFestivalPiecesAndHandsThemToTheEffectsUntilThePageIsWon) {
    script::Environment env;
    // Replaces the flight with a counter, so the script can tell how many pieces were handed over.
    env.DoString(R"(
        flights = 0
        game.hook('ZPredefinedAnim', 'FlyToCurrency', function(self, e)
            flights = flights + 1
        end)
    )",
                 "=test");
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 2}}));
    // The session's own flow has no effects, so a second flow with them runs on the same runtime
    // data and map.
    ZEraseFlow flow(s.runtime, MakeRef<ZPredefinedAnim>(nullptr, true), nullptr, nullptr);
    flow.Start(s.map, true);
    const auto erase = [&](int32_t x, bool festival) {
        // The mark has to be on the piece before the response is played, since it is looked at
        // when the piece leaves.
        if (festival)
            s.At(x, 0)->SetParam("CurrencyItem");
        ZEraseMsgResponse rsp;
        rsp.Erase(s.At(x, 0));
        flow.PlayRsp(rsp);
    };
    // The first A flies and the second meets the goal of 2. The third, marked as well, raises the
    // currency count to 2 but gets no flight, hence one flight for two pieces.
    erase(0, true);
    erase(1, false);
    ASSERT_TRUE(s.runtime->goal().IsTargetFinished());
    erase(3, true);
    EXPECT_EQ(s.runtime->festivalCurrencyCount(), 2);
    env.DoString("assert(flights == 1, 'the effects were handed ' .. flights .. ' festival pieces')", "=test");
}

TEST_F(ApplyingResponses, GrowsTheEnergyScoreOnlyFromItsLevelOnOrInTheEditor) {
    struct Case {
        int32_t level;
        bool editor;
        int32_t energy;
    };
    // Level 4 is below the opening level 5, level 5 itself already counts, and the editor counts
    // even at level 1. The level score grows by 30 in each case.
    for (const Case c : {Case{4, false, 0}, Case{5, false, 30}, Case{1, true, 30}}) {
        Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 5}}), c.level);
        s.flow->SetEditor(c.editor);
        auto score = MakeRef<Config::M3ScoreConfig::Row>();
        score->Id = "normal";
        score->Score = 30;
        UseRows<Config::M3ScoreConfig>({score});
        ZEraseMsgResponse rsp;
        rsp.AddScore("normal").GenSpecial();
        s.flow->PlayRsp(rsp);
        EXPECT_EQ(s.runtime->levelScore(), 30);
        EXPECT_EQ(s.runtime->combineSpecial(), 1);
        EXPECT_EQ(s.runtime->energyScore(), c.energy) << c.level;
    }
}

// Looks at who receives a message and what the response then holds. The group is the number of a
// wave: a piece takes each wave once, and 0 stands for no wave.
class Routing : public ZEraseFlowTest {
protected:
    static Ref<ZEraseMsg> Msg(std::string name, std::vector<ZCoordinate> cells, uint32_t group) {
        auto msg = MakeRef<ZEraseMsg>();
        msg->msg = std::move(name);
        msg->elements = std::move(cells);
        msg->group_id = group;
        return msg;
    }
};

TEST_F(Routing, HandsAMessageToTheCoverThatTakesItAndOnceAWave) {
    auto page = Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}});
    // The layer is written from the top down like the board, so the wood covers the A at {0, 0}.
    AddLayer(*page, "WOOD", {". . . .", ". . . .", ". . . .", "WOOD_1 . . ."});
    Session s(page);
    const auto wood = s.map->GetElement({0, 0}, ZElementLayer::WOOD, ZCellShape::CENTER);
    ASSERT_TRUE(wood);
    const auto d = s.At(0, 0);
    ZEraseMsgResponse rsp;
    // The cell {9, 9} is off the board and has to be passed over without disturbing the other two.
    s.flow->DealOnePattern(*Msg("line_erase", {{0, 0}, {1, 0}, {9, 9}}, 7), rsp);
    EXPECT_EQ(std::count(rsp.erases().begin(), rsp.erases().end(), d), 0) << "the wood shields the piece";
    EXPECT_EQ(std::count(rsp.erases().begin(), rsp.erases().end(), s.At(1, 0)), 1);

    ZEraseMsgResponse repeat;
    s.flow->DealOnePattern(*Msg("line_erase", {{1, 0}}, 7), repeat);
    EXPECT_TRUE(repeat.erases().empty()) << "a piece hears a wave once";
    // The piece at {1, 0} has already taken wave 7, which must not keep it from hearing messages
    // without a wave.
    ZEraseMsgResponse ungrouped;
    s.flow->DealOnePattern(*Msg("line_erase", {{1, 0}}, 0), ungrouped);
    s.flow->DealOnePattern(*Msg("line_erase", {{1, 0}}, 0), ungrouped);
    EXPECT_EQ(ungrouped.erases().size(), 1u) << "messages of no wave are taken every time";

    EXPECT_FALSE(s.map->GetCell({0, 0})->MsgTarget("spade_tap", ZCellShape::CENTER)) << "the wood absorbs it";
    // HandleMsgGroup answers true the first time a piece meets a wave and false once it has taken
    // it.
    EXPECT_TRUE(wood->HandleMsgGroup(9)) << "an absorbed message leaves no mark";
}

// A match segment whose message no piece of its cells took at set-up is not delivered at its start while that still
// holds; a piece that has come into one of the cells since takes it, and the scores' listeners hear of every start.
TEST_F(Routing, DeliversAMessageThatFoundNoPieceAtSetUpToAPieceThatCameSince) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    // Without drops, a cell emptied by the test stays empty and no other piece can fall in to take
    // the message.
    s.flow->DisableDrop();
    s.Settle();
    const Ref<ZEraseElement> a = s.At(0, 0);
    ASSERT_EQ(a->name(), ZElementName::NORMAL_A);
    // The order is the point here: the cell is empty while the segment is set up, and the piece is
    // back before the first tick starts it.
    s.map->RemoveElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    s.flow->timeline().InsertMatchSegment(*s.flow, Msg("three", {{0, 0}}, 21));
    s.map->SetElement({0, 0}, a, true);
    const auto run = [&] {
        for (int i = 0; i < 10; ++i)
            s.flow->Tick();
    };
    run();
    EXPECT_FALSE(s.At(0, 0)) << "the piece put in after set-up takes the message";
    EXPECT_EQ(s.Collected(0), 1);

    int scored = 0;
    s.runtime->ScoreUpdateEvent.AddListener({Unowned, [&] { ++scored; }});
    // The cell is still empty from the first run, so nothing can take this message at set-up or at
    // the start. The score event has to come all the same, exactly once.
    s.flow->timeline().InsertMatchSegment(*s.flow, Msg("three", {{0, 0}}, 22));
    run();
    EXPECT_EQ(scored, 1) << "a message that reaches no piece adds its empty answer's scores";
}

TEST_F(Routing, RunsTheNamedActionOfTheTableAndLogsAReactionWithoutHandler) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    auto four = Msg("four_one_line_h", {{1, 1}}, 3);
    four->center = {1, 1};
    ZEraseMsgResponse rsp;
    ZMsgUtil::SendMsg(s.At(1, 1), *four, *s.flow, rsp);
    EXPECT_EQ(rsp.genSpecial(), 1) << "genBomb makes a special rather than the plain erase";

    auto missing = MsgRow("normal");
    missing->three = "explode";
    // Replaces the whole message table with one row whose action has no handler. The piece must
    // stay out of the erases, and one error has to name both the action and the group.
    UseRows<Config::M3MsgConfig>({missing});
    LogCapture log;
    ZEraseMsgResponse none;
    ZMsgUtil::SendMsg(s.At(1, 1), *Msg("three", {{1, 1}}, 4), *s.flow, none);
    EXPECT_TRUE(none.erases().empty());
    EXPECT_THAT(log.errors, ElementsAre(testing::HasSubstr("No msg action: explode, group: NORMAL")));
    EXPECT_FALSE(s.At(1, 1)->HandleMsgGroup(4)) << "the piece took the wave all the same";
}

TEST_F(Routing, NotifiesTheNeighboursAndOtherLayersOfTheWavesThatSpread) {
    Session s(Page(cascadeRows, ZMapMode::MOVE, {{"NORMAL_A", 30}}));
    EXPECT_TRUE(ZMsgUtil::ShouldNotifyNeighbor("three"));
    EXPECT_FALSE(ZMsgUtil::ShouldNotifyNeighbor("line_erase")) << "only \"true\" counts";
    EXPECT_FALSE(ZMsgUtil::ShouldNotifyOtherLv("line_erase"));
    ZEraseMsgResponse rsp;
    // The two cells give one notice each for their other layers, followed by a single notice for
    // the neighbours of the whole match.
    s.flow->DealOnePattern(*Msg("three", {{0, 1}, {0, 2}}, 11), rsp);
    ASSERT_EQ(rsp.patterns().size(), 3u);
    EXPECT_EQ(rsp.patterns()[0]->msg, "other_level_notify");
    EXPECT_EQ(rsp.patterns()[0]->elements, (std::vector<ZCoordinate>{{0, 1}}));
    EXPECT_EQ(rsp.patterns()[1]->elements, (std::vector<ZCoordinate>{{0, 2}}));
    const ZEraseMsg& notice = *rsp.patterns()[2];
    EXPECT_EQ(notice.msg, "neighbor_notify");
    EXPECT_EQ(notice.group_id, 11u);
    // The cells hold different pieces, C at {0, 1} and D at {0, 2}, and the notice carries the
    // colour of the last one.
    EXPECT_EQ(notice.color, s.At(0, 2)->color());
    // Each cell adds the ones above, below, left and right of it, in that order. The matched cells
    // turn up as each other's neighbours, and {-1, 1} shows that cells off the board are not
    // filtered out at this stage.
    EXPECT_EQ(notice.elements,
              (std::vector<ZCoordinate>{{0, 2}, {0, 0}, {-1, 1}, {1, 1}, {0, 3}, {0, 1}, {-1, 2}, {1, 2}}))
        << "each side neighbour once, in the order found";
}

} // namespace
