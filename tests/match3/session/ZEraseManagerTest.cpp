/*
 * Checks the session manager's name lookups in two states of one shared instance: without an erase
 * controller, and with one whose extra data carries a festival. The fixture loads the tables and
 * then takes the manager, StartFestivalSession publishes a controller where a test wants one, and
 * TearDown removes it. Pictures of pieces and goals fall back to their own names when the session
 * has no skin for them, while the currency lookups fall back to an empty string. The last test
 * runs without the fixture and reads the captured errors as well.
 */
#include "match3/session/ZEraseManager.h"

#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/level/ZEraseMapExtraData.h"
#include "match3/session/ZEraseMapController.h"
#include "schema/tables/Match3.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "ui/framework/UiTemplates.h"

#include <gmock/gmock.h>

namespace {

Ref<Config::M3GoalConfig::Row> GoalRow(const std::string& id, const std::string& resource) {
    auto row = MakeRef<Config::M3GoalConfig::Row>();
    row->Id = id;
    row->Resource = resource;
    return row;
}

class ZEraseManagerTest : public testing::Test {
protected:
    void SetUp() override {
        UseShippedElementRows();
        // GetTargetResource finds a goal's picture through this table, so NORMAL_A leads to red
        // and JAM to jam.
        UseRows<Config::M3GoalConfig>({GoalRow("NORMAL_A", "red"), GoalRow("JAM", "jam")});
        manager = ZEraseManager::Instance();
    }
    // The manager is one shared instance, so a controller left in it would carry the festival into
    // the next test.
    void TearDown() override { manager->SetEraseController(nullptr); }

    // Publishes a session whose extra data carries a festival: a currency, its icon and a skin for red pieces.
    void StartFestivalSession() {
        auto page = MakeRef<ZEraseMapData>();
        page->mode = ZMapMode::MOVE;
        auto extra = MakeRef<ZEraseMapExtraData>(page);
        extra->SetCurrencyId(90001);
        extra->SetCurrencyPercent(50);
        extra->SetCurrencyIcon("festival/coin");
        extra->SetM3ElementResource(ZElementName::NORMAL_A, "festival/red");
        auto runtime = MakeRef<ZEraseRuntimeData>(4, std::vector<Ref<ZEraseMapData>>{page}, std::vector<std::string>{},
                                                  extra, ZGameMode::NORMAL);
        // Checked before publishing, so extra data that does not count as a festival stops here
        // and the manager gets no session.
        ASSERT_TRUE(runtime->hasFestivalActivity());
        manager->SetEraseController(MakeRef<ZEraseMapController>(runtime, nullptr, false));
    }

    // The param is what tells a currency piece from a plain one of the same element name.
    static Ref<ZEraseElement> Piece(ZElementName name, const std::string& param = {}) {
        auto piece = MakeRef<ZEraseElement>(name, ZCellShape::CENTER, ZElementLayer::OBJECT);
        piece->SetParam(param);
        return piece;
    }

    Handle<ZEraseManager> manager;
};

TEST_F(ZEraseManagerTest, OutsideASessionEveryLookupAnswersWithThePiecesOwnNames) {
    const auto red = Piece(ZElementName::NORMAL_A);
    const auto currency = Piece(ZElementName::NORMAL_A, "CurrencyItem");
    // Without this, two empty names would compare equal below and prove nothing.
    ASSERT_FALSE(red->resource().empty());
    EXPECT_EQ(manager->GetElementResource(*red), red->resource());
    EXPECT_EQ(manager->GetFestivalCurrencyElementIcon(), "");
    EXPECT_EQ(manager->GetCurrencyTargetElementResource(*currency), "");
    EXPECT_EQ(manager->GetTargetResource(ZLvTarget::NORMAL_A), "Match3/Texture/elements/red");
}

TEST_F(ZEraseManagerTest, AFestivalSessionSkinsColourPiecesAndTheirGoalsOnly) {
    StartFestivalSession();
    const auto red = Piece(ZElementName::NORMAL_A);
    const auto blue = Piece(ZElementName::NORMAL_E);
    const auto currency = Piece(ZElementName::NORMAL_A, "CurrencyItem");
    EXPECT_EQ(manager->GetElementResource(*red), "festival/red");
    EXPECT_EQ(manager->GetElementResource(*blue), blue->resource()) << "no skin for blue";
    EXPECT_EQ(manager->GetFestivalCurrencyElementIcon(), "festival/coin");
    EXPECT_EQ(manager->GetCurrencyTargetElementResource(*currency), "festival/coin");
    EXPECT_EQ(manager->GetCurrencyTargetElementResource(*red), "") << "not a currency piece";
    // The skin takes the place of the table's red behind the same folder prefix; JAM has no skin
    // and keeps its table name.
    EXPECT_EQ(manager->GetTargetResource(ZLvTarget::NORMAL_A), "Match3/Texture/elements/festival/red");
    EXPECT_EQ(manager->GetTargetResource(ZLvTarget::JAM), "Match3/Texture/elements/jam");
}

// No session is started, so the choice depends on the piece alone: the param CurrencyItem becomes
// the template, while the param of the plain red piece is ignored.
TEST_F(ZEraseManagerTest, OnlyAFestivalCurrencyPieceTakesItsTemplateFromItsParam) {
    const auto currency = Piece(ZElementName::NORMAL_A, "CurrencyItem");
    const auto red = Piece(ZElementName::NORMAL_A, "anything");
    EXPECT_EQ(manager->GetElementPrefab(*currency), "CurrencyItem");
    EXPECT_EQ(manager->GetElementPrefab(*red), red->prefab());
}

TEST(ZEraseManagerFailureTest, AGoalWithoutAPictureAndAMissingBoardTemplateAreLogged) {
    UseRows<Config::M3GoalConfig>({GoalRow("COIN", "")});
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    LogCapture log;
    // An empty picture name is logged but not fatal: the caller still gets the bare folder prefix.
    EXPECT_EQ(manager->GetTargetResource(ZLvTarget::COIN), "Match3/Texture/elements/");
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("target Resource is empty")));
    // The built content holds the template; a process that has not opened it lacks it.
    if (UiTemplates::Exists("Dialogs/Game_Map_Board"))
        GTEST_SKIP() << "the built content is open in this process";
    // Drops the goal's error, so the match below sees only what LoadMapBoard logs.
    log.errors.clear();
    EXPECT_FALSE(manager->LoadMapBoard());
    EXPECT_THAT(log.errors, testing::ElementsAre(testing::HasSubstr("Load map Game_Map_Board failed!")));
}

} // namespace
