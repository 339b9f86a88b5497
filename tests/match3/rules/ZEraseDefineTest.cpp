#include "match3/rules/ZEraseDefine.h"

#include "schema/tables/Game.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

namespace {

// One ticket for every so many boosters a stage changes; without a positive count only the first pays, and a count
// below zero is a table fault that is logged.
TEST(ZEraseDefineTest, BoostersPayTicketsByTheirCountAndOnlyTheFirstWithoutAPositiveOne) {
    struct Case {
        int32_t every;
        std::vector<int> paid;
        bool logged;
    };
    const std::vector<Case> cases = {
        {3, {1, 0, 0, 1, 0, 0, 1}, false},
        {0, {1, 0, 0, 0, 0, 0, 0}, false},
        {-3, {1, 0, 0, 0, 0, 0, 0}, true},
    };
    for (const Case& c : cases) {
        auto game = MakeRef<Config::GameConfig::Row>();
        game->Id = 1;
        game->StageBoosterChangeTicket = c.every;
        UseRows<Config::GameConfig>({game});
        LogCapture log;
        std::vector<int> paid;
        for (int index = 0; index < 7; ++index)
            paid.push_back(ZEraseDefine::MagicToTicket(index));
        EXPECT_EQ(paid, c.paid) << c.every;
        EXPECT_EQ(!log.errors.empty(), c.logged) << c.every;
    }
}

} // namespace
