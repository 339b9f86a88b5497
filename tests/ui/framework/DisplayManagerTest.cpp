/*
 * Checks how a DisplayManager lends out one registered object per interface type. While an object
 * is lent, a second borrower gets null and a new registration is refused; a return frees the type
 * again. These refusals write a log line instead of throwing, and LogCapture collects the lines
 * for the check at the end. A null borrower is different and raises std::invalid_argument.
 */
#include "ui/framework/DisplayManager.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>

namespace {

using testing::ElementsAre;
using testing::HasSubstr;

class IScoreDisplayer : public IDisplayer {
public:
    virtual int Score() const = 0;
};

class ScoreBoard : public Object, public IScoreDisplayer {
public:
    explicit ScoreBoard(int score) : score(score) {}
    int Score() const override { return score; }
    int score;
};

class Tester : public IDisplayBorrower {};

TEST(DisplayManager, LendsOneBorrowerAtATimeAndRefusesToReRegisterWhileLent) {
    LogCapture log;
    DisplayManager displays;
    ScoreBoard first(1);
    ScoreBoard second(2);
    Tester one;
    Tester two;
    displays.RegisterDisplayer<IScoreDisplayer>(&first);
    IScoreDisplayer* lent = displays.BorrowDisplayer<IScoreDisplayer>(&one);
    ASSERT_TRUE(lent);
    EXPECT_EQ(lent->Score(), 1);
    EXPECT_FALSE(displays.BorrowDisplayer<IScoreDisplayer>(&two));
    // The first board is still lent here, so this call changes nothing and gives the second
    // expected log line.
    displays.RegisterDisplayer<IScoreDisplayer>(&second);
    displays.ReturnDisplayer<IScoreDisplayer>(lent, &one);
    // The call above ended the loan, so this repeat finds nothing lent and gives the third log
    // line.
    displays.ReturnDisplayer<IScoreDisplayer>(lent, &one);
    displays.RegisterDisplayer<IScoreDisplayer>(&second);
    int used = 0;
    displays.UseDisplayer<IScoreDisplayer>(&two, [&](IScoreDisplayer* displayer) { used = displayer->Score(); });
    EXPECT_EQ(used, 2);
    // UseDisplayer borrows for the length of the callback and gives the object back itself.
    EXPECT_FALSE(displays.IsBorrowed<IScoreDisplayer>());
    EXPECT_THAT(log.lines, ElementsAre(HasSubstr("Tester tried to borrow IScoreDisplayer which is already borrowed"),
                                       HasSubstr("Unable to re-register"),
                                       HasSubstr("Tester tried to return a non borrowed instance of IScoreDisplayer")));
}

TEST(DisplayManager, BorrowingATypeWithoutADisplayerLeavesItFreeToRegister) {
    DisplayManager displays;
    ScoreBoard board(3);
    Tester tester;
    EXPECT_FALSE(displays.BorrowDisplayer<IScoreDisplayer>(&tester));
    // A failed borrow must not mark the type as lent, or the registration below would be refused.
    EXPECT_FALSE(displays.IsBorrowed<IScoreDisplayer>());
    displays.RegisterDisplayer<IScoreDisplayer>(&board);
    EXPECT_EQ(displays.BorrowDisplayer<IScoreDisplayer>(&tester), &board);
    EXPECT_THROW(displays.BorrowDisplayer<IScoreDisplayer>(nullptr), std::invalid_argument);
}

} // namespace
