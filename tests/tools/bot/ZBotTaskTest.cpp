#include "tools/bot/ZBotTask.h"

#include "match3/rules/ZPatternUtil.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "schema/tables/Match3.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <set>

namespace {

using ZMatch3::ZBotTask;

// Every distinct page that a level row names.
std::vector<std::string> ShippedLevelFiles() {
    std::vector<std::string> files;
    std::set<std::string> seen;
    for (const auto& row : Config::Table<Config::M3LevelConfig>::Rows()) {
        std::vector<std::string> names = row->TutorialLevelFile;
        names.push_back(row->LevelFile);
        for (const std::string& name : names)
            if (!name.empty() && seen.insert(name).second)
                files.push_back(name);
    }
    return files;
}

// A bot game that looks at the board every time it has settled.
class WatchedGame : public ZBotTask {
public:
    using ZBotTask::ZBotTask;

    void WaitForInput() override {
        ZEraseMap& board = map();
        for (int32_t x = 0; x < board.width(); ++x)
            for (int32_t y = 0; y < board.height(); ++y)
                if (const auto piece = board.GetElement({x, y}, ZElementLayer::OBJECT, ZCellShape::CENTER);
                    piece && piece->GetCommonValue(CommonIntKey::FALLING) != 0)
                    falling.push_back(piece->coordinate().ToString());
        if (!ZPatternUtil::FindErasePatterns(board, nullptr).empty())
            ++standingMatches;
        ZBotTask::WaitForInput();
    }

    std::vector<std::string> falling;
    int standingMatches = 0;
};

class ZBotTaskTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
        UseShippedLevelRows();
    }
};

TEST_F(ZBotTaskTest, WinsEveryShippedMoveLevelOnSomeSeed) {
    const std::vector<std::string> files = ShippedLevelFiles();
    ASSERT_GE(files.size(), 30u);
    for (const std::string& file : files) {
        const Ref<ZEraseMapData> page = LoadShippedPage(file);
        if (page->mode != ZMapMode::MOVE)
            continue;
        bool won = false;
        for (int32_t seed = 1; seed <= 12 && !won; ++seed) {
            ZEraseRandom::Reseed(seed);
            ZBotTask game(page, {}, false);
            game.Run();
            EXPECT_TRUE(game.isEnded()) << file << " seed " << seed;
            won = game.isSuccess();
        }
        EXPECT_TRUE(won) << file << " is never won by the bot";
    }
}

TEST_F(ZBotTaskTest, PlaysTimedPagesAgainstTheClock) {
    int timed = 0;
    for (const std::string& file : ShippedLevelFiles()) {
        const Ref<ZEraseMapData> page = LoadShippedPage(file);
        if (page->mode != ZMapMode::TIME)
            continue;
        ++timed;
        ZEraseRandom::Reseed(7);
        ZBotTask game(page, {}, false);
        game.Run();
        EXPECT_TRUE(game.isEnded()) << file << " never ends";
        EXPECT_LT(game.ticks(), ZBotTask::maxTicks) << file;
        EXPECT_GT(game.movesMade(), 0) << file;
        if (!game.isSuccess())
            EXPECT_LE(game.leftMoveOrTime(), 0.0f) << file << " is lost with time left";
    }
    EXPECT_GE(timed, 2) << "a timed page and a coin page";
}

TEST_F(ZBotTaskTest, EveryGameEndsAndEverySettledBoardIsStill) {
    const std::vector<std::string> files = ShippedLevelFiles();
    int games = 0;
    for (int32_t seed = 100; games < 192; ++seed) {
        for (const std::string& file : files) {
            const Ref<ZEraseMapData> page = LoadShippedPage(file);
            ZEraseRandom::Reseed(seed);
            WatchedGame game(page, {}, seed % 2 == 0);
            game.Run();
            ++games;
            EXPECT_TRUE(game.isEnded()) << file << " seed " << seed;
            EXPECT_THAT(game.falling, testing::IsEmpty()) << file << " seed " << seed;
            EXPECT_EQ(game.standingMatches, 0) << file << " seed " << seed;
            if (HasFailure())
                return;
        }
    }
}

} // namespace
