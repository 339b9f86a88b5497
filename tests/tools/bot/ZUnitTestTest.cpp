/*
 * Runs scripted match-3 checks through ZUnitRunner and tests the JSON form they are written in. A
 * check passes from FromJson, which reads the text, through Init, which turns names into enum
 * values, into a runner that plays the actions and answers with one bool. RunCheck drives the
 * shipped files that way with a level file beside them, while the later tests use inline JSON and
 * a small built board. The fixture loads the shipped element and rule rows before each test.
 */
#include "tools/bot/ZUnitTest.h"

#include "match3/rules/board/ZEraseRandom.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

using ZMatch3::ZUnitRunner;
using ZMatch3::ZUnitTestData;

const std::filesystem::path checksFolder = std::filesystem::path(TESTS_DIR) / "tools" / "bot" / "checks";

// A file that cannot be opened gives an empty string here, so the failure has to show in whatever
// parses the text.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Runs a check as the editor's test runs do: the level file lies beside the check file.
bool RunCheck(const std::filesystem::path& unitFile) {
    ZUnitTestData data = ZUnitTestData::FromJson(ReadFile(unitFile));
    data.Init();
    const Ref<ZEraseMapData> page = ZEraseMapData::LoadPage(ReadFile(unitFile.parent_path() / data.levelName));
    // The seed is set anew for each check, so its random pieces do not depend on the checks that
    // ran before it.
    ZEraseRandom::Reseed(1);
    // The data is moved into the runner last, because its level name is needed to load the page.
    ZUnitRunner runner(page, std::move(data));
    return runner.Run();
}

class ZUnitTestTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        UseShippedRuleRows();
    }
};

TEST_F(ZUnitTestTest, EveryShippedCheckPasses) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(checksFolder))
        if (entry.path().extension() == ".unit")
            files.push_back(entry.path());
    // Directory iteration has no fixed order; sorting makes the run and its failures come in the
    // same order everywhere.
    std::sort(files.begin(), files.end());
    // Without a lower bound an empty folder would pass, as the loop below would have nothing to
    // run.
    ASSERT_GE(files.size(), 30u);
    for (const auto& file : files)
        EXPECT_TRUE(RunCheck(file)) << file.filename().string() << ": "
                                    << ZUnitTestData::FromJson(ReadFile(file)).description;
}

TEST_F(ZUnitTestTest, ReadsNamesInAnyCaseAndRefusesUnknownOnes) {
    ZUnitTestData data = ZUnitTestData::FromJson(R"({"actions": [{"actionName": "tap"}, {"actionName": "TAP"},
        {"actionName": "Move"}], "goals": [{"typeName": "elementcount", "elementName": "normal_a"}]})");
    data.Init();
    EXPECT_EQ(data.actions.at(0).action, ZUnitTestData::ActionType::Tap);
    EXPECT_EQ(data.actions.at(1).action, ZUnitTestData::ActionType::Tap);
    EXPECT_EQ(data.actions.at(2).action, ZUnitTestData::ActionType::Move);
    EXPECT_EQ(data.goals.at(0).type, ZUnitTestData::GoalType::ElementCount);
    EXPECT_EQ(data.goals.at(0).element, ZElementName::NORMAL_A);

    // Unknown names get through FromJson and are refused by Init; the third text has a valid goal
    // type, so its element name is what fails.
    for (const char* text : {R"({"actions": [{"actionName": "Jump"}]})", R"({"goals": [{"typeName": "Win"}]})",
                             R"({"goals": [{"typeName": "ElementCount", "elementName": "PEBBLE"}]})"}) {
        ZUnitTestData bad = ZUnitTestData::FromJson(text);
        EXPECT_THROW(bad.Init(), std::invalid_argument) << text;
    }
    // Text that is no JSON object, or that breaks off, is refused by FromJson before Init is
    // reached.
    EXPECT_THROW(ZUnitTestData::FromJson("[1, 2]"), std::invalid_argument);
    EXPECT_THROW(ZUnitTestData::FromJson("{"), std::invalid_argument);
}

// A board of two rows whose right swap wins the page: A A B A over B C A C.
Ref<ZEraseMapData> WinnablePage() {
    // The last string is row y = 0, so swapping (2, 0) with (3, 0) turns A A B A into A A A B and
    // clears the three A pieces the target asks for. One A and two B are then left.
    auto page = PageFromRows({"B C A C", "A A B A"});
    page->mode = ZMapMode::MOVE;
    page->limit = 5;
    page->targets = {{"NORMAL_A", 3}};
    return page;
}

TEST_F(ZUnitTestTest, JudgesTheStateTheMovesReach) {
    struct Case {
        const char* name;
        const char* check;
        bool passes;
    };
    // The refused move joins two cells that are not neighbours, and its goal list is empty, so the
    // move alone decides the result.
    const Case cases[] = {
        {"no moves, not won", R"({"goals": [{"typeName": "Success"}]})", false},
        {"won at the first move, the rest ignored",
         R"({"actions": [{"actionName": "Move", "from": {"x": 2, "y": 0}, "to": {"x": 3, "y": 0}},
                         {"actionName": "Move", "from": {"x": 0, "y": 1}, "to": {"x": 1, "y": 1}}],
             "goals": [{"typeName": "Success"}]})",
         true},
        {"counts what the moves left",
         R"({"actions": [{"actionName": "Move", "from": {"x": 2, "y": 0}, "to": {"x": 3, "y": 0}}],
             "goals": [{"typeName": "ElementCount", "elementName": "NORMAL_A", "elementCount": 1},
                       {"typeName": "ElementCount", "elementName": "NORMAL_B", "elementCount": 2}]})",
         true},
        {"a refused move fails",
         R"({"actions": [{"actionName": "Move", "from": {"x": 0, "y": 0}, "to": {"x": 3, "y": 1}}],
             "goals": []})",
         false},
        {"a tap on a plain piece fails", R"({"actions": [{"actionName": "Tap", "from": {"x": 0, "y": 0}}]})", false},
    };
    LogCapture log;
    for (const Case& c : cases) {
        ZUnitTestData data = ZUnitTestData::FromJson(c.check);
        data.Init();
        // Each case gets a newly built page, so the moves of one cannot change the board of the
        // next.
        ZUnitRunner runner(WinnablePage(), std::move(data));
        EXPECT_EQ(runner.Run(), c.passes) << c.name;
    }
}

} // namespace
