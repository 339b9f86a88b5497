/*
 * Checks the response that message handlers fill while an effect is worked out: what to erase,
 * generate, modify, block and score. Each test builds its own response through chained calls and
 * reads the lists back, so the order of calls shows in the order of entries. The fixture supplies
 * the element rows and a single score row that the tests rely on. Duplicate requests, nulls and
 * the reset for reuse get the closest attention.
 */
#include "match3/rules/ZEraseMsg.h"
#include "match3/rules/board/ZEraseElement.h"
#include "support/Match3Boards.h"

#include <gtest/gtest.h>

namespace {

class ZEraseMsgResponseTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        // The two columns differ, so a total read from LevelScore would show 99 instead of 10.
        auto row = MakeRef<Config::M3ScoreConfig::Row>();
        row->Id = "normal";
        row->Score = 10;
        row->LevelScore = 99;
        UseRows<Config::M3ScoreConfig>({row});
    }

    // Each call makes a new piece, so two calls with the same name and cell give different
    // references that compare unequal.
    static Ref<ZEraseElement> Piece(ZElementName name, ZCoordinate co) {
        auto piece = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::OBJECT);
        piece->SetCoordinate(co);
        return piece;
    }
};

TEST_F(ZEraseMsgResponseTest, KeepsTheFirstRequestForACellAndNameOrAPieceAndName) {
    ZEraseMsgResponse rsp;
    // The second bubble has the cell and name of the first, so its delay of 0.7 is dropped, while
    // jam in the same cell is kept: three calls leave two entries.
    rsp.Gen({2, 3}, ZElementName::BUBBLE, 0.1f)
        .Gen({2, 3}, ZElementName::BUBBLE, 0.7f)
        .Gen({2, 3}, ZElementName::JAM, 0.2f);
    ASSERT_EQ(rsp.gens().size(), 2u);
    EXPECT_FLOAT_EQ(rsp.gens()[0].animDelay, 0.1f);
    EXPECT_EQ(rsp.gens()[1].name, ZElementName::JAM);

    const auto piece = Piece(ZElementName::NORMAL_A, {2, 3});
    rsp.Modify(piece, ZElementName::LINE_H, 0.1f).Modify(piece, ZElementName::LINE_H, 0.5f);
    rsp.Modify(piece, ZElementName::BOMB, 0);
    ASSERT_EQ(rsp.modifes().size(), 2u);
    EXPECT_FLOAT_EQ(rsp.modifes()[0].animDelay, 0.1f);
    EXPECT_TRUE(rsp.ContainModifyData(piece, ZElementName::BOMB));
    EXPECT_FALSE(rsp.ContainModifyData(Piece(ZElementName::NORMAL_A, {2, 3}), ZElementName::BOMB))
        << "pieces are told apart by identity";
    // Two generations and a replacement in one cell make one unstable cell.
    EXPECT_EQ(rsp.GetUnstableCoodinats(), (std::vector<ZCoordinate>{{2, 3}}));
}

TEST_F(ZEraseMsgResponseTest, ListsAPieceToEraseOnceInTheOrderFirstAdded) {
    ZEraseMsgResponse rsp;
    const auto a = Piece(ZElementName::NORMAL_A, {0, 0});
    const auto b = Piece(ZElementName::NORMAL_B, {1, 0});
    rsp.Erase(b).Erase(a).Erase(b);
    EXPECT_EQ(rsp.erases(), (std::vector<Ref<ZEraseElement>>{b, a}));

    // A line's or a bomb's response erases many: each still once, in the order first added, as the list grows past
    // the few that are looked through in place.
    ZEraseMsgResponse many;
    std::vector<Ref<ZEraseElement>> pieces;
    for (int32_t x = 0; x < 40; ++x)
        pieces.push_back(Piece(ZElementName::NORMAL_A, {x % 9, x / 9}));
    // Both extra pieces are already listed whenever they are passed, since i / 2 never exceeds i.
    // Each round thus adds one piece, and 120 calls leave 40 entries in the order of pieces.
    for (size_t i = 0; i < pieces.size(); ++i)
        many.Erase(pieces[i]).Erase(pieces[i / 2]).Erase(pieces[0]);
    EXPECT_EQ(many.erases(), pieces);
}

TEST_F(ZEraseMsgResponseTest, ScoresByTheScoreColumnOnly) {
    ZEraseMsgResponse rsp;
    rsp.AddScore("normal").AddScore("").AddScore("nothing");
    EXPECT_EQ(rsp.score(), 10);
    EXPECT_EQ(rsp.levelScore(), 10);
}

TEST_F(ZEraseMsgResponseTest, LeavesOutNullsAndStartsOverWhenReused) {
    ZEraseMsgResponse rsp;
    rsp.Animate(Ref<IEraseAnim>()).Animate(std::vector<Ref<IEraseAnim>>{nullptr, nullptr});
    // Nulls drop out singly and inside a list, so one of these three patterns stays.
    rsp.Pattern(Ref<ZEraseMsg>()).Pattern({MakeRef<ZEraseMsg>(), nullptr});
    EXPECT_TRUE(rsp.anims().empty());
    EXPECT_EQ(rsp.patterns().size(), 1u);

    rsp.Erase(Piece(ZElementName::NORMAL_A, {0, 0})).BlockCell({1, 1}, 4).BlockCell({1, 1}, 4);
    rsp.Target(ZElementName::BREAD).GenSpecial().SwapIrreversible().SpecialSwap().AddScore("normal");
    EXPECT_EQ(rsp.blockCells().size(), 2u) << "a cell may be blocked twice";
    EXPECT_EQ(rsp.swapType(), ZEraseMsgResponse::SwapType::IRREVERSIBLE);
    rsp.Reuse();
    const ZEraseMsgResponse fresh;
    EXPECT_TRUE(rsp.erases().empty() && rsp.patterns().empty() && rsp.blockCells().empty() && rsp.targets().empty());
    EXPECT_EQ(rsp.score(), fresh.score());
    EXPECT_EQ(rsp.genSpecial(), 0);
    EXPECT_EQ(rsp.swapType(), ZEraseMsgResponse::SwapType::INVAILD);
    EXPECT_FALSE(rsp.isSpecialSwap());
    rsp.Erase(Piece(ZElementName::NORMAL_A, {0, 0}));
    EXPECT_EQ(rsp.erases().size(), 1u);
}

} // namespace
