/*
 * Plays single swaps through ZSwapOverUtil::DoSwap on a fixed board and reads the outcome from the
 * response: the swap type, the special flag and the messages to be sent. A table covers the pairs
 * of piece families in both orders, and further tests look at the cells and delays of particular
 * messages. The action for a pair comes from config rows, so a test can swap in a row of its own
 * to reach the error path.
 */
#include "match3/rules/ZSwapOverUtil.h"
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/rules/timeline/ZSegmentConfig.h"
#include "schema/tables/Match3.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <algorithm>

namespace {

using SwapType = ZEraseMsgResponse::SwapType;

class Swaps : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        // Some actions pick cells at random, so the fixed seed makes a run repeatable.
        ZEraseRandom::Reseed(13);
    }

    // Holds the map and flow next to the response, so that the pieces can still be looked up after
    // the swap has been played.
    struct Played {
        Ref<ZEraseMap> map;
        Ref<ZEraseFlow> flow;
        ZEraseMsgResponse rsp;
    };

    // The moved piece stands at (1, 1), its partner at (2, 1), on a 5 by 3 board of plain pieces with moves left.
    static std::unique_ptr<Played> Play(const std::string& moved, const std::string& partner,
                                        const std::string& sand = ".") {
        // The two tokens go into the middle row, y = 1, as its second and third entries, which
        // gives x = 1 and x = 2.
        auto page = PageFromRows({"A B C D A", "B " + moved + " " + partner + " C D", "C D A B B"});
        AddLayer(*page, "SAND", {". . . . .", ". " + sand + " . . .", ". . . . ."});
        auto played = std::make_unique<Played>();
        played->map = MakeRef<ZEraseMap>(page, nullptr, true);
        played->flow = MakeRef<ZEraseFlow>(played->map);
        const auto from = played->map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
        const auto to = played->map->GetElement({2, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
        // DoSwap is called directly, without a timeline, so the messages are gathered in the
        // response and none of them is carried out here.
        ZSwapOverUtil::DoSwap(from, to, {}, *played->flow, played->rsp);
        return played;
    }

    // Counts messages, not cells: an action that sends one message for each cell of a row of five
    // counts as five.
    static size_t Count(const ZEraseMsgResponse& rsp, const std::string& msg) {
        return static_cast<size_t>(
            std::count_if(rsp.patterns().begin(), rsp.patterns().end(), [&](const auto& m) { return m->msg == msg; }));
    }
};

// One pair with the outcome expected in both orders. The pieces are written as the tokens that the
// board rows use.
struct SwapCase {
    const char* moved;
    const char* partner;
    const char* action;
    SwapType type;
    bool special;
    // A message the action must send.
    const char* sends;
};

TEST_F(Swaps, EveryPairOfFamiliesHasItsActionBothWays) {
    // Two plain pieces give INVAILD, and one booster with a plain piece is not special. Two
    // boosters together are special, but whether the swap is reversible differs from pair to pair
    // and has to be listed.
    const std::vector<SwapCase> cases = {
        {"A", "E", "Default", SwapType::INVAILD, false, nullptr},
        {"LINE_H", "A", "LineH", SwapType::REVERSIBLE, false, "line_erase"},
        {"LINE_V", "A", "LineV", SwapType::REVERSIBLE, false, "line_erase"},
        {"BOMB", "A", "Bomb", SwapType::REVERSIBLE, false, "bomb_erase"},
        {"SQUARE_ERASE", "A", "SquareBase", SwapType::REVERSIBLE, false, "square_erase"},
        {"COLOR_ERASE", "A", "EraseColor", SwapType::REVERSIBLE, false, "same_color_erase"},
        {"LINE_H", "LINE_V", "LineCross", SwapType::IRREVERSIBLE, true, "line_erase"},
        {"LINE_V", "BOMB", "LineBomb", SwapType::IRREVERSIBLE, true, "line_erase"},
        {"COLOR_ERASE", "LINE_H", "LineColor", SwapType::REVERSIBLE, true, "magic_turn_line"},
        {"BOMB", "BOMB", "SuperBomb", SwapType::REVERSIBLE, true, "line_erase"},
        {"COLOR_ERASE", "BOMB", "BombColor", SwapType::IRREVERSIBLE, true, "magic_turn_bomb"},
        {"COLOR_ERASE", "COLOR_ERASE", "FullScreen", SwapType::REVERSIBLE, true, "line_erase"},
        {"SQUARE_ERASE", "LINE_H", "SquareLineH", SwapType::REVERSIBLE, true, "square_line_h"},
        {"SQUARE_ERASE", "LINE_V", "SquareLineV", SwapType::REVERSIBLE, true, "square_line_v"},
        {"SQUARE_ERASE", "BOMB", "SquareBomb", SwapType::REVERSIBLE, true, "square_bomb"},
        {"SQUARE_ERASE", "COLOR_ERASE", "SquareColor", SwapType::IRREVERSIBLE, true, "magic_turn_square"},
        {"SQUARE_ERASE", "SQUARE_ERASE", "SuperSquare", SwapType::REVERSIBLE, true, "rocket_erase"},
    };
    for (const SwapCase& c : cases) {
        // The second pass trades the two pieces, so the moved one becomes the partner. Action,
        // type, flag and message must stay the same.
        for (bool reversed : {false, true}) {
            const std::string moved = reversed ? c.partner : c.moved;
            const std::string partner = reversed ? c.moved : c.partner;
            const std::string what = moved + " onto " + partner;
            const auto played = Play(moved, partner);
            const auto from = played->map->GetElement({1, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
            const auto to = played->map->GetElement({2, 1}, ZElementLayer::OBJECT, ZCellShape::CENTER);
            // The action name is asked for separately from the swap, by the groups of the two
            // pieces. A wrong name here points to the config lookup, while a failure further down
            // points to the action itself.
            EXPECT_EQ(ZSwapOverUtil::GetActionName(from->GetGroupString(), to->GetGroupString()), c.action) << what;
            EXPECT_EQ(played->rsp.swapType(), c.type) << what;
            EXPECT_EQ(played->rsp.isSpecialSwap(), c.special) << what;
            if (c.sends)
                EXPECT_GT(Count(played->rsp, c.sends), 0u) << what;
        }
    }
}

TEST_F(Swaps, TwoLinesCrossOnceThroughTheMovedPiece) {
    // Both pieces are horizontal lines, and still one row and one column are expected, so the
    // cross does not depend on the direction of the lines.
    const auto played = Play("LINE_H", "LINE_H");
    // Each line message is known by its first cell. The row and the column both pass through (1,
    // 1), and a second message for it would hit that cell twice.
    size_t onCentre = 0;
    for (const auto& m : played->rsp.patterns())
        if (m->msg == "line_erase" && m->elements.front() == ZCoordinate(1, 1))
            ++onCentre;
    EXPECT_EQ(onCentre, 1u);
    // The row of five and the column of three, the centre once.
    EXPECT_EQ(Count(played->rsp, "line_erase"), 5u + 2u);
}

TEST_F(Swaps, ASquareWithABombSendsOnePlaneAndJamAheadOfIt) {
    // The jam lies under the moved square at (1, 1), which is what makes the swap send a
    // create_jam message as well.
    const auto played = Play("SQUARE_ERASE", "BOMB", "JAM");
    ASSERT_EQ(Count(played->rsp, "square_bomb"), 1u);
    const uint32_t flight = ZEraseConfig::segConfig().Square_Plane_Seg;
    // The landing cell is chosen by the action, so it is read from the message. Starting from an
    // invalid cell keeps the jam check from passing by chance on a real one.
    ZCoordinate landing = ZCoordinate::invalid;
    for (const auto& m : played->rsp.patterns())
        if (m->msg == "square_bomb") {
            EXPECT_EQ(m->segDelay, flight);
            landing = m->elements.front();
        }
    // The jam must cover exactly the landing cell and come one tick before the plane, at flight -
    // 1, so that it is there when the plane's own message starts.
    bool jamAhead = false;
    for (const auto& m : played->rsp.patterns())
        jamAhead = jamAhead || (m->msg == "create_jam" && m->elements == std::vector<ZCoordinate>{landing} &&
                                m->segDelay == flight - 1);
    EXPECT_TRUE(jamAhead);
}

TEST_F(Swaps, AnUnknownActionIsLoggedAndTheSwapGoesBack) {
    // This row replaces the shipped ones and names an action that does not exist. Swapping A with
    // E looks it up under "normal" for both sides.
    auto row = MakeRef<Config::M3SwapConfig::Row>();
    row->Id = "normal";
    row->normal = "Twirl";
    UseRows<Config::M3SwapConfig>({row});
    LogCapture log;
    const auto played = Play("A", "E");
    // INVAILD is also the type of a swap of two plain pieces, so an unknown action is treated like
    // a swap that did nothing.
    EXPECT_EQ(played->rsp.swapType(), SwapType::INVAILD);
    EXPECT_THAT(log.errors, testing::Contains(testing::HasSubstr("No swap action: Twirl")));
}

} // namespace
