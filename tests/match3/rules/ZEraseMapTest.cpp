#include "match3/rules/board/ZEraseMap.h"
#include "core/logs/ZLogManager.h"
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <array>
#include <map>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAre;

class Boards : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(17);
    }

    static Ref<ZEraseMap> Build(const Ref<ZEraseMapData>& page, Ref<ZEraseMapExtraData> extra = nullptr,
                                bool finalPage = true) {
        return MakeRef<ZEraseMap>(page, extra, finalPage);
    }

    static std::vector<std::string> Step(ZEraseMap& map) {
        map.DropOneSeg();
        return BoardRows(map);
    }

    static bool AnyReadyMatch(const ZEraseMap& map) {
        for (int32_t x = 0; x < map.width(); ++x)
            for (int32_t y = 0; y < map.height(); ++y)
                if (ZPatternUtil::FindEasyPattern(map, {x, y}))
                    return true;
        return false;
    }

    static std::map<ZElementName, int> Census(const ZEraseMap& map) {
        std::map<ZElementName, int> count;
        for (int32_t x = 0; x < map.width(); ++x)
            for (int32_t y = 0; y < map.height(); ++y)
                if (const auto piece = map.GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER))
                    ++count[piece->name()];
        return count;
    }
};

TEST_F(Boards, MakeHolesAirCellsAndMultiCellPieces) {
    auto page = PageFromRows({". . . .", ". ICEBERG # .", ". . ~ .", "A A B A"});
    const auto map = Build(page);
    EXPECT_FALSE(map->IsInside({2, 2}));
    EXPECT_FALSE(map->IsInside({2, 1}));
    EXPECT_TRUE(map->IsAirCell({2, 1}));
    EXPECT_FALSE(map->IsAirCell({2, 2}));
    EXPECT_TRUE(map->IsInside({1, 1}));
    const auto iceberg = map->GetElement({1, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    ASSERT_TRUE(iceberg);
    EXPECT_EQ(map->GetElement({2, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER), iceberg);
    EXPECT_EQ(map->GetElement({1, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER), iceberg);
    EXPECT_EQ(map->GetElement({2, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER), nullptr) << "a hole holds nothing";
    EXPECT_EQ(map->RemoveElement({2, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER), iceberg);
    EXPECT_EQ(map->GetElement({1, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER), nullptr);
    EXPECT_EQ(map->GetElement({1, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER), nullptr);
    EXPECT_EQ(map->CountElementOfName(ZElementName::NORMAL_A, ZElementLayer::OBJECT), 3);
}

TEST_F(Boards, ListLayersInPageOrderAndAddJellyForRefills) {
    auto page = PageFromRows({"A B", "B A"});
    AddLayer(*page, "JELLY", {"JELLY_L1 .", ". ."});
    auto map = Build(page);
    EXPECT_THAT(map->mapLayers(), ElementsAre(ZElementLayer::OBJECT, ZElementLayer::JELLY));
    EXPECT_TRUE(map->GetElement({0, 1}, ZElementLayer::JELLY, ZCellShape::CENTER));
    EXPECT_TRUE(map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER));

    auto refills = PageFromRows({"A B", "B A"});
    refills->creators = {Creator({{"NORMAL_A", 1}, {"JELLY_L1", 5}})};
    EXPECT_THAT(Build(refills)->mapLayers(), ElementsAre(ZElementLayer::OBJECT, ZElementLayer::JELLY));
}

TEST_F(Boards, SpreadTheirWeights) {
    auto page = PageFromRows({"A B", "B A"});
    page->cellWeightConfig.special1Cells = {{0, 0}, {9, 9}};
    page->itemBoosterConfig = {3, 7, 9, {{1, 0}}, {{1, 1}}};
    const auto map = Build(page);
    EXPECT_EQ(map->GetAutoSelectWeight(0, 0), 1);
    EXPECT_EQ(map->GetAutoSelectWeight(1, 0), 10);
    EXPECT_EQ(map->GetAutoSelectWeight(-1, 0), 10);
    EXPECT_EQ(map->itemGenWeight(1, 0), 7);
    EXPECT_EQ(map->itemGenWeight(1, 1), 9);
    EXPECT_EQ(map->itemGenWeight(0, 1), 3);
}

TEST_F(Boards, FillRandomCellsWithoutReadyMatches) {
    auto page = PageFromRows({"? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?", "? ? ? ? ? ?"});
    page->creators = {Creator({{"NORMAL_A", 1}, {"NORMAL_B", 1}, {"NORMAL_C", 1}})};
    const auto map = Build(page);
    EXPECT_FALSE(AnyReadyMatch(*map));
    EXPECT_TRUE(map->HasPossibleMove());
    for (const auto& row : BoardRows(*map))
        EXPECT_THAT(row, testing::Not(testing::HasSubstr("."))) << "every random cell is filled";
}

TEST_F(Boards, MarkFestivalCurrencyOnlyOnTheFinalPage) {
    auto page = PageFromRows({"? ? ? ?", "? ? ? ?"});
    page->creators = {Creator({{"NORMAL_A", 1}, {"NORMAL_B", 1}, {"NORMAL_C", 1}})};
    const auto marked = [&](int percent, bool finalPage) {
        auto extra = MakeRef<ZEraseMapExtraData>(page);
        extra->SetCurrencyId(9);
        extra->SetCurrencyPercent(percent);
        const auto map = Build(page, extra, finalPage);
        int count = 0;
        for (int32_t x = 0; x < 4; ++x)
            for (int32_t y = 0; y < 2; ++y)
                count += map->GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER)->IsFestivalCurrency();
        return count;
    };
    EXPECT_EQ(marked(100, true), 8);
    EXPECT_EQ(marked(0, true), 0);
    EXPECT_EQ(marked(100, false), 0);
}

// A bottom row whose middle swap is a move, so that building the board shuffles nothing.
constexpr const char* moveRow = "A A B A";

TEST_F(Boards, RefillAColumnOneCellAStep) {
    auto page = PageFromRows({". . . .", ". . . .", ". . . .", moveRow});
    page->creators = {Creator({{"NORMAL_C", 1}})};
    page->genPositions = {{0, 3, 0}};
    const auto map = Build(page);
    EXPECT_THAT(Step(*map), ElementsAre("C . . .", ". . . .", ". . . .", moveRow));
    EXPECT_THAT(Step(*map), ElementsAre(". . . .", "C . . .", ". . . .", moveRow));
    EXPECT_THAT(Step(*map), ElementsAre("C . . .", ". . . .", "C . . .", moveRow));
    const auto generated = map->GetElement({0, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    ASSERT_TRUE(generated->dropInfo()->hasMove());
    EXPECT_EQ(generated->dropInfo()->currentMove()->dropType, ZEraseDropType::GENERATE);
    const auto falling = map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    EXPECT_EQ(falling->dropInfo()->moves().size(), 3u);
}

TEST_F(Boards, LetPiecesFallAndSlideUnderObstacles) {
    const struct {
        std::vector<std::string> before;
        std::vector<std::string> after;
    } cases[] = {
        {{"C . . .", ". . . .", ". . . .", moveRow}, {". . . .", "C . . .", ". . . .", moveRow}},
        // Gap in an odd row on the first turn: the right-hand piece comes first.
        {{". . . .", "D S E .", "C . F .", moveRow}, {". . . .", "D S . .", "C E F .", moveRow}},
        {{". . . .", ". S E .", "C . F .", moveRow}, {". . . .", ". S . .", "C E F .", moveRow}},
        // In an even row the left-hand one.
        {{". . . .", "D S E .", "C . F D", "E F C D", moveRow}, {". . . .", ". S E .", "C D F D", "E F C D", moveRow}},
    };
    for (const auto& each : cases) {
        const auto map = Build(PageFromRows(each.before));
        EXPECT_EQ(Step(*map), each.after) << testing::PrintToString(each.before);
    }
}

TEST_F(Boards, PassPiecesThroughAirAndWormholes) {
    const auto air = Build(PageFromRows({"C . . .", "~ . . .", "~ . . .", ". . . .", moveRow}));
    EXPECT_THAT(Step(*air), ElementsAre(". . . .", "# . . .", "# . . .", "C . . .", moveRow));
    const auto piece = air->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    const auto& moves = piece->dropInfo()->moves();
    ASSERT_EQ(moves.size(), 2u);
    EXPECT_EQ(moves[0].from, ZCoordinate(0, 4));
    EXPECT_EQ(moves[0].to, ZCoordinate(0, 3));
    EXPECT_EQ(moves[0].state, 1);
    EXPECT_EQ(moves[1].from, ZCoordinate(0, 2));
    EXPECT_EQ(moves[1].to, ZCoordinate(0, 1));
    EXPECT_EQ(moves[1].state, 2);
    EXPECT_EQ(moves[1].dropType, ZEraseDropType::AIR);

    std::vector<std::string> rows(8, ". . . . . .");
    rows.push_back("A A B A . .");
    auto page = PageFromRows(rows);
    page->wormHole = {{{2, 0}, {5, 8}}};
    const auto holes = Build(page);
    ZCoordinate exit;
    EXPECT_TRUE(holes->GetHoleEnd({2, 0}, exit));
    EXPECT_EQ(exit, ZCoordinate(5, 8));
    EXPECT_FALSE(holes->GetHoleEnd({5, 8}, exit));
    EXPECT_EQ(exit, ZCoordinate::invalid);
    holes->DropOneSeg();
    const auto moved = holes->GetElement({5, 8}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    ASSERT_TRUE(moved);
    EXPECT_EQ(moved->name(), ZElementName::NORMAL_B);
    EXPECT_EQ(moved->dropInfo()->currentMove()->dropType, ZEraseDropType::TRANS);
    EXPECT_EQ(holes->GetElement({2, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER), nullptr);
}

TEST_F(Boards, TurnNewRefillsIntoCollectionPiecesOnePerColumn) {
    auto page = PageFromRows({". . B C", "A . C B", "B C A C", moveRow});
    page->creators = {Creator({{"NORMAL_D", 1}})};
    page->genPositions = {{0, 3, 0}, {1, 3, 0}, {1, 2, 0}};
    page->collectionTarget.isTarget = true;
    page->collectionTarget.total = 5;
    page->collectionTarget.min = 2;
    page->collectionTarget.elements = {"COLLECTION1"};
    page->collectionTarget.genPos = {{0, 3}, {1, 3}, {1, 2}};
    const auto map = Build(page);
    map->DropOneSeg();
    EXPECT_EQ(map->CountElementOfGroup(ZElementGroup::COLLECTION, ZElementLayer::OBJECT), 2);
    EXPECT_EQ(map->creator().collectionCreator().droped(), 2);
    const bool inColumnZero =
        map->GetElement({0, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER)->group() == ZElementGroup::COLLECTION;
    const bool inColumnOne =
        map->GetElement({1, 2}, ZElementLayer::OBJECT, ZCellShape::CENTER)->group() == ZElementGroup::COLLECTION ||
        map->GetElement({1, 3}, ZElementLayer::OBJECT, ZCellShape::CENTER)->group() == ZElementGroup::COLLECTION;
    EXPECT_TRUE(inColumnZero && inColumnOne);
}

TEST_F(Boards, SwapOnlyCellsThatNothingHolds) {
    auto page = PageFromRows({". . C S", "A B . .", moveRow});
    const auto map = Build(page);
    map->UpdateDropState();
    EXPECT_FALSE(map->CanSwap({2, 1}, {3, 1})) << "two empty cells";
    EXPECT_TRUE(map->CanSwap({1, 1}, {2, 1})) << "an empty cell that nothing reaches";
    EXPECT_TRUE(map->CanSwap({0, 1}, {1, 1}));
    EXPECT_FALSE(map->CanSwap({0, 1}, {-1, 1}));
    EXPECT_FALSE(map->CanSwap({2, 2}, {3, 2})) << "a stone does not swap";

    map->GetCell(0, 1)->SetBlockCount(1);
    EXPECT_FALSE(map->CanSwap({0, 1}, {1, 1}));
    map->GetCell(0, 1)->SetBlockCount(0);
    map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER)->SetCommonValue(CommonIntKey::MATCHING, 1);
    EXPECT_FALSE(map->CanSwap({0, 1}, {1, 1}));
    map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER)->SetCommonValue(CommonIntKey::MATCHING, 0);
    map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER)
        ->dropInfo()
        ->AddDrop({0, 2}, {0, 1}, 0, ZEraseDropType::NORMAL);
    EXPECT_FALSE(map->CanSwap({0, 1}, {1, 1}));

    EXPECT_TRUE(map->SwapElement({0, 0}, {0, 1}));
    EXPECT_EQ(BoardRows(*map)[1], "A B . .");
    EXPECT_EQ(map->GetElement({0, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER)->coordinate(), ZCoordinate(0, 1));
}

// A hole or a piece that stays put cuts the cells below it off from the generator, until it is gone again; the pieces
// that the drop steps move change nothing.
TEST_F(Boards, DecideDropStatesAgainWhenTheCellsChange) {
    auto page = PageFromRows({".", ".", "A"});
    page->creators = {Creator({{"NORMAL_D", 1}})};
    page->genPositions = {{0, 2, 0}};
    const auto map = Build(page);
    const auto column = [&map] {
        map->UpdateDropState();
        std::vector<ZCellDropState> states;
        for (int32_t y = 2; y >= 0; --y)
            states.push_back(map->GetDropState({0, y}));
        return states;
    };
    const auto stone = [] {
        return MakeRef<ZEraseElement>(ZElementName::STONE_L1, ZCellShape::CENTER, ZElementLayer::OBJECT);
    };
    using enum ZCellDropState;
    EXPECT_THAT(column(), ElementsAre(FREE, FREE, FREE));
    map->SwapElement({0, 0}, {0, 1});
    EXPECT_THAT(column(), ElementsAre(FREE, FREE, FREE));
    map->RemoveCell({0, 1});
    EXPECT_THAT(column(), ElementsAre(FREE, BLOCK, BLOCK));
    map->AddCell({0, 1});
    EXPECT_THAT(column(), ElementsAre(FREE, FREE, FREE));
    map->SetElement({0, 1}, stone(), true);
    EXPECT_THAT(column(), ElementsAre(FREE, BLOCK, BLOCK));
    map->SwapElement({0, 1}, {0, 0});
    EXPECT_THAT(column(), ElementsAre(FREE, FREE, BLOCK)) << "the stone moved down a row";
    map->RemoveElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    EXPECT_THAT(column(), ElementsAre(FREE, FREE, FREE));
}

// A drop step that finds nothing to do is not worked out again until the board changes; each change must be seen.
TEST_F(Boards, DropAgainOnceASettledBoardChanges) {
    auto page = PageFromRows({".", ".", "A"});
    page->creators = {Creator({{"NORMAL_D", 1}})};
    page->genPositions = {{0, 2, 0}};
    const auto map = Build(page);
    for (int step = 0; step < 6; ++step)
        map->DropOneSeg();
    ASSERT_THAT(BoardRows(*map), ElementsAre("D", "D", "A"));
    EXPECT_TRUE(map->DropOneSeg().empty());
    map->RemoveElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    map->GetCell(0, 0)->SetBlockCount(1);
    EXPECT_TRUE(map->DropOneSeg().empty()) << "the emptied cell is blocked";
    map->GetCell(0, 0)->SetBlockCount(0);
    EXPECT_EQ(map->DropOneSeg().size(), 1u) << "the block is lifted";
    EXPECT_THAT(BoardRows(*map), ElementsAre("D", ".", "D"));
}

TEST_F(Boards, HintTheMoveWithTheMovedPieceWhereItStands) {
    const auto map = Build(PageFromRows({"C D E F", "D E F C", moveRow}));
    ASSERT_TRUE(map->HasPossibleMove());
    EXPECT_THAT(map->GetHintMove(), UnorderedElementsAre(ZCoordinate(0, 0), ZCoordinate(1, 0), ZCoordinate(3, 0)));
    EXPECT_THAT(BoardRows(*map).back(), moveRow) << "looking for a move leaves the board as it was";

    // The first move found makes an L: the hint shows all five pieces of it, not three.
    const auto corner = Build(PageFromRows({"C A D E", "D A E C", "A B A A"}));
    EXPECT_THAT(corner->GetHintMove(), UnorderedElementsAre(ZCoordinate(0, 0), ZCoordinate(2, 0), ZCoordinate(3, 0),
                                                            ZCoordinate(1, 1), ZCoordinate(1, 2)));
}

// The answer is kept while the board stands still: a piece that changes after a look is seen by the next.
TEST_F(Boards, LookForAMoveAgainOnceAPieceChanges) {
    const auto map = Build(PageFromRows({"A B A", "C A C"}));
    EXPECT_TRUE(map->HasPossibleMove());
    EXPECT_TRUE(map->HasPossibleMove());
    const int32_t lower =
        map->GetElement({0, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER)->name() == ZElementName::NORMAL_C ? 0 : 1;
    map->GetElement({1, lower}, ZElementLayer::OBJECT, ZCellShape::CENTER)->ReplaceElement(ZElementName::NORMAL_D);
    EXPECT_FALSE(map->HasPossibleMove());
}

// Whether a move is left is told the same way with and without a patched method, which has every swap made: on boards
// of random pieces with frozen cells and a special piece, each looked at again after pieces change colour.
TEST_F(Boards, TellAMoveLeftAsMakingEverySwapWould) {
    const auto answers = [] {
        std::vector<bool> found;
        for (int32_t seed = 1; seed <= 60; ++seed) {
            ZEraseRandom::Reseed(seed);
            auto page = PageFromRows({"? ? ? ? ?", "? ? ? ? ?", "? ? LINE_H ? ?", "? ? ? ? ?"});
            AddLayer(*page, "ICE", {". . . . .", ". ICE_1 . . .", ". . . . .", ". . . ICE_1 ."});
            page->creators.push_back(Creator({{"NORMAL_A", 10}, {"NORMAL_B", 10}, {"NORMAL_C", 10}}));
            const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
            const std::array<ZElementName, 3> colours = {ZElementName::NORMAL_A, ZElementName::NORMAL_B,
                                                         ZElementName::NORMAL_C};
            for (int32_t change = 0; change < 6; ++change) {
                found.push_back(map->HasPossibleMove());
                const ZCoordinate at(ZEraseRandom::Range(0, 4), ZEraseRandom::Range(0, 3));
                const auto piece = map->GetElement(at, ZElementLayer::OBJECT, ZCellShape::CENTER);
                if (piece && piece->group() == ZElementGroup::NORMAL)
                    piece->ReplaceElement(colours[static_cast<size_t>(ZEraseRandom::Range(0, 2))]);
            }
        }
        return found;
    };
    const std::vector<bool> plain = answers();
    ASSERT_GT(std::count(plain.begin(), plain.end(), true), 0);
    ASSERT_GT(std::count(plain.begin(), plain.end(), false), 0);
    script::Environment env;
    env.DoString(R"(
        local canSwap = game.original('ZEraseMap', 'CanSwap')
        game.hook('ZEraseMap', 'CanSwap', function(self, from, to) return canSwap(self, from, to) end)
    )",
                 "=test");
    EXPECT_EQ(answers(), plain);
}

TEST_F(Boards, CountSpecialCombinationsAndDoubleTapsAsMoves) {
    const std::vector<std::string> rows = {"C D E F", "D E F C", "LINE_H LINE_V C D"};

    auto swapRow = MakeRef<Config::M3SwapConfig::Row>();
    swapRow->Id = "line_h";
    swapRow->line_v = "LineCross";
    UseRows<Config::M3SwapConfig>({swapRow});
    const auto specials = Build(PageFromRows(rows));
    EXPECT_TRUE(specials->HasPossibleMove());
    EXPECT_THAT(specials->GetHintMove(), ElementsAre(ZCoordinate(0, 0), ZCoordinate(1, 0)));

    // Two plain pieces that the swap table makes a pair are a move, on a board where no swap makes a match.
    const std::vector<std::string> noMatch = {"C D E F", "D E F C"};
    auto plainRow = MakeRef<Config::M3SwapConfig::Row>();
    plainRow->Id = "normal";
    plainRow->normal = "Bomb";
    UseRows<Config::M3SwapConfig>({plainRow});
    EXPECT_TRUE(Build(PageFromRows(noMatch))->HasPossibleMove());

    UseRows<Config::M3SwapConfig>({});
    EXPECT_FALSE(Build(PageFromRows(noMatch))->HasPossibleMove());
    auto tapRow = MakeRef<Config::M3MsgConfig::Row>();
    tapRow->Id = "bomb";
    tapRow->double_tap = "default";
    UseRows<Config::M3MsgConfig>({tapRow});
    EXPECT_TRUE(Build(PageFromRows({"C D E F", "D E F C", "E F BOMB D"}))->HasPossibleMove());
}

TEST_F(Boards, ShuffleIntoAPositionWithAMoveAndNoMatch) {
    const auto map = Build(PageFromRows({"C D E F", "D E F C", "E F C D", "F C D E"}));
    const auto before = Census(*map);
    EXPECT_TRUE(map->CheckAndShuffle(true));
    EXPECT_EQ(Census(*map), before);
    EXPECT_FALSE(AnyReadyMatch(*map));
    EXPECT_TRUE(map->HasPossibleMove());
    for (int32_t x = 0; x < 4; ++x)
        for (int32_t y = 0; y < 4; ++y)
            EXPECT_EQ(map->GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER)->coordinate(),
                      ZCoordinate(x, y));
}

TEST_F(Boards, GiveUpShufflingAfterFiftyOneRounds) {
    ZLogManager::Init(LogLevel::Error);
    LogCapture log;
    const auto map = Build(PageFromRows({"S C", "S S"}));
    EXPECT_THAT(BoardRows(*map), ElementsAre("S C", "S S"));
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("shuffleRound = 51")));
    EXPECT_FALSE(map->CheckAndShuffle(true));
    EXPECT_THAT(BoardRows(*map), ElementsAre("S C", "S S"));
}

TEST_F(Boards, PlaceBoostersOnColoursFirstThenOnLowRows) {
    const auto build = [&](const std::vector<std::string>& rows) {
        auto page = PageFromRows(rows);
        page->itemBoosterConfig.normal = 5;
        return Build(page);
    };
    const auto pair = build({"S C S", "S D S", "S S S"});
    EXPECT_THAT(*pair->FindItemReplace(2, true), UnorderedElementsAre(ZCoordinate(1, 1), ZCoordinate(1, 2)));
    const auto apart = build({"S S C", "S S S", "D S S"});
    EXPECT_THAT(*apart->FindItemReplace(2, true), UnorderedElementsAre(ZCoordinate(0, 0), ZCoordinate(2, 2)));

    const auto mixed = build({". S .", "S C S", ". S ."});
    const auto cells = *mixed->FindItemReplace(3, false);
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_EQ(cells[0], ZCoordinate(1, 1));
    EXPECT_THAT(std::vector<ZCoordinate>(cells.begin() + 1, cells.end()),
                UnorderedElementsAre(ZCoordinate(0, 0), ZCoordinate(2, 0)));
    EXPECT_EQ(mixed->FindItemReplace(9, false)->size(), 5u);
    EXPECT_TRUE(mixed->FindItemReplace(0, false)->empty());
    EXPECT_FALSE(build({"S S", "S S"})->FindItemReplace(2, false));
}

TEST_F(Boards, OrderEmptyBoosterCellsTheSameWayForTheSameSeed) {
    auto page = PageFromRows({". . . . .", ". . . . .", "S S S S S"});
    page->itemBoosterConfig.normal = 1;
    const auto draw = [&] {
        ZEraseRandom::Reseed(23);
        return *Build(page)->FindItemReplace(7, false);
    };
    const auto cells = draw();
    EXPECT_EQ(cells, draw());
    ASSERT_EQ(cells.size(), 7u);
    for (size_t i = 0; i < 5; ++i)
        EXPECT_EQ(cells[i].y, 1) << "the lowest row comes first";
    EXPECT_EQ(cells[5].y, 2);
}

} // namespace
