/*
 * Drives the segment timeline tick by tick, first alone with probe segments and then inside a
 * whole erase flow. A tick advances the clock, ends the segments whose count has run out and then
 * starts those whose delay has, with the type deciding the order among those due together. The
 * probes write their starts and ends into a log that the tests compare as text. In the flow tests
 * a recurring beat moves falling pieces, looks for cascades and ends the chain once nothing is
 * left to do, while a recording flow notes what it was asked.
 */
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZDropSegment.h"
#include "match3/rules/timeline/ZErasePool.h"
#include "match3/rules/timeline/ZMatchSegment.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <functional>

namespace {

using testing::ElementsAre;

// A segment that writes down when it starts and ends, and may insert others then.
class Probe : public ZTimelineSegmentBase {
public:
    Probe() : ZTimelineSegmentBase(ETimelineSegmentType::None) {}

    // The parameters share their names with members, hence the this-> on the left. The log and the
    // timeline are borrowed and must outlive the probe.
    void Init(ETimelineSegmentType type, uint32_t count, std::string name, std::vector<std::string>* log,
              ZTimelineExecutor* timeline) {
        _segType = type;
        _segCount = count;
        this->name = std::move(name);
        this->log = log;
        this->timeline = timeline;
    }
    void OnSegmentTriggered() override {
        // The line is written before the hook runs. A hook that restarts the timeline sets the
        // clock to 0, and the log would otherwise show that instead of the tick of the start.
        log->push_back(std::to_string(timeline->CurrentTick()) + " start " + name);
        if (onStart)
            onStart();
    }
    void OnSegmentEnd() override {
        log->push_back(std::to_string(timeline->CurrentTick()) + " end " + name);
        if (onEnd)
            onEnd();
    }

    std::string name;
    std::vector<std::string>* log = nullptr;
    ZTimelineExecutor* timeline = nullptr;
    std::function<void()> onStart;
    std::function<void()> onEnd;
};

class Timeline : public testing::Test {
protected:
    // Inserts at once and returns the probe, so a test can still attach onStart or onEnd before
    // the next tick.
    Ref<Probe> Insert(ETimelineSegmentType type, uint32_t count, const std::string& name, uint32_t delay) {
        auto probe = MakeRef<Probe>();
        probe->Init(type, count, name, &log, &timeline);
        timeline.InsertTimelineSeg(probe, delay);
        return probe;
    }
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            timeline.Tick();
    }

    ZTimelineExecutor timeline;
    std::vector<std::string> log;
};

TEST_F(Timeline, StandsStillUntilStartedAndAfterStopping) {
    timeline.Init();
    Insert(ETimelineSegmentType::Match, 1, "m", 0);
    Run(3);
    EXPECT_EQ(timeline.CurrentTick(), 0u);
    EXPECT_TRUE(log.empty());
    timeline.StartTimeline();
    // A segment is inserted again after the start. One start is logged and one segment counted, so
    // the one inserted earlier does not come along.
    Insert(ETimelineSegmentType::Match, 1, "m", 0);
    Run(1);
    // The segment started in tick 1 with a count of 1 and would end in tick 2. The three ticks
    // after the stop must not bring that end.
    timeline.StopTimeline();
    Run(3);
    EXPECT_THAT(log, ElementsAre("1 start m"));
    EXPECT_EQ(timeline.AllSegmentCount(), 1) << "stopping keeps what is on the timeline";
}

TEST_F(Timeline, StartsAfterTheDelayAndEndsAfterTheCount) {
    timeline.StartTimeline();
    // Delays of 0 and 1 both start in the first tick, and counts of 0 and 1 both end one tick
    // after the start. From there the numbers add up: a delay of 4 and a count of 3 give a start
    // in tick 4 and an end in tick 7.
    Insert(ETimelineSegmentType::Match, 0, "zero", 0);
    Insert(ETimelineSegmentType::Match, 1, "one", 1);
    Insert(ETimelineSegmentType::Match, 3, "three", 4);
    Run(8);
    EXPECT_THAT(log,
                ElementsAre("1 start zero", "1 start one", "2 end zero", "2 end one", "4 start three", "7 end three"));
}

TEST_F(Timeline, OrdersEachPhaseByTypeWithAllEndsFirst) {
    timeline.StartTimeline();
    // The segments go in against their order of type, so the order of insertion can't explain the
    // log. All four are due to end in tick 3: two from 1 + 2 and two from 2 + 1.
    Insert(ETimelineSegmentType::Drop, 2, "drop", 0);
    Insert(ETimelineSegmentType::Match, 2, "match", 0);
    Insert(ETimelineSegmentType::NextTick, 1, "late", 2);
    Insert(ETimelineSegmentType::Swap, 1, "swap", 2);
    Run(3);
    EXPECT_THAT(log, ElementsAre("1 start match", "1 start drop", "2 start swap", "2 start late", "3 end swap",
                                 "3 end match", "3 end drop", "3 end late"));
}

TEST_F(Timeline, StartsWhatAnEndInsertsInTheSameTick) {
    timeline.StartTimeline();
    auto first = Insert(ETimelineSegmentType::Drop, 2, "beat", 0);
    // Ends run before starts, so a segment inserted by an end with no delay still starts in that
    // tick. This keeps one beat following another without a gap.
    first->onEnd = [&] { Insert(ETimelineSegmentType::Drop, 2, "next beat", 0); };
    auto trigger = Insert(ETimelineSegmentType::Match, 5, "match", 0);
    // Inserted by a start, the block is too late for that tick's starts and waits for tick 2.
    trigger->onStart = [&] { Insert(ETimelineSegmentType::CellBlock, 1, "block", 0); };
    Run(3);
    EXPECT_THAT(log, ElementsAre("1 start match", "1 start beat", "2 start block", "3 end block", "3 end beat",
                                 "3 start next beat"));
    // Left over are the match, which would end in tick 6, and the next beat.
    EXPECT_EQ(timeline.AllSegmentCount(), 2);
}

TEST_F(Timeline, FollowsPatchedCountsAndOrder) {
    const auto runPatched = [&](const char* patch) {
        // The log belongs to the fixture and outlives a restart of the timeline, so it is emptied
        // for each patch. The lambda returns a copy of it.
        log.clear();
        // The environment ends with the run and takes its hooks along, so one patch does not reach
        // into the next.
        script::Environment env;
        env.DoString(patch, "=test");
        timeline.StartTimeline();
        Insert(ETimelineSegmentType::Match, 1, "match", 2);
        Insert(ETimelineSegmentType::Drop, 1, "drop", 0);
        Run(4);
        timeline.StopTimeline();
        return log;
    };
    EXPECT_THAT(runPatched(""), ElementsAre("1 start drop", "2 end drop", "2 start match", "3 end match"));
    // With every count read as 2, the drop ends in tick 3 and not 2, and the match in 4 and not 3.
    // The starts stay, as the delays are not patched.
    EXPECT_THAT(runPatched("game.hook('ZTimelineSegmentBase', 'SegCount', function(self) return 2 end)"),
                ElementsAre("1 start drop", "2 start match", "3 end drop", "4 end match"));
    // Without the countdown the match never gets from its delay of 2 to its start. The drop had no
    // delay to count down, and its end is counted elsewhere, so it still finishes.
    EXPECT_THAT(runPatched("game.hook('ZTimelineExecutor', 'DecreaseSegCountdown', function(seg) end)"),
                ElementsAre("1 start drop", "2 end drop"));
    EXPECT_THAT(runPatched(R"(
        local compare = game.original('ZTimelineSegmentBase', 'Compare')
        game.hook('ZTimelineSegmentBase', 'Compare', function(self, other) return -compare(self, other) end)
    )"),
                ElementsAre("2 start match", "2 start drop", "3 end match", "3 end drop"))
        << "the drop waits below the match until the match comes out";
}

TEST_F(Timeline, GoesOnWithTheTickThatASegmentRestartsTheTimelineFrom) {
    // Only the timeline holds the segments: those that a restart lets go in the middle of a tick still end or start
    // in it, and what starts after the restart runs on the new timeline.
    timeline.StartTimeline();
    // The swap ends ahead of the drop in tick 2 and sets the clock to 0 between the two. The drop
    // was already due, so its end still comes, logged as tick 0.
    Insert(ETimelineSegmentType::Swap, 1, "swap", 0)->onEnd = [&] { timeline.StartTimeline(); };
    Insert(ETimelineSegmentType::Drop, 1, "drop", 0);
    Run(2);
    // The match starts first and restarts the timeline, so its own end never comes. The drop
    // starts after that, now on the new timeline, and ends there one tick later.
    Insert(ETimelineSegmentType::Match, 1, "restart", 0)->onStart = [&] { timeline.StartTimeline(); };
    Insert(ETimelineSegmentType::Drop, 1, "late", 0);
    Run(2);
    EXPECT_THAT(log, ElementsAre("1 start swap", "1 start drop", "2 end swap", "0 end drop", "1 start restart",
                                 "0 start late", "1 end late"));
    EXPECT_EQ(timeline.AllSegmentCount(), 0);
}

TEST(ZErasePool, KeepsAtMostTwoHundredOfAClass) {
    ZErasePool& pool = ZErasePool::Instance();
    // One more than the limit is put back; the last one must be dropped without disturbing the 200
    // kept.
    for (int i = 0; i < 201; ++i)
        pool.Put(MakeRef<ZNextTickSegment>());
    EXPECT_EQ(pool.Count(typeid(ZNextTickSegment)), 200u);
    auto reused = pool.Get<ZNextTickSegment>();
    EXPECT_EQ(pool.Count(typeid(ZNextTickSegment)), 199u);
    EXPECT_EQ(reused->SegCount(), 1u);

    // A segment from the pool must look like a new one: not running, with no countdown left over
    // from earlier use.
    const auto fresh = pool.Get<ZCellBlockSegment>();
    EXPECT_EQ(fresh->SegCount(), 1u);
    EXPECT_EQ(fresh->SegCountDown(), 0u);
    EXPECT_EQ(fresh->SegFinishCountDown(), 0u);
    EXPECT_FALSE(fresh->IsRunning());
    // The pool is a single shared instance, so it is emptied to leave nothing for other tests.
    pool.Clear();
    EXPECT_EQ(pool.Count(typeid(ZNextTickSegment)), 0u);
}

// A flow that writes down what the segments ask of it, and how often its chains end.
class RecordingFlow : public ZEraseFlow, public IEraseFlowListener {
public:
    // The flow passes itself to its base as the last argument, before its own members exist. The
    // base constructor may keep that pointer but must not call through it.
    explicit RecordingFlow(const Ref<ZEraseMap>& map)
        : ZEraseFlow(MakeRef<ZEraseRuntimeData>(1, std::vector<Ref<ZEraseMapData>>{map->mapData()},
                                                std::vector<std::string>{}, nullptr, ZGameMode::NORMAL),
                     nullptr, nullptr, this),
          board(map) {}

    void Start() { ZEraseFlow::Start(board, true); }
    // Stands in for the real search. The planted messages are handed out once and the list is left
    // empty, so a test gets one cascade and then a quiet board.
    std::vector<Ref<ZEraseMsg>> AutoMatchPattern() override {
        ++cascadeSearches;
        return std::exchange(cascade, {});
    }
    // Notes the name and leaves the pieces alone, so the board still shows the match after its
    // message has been delivered.
    void DealOnePattern(const ZEraseMsg& msg, ZEraseMsgResponse& rsp) override { delivered.push_back(msg.msg); }
    void EraseEnd(EraseEndType type) override { ends.push_back(type); }
    // The flow asks for input when a chain has run out, so this counts finished chains, including
    // the one that follows the start.
    void WaitForInput() override { ++chainCount; }
    // The 40 is the limit set in MovePage; the two must be changed together.
    int32_t moveCount() const { return 40 - runtime()->moveLeft(); }

    Ref<ZEraseMap> board;
    std::vector<Ref<ZEraseMsg>> cascade;
    std::vector<std::string> delivered;
    std::vector<EraseEndType> ends;
    int cascadeSearches = 0;
    int chainCount = 0;
};

class Heartbeat : public testing::Test {
protected:
    void SetUp() override { UseShippedElementRows(); }

    // The delay is counted in ticks before the message starts, the count in ticks from its start
    // to its end.
    static Ref<ZEraseMsg> Message(std::string name, std::vector<ZCoordinate> cells, uint32_t delay, uint32_t count) {
        auto msg = MakeRef<ZEraseMsg>();
        msg->msg = std::move(name);
        msg->elements = std::move(cells);
        msg->segDelay = delay;
        msg->segCount = count;
        return msg;
    }

    // A move page with a goal out of reach, so that every chain ends waiting for input.
    static Ref<ZEraseMapData> MovePage(const std::vector<std::string>& rows) {
        auto page = PageFromRows(rows);
        page->mode = ZMapMode::MOVE;
        page->limit = 40;
        page->targets = {{"BALLOON", 99}};
        return page;
    }

    void Start(const std::vector<std::string>& rows) { Start(MovePage(rows)); }
    // Builds a new flow and drops the previous one, so calling it again within a test sets all the
    // counters back to 0.
    void Start(const Ref<ZEraseMapData>& page) {
        flow = std::make_unique<RecordingFlow>(MakeRef<ZEraseMap>(page, nullptr, true));
        // As a bot the flow queues no moves for a view to play, so its beats don't wait for one.
        // Tests about the view turn this off.
        flow->SetAi(true);
        flow->Start();
    }
    void Run(int ticks) {
        for (int i = 0; i < ticks; ++i)
            flow->Tick();
    }
    Ref<ZEraseElement> At(int32_t x, int32_t y) const {
        return flow->map()->GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    }

    std::unique_ptr<RecordingFlow> flow;
};

TEST_F(Heartbeat, EndsTheChainOnlyWhenNothingIsLeftToHappen) {
    Start({"C D E A", "A A B A"});
    Run(1);
    // The first beat comes in the first tick. With nothing falling and no cascade planted, it ends
    // the chain at once.
    EXPECT_EQ(flow->chainCount, 1);
    Run(10);
    EXPECT_EQ(flow->chainCount, 1) << "beats do nothing while the flow waits for input";

    Start({"C D E A", "A A B A"});
    // The beat in tick 1 takes this message. A later beat finds the search empty and may then end
    // the chain.
    flow->cascade = {Message("three", {{0, 0}}, 0, 3)};
    Run(1);
    EXPECT_EQ(flow->chainCount, 0) << "a beat that inserted a cascade does not end the chain";
    Run(2);
    EXPECT_THAT(flow->delivered, ElementsAre("three"));
    Run(4);
    EXPECT_EQ(flow->chainCount, 1);
}

TEST_F(Heartbeat, WaitsForQueuedVisualMoves) {
    Start({"C D E A", "A A B A"});
    // With the bot off, a move in dropInfo stands for an animation still playing. Nothing here
    // plays it, so it stays until the test clears it.
    flow->SetAi(false);
    At(0, 1)->dropInfo()->AddDrop({0, 2}, {0, 1}, 0, ZEraseDropType::NORMAL);
    Run(9);
    EXPECT_EQ(flow->chainCount, 0);
    // The wait comes before the search: while a move is queued, matches are not even looked for.
    EXPECT_EQ(flow->cascadeSearches, 0);
    At(0, 1)->dropInfo()->Clear();
    // Two ticks are enough to reach the next beat.
    Run(2);
    EXPECT_EQ(flow->chainCount, 1);
}

TEST_F(Heartbeat, LandsAFallingPieceOnTheThirdBeat) {
    Start({"C D E A", "A A B A"});
    flow->DisableDrop();
    const auto piece = At(0, 1);
    piece->SetCommonValue(CommonIntKey::FALLING, 1);
    // The first two beats take 120 off the 128 and raise the speed from 30 to 90, which leaves 8.
    // The third beat has more than that to give, so the piece lands.
    piece->SetCommonValue(CommonIntKey::FALLING_LEN, 128);
    piece->SetCommonValue(CommonIntKey::FALLING_SPEED, 30);
    Run(3);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING_LEN), 8);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING_SPEED), 90);
    EXPECT_EQ(flow->chainCount, 0);
    Run(2);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING), 0);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALL_ENDED), 1);
    // Landing sets the speed back to its starting value, so the next fall does not begin at 90.
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING_SPEED), 30);
    EXPECT_EQ(flow->chainCount, 1);
}

// A bot's beats look at the cells of the pieces they set falling; a fall begun or a move queued from elsewhere between
// two beats is seen all the same.
TEST_F(Heartbeat, SeesAFallOrAMoveBegunBetweenABotsBeats) {
    const auto fallFrom = [](const Ref<ZEraseElement>& piece, int32_t length) {
        piece->SetCommonValue(CommonIntKey::FALLING, 1);
        piece->SetCommonValue(CommonIntKey::FALLING_LEN, length);
        piece->SetCommonValue(CommonIntKey::FALLING_SPEED, 30);
    };
    Start({"C D E A", "A A B A"});
    flow->DisableDrop();
    // This long fall keeps the beats busy with a cell of their own, so the second piece is not
    // found merely because the whole board is being searched.
    fallFrom(At(0, 1), 128);
    Run(1);
    const auto late = At(3, 0);
    // A fall of 40 at this speed is over within one beat, so the beat in tick 3 must both notice
    // it and land it.
    fallFrom(late, 40);
    Run(2);
    EXPECT_EQ(late->GetCommonValue(CommonIntKey::FALLING), 0);
    EXPECT_EQ(late->GetCommonValue(CommonIntKey::FALL_ENDED), 1);

    Start({"C D E A", "A A B A"});
    flow->DisableDrop();
    fallFrom(At(0, 1), 128);
    Run(1);
    // The fall of 128 would be done after three beats, well within the ticks that follow. From
    // then on the queued move alone holds the chain open.
    At(3, 0)->dropInfo()->AddDrop({3, 1}, {3, 0}, 0, ZEraseDropType::NORMAL);
    Run(10);
    EXPECT_EQ(flow->chainCount, 0) << "the queued move keeps the board moving";
    At(3, 0)->dropInfo()->Clear();
    Run(2);
    EXPECT_EQ(flow->chainCount, 1);
}

// A bubble put onto a piece in its last fall step does not fall itself; the piece under it must still land, or it
// stays out of every match while it is covered.
TEST_F(Heartbeat, LandsAPieceUnderACoverThatIsNotFalling) {
    Start({"C D E A", "A A B A"});
    flow->DisableDrop();
    const auto piece = At(0, 1);
    piece->SetCommonValue(CommonIntKey::FALLING, 1);
    // Short enough to be finished by the very first beat.
    piece->SetCommonValue(CommonIntKey::FALLING_LEN, 40);
    piece->SetCommonValue(CommonIntKey::FALLING_SPEED, 30);
    flow->map()->SetElement(
        {0, 1}, MakeRef<ZEraseElement>(ZElementName::BUBBLE, ZCellShape::CENTER, ZElementLayer::NULL_), true);
    Run(1);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALLING), 0);
    EXPECT_EQ(piece->GetCommonValue(CommonIntKey::FALL_ENDED), 1);
}

TEST_F(Heartbeat, GivesDroppedPiecesTheirFall) {
    auto page = MovePage({". . . .", "C D E A", "A A B A"});
    page->creators = {Creator({{"NORMAL_F", 1}})};
    // The new piece is to appear at (1, 2), in the empty top row, made by the page's first and
    // only creator.
    page->genPositions = {{1, 2, 0}};
    Start(page);
    Run(1);
    const auto created = At(1, 2);
    ASSERT_TRUE(created);
    // The piece is already in its cell on the map when its fall begins. The fall is kept as values
    // on the piece that the beats count down.
    EXPECT_EQ(created->GetCommonValue(CommonIntKey::FALLING), 1);
    EXPECT_EQ(created->GetCommonValue(CommonIntKey::FALLING_LEN), 128);
    EXPECT_EQ(created->GetCommonValue(CommonIntKey::FALLING_SPEED), 30);
    EXPECT_FALSE(created->dropInfo()->hasMove()) << "a bot does not wait for the view";
    EXPECT_EQ(flow->chainCount, 0);
}

TEST_F(Heartbeat, SwapsBackASwapThatMatchesNothing) {
    Start({"C D E A", "A A B A"});
    Run(1);
    const auto c = At(0, 1);
    const auto d = At(1, 1);
    // The swap is accepted although it matches nothing; that comes out only when it ends. The flow
    // stops waiting for input at once, before any tick.
    ASSERT_TRUE(flow->Swap({0, 1}, {1, 1}));
    EXPECT_FALSE(flow->isWaitingForInput());
    Run(1);
    EXPECT_EQ(At(0, 1), d) << "the pieces trade cells while the swap plays";
    EXPECT_TRUE(flow->map()->GetCell(0, 1)->IsBlocked());
    EXPECT_EQ(c->GetCommonValue(CommonIntKey::MATCHING), 1);
    // The swap starts in the first tick after the call and lasts ten, so the pieces are still
    // traded after tick 10 and go back in tick 11.
    Run(9);
    EXPECT_EQ(At(0, 1), d);
    Run(1);
    EXPECT_EQ(At(0, 1), c);
    EXPECT_EQ(c->GetCommonValue(CommonIntKey::MATCHING), 0);
    EXPECT_FALSE(flow->map()->GetCell(0, 1)->IsBlocked());
    // A swap that went back costs no move.
    EXPECT_EQ(flow->moveCount(), 0);
    Run(3);
    EXPECT_EQ(flow->chainCount, 2) << "the board waits again";
}

TEST_F(Heartbeat, CountsAMatchingSwapWhenItEndsAndDeliversItsMessages) {
    Start({"C D E A", "A A B A"});
    Run(1);
    // Trading (2, 0) and (3, 0) turns the bottom row A A B A into A A A B, which makes a match of
    // three.
    ASSERT_TRUE(flow->Swap({2, 0}, {3, 0}));
    Run(10);
    EXPECT_EQ(flow->moveCount(), 0);
    // The end of the swap counts the move, and the match it inserts has no delay. Since starts
    // follow ends, its message goes out in this same tick.
    Run(1);
    EXPECT_EQ(flow->moveCount(), 1);
    EXPECT_EQ(flow->comboEraseRound(), 1);
    EXPECT_EQ(BoardRows(*flow->map()).back(), "A A A B");
    EXPECT_THAT(flow->delivered, ElementsAre("three")) << "a message without delay starts in the swap's last tick";
    EXPECT_TRUE(flow->map()->GetCell(0, 0)->IsBlocked()) << "the match holds its cells";
    Run(static_cast<int>(ZEraseConfig::segConfig().Normal_Element_Erase_Seg));
    EXPECT_FALSE(flow->map()->GetCell(0, 0)->IsBlocked());
}

TEST_F(Heartbeat, LeavesAPieceHeldByAnotherMatchToThatMatch) {
    Start({"C D E A", "A A B A"});
    auto tapRow = MakeRef<Config::M3MsgConfig::Row>();
    // The fixture loads only the element rows, so the test supplies the message row that the two
    // matches need.
    tapRow->Id = "normal";
    tapRow->three = "default";
    UseRows<Config::M3MsgConfig>({tapRow});
    // Starts in tick 2 and ends in tick 6, so it holds both of its cells for longer than the match
    // below.
    flow->timeline().InsertMatchSegment(*flow, Message("three", {{0, 0}, {1, 0}}, 2, 4));
    // Shares (1, 0) with the first match and ends in tick 2. Its other cell, (-1, 0), lies off the
    // board and must be passed over.
    flow->timeline().InsertMatchSegment(*flow, Message("three", {{1, 0}, {-1, 0}}, 0, 1));
    EXPECT_EQ(At(1, 0)->GetCommonValue(CommonIntKey::MATCHING), 1);
    // Blocks are counted, not just set, and both matches take theirs on insertion, before any
    // tick. With a plain flag the first one to end would free the cell for both.
    EXPECT_EQ(flow->map()->GetCell(1, 0)->BlockCount(), 2);
    Run(2);
    EXPECT_EQ(At(1, 0)->GetCommonValue(CommonIntKey::MATCHING), 1) << "the first match still holds it";
    EXPECT_EQ(flow->map()->GetCell(1, 0)->BlockCount(), 1);
    Run(5);
    EXPECT_EQ(At(1, 0)->GetCommonValue(CommonIntKey::MATCHING), 0);
    EXPECT_EQ(flow->map()->GetCell(1, 0)->BlockCount(), 0);
}

TEST_F(Heartbeat, BlocksCellsAndOperationsForTheirTicks) {
    Start({"C D E A", "A A B A"});
    // The 3 and the 2 add up to five ticks: the cell is still blocked after tick 4 and free after
    // tick 5.
    flow->timeline().InsertCellBlockSegmeng(*flow, {2, 1}, 3, 2);
    // A cell outside the board must be accepted without effect.
    flow->timeline().InsertCellBlockSegmeng(*flow, {9, 9}, 3, 0);
    flow->timeline().InsertBlockOperationSegment(*flow, 2);
    EXPECT_TRUE(flow->map()->GetCell(2, 1)->IsBlocked()) << "the block holds from its insertion";
    Run(1);
    // The operation block starts in tick 1 and lasts two, so input is held back now and open again
    // after tick 3.
    EXPECT_FALSE(flow->operatableWhileSegmentsNotEmpty());
    Run(2);
    EXPECT_TRUE(flow->operatableWhileSegmentsNotEmpty());
    Run(1);
    EXPECT_TRUE(flow->map()->GetCell(2, 1)->IsBlocked());
    Run(1);
    EXPECT_FALSE(flow->map()->GetCell(2, 1)->IsBlocked());

    int calls = 0;
    // The callback must not run during the insertion, but once in the tick that follows.
    flow->timeline().InsertNextTickSegment(*flow, {Unowned, [&] { ++calls; }});
    flow->timeline().InsertAnimSegment(*flow, {});
    EXPECT_EQ(calls, 0);
    Run(1);
    EXPECT_EQ(calls, 1);
}

} // namespace
