/*
 * Runs a whole match board from its layout to the win or loss of tiles: tests build a level,
 * overwrite the dealt kinds, take tiles by id and let frames pass before they read tiles, bar and
 * fail count. Build has to come first, because it makes the event bus and the board and waits for
 * the deal. A tile's id is its layer number times 1000 plus its place in that layer, counted from
 * 1. Taking a tile answers at once, but landing, clearing and failing need frames, so the frames
 * run between two checks are part of what is tested. Most tests use no views; those on taps and
 * replays register bare ones.
 */
#include "tile/M3GameManager.h"
#include "core/ZEventManager.h"
#include "core/ZGameEventComponent.h"
#include "events/Story.h"
#include "events/Tile.h"
#include "platform/content/ContentLibrary.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Templates.h"
#include "platform/widgets/Packages.h"
#include "platform/widgets/Stage.h"
#include "playerdata/ZUserData.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/PlayerDataWorld.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3Const.h"
#include "tile/M3ItemView.h"
#include "tile/M3TileLook.h"
#include "uibindings/Match3.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>

namespace {

using Tiles = std::vector<std::vector<int>>;

// Builds a layout in memory, all layers placed at the origin. Coordinates are in layout units, 100
// to a board unit, so x = -150 ends up at -1.5 on the board.
Ref<M3LevelLayout> Layout(std::vector<Tiles> layers, int lockNum = 0) {
    auto layout = MakeRef<M3LevelLayout>();
    layout->lockNum = lockNum;
    for (Tiles& tiles : layers)
        layout->l.push_back({{0, 0, 0}, std::move(tiles)});
    return layout;
}

// A row of free tiles, one board unit apart.
Tiles Row(int count, int y = 0) {
    Tiles tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back({i * 100, y});
    return tiles;
}

class BoardTest : public testing::Test {
protected:
    // Builds the layout as a level would: the board waits for the loading screen to go, then deals.
    void Build(Ref<M3LevelLayout> layout, int difficulty = 4) {
        // A bus that is already there is kept: one test builds several boards in a row, and
        // another listens on a bus of its own before the board exists.
        if (!bus)
            bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
        object = SceneObject::Create("Board");
        board = object->AddComponent<M3GameManager>();
        // Level and difficulty are handed over before any frame runs, because the deal takes place
        // in the frames that follow.
        board->SetLevelSource(std::move(layout), difficulty);
        const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(object.Get());
        // The listener is tied to the board's object and so ends with it. It counts events, which
        // lets a test show that a loss is declared once and not twice.
        events->Listen<GameEvents::Tile::OnEventGameFail>({object.Get(), [this] { ++fails; }});
        RunSeconds(1);
    }

    // The list also keeps tiles that are in the bar or already cleared, so their states can still
    // be asked. An unknown id throws, which fails the test with a clear message instead of a null
    // access.
    Ref<M3Item> Tile(int id) const {
        for (const Ref<M3Item>& item : board->m_LeftItemList)
            if (item->ID == id)
                return item;
        throw std::out_of_range("no tile " + std::to_string(id));
    }

    // Gives the first layer's tiles these kinds, in file order.
    void Kinds(const std::vector<int>& kinds) {
        for (size_t i = 0; i < kinds.size(); ++i)
            Tile(1001 + static_cast<int>(i))->SetType(kinds[i], false);
    }

    bool Take(int id) { return board->TakeTile(Tile(id)); }

    // A row of 21 tiles, three of each of seven kinds, whose first seven, one of each kind, are taken: the bar is
    // full and the level has failed.
    void FillTheBarWithSevenKinds() {
        Build(Layout({Row(21)}));
        // Behind the seven distinct kinds each kind has two more tiles, so any kind in the bar can
        // still be completed from the board.
        Kinds({0, 1, 2, 3, 4, 5, 6, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6, 6});
        for (int id = 1001; id <= 1007; ++id)
            Take(id);
        RunFrames(2);
    }

    // Reads the bar in seat order. Tiles of a triple are still listed while they shrink away, so
    // the result depends on how much time has passed.
    std::vector<int> BarKinds() const {
        std::vector<int> kinds;
        for (const Ref<M3Item>& item : board->Banner().CollectedItems())
            kinds.push_back(item->Type());
        return kinds;
    }

    Handle<ZEventManager> bus;
    Handle<SceneObject> object;
    Handle<M3GameManager> board;
    int fails = 0;
};

TEST_F(BoardTest, NumbersLayersAndTilesAndCentresTheLayout) {
    // Nine tiles make three matches. Cells are half a board unit wide and the middle column of
    // nine is 4, so x = 150 lies three cells to its right in column 7, and x = -150 in column 1.
    Build(Layout({{{-100, 0}, {0, 0}, {100, 0}}, {{-150, 0}, {150, 0}, {0, 50}}, {{0, 0}, {50, 0}, {100, 0}}}));
    ASSERT_EQ(board->LayerCount(), 3);
    const M3LayerInfo& top = board->m_LayerList[2]->m_LayerInfo;
    EXPECT_EQ(top.m_ZOrder, 3);
    EXPECT_EQ(top.m_SpaceZ, 2);
    EXPECT_NO_THROW(Tile(1003));
    EXPECT_NO_THROW(Tile(2001));
    EXPECT_NO_THROW(Tile(3003));
    // The largest |x| is 150, so the grid has 9 columns and x = 150 lies in column 7.
    EXPECT_EQ(Tile(2002)->m_ItemInfo->m_SpaceX, 7);
    EXPECT_EQ(Tile(2001)->m_ItemInfo->m_SpaceX, 1);
    EXPECT_FLOAT_EQ(Tile(2001)->m_ItemInfo->m_OriginX, -1.5f);
    // The layout is centred on both axes: y runs from 0 to 0.5.
    EXPECT_FLOAT_EQ(Tile(2003)->m_ItemInfo->m_OriginY, 0.25f);
    EXPECT_EQ(board->TotalMatchCount, 3);
    // The level keeps the extents in layout units: the largest |x| and |y| with half a tile's margin, and the layers.
    EXPECT_EQ(LevelDataModel::Instance().MaxLayoutXYZ, (std::array<int32_t, 3>{200, 100, 3}));
}

TEST_F(BoardTest, ABoardMadeBeforeAnyPlayerIsLoadedFinishesItsDealOnTheStandInFacts) {
    LogCapture log;
    int finished = 0;
    // The bus is made here, ahead of Build, so that the listener is in place before the deal
    // announces its end. No player world exists in this test.
    bus = SceneObject::Create("events")->AddComponent<ZEventManager>();
    const Handle<ZGameEventComponent> events = ZGameEventComponent::Create(bus->GetObject());
    events->Listen<GameEvents::Tile::OnCreateLevelFinished>({bus->GetObject(), [&finished] { ++finished; }});
    Build(Layout({Row(6)}));
    EXPECT_EQ(finished, 1);
    EXPECT_THAT(log.errors, testing::IsEmpty());
}

TEST_F(BoardTest, TilesAreFreeUnlessAHigherLayerCoversANeighbouringCell) {
    // Bottom: 0, 100, 300 (at y 0); top: 50 covers 0 and 100 but not 300; 500 on the top is alone.
    Build(Layout({{{0, 0}, {100, 0}, {300, 0}, {600, 0}, {700, 0}, {800, 0}}, {{50, 0}, {500, 0}, {1000, 0}}}));
    const std::map<int, M3ItemState> expected{
        {1001, M3ItemState::Overlap}, {1002, M3ItemState::Overlap}, {1003, M3ItemState::Normal},
        {1004, M3ItemState::Normal},  {2001, M3ItemState::Normal},  {2002, M3ItemState::Normal},
    };
    for (const auto& [id, state] : expected)
        EXPECT_EQ(Tile(id)->State(), state) << id;
    EXPECT_TRUE(Tile(1001)->m_ItemInfo->m_SpaceX + 1 == Tile(2001)->m_ItemInfo->m_SpaceX);

    // A covered tile is refused; taking its cover frees it as soon as the cover starts to fly.
    EXPECT_FALSE(Take(1001));
    // No frame runs between this call and the checks below, so the tiles underneath must be freed
    // within the call itself.
    EXPECT_TRUE(Take(2001));
    EXPECT_EQ(Tile(1001)->State(), M3ItemState::Normal);
    EXPECT_EQ(Tile(1002)->State(), M3ItemState::Normal);
    EXPECT_EQ(Tile(2001)->State(), M3ItemState::Droping);
}

TEST_F(BoardTest, DealsTriplesCyclingThroughTheLevelsKinds) {
    // Thirty tiles are ten triples: four kinds in turn get 3, 3, 2 and 2 of them, hence 9, 9, 6,
    // 6, and a thirty-first tile goes to the next kind. A negative difficulty still gives one
    // kind, and six triples cannot use more than six of nine kinds.
    const struct {
        int tiles;
        int difficulty;
        std::vector<int> counts;
    } cases[] = {
        {30, 4, {9, 9, 6, 6}},
        {31, 4, {9, 9, 7, 6}},
        {9, -3, {9}},
        {18, 9, {3, 3, 3, 3, 3, 3}},
    };
    for (const auto& dealt : cases) {
        Build(Layout({Row(dealt.tiles)}), dealt.difficulty);
        std::map<int, int> perKind;
        for (const Ref<M3Item>& item : board->m_LeftItemList)
            perKind[item->Type()] += 1;
        std::vector<int> counts;
        for (const auto& [kind, count] : perKind) {
            counts.push_back(count);
            EXPECT_LT(kind, dealt.difficulty < 10 ? 10 : 20);
        }
        // Which kinds are drawn may differ from deal to deal, so just the counts are compared;
        // sorting through reverse iterators puts the largest first.
        std::sort(counts.rbegin(), counts.rend());
        EXPECT_EQ(counts, dealt.counts) << dealt.tiles << " tiles at " << dealt.difficulty;
        // Removes the board at once, because the next Build overwrites the handle and the old
        // board would live on beside the new one.
        object->DestroyImmediately();
        RunFrames(1);
    }
}

TEST_F(BoardTest, GroupsKeepWholeTriplesOfOneKindAndTheFirstFreeTilesHoldTriples) {
    Tiles tiles = Row(12);
    // Adds a third and a fourth number to the first five tiles; the fourth, 1, puts them into one
    // group. Five is one triple and two over, so three keep the common kind.
    for (int i = 0; i < 5; ++i)
        tiles[static_cast<size_t>(i)].insert(tiles[static_cast<size_t>(i)].end(), {0, 1});
    Build(Layout({tiles}, 3), 3);
    // Three of the five grouped tiles share a kind; the other two were cut and dealt at random.
    const int groupKind = Tile(1001)->Type();
    EXPECT_EQ(Tile(1002)->Type(), groupKind);
    EXPECT_EQ(Tile(1003)->Type(), groupKind);
    std::map<int, int> perKind;
    for (const Ref<M3Item>& item : board->m_LeftItemList)
        perKind[item->Type()] += 1;
    // Twelve tiles divide into triples, so the two that were cut from the group must not leave a
    // kind with an odd remainder.
    for (const auto& [kind, count] : perKind)
        EXPECT_EQ(count % 3, 0) << kind;
}

TEST_F(BoardTest, SeatsEachTileBesideItsKindAndClearsTriples) {
    Build(Layout({Row(12)}));
    // The fourth tile shares its kind with the second, so it is seated next to it and the 2 moves
    // up: 0, 1, 2 becomes 0, 1, 1, 2. Tiles 1005 and 1006 then complete the triple of kind 0.
    Kinds({0, 1, 2, 1, 0, 0, 3, 4, 5, 6, 7, 8});
    Take(1001);
    Take(1002);
    Take(1003);
    RunFrames(2);
    Take(1004);
    EXPECT_EQ(BarKinds(), (std::vector<int>{0, 1, 1, 2}));
    RunFrames(2);
    // The goal count is in triples still to clear: 12 tiles make 4, and it drops to 3 when the
    // first triple has left the bar.
    EXPECT_EQ(board->GoalCount(), 4);
    Take(1005);
    Take(1006);
    RunFrames(2);
    // The completed triple is still seated here, as its tiles are just shrinking; 0.3 seconds
    // later they are gone.
    EXPECT_EQ(BarKinds(), (std::vector<int>{0, 0, 0, 1, 1, 2}));
    EXPECT_EQ(Tile(1001)->State(), M3ItemState::TweeningHide);
    RunSeconds(0.3);
    EXPECT_EQ(BarKinds(), (std::vector<int>{1, 1, 2}));
    EXPECT_EQ(board->GoalCount(), 3);
    EXPECT_EQ(fails, 0);
}

TEST_F(BoardTest, FailsWhenSevenTilesRestWithoutATriple) {
    Build(Layout({Row(12)}));
    Kinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1});
    for (int id = 1001; id <= 1006; ++id)
        Take(id);
    Take(1007);
    // The seventh is still flying: no fail until it lands.
    EXPECT_EQ(fails, 0);
    RunFrames(2);
    EXPECT_EQ(fails, 1);
    // A full bar takes nothing more.
    EXPECT_FALSE(Take(1008));
    EXPECT_EQ(Tile(1008)->State(), M3ItemState::Normal);
}

TEST_F(BoardTest, FailsWhenSevenUnmatchedTilesLandedWhileATripleCleared) {
    Build(Layout({Row(12)}));
    // The first three tiles form a triple and the next seven share no kind. All ten fit in while
    // the triple is on its way out, so the bar may hold more than seven for a while.
    Kinds({0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    for (int id = 1001; id <= 1010; ++id)
        EXPECT_TRUE(Take(id)) << id;
    RunFrames(2);
    // Seven unmatched tiles have landed, but the pending triple holds the loss back. It is
    // declared when the triple leaves, though no tile lands at that moment.
    EXPECT_EQ(fails, 0);
    RunSeconds(0.3);
    EXPECT_EQ(board->Banner().M3ItemCount(), 7);
    EXPECT_EQ(fails, 1);
}

TEST_F(BoardTest, TheFirstLossOnLevelTwoWaitsForItsGuideAndIsDeclaredOnce) {
    PlayerDataWorld world;
    // The level has to be set before the board is built and the bar is filled, as the guide
    // belongs to level 2.
    world.userData->GetData()->userBase->level = 2;
    Build(Layout({Row(12)}));
    Kinds({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1});
    for (int id = 1001; id <= 1007; ++id)
        Take(id);
    RunFrames(2);
    EXPECT_EQ(fails, 0);
    const auto finished = [&](const char* step) {
        bus->Send(GameEvents::IntroTrigger::StepFinished(step, GameEvents::IntroTrigger::Group::IntroLevel2Fail));
    };
    // The guide has two steps, and the end of the first one must not declare the loss yet.
    finished("intro_level_2_fail_1");
    EXPECT_EQ(fails, 0);
    finished("intro_level_2_fail_2");
    EXPECT_EQ(fails, 1);
    // The waiting listener has ended itself (and, under the leak checker, is freed with the board).
    finished("intro_level_2_fail_2");
    EXPECT_EQ(fails, 1);
    // The player world is local to this test and goes before the fixture's members do, so the
    // board is destroyed here while that world still exists.
    object->Destroy();
    RunFrames(1);
}

TEST_F(BoardTest, RefusesATwelfthSeatBeforeTouchingTheTile) {
    Build(Layout({Row(15)}));
    // Taps faster than the clears: each triple is still pending when the next tiles arrive.
    Kinds({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, 4, 4, 4});
    // No frame runs in this loop, so nothing is cleared and the eleven tiles use up all the seats.
    // The twelfth must be refused while it is still an ordinary free tile, or it would be left
    // without a place.
    for (int id = 1001; id <= 1011; ++id)
        EXPECT_TRUE(Take(id)) << id;
    ASSERT_EQ(board->Banner().M3ItemCount(), 11);
    EXPECT_FALSE(Take(1012));
    EXPECT_EQ(Tile(1012)->State(), M3ItemState::Normal);
    EXPECT_EQ(board->Banner().M3ItemCount(), 11);
}

TEST_F(BoardTest, BackStepReturnsTheLastLandedTile) {
    // The tile at 50 covers the one at 0 but not the one at 200, three cells away. Different kinds
    // are set so that nothing can match.
    Build(Layout({{{0, 0}, {200, 0}, {400, 0}}, {{50, 0}, {600, 0}, {800, 0}}}));
    Tile(1001)->SetType(0, false);
    Tile(2001)->SetType(1, false);
    Take(2001);
    RunFrames(2);
    ASSERT_EQ(Tile(1001)->State(), M3ItemState::Normal);
    board->Banner().BackLast();
    // The tile needs frames to fly back, and the one below counts as covered again afterwards. No
    // triple was cleared, so the goal stays at 6 / 3 = 2.
    RunFrames(2);
    EXPECT_EQ(board->Banner().M3ItemCount(), 0);
    EXPECT_EQ(Tile(2001)->State(), M3ItemState::Normal);
    // The returned tile covers the one below again.
    EXPECT_EQ(Tile(1001)->State(), M3ItemState::Overlap);
    EXPECT_EQ(board->GoalCount(), 2);
}

TEST_F(BoardTest, ShuffleChangesOnlyTheKindsOfTilesOnTheBoard) {
    Build(Layout({Row(12)}));
    Kinds({0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3});
    // The first three clear and the fourth rests in the bar. The shuffle may thus deal out two 1s,
    // three 2s and three 3s; the count for each kind has to stay the same or the level could not
    // be solved.
    Take(1001);
    Take(1002);
    Take(1003);
    Take(1004);
    RunSeconds(0.5);
    ASSERT_EQ(BarKinds(), (std::vector<int>{1}));
    std::map<int, int> onBoardBefore;
    for (const Ref<M3Item>& item : board->LeftSelectableItemList())
        onBoardBefore[item->Type()] += 1;

    board->ShuffleLevel();
    std::map<int, int> onBoardAfter;
    for (const Ref<M3Item>& item : board->LeftSelectableItemList())
        onBoardAfter[item->Type()] += 1;
    EXPECT_EQ(onBoardAfter, onBoardBefore);
    for (int id : {1001, 1002, 1003})
        EXPECT_EQ(Tile(id)->Type(), 0) << id;
    EXPECT_EQ(Tile(1004)->Type(), 1);
}

TEST_F(BoardTest, AutoMatchCompletesTheFirstKindOfTheBar) {
    Build(Layout({Row(9)}));
    // The bar holds one 0, and the missing two are tiles 1005 and 1006. The complete triple of 1s
    // on the board must not be preferred to them.
    Kinds({0, 1, 1, 1, 0, 0, 2, 2, 2});
    Take(1001);
    RunFrames(2);
    board->AutoMatch();
    RunSeconds(0.5);
    EXPECT_EQ(board->Banner().M3ItemCount(), 0);
    EXPECT_EQ(Tile(1005)->State(), M3ItemState::TweeningHide);
    EXPECT_EQ(Tile(1006)->State(), M3ItemState::TweeningHide);
}

TEST_F(BoardTest, ReviveSendsTheNewestTilesBackAndUnpausesTheBoard) {
    // Sets how many kinds the revive completes by itself after it has sent tiles back.
    M3TileLook::Current().reviveAutoremoveNumber = 2;
    FillTheBarWithSevenKinds();
    ASSERT_EQ(fails, 1);
    // Asks for three tiles back. The newest go first, which are 1007, 1006 and 1005, and the board
    // is paused as soon as the event is sent.
    board->Events().Send(GameEvents::Tile::OnEventBackStep::Create(3));
    EXPECT_TRUE(board->IsPause());
    RunSeconds(2.5);
    EXPECT_EQ(board->ResurrectionTime, 1);
    for (int id : {1005, 1006, 1007})
        EXPECT_EQ(Tile(id)->State(), M3ItemState::Normal) << id;
    // Then the two newest kinds left in the bar (3, then 2) are completed from the board.
    RunSeconds(3);
    EXPECT_FALSE(board->IsPause());
    // The bar held 0, 1, 2, 3 after the return, and completing 3 and 2 leaves 0 and 1. The pause
    // must be over, or the player could not go on.
    EXPECT_EQ(BarKinds(), (std::vector<int>{0, 1}));
}

// A board put away in the middle of its revive takes no further step while it is away: no tile leaves the bar.
TEST_F(BoardTest, ABoardPutAwayDuringItsReviveTakesNoStepWhileAway) {
    FillTheBarWithSevenKinds();
    ASSERT_EQ(fails, 1);
    board->Events().Send(GameEvents::Tile::OnEventBackStep::Create(3));
    // Long enough for the revive to have begun and too short for a tile to have left. The six
    // seconds that follow exceed the time a whole revive takes in the test above.
    RunSeconds(0.3);
    object->SetActive(false);
    RunSeconds(6);
    EXPECT_EQ(BarKinds(), (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
    for (int id : {1005, 1006, 1007})
        EXPECT_NE(Tile(id)->State(), M3ItemState::Normal) << id;
}

// Looks at the direct children of the stage root and counts by type, so other panels there do not
// matter.
int LightBulbsOnStage() {
    const Container& root = CurrentStage().Root();
    int bulbs = 0;
    for (int index = 0; index < root.ChildCount(); ++index)
        bulbs += dynamic_cast<const Match3::UI_LightBulbPanel*>(&root.ChildAt(index)) ? 1 : 0;
    return bulbs;
}

TEST_F(BoardTest, TheReviveLightBulbLeavesTheStageWithItsBoard) {
    FillTheBarWithSevenKinds();
    ASSERT_EQ(fails, 1);
    // Unlike most tests here, this one needs the built content: the panel class must be bound and
    // its package added before the revive creates the bulb, or the count by type would not find
    // it.
    ASSERT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
    Match3::Match3Binder::BindAll();
    Service<Packages>().AddPackage("Match3");
    board->Events().Send(GameEvents::Tile::OnEventBackStep::Create(3));
    // The bulb appears after a number of frames that the test does not fix, so it waits for it, at
    // most 600 frames.
    for (int frame = 0; frame < 600 && LightBulbsOnStage() == 0; ++frame)
        RunFrames(1);
    ASSERT_EQ(LightBulbsOnStage(), 1);
    object->Destroy();
    RunSeconds(3);
    EXPECT_EQ(LightBulbsOnStage(), 0);
}

TEST_F(BoardTest, ReviveGoesOnWhenTheBarEmptiesFirst) {
    Build(Layout({Row(9)}));
    Kinds({0, 1, 1, 1, 0, 0, 2, 2, 2});
    Take(1001);
    RunFrames(2);
    // Three tiles are asked for while the bar holds one. The revive must still run to its end and
    // lift the pause instead of waiting for tiles that do not exist.
    board->Events().Send(GameEvents::Tile::OnEventBackStep::Create(3));
    RunSeconds(6);
    EXPECT_FALSE(board->IsPause());
    EXPECT_EQ(Tile(1001)->State(), M3ItemState::Normal);
}

// Tile and layer views with a touch area and nothing to draw.
void UseBareViews() {
    // Registers templates under the paths from which the board takes its views, so it must be
    // called before Build. The touch area of 0.94 is a little smaller than the spacing of 1, so
    // neighbours in a row do not overlap.
    TemplateLibrary& library = Service<TemplateLibrary>();
    library.Add(M3Const::M3_LAYER_PREFAB_PATH,
                Json{{"name", "M3Layer"}, {"components", {{"M3LayerView", Json::object()}}}});
    library.Add(
        M3Const::M3_ITEM_PREFAB_PATH,
        Json{{"name", "M3Item"},
             {"components", {{"M3ItemView", {{"m_Collider2D", "."}}}, {"BoxCollider2D", {{"size", {0.94, 0.94}}}}}}});
}

TEST_F(BoardTest, TheLevelKeepsTheDifficultyDealtAndEachLayerViewIsNamedByItsNumber) {
    UseBareViews();
    // The model is one instance for the process, and a value left by an earlier test could pass
    // for the right one.
    LevelDataModel::Instance().CurLevelFinalDiff = 0;
    Build(Layout({Row(3), Row(3, 50)}), 6);
    EXPECT_EQ(LevelDataModel::Instance().CurLevelFinalDiff, 6);
    // A function rather than a stored list, because the replay makes the layers anew and the names
    // have to be read again.
    const auto names = [this] {
        std::vector<std::string> named;
        for (const Ref<M3Layer>& layer : board->m_LayerList)
            named.push_back(layer->m_LayerView->GetObject()->name);
        return named;
    };
    EXPECT_THAT(names(), testing::ElementsAre("M3Layer_1", "M3Layer_2"));
    // A replay takes the views back from the pool under their new numbers.
    board->Events().Send<GameEvents::Tile::OnEventReplayCurrLevel>();
    RunSeconds(1);
    EXPECT_THAT(names(), testing::ElementsAre("M3Layer_1", "M3Layer_2"));
}

TEST_F(BoardTest, ATapTakesTheFreeTileUnderItAndOnlyOnce) {
    UseBareViews();
    Service<Input>().SetScreen({1000, 1000}, 160);
    Build(Layout({Row(6)}));
    const Handle<SceneObject> eye = SceneObject::Create("Eye", object.Get());
    eye->localPosition = {0, 0, -60};
    // The camera is set after the deal and stands 60 units in front of the board's plane. It turns
    // a tile's present position into the screen point at which the test touches.
    board->m_GameCamera = eye->AddComponent<Camera>();
    const auto screenOf = [&](int id) {
        return board->m_GameCamera->WorldToScreen(Tile(id)->m_ItemView->GetObject()->Position());
    };
    Input& input = Service<Input>();

    // Press and release are pushed in separate frames, since a tap counts only if the pointer was
    // seen down first. The tile is taken on release.
    input.Push(PointerEvent{0, PointerPhase::Began, screenOf(1002)});
    RunFrames(1);
    input.Push(PointerEvent{0, PointerPhase::Ended, screenOf(1002)});
    RunFrames(1);
    EXPECT_EQ(Tile(1002)->State(), M3ItemState::Droping);
    EXPECT_EQ(board->TileClickCount, 1);

    // Two fingers lifted in one frame make one tap, where the later one was.
    input.Push(PointerEvent{1, PointerPhase::Began, screenOf(1003)});
    input.Push(PointerEvent{2, PointerPhase::Began, screenOf(1004)});
    RunFrames(1);
    input.Push(PointerEvent{1, PointerPhase::Ended, screenOf(1003)});
    input.Push(PointerEvent{2, PointerPhase::Ended, screenOf(1004)});
    RunFrames(1);
    EXPECT_EQ(Tile(1003)->State(), M3ItemState::Normal);
    EXPECT_NE(Tile(1004)->State(), M3ItemState::Normal);

    // A press and release within one frame, never seen going down, is no tap.
    input.Push(PointerEvent{3, PointerPhase::Began, screenOf(1005)});
    input.Push(PointerEvent{3, PointerPhase::Ended, screenOf(1005)});
    RunFrames(1);
    EXPECT_EQ(Tile(1005)->State(), M3ItemState::Normal);
    // The total is one for the single tap and one for the two fingers together; the unseen press
    // adds nothing.
    EXPECT_EQ(board->TileClickCount, 2);
}

TEST_F(BoardTest, AReplayShowsEveryTileAgainAtFullSize) {
    UseBareViews();
    Build(Layout({Row(3)}));
    Kinds({0, 0, 0});
    for (int id = 1001; id <= 1003; ++id)
        Take(id);
    // Enough time for the triple to land and shrink to scale zero, which is the state a reused
    // view would bring into the replay.
    RunSeconds(1.5);
    ASSERT_EQ(Tile(1001)->State(), M3ItemState::TweeningHide);
    ASSERT_EQ(Tile(1001)->m_ItemView->GetObject()->localScale, Vec3{0});

    board->Events().Send<GameEvents::Tile::OnEventReplayCurrLevel>();
    RunSeconds(1);
    // The list must hold the three new tiles alone, not the cleared ones beside them.
    ASSERT_EQ(board->m_LeftItemList.size(), 3u);
    for (const Ref<M3Item>& item : board->m_LeftItemList) {
        ASSERT_TRUE(item->m_ItemView) << item->ID;
        SceneObject* view = item->m_ItemView->GetObject();
        // Scale, visibility and position have all been changed by the flight and the clearing, so
        // each has to be put back when a view is used again.
        EXPECT_EQ(view->localScale, Vec3{1}) << item->ID;
        EXPECT_TRUE(view->IsActiveInHierarchy()) << item->ID;
        EXPECT_EQ(view->localPosition, item->m_ItemInfo->OriginPos) << item->ID;
        EXPECT_EQ(item->State(), M3ItemState::Normal) << item->ID;
    }
}

} // namespace
