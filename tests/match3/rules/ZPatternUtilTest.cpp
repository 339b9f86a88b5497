/*
 * Checks how ZPatternUtil finds matches on a board: the shapes, their cells and centre, and which
 * pieces are left out. Searches read a table of link colours that is kept between calls, so many
 * tests look once, change the board and look again to prove that the change is noticed. Searches
 * around an exchange take the colours from before it, and one variant reads the exchange without
 * making it. Rows are written from the top down while y counts upwards, so the last string is y =
 * 0. The random source is seeded, since the choice of a centre may use a draw.
 */
#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using testing::ElementsAre;
using testing::UnorderedElementsAreArray;

class Patterns : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        ZEraseRandom::Reseed(5);
    }

    static Ref<ZEraseMap> Board(const std::vector<std::string>& rows) {
        return MakeRef<ZEraseMap>(PageFromRows(rows), nullptr, true);
    }

    // Gives the piece lying in the cell now. After a swap or removal the same coordinates give
    // another piece or none, so tests ask again instead of keeping the result.
    static Ref<ZEraseElement> At(const ZEraseMap& map, int32_t x, int32_t y) {
        return map.GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    }
};

// One board and what a search of all of it must return; the label is printed when the case fails.
struct MatchCase {
    const char* what;
    std::vector<std::string> rows;
    // The patterns a whole-board search finds, with the number of their pieces.
    std::vector<std::pair<PatternName, size_t>> found;
};

TEST_F(Patterns, EachShapeIsFoundOnceWithAllItsPieces) {
    // Cells shared by two arms count once: in the L grown by extension a column of three and a row
    // of four meet in the corner, 3 + 4 - 1 = 6. Likewise the 3 by 2 block must come back as one
    // square of six, not as two overlapping squares or two rows of three.
    const std::vector<MatchCase> cases = {
        {"a pair is no match", {"A A B C"}, {}},
        {"three in a row", {"A A A B"}, {{PatternName::THREE, 3}}},
        {"three in a column", {"A B", "A C", "A D"}, {{PatternName::THREE, 3}}},
        {"four in a row", {"A A A A B"}, {{PatternName::FOUR_ONE_LINE_H, 4}}},
        {"four in a column", {"A", "A", "A", "A"}, {{PatternName::FOUR_ONE_LINE_V, 4}}},
        {"five in a row", {"A A A A A"}, {{PatternName::FIVE_ONE_LINE, 5}}},
        {"six in a column are one five grown by one",
         {"A", "A", "A", "A", "A", "A"},
         {{PatternName::FIVE_ONE_LINE, 6}}},
        {"an L", {"A B C", "A B C", "A A A"}, {{PatternName::L_STYLE, 5}}},
        {"a T", {"A A A", "B A C", "B A C"}, {{PatternName::T_STYLE, 5}}},
        {"a cross", {"B A C", "A A A", "B A C"}, {{PatternName::CROSS_STYLE, 5}}},
        {"a square", {"A A B", "A A C"}, {{PatternName::SQUARE, 4}}},
        {"a 3 by 2 block is one square of six", {"A A A", "A A A"}, {{PatternName::SQUARE, 6}}},
        {"a four crossed at its end is an L grown by extension",
         {"A B C D", "A B C D", "A A A A"},
         {{PatternName::L_STYLE, 6}}},
        {"two colours, two patterns", {"A A A", "B B B"}, {{PatternName::THREE, 3}, {PatternName::THREE, 3}}},
        {"specials never match", {"A LINE_H A A"}, {}},
        {"a stone breaks a line", {"A A S A A"}, {}},
    };
    for (const MatchCase& c : cases) {
        const auto map = Board(c.rows);
        std::vector<std::pair<PatternName, size_t>> found;
        for (const auto& pattern : ZPatternUtil::FindErasePatterns(*map, nullptr))
            found.emplace_back(pattern->name, pattern->elements.size());
        // The order of the patterns is left open, but their number is not: a shape reported twice
        // fails the case.
        EXPECT_THAT(found, UnorderedElementsAreArray(c.found)) << c.what;
    }
}

TEST_F(Patterns, AFiveListsItsAnchorFirstAndTheCellsAboveInOrder) {
    const auto map = Board({"A", "A", "A", "A", "A"});
    const auto found = ZPatternUtil::FindErasePatterns(*map, nullptr);
    ASSERT_EQ(found.size(), 1u);
    // The anchor is the bottom cell, and the others follow by rising y.
    EXPECT_THAT(found[0]->elements, ElementsAre(ZCoordinate(0, 0), ZCoordinate(0, 1), ZCoordinate(0, 2),
                                                ZCoordinate(0, 3), ZCoordinate(0, 4)));
}

TEST_F(Patterns, HeldFrozenAndFallingPiecesStayOut) {
    for (CommonIntKey key : {CommonIntKey::FALLING, CommonIntKey::MATCHING}) {
        const auto map = Board({"A A A B"});
        // Taking out the middle A leaves A, gap, A, which is no longer a row of three.
        At(*map, 1, 0)->SetCommonValue(key, 1);
        EXPECT_TRUE(ZPatternUtil::FindErasePatterns(*map, nullptr).empty())
            << EnumTableOf<CommonIntKey>().NameOf(static_cast<int>(key));
    }
    auto page = PageFromRows({"A A A B"});
    AddLayer(*page, "ICE", {". ICE_1 . ."});
    const auto frozen = MakeRef<ZEraseMap>(page, nullptr, true);
    // Whether ICE_1 freezes a cell is up to the element rows, so the expectation is read from the
    // cell: frozen means no pattern, otherwise the three is found.
    const bool iceFreezes = frozen->GetCell(1, 0)->isFrozen();
    EXPECT_EQ(ZPatternUtil::FindErasePatterns(*frozen, nullptr).empty(), iceFreezes);
}

// The search keeps its last answer for a board nothing has changed on; each kind of change must be seen.
TEST_F(Patterns, ASearchSeesEveryChangeSinceItLastLooked) {
    const auto map = Board({"A A B A"});
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*map));
    // The row becomes A A A A. The look above had just answered no, so an answer kept from then
    // would be wrong.
    At(*map, 2, 0)->ReplaceElement(At(*map, 0, 0)->name());
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*map)) << "a piece became another colour";
    // Holding x = 1 leaves one A on its left and two on its right, too few for a row.
    At(*map, 1, 0)->SetCommonValue(CommonIntKey::MATCHING, 1);
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*map)) << "a piece is held";
    // Releasing the piece is a change as well, and the full four must come back.
    At(*map, 1, 0)->SetCommonValue(CommonIntKey::MATCHING, 0);
    EXPECT_EQ(ZPatternUtil::FindErasePatterns(*map, nullptr).size(), 1u) << "four in a row";
    // Two pieces go, which leaves a pair.
    map->RemoveElement({3, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    map->RemoveElement({2, 0}, ZElementLayer::OBJECT, ZCellShape::CENTER);
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*map)) << "pieces left the board";
}

// The colours are kept from look to look, and only the cells named changed since are read again.
TEST_F(Patterns, KeptColoursFollowAnotherBoardAndMoreChangesThanAreKept) {
    const auto map = Board({"A A A B"});
    const auto other = Board({"A B A B"});
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*map));
    // Looking at a second board in between means the next look at the first cannot rely on colours
    // kept for the board seen last.
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*other));
    At(*map, 1, 0)->SetCommonValue(CommonIntKey::MATCHING, 1);
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*map)) << "a piece was held while another board was looked at";
    At(*map, 1, 0)->SetCommonValue(CommonIntKey::MATCHING, 0);
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*map));
    // The held piece is named first, then so many changes elsewhere that its name is no longer kept.
    At(*map, 1, 0)->SetCommonValue(CommonIntKey::MATCHING, 1);
    // The value alternates between 1 and 0 so that every step is a real change. The last step, i =
    // 299, sets 0, which leaves the piece at x = 3 not falling.
    for (int i = 0; i < 300; ++i)
        At(*map, 3, 0)->SetCommonValue(CommonIntKey::FALLING, 1 - i % 2);
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*map)) << "a change lost among many";
    // A held piece reads as colour 0, which links with nothing, while the free piece beside it
    // keeps its own colour.
    EXPECT_EQ(ZPatternUtil::LinkColours(*map).Get(1, 0), 0);
    EXPECT_EQ(ZPatternUtil::LinkColours(*map).Get(0, 0), At(*map, 0, 0)->color());
}

// After a look that found no row, column or square, only the cells named changed since are looked at again, while
// they are all kept; past that the whole board is.
TEST_F(Patterns, ARunOrSquareMadeSinceALookWithoutOneIsSeen) {
    // This board has no move, and such a board may be shuffled as it is built, so the place of the
    // B has to be searched for.
    const auto square = Board({"A A", "A B"});
    const auto other = Board({"A A A C C"});
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*square));
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*other));
    // The B is the one cell whose colour its two neighbours do not share.
    ZCoordinate odd;
    for (int32_t x = 0; x < 2; ++x)
        for (int32_t y = 0; y < 2; ++y)
            if (At(*square, 1 - x, y)->color() != At(*square, x, y)->color() &&
                At(*square, x, 1 - y)->color() != At(*square, x, y)->color())
                odd = {x, y};
    // The cell diagonal to the B is an A wherever the B ended up, so copying its name makes all
    // four alike.
    At(*square, odd.x, odd.y)->ReplaceElement(At(*square, 1 - odd.x, 1 - odd.y)->name());
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*square)) << "a square through the changed cell";

    const auto row = Board({"A B A"});
    EXPECT_FALSE(ZPatternUtil::MayHoldPattern(*row));
    // The row is now A A A, but the flood of changes below comes between this change and the next
    // look.
    At(*row, 1, 0)->ReplaceElement(At(*row, 0, 0)->name());
    // Then more changes than are kept, at a place off the row's board.
    for (int i = 0; i < 300; ++i)
        At(*other, 4, 0)->SetCommonValue(CommonIntKey::FALLING, 1 - i % 2);
    EXPECT_TRUE(ZPatternUtil::MayHoldPattern(*row)) << "a row made before more changes than are kept";
}

TEST_F(Patterns, TheSwappedPieceIsTheCentreWhenUncovered) {
    const auto map = Board({"A A A A B"});
    // OPERATED marks the piece the player moved; without a cover on it, it has to be the centre.
    At(*map, 2, 0)->SetCommonValue(CommonIntKey::OPERATED, 1);
    const auto found = ZPatternUtil::FindErasePatterns(*map, nullptr);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->center, ZCoordinate(2, 0));

    // Under jelly the swapped piece is covered; the centre goes to another, uncovered member.
    auto page = PageFromRows({"A A A A B"});
    AddLayer(*page, "JELLY", {". . JELLY_L1 . ."});
    const auto covered = MakeRef<ZEraseMap>(page, nullptr, true);
    At(*covered, 2, 0)->SetCommonValue(CommonIntKey::OPERATED, 1);
    const auto again = ZPatternUtil::FindErasePatterns(*covered, nullptr);
    ASSERT_EQ(again.size(), 1u);
    // The draw decides which member becomes the centre, so the test rules out the covered one and
    // checks that the centre is still in the row.
    EXPECT_NE(again[0]->center, ZCoordinate(2, 0));
    EXPECT_EQ(again[0]->center.y, 0);
}

// One exchange of the pieces at a and b, tried on the given board.
struct ExchangeCase {
    const char* what;
    std::vector<std::string> rows;
    // Jelly over the pieces, which an exchange moves with them.
    std::vector<std::string> jelly;
    ZCoordinate a;
    ZCoordinate b;
    // The piece of b, which comes to a, is the one being swapped.
    bool operated = false;
};

// A trial exchange read with the two cells holding each other's pieces, the board left as it is, finds what the search
// through the two cells finds on the exchanged board: the same patterns, cells and centres from the same draw.
TEST_F(Patterns, AnExchangeReadInPlaceFindsWhatTheExchangedBoardHolds) {
    // In the first case the A at x = 3 moves to x = 2 and gives A A A B. In the case with two rows
    // the B moving down completes the bottom row while the A moving up completes the top one. In
    // the L case the D that moves to (3,0) also completes a column of three D's.
    const std::vector<ExchangeCase> cases = {
        {"a row made by the swapped piece", {"A A B A"}, {}, {2, 0}, {3, 0}, true},
        {"a row, no piece swapped", {"A A B A"}, {}, {2, 0}, {3, 0}, false},
        {"the swapped piece's jelly goes with it", {"A A B A"}, {". . . JELLY_L1"}, {2, 0}, {3, 0}, true},
        {"the jelly of the cell it comes to goes away", {"A A B A"}, {". . JELLY_L1 ."}, {2, 0}, {3, 0}, true},
        {"two rows from one exchange", {"A A B", "B B A"}, {}, {2, 0}, {2, 1}, true},
        {"an L", {"A B C D", "A B C D", "A A D A"}, {}, {2, 0}, {3, 0}, true},
        {"no match", {"A B C"}, {}, {0, 0}, {1, 0}, true},
    };
    // Writes out name, cells and centre in the order found, so the comparison also catches
    // patterns or cells that come in another order.
    const auto text = [](const std::vector<Ref<ZErasePattern>>& found) {
        std::string out;
        for (const Ref<ZErasePattern>& p : found) {
            out += std::to_string(static_cast<int>(p->name)) + ":";
            for (const ZCoordinate& c : p->elements)
                out += c.ToString();
            out += "@" + p->center.ToString() + " ";
        }
        return out;
    };
    for (const ExchangeCase& c : cases) {
        auto page = PageFromRows(c.rows);
        if (!c.jelly.empty())
            AddLayer(*page, "JELLY", c.jelly);
        const auto map = MakeRef<ZEraseMap>(page, nullptr, true);
        // The mark is set on the piece while it still lies at b; it belongs to the piece and goes
        // with it to a.
        At(*map, c.b.x, c.b.y)->SetCommonValue(CommonIntKey::OPERATED, c.operated ? 1 : 0);
        // Taken before the swap and held by value, so both searches start from the same colours of
        // the unchanged board.
        const ZMapUtil<int32_t> colours = ZPatternUtil::LinkColours(*map);
        ZEraseRandom::Reseed(11);
        // This has to run before SwapElement, as it needs the board with the pieces still in their
        // old places.
        const auto readExchanged = ZPatternUtil::FindErasePatternsThroughExchange(*map, c.a, c.b, colours);
        ASSERT_TRUE(readExchanged) << c.what;
        ASSERT_TRUE(map->SwapElement(c.a, c.b));
        // Read after the swap: first the piece that came to b, then the one that came to a.
        const std::vector<Ref<ZEraseElement>> swapped{At(*map, c.b.x, c.b.y), At(*map, c.a.x, c.a.y)};
        // Seeding again gives the second search the same draws; otherwise the centres could differ
        // for equal patterns.
        ZEraseRandom::Reseed(11);
        const auto onBoard = ZPatternUtil::FindErasePatternsThrough(*map, &swapped, c.a, c.b, colours);
        EXPECT_EQ(text(*readExchanged), text(onBoard)) << c.what;
        // The label itself tells which case expects nothing, so renaming "no match" in the table
        // means changing it here too.
        EXPECT_EQ(readExchanged->empty(), std::string(c.what) == "no match") << c.what;
    }
    const auto map = Board({"A A B A"});
    // The board is four cells wide, so x = 4 is off it. The result is then null, unlike the empty
    // list that stands for an exchange without a match.
    EXPECT_FALSE(ZPatternUtil::FindErasePatternsThroughExchange(*map, {3, 0}, {4, 0}, ZPatternUtil::LinkColours(*map)))
        << "no cell to exchange with";
}

TEST_F(Patterns, OnlyGroupsOfTheGivenPiecesAreSearched) {
    const auto map = Board({"B B B", "A A A"});
    // The given piece is a B of the top row, so the three A's below are a valid match that must
    // not be reported.
    const std::vector<Ref<ZEraseElement>> base{At(*map, 0, 1)};
    const auto found = ZPatternUtil::FindErasePatterns(*map, &base);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0]->elements.front().y, 1);
}

// The searches work on the board's colours while no script has patched a method; with a patch in place they ask the
// board's looks, so a patch that refuses every link leaves both without a pattern.
TEST_F(Patterns, APatchedLinkTestIsAskedByEverySearch) {
    const auto map = Board({"A A B A", "C D E F"});
    // The colours from before the swap, as the search through two cells expects them.
    const ZMapUtil<int32_t> before = ZPatternUtil::LinkColours(*map);
    // The top row turns from A A B A into A A A B, the one match on the board.
    ASSERT_TRUE(map->SwapElement({2, 1}, {3, 1}));
    const std::vector<Ref<ZEraseElement>> swapped{At(*map, 3, 1), At(*map, 2, 1)};
    const auto through = [&] { return ZPatternUtil::FindErasePatternsThrough(*map, &swapped, {2, 1}, {3, 1}, before); };
    // Both searches must find the row before the hook is set; without that, the empty results
    // below would prove nothing.
    ASSERT_EQ(through().size(), 1u);
    ASSERT_EQ(ZPatternUtil::FindErasePatterns(*map, nullptr).size(), 1u);
    script::Environment env;
    // The hook refuses every link and counts its calls, so that an empty result can be traced to
    // the hook being asked.
    env.DoString(R"(
        asked = 0
        game.hook('ZPatternUtil', 'CanElementBeLinked', function(map, co, color)
            asked = asked + 1
            return false
        end)
    )",
                 "=test");
    EXPECT_THAT(through(), testing::IsEmpty());
    // The board has not changed since the last full search, so a kept answer would still hold the
    // row; the hook must be asked all the same.
    EXPECT_THAT(ZPatternUtil::FindErasePatterns(*map, nullptr), testing::IsEmpty());
    env.DoString("assert(asked > 0, 'CanElementBeLinked was not asked')", "=test");
}

TEST_F(Patterns, TheStrongestPatternRanksFirst) {
    // Three matches compete: the L of five A's, the column of three D's on the right and the
    // bottom row of three E's.
    const auto map = Board({"A B C D", "A B C D", "A A A D", "E E E F"});
    const auto best = ZPatternUtil::FindOneErasePattern(*map, nullptr);
    ASSERT_TRUE(best);
    EXPECT_EQ(best->name, PatternName::L_STYLE);
    // Without any match the result is null.
    EXPECT_FALSE(ZPatternUtil::FindOneErasePattern(*Board({"A B A"}), nullptr));
}

TEST_F(Patterns, EasyPatternsRefuseFrozenSpecialAndColourlessCells) {
    const auto map = Board({"A A A LINE_H B B"});
    // The cell at x = 1 lies in the row of A's. The one at x = 3 is a special piece, and x = 4
    // belongs to a pair that is too short.
    EXPECT_TRUE(ZPatternUtil::FindEasyPattern(*map, {1, 0}));
    EXPECT_FALSE(ZPatternUtil::FindEasyPattern(*map, {3, 0}));
    EXPECT_FALSE(ZPatternUtil::FindEasyPattern(*map, {4, 0}));
    // A cell without a piece has no colour to match and gives null.
    EXPECT_FALSE(ZPatternUtil::FindEasyPattern(*Board({". . ."}), {1, 0}));
}

// A blast from center towards target, and whether something between them shields the target.
struct SightCase {
    const char* what;
    std::vector<std::string> rows;
    ZCoordinate center;
    ZCoordinate target;
    bool blocked;
};

TEST_F(Patterns, BlastsAreShieldedByBlockingCells) {
    // A diagonal step is shielded when both cells beside it block: from (0,0) to (1,1) these are
    // (0,1) and (1,0). For the step to (1,2) a stone at (0,1) or at (1,1) is enough, while one at
    // (1,0) is out of the way. A blocking target does not shield itself. At an offset of (3,3) the
    // answer is false even with stones in between.
    const std::vector<SightCase> cases = {
        {"the target itself blocks", {"A A S"}, {0, 0}, {2, 0}, false},
        {"a stone between", {"A S A"}, {0, 0}, {2, 0}, true},
        {"a stone between, downwards", {"A", "S", "A"}, {0, 2}, {0, 0}, true},
        {"one orthogonal blocker of a diagonal", {"S A", "A A"}, {0, 0}, {1, 1}, false},
        {"both orthogonal blockers of a diagonal", {"S A", "A S"}, {0, 0}, {1, 1}, true},
        {"a diagonal to the lower left", {"S A", "A S"}, {1, 1}, {0, 0}, true},
        {"a knight's move behind the long-axis cell", {"A A", "S A", "A A"}, {0, 0}, {1, 2}, true},
        {"a knight's move behind the diagonal cell", {"A A", "A S", "A A"}, {0, 0}, {1, 2}, true},
        {"a knight's move in the open", {"A A", "A A", "A S"}, {0, 0}, {1, 2}, false},
        {"beyond the table's reach", {"A A A A", "A S S A", "A S S A", "A A A A"}, {0, 0}, {3, 3}, false},
    };
    for (const SightCase& c : cases) {
        const auto map = Board(c.rows);
        EXPECT_EQ(ZPatternUtil::isExploreBlocked(c.center, c.target, *map), c.blocked) << c.what;
    }
}

} // namespace
