/*
 * Checks that LoadingTipsModel hands out each tip once per round, and gives an empty string and a
 * log line when it has none.
 */
#include "app/preloader/LoadingTips.h"

#include "support/LogCapture.h"

#include <gmock/gmock.h>

#include <set>

namespace {

std::shared_ptr<LoadingTipItem> Tip(std::string text) {
    return std::make_shared<LoadingTipItem>(LoadingTipItem{std::move(text)});
}

TEST(LoadingTips, EachTipComesOnceBeforeAnyRepeats) {
    LoadingTipsModel model;
    {
        const LogCapture log;
        EXPECT_EQ(model.GetRandomTip(), "");
        EXPECT_THAT(log.lines, testing::Contains(testing::HasSubstr("Tips items list is null or empty")));
    }
    model.LoadTips({Tip("only")});
    EXPECT_EQ(model.GetRandomTip(), "only");
    EXPECT_EQ(model.GetRandomTip(), "only");

    // Loading adds to the earlier tip, which makes three. Three draws must fill the set; a repeat
    // within a round would leave it short.
    model.LoadTips({Tip("two"), Tip("three")});
    for (int round = 0; round < 3; ++round) {
        std::set<std::string> seen;
        for (int i = 0; i < 3; ++i)
            seen.insert(model.GetRandomTip());
        EXPECT_EQ(seen, (std::set<std::string>{"only", "two", "three"})) << round;
    }
}

} // namespace
