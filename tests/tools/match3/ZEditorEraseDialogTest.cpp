/*
 * Drives the match-3 level editor window through its public fields and methods, without drawing
 * it. Open creates the window and runs two frames so that it starts up, reading a working copy
 * from the data folder if one lies there. Tests then set fields as a user would and follow them
 * through Save into a ZEraseMapData record, out to JSON and back through Load. Others paint cells
 * with OnTouch, start the checks over levels and unit files, or hand over damaged input, which
 * must leave the current work as it was. The data folder is a temporary one for each test.
 */
#include "tools/match3/ZEditorEraseDialog.h"

#include "core/ZEventManager.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/scene/SceneObject.h"
#include "platform/script/ScriptEnvironment.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "support/TempFolder.h"
#include "tools/match3/ZEditorEraseMapController.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <fstream>
#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using namespace ZMatch3Editor;
using testing::HasSubstr;

// Missing parent folders are created and an existing file is overwritten. The unnamed stream
// closes at the end of its statement, so the text can be read back at once.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

class Match3Editor : public testing::Test {
protected:
    // The temporary folder is a member and exists before this body runs. It must be the data
    // folder before a window opens, because the window looks for its working copy there.
    Match3Editor() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        EXPECT_TRUE(DataFolder::OpenAsService(folder.Path()).empty());
        UseShippedElementRows();
        SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
    }

    Handle<ZEditorEraseDialog> Open() {
        const Handle<ZEditorEraseDialog> window = ZEditorEraseDialog::Open();
        RunFrames(2);
        return window;
    }

    // A level with a little of everything the window keeps.
    void Edit(ZEditorEraseDialog& window) {
        // This sets the real board; the two text fields after it only hold what a user would have
        // typed.
        window._mapController->SetMapSize(8, 7);
        window._map_width = "8";
        window._map_height = "7";
        window._moveMode = false;
        window._map_limit = "90";
        window._cellWeightMenu.special2Weight = "3";
        window._dropConfigs[2].cfg[0].weight = "5";
        window._dropConfigs[12].cfg[13].weight = "2";
        window._magicBoxDropConfig[5].weight = "7";
        window._normalTarget.GetItem(1).selected = false;
        window._normalTarget.GetItem(4).selected = true;
        window._normalTarget.GetItem(4).value = "12";
        window._breadTarget.selected = true;
        window._breadTarget.value = "4";
        window._collectionTargetGroup = true;
        window._collectionTarget = {"6", "2", false, true, false};
        // This field takes text that is no number and saves it as 0, whereas such text in the
        // limit field makes Save throw.
        window._jamBagCountLimit = "x";
        // Of these four pairs only the first can be saved on the 8 by 7 board. The second has no
        // exit, the third leads to its own cell, and the fourth ends at x = 9, past the last
        // column 7.
        window.wormHoles[2] = {ZCoordinate{1, 1}, ZCoordinate{5, 5}};
        window.wormHoles[4] = {ZCoordinate{2, 2}, ZCoordinate::invalid};
        window.wormHoles[5] = {ZCoordinate{3, 3}, ZCoordinate{3, 3}};
        window.wormHoles[6] = {ZCoordinate{3, 3}, ZCoordinate{9, 3}};
        window._levelItems[0] = true;
    }

    fs::path WorkingCopy() const { return folder.Path() / "levels" / "match3" / "last_level_config.json"; }

    TempFolder folder;
};

TEST_F(Match3Editor, TheFirstStartShowsANewLevel) {
    const Handle<ZEditorEraseDialog> window = Open();
    ASSERT_TRUE(window->_inited);
    EXPECT_EQ(window->_map_limit, "20");
    EXPECT_TRUE(window->_moveMode);
    EXPECT_TRUE(window->_fileName.empty());
    EXPECT_EQ(window->_itemBoosterMenu.normalWeight, "1");
    EXPECT_EQ(window->_cellWeightMenu.normalWeight, "10");
    EXPECT_EQ(window->_collectionWeightMenu.special1Weight, "1");
    EXPECT_EQ(window->_selectedDropIndex, 0);
    // A new level is 11 by 9, so (10, 8) is its last cell, and it is filled with random pieces.
    EXPECT_EQ(window->_mapController->GetElement({10, 8}, ZElementLayer::OBJECT)->name(), ZElementName::RANDOM);
    // No end of any pair is placed yet, so none is saved as leading to or from a corner.
    window->wormHoles[0][0] = {4, 4};
    EXPECT_TRUE(window->Save()->wormHole.empty());
}

TEST_F(Match3Editor, ASavedLevelLoadsBackIntoTheSameWindow) {
    const Handle<ZEditorEraseDialog> window = Open();
    Edit(*window);
    const Ref<ZEraseMapData> record = window->Save();
    ASSERT_EQ(record->wormHole.size(), 1u);
    // All twenty creators are written, and one without any weight, such as number 5, keeps its
    // place with an empty element list.
    EXPECT_EQ(record->creators.size(), 20u);
    EXPECT_TRUE(record->creators[5].elements.empty());
    EXPECT_EQ(record->jamBagCountLimit, 0);
    // Edit deselects item 1 and selects item 4, while the first item is on by default; that gives
    // A and E, followed by the bread and collection goals.
    ASSERT_EQ(record->targets.size(), 4u);
    EXPECT_EQ(record->targets[0].name, "NORMAL_A");
    EXPECT_EQ(record->targets[1].name, "NORMAL_E");
    EXPECT_EQ(record->targets[2].name, "BREAD");
    EXPECT_EQ(record->targets[3].name, "COLLECTION");

    const Ref<ZEraseMapData> reread = ZEraseMapData::FromJson(record->ToJson());
    // Clearing first makes sure that the values checked below come from the record and are not
    // left over from Edit.
    window->Clear();
    window->Load(*reread);
    EXPECT_EQ(window->_map_width, "8");
    EXPECT_EQ(window->_mapController->editHeight(), 7);
    EXPECT_FALSE(window->_moveMode);
    EXPECT_EQ(window->_map_limit, "90");
    EXPECT_EQ(window->_cellWeightMenu.special2Weight, "3");
    EXPECT_EQ(window->_dropConfigs[2].cfg[0].weight, "5");
    // A weight that was never set comes back as "0", so an empty field and a zero are the same
    // after loading.
    EXPECT_EQ(window->_dropConfigs[2].cfg[1].weight, "0");
    EXPECT_EQ(window->_dropConfigs[12].cfg[13].weight, "2");
    EXPECT_EQ(window->_dropConfigs[12].type, CreatorType::Special);
    EXPECT_EQ(window->_magicBoxDropConfig[5].weight, "7");
    EXPECT_EQ(window->_magicBoxDropConfig[0].weight, "10");
    EXPECT_EQ(window->_magicBoxDropConfig[6].weight, "0");
    // Pairs are saved without their slot: the one placed in slot 2 comes back in slot 0, and the
    // slots after it have no ends.
    EXPECT_EQ(window->wormHoles[0][1], (ZCoordinate{5, 5}));
    EXPECT_EQ(window->wormHoles[1][0], ZCoordinate::invalid);
    EXPECT_TRUE(window->_normalTarget.IsSelected(4));
    EXPECT_EQ(window->_normalTarget.GetValue(4), "12");
    EXPECT_FALSE(window->_normalTarget.IsSelected(1));
    EXPECT_TRUE(window->_breadTarget.selected);
    EXPECT_EQ(window->_collectionTarget.total, "6");
    EXPECT_TRUE(window->_collectionTarget.collection2);
    EXPECT_EQ(window->_jamBagCountLimit, "0");
    // The level item chosen in Edit does not come back with the record.
    EXPECT_FALSE(window->_levelItems[0]);
}

TEST_F(Match3Editor, TheSavedSizeIsTheConfirmedBoardsNotTheTypedOne) {
    const Handle<ZEditorEraseDialog> window = Open();
    // Typing alone does not resize the board, so the record keeps the 11 by 9 cells, 99 elements
    // in the layer, that are really there.
    window->_map_width = "5";
    const Ref<ZEraseMapData> record = window->Save();
    EXPECT_EQ(record->width, 11);
    EXPECT_EQ(record->layers.at(0).elements.size(), 99u);
}

TEST_F(Match3Editor, AFieldThatIsNoNumberStopsTheRecordAndNamesTheField) {
    const Handle<ZEditorEraseDialog> window = Open();
    window->_map_limit = "twenty";
    // Save passes the error on to its caller; StartAiSim and PlayTest catch it themselves, and the
    // window stays in edit mode.
    EXPECT_THROW(window->Save(), std::invalid_argument);
    window->StartAiSim();
    EXPECT_FALSE(window->_isRunningAI);
    EXPECT_TRUE(window->_showTip);
    EXPECT_THAT(window->_tipStr, HasSubstr("twenty"));
    window->_showTip = false;
    window->PlayTest();
    EXPECT_EQ(window->_mode, ZEditorEraseDialog::EditorMode::Edit);
}

TEST_F(Match3Editor, ADamagedFileKeepsTheWorkAndTheCurrentFile) {
    const Handle<ZEditorEraseDialog> window = Open();
    const fs::path good = folder.Path() / "mine" / "A.json";
    const fs::path bad = folder.Path() / "mine" / "B.json";
    // A size other than the default 11 lets the loop below tell a kept board from one that was
    // replaced by a new level.
    window->_mapController->SetMapSize(6, 5);
    ASSERT_TRUE(window->WriteLevel(*window->Save(), good));
    ASSERT_TRUE(window->LoadFile(good));
    EXPECT_EQ(window->_fileName, "A.json");

    // The texts fail at different depths: broken syntax, a width of 20 without any layers, and an
    // unknown piece after a valid one. Even the last must be refused before the window takes
    // anything over.
    for (const std::string& text : {std::string("{not json"), std::string(R"({"width": 20, "height": 3})"),
                                    std::string(R"({"width": 2, "height": 1, "layers": [{"layer": "OBJECT",
                                        "elements": ["NORMAL_A", "NO_SUCH_PIECE"]}]})")}) {
        WriteText(bad, text);
        // The tip is taken down each time, so that every damaged text has to raise its own.
        window->_showTip = false;
        EXPECT_FALSE(window->LoadFile(bad)) << text;
        EXPECT_TRUE(window->_showTip);
        EXPECT_EQ(window->_fileName, "A.json");
        EXPECT_EQ(window->_mapController->editWidth(), 6);
    }
}

TEST_F(Match3Editor, ADamagedWorkingCopyStartsANewLevel) {
    // The file must lie there before Open, since the window reads it at its start. Width 11
    // instead of 3 then shows that a new level was made, and the error goes to the log.
    WriteText(WorkingCopy(), R"({"width": 3, "height": 3, "layers": [{"layer": "NOPE", "elements": []}]})");
    LogCapture log;
    const Handle<ZEditorEraseDialog> window = Open();
    EXPECT_TRUE(window->_inited);
    EXPECT_EQ(window->_mapController->editWidth(), 11);
    EXPECT_FALSE(log.errors.empty());
}

TEST_F(Match3Editor, APlayTestKeepsItsWorkingCopyApartFromTheTileEditors) {
    const Handle<ZEditorEraseDialog> window = Open();
    window->_mapController->SetMapSize(4, 4);
    window->Save2Local();
    // A missing file gives no value instead of an empty text, so the assertion below can tell the
    // two apart.
    const std::optional<std::string> text = [&]() -> std::optional<std::string> {
        std::ifstream stream(WorkingCopy());
        if (!stream)
            return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(stream), {});
    }();
    ASSERT_TRUE(text);
    EXPECT_EQ(ZEraseMapData::FromJson(*text)->width, 4);
    // The folder above must stay without a file of the same name, because that place belongs to
    // the other editor.
    EXPECT_FALSE(fs::exists(folder.Path() / "levels" / "last_level_config.json"));
}

TEST_F(Match3Editor, NewClearsTheFileAndTheGoalsButNotTheCollectionGoal) {
    const Handle<ZEditorEraseDialog> window = Open();
    Edit(*window);
    window->_fileName = "A.json";
    window->NewLevel();
    EXPECT_TRUE(window->_fileName.empty());
    // New uses other weights than the first start: there the normal cell weight is 10, here it is
    // 1 and the first special weight is 10.
    EXPECT_EQ(window->_cellWeightMenu.normalWeight, "1");
    EXPECT_EQ(window->_cellWeightMenu.special1Weight, "10");
    EXPECT_FALSE(window->_breadTarget.selected);
    EXPECT_TRUE(window->_collectionTargetGroup);
    EXPECT_EQ(window->_mapController->editWidth(), 11);
    EXPECT_EQ(window->wormHoles[2][0], ZCoordinate::invalid);
}

TEST_F(Match3Editor, TouchesPaintWithTheChosenTool) {
    const Handle<ZEditorEraseDialog> window = Open();
    ZEditorEraseMapController& map = *window->_mapController;
    // The rainbow cake's colours make its mask: none gives 1, blue and white 11, all six 127.
    EXPECT_EQ(window->RainbowCakeParam(), "1");
    auto& colours = window->_objectRainbowCakeMenu;
    // The lowest bit is always set, and item i adds the bit of value 2 to the power i + 1. Items 0
    // and 2 give 1 + 2 + 8 = 11, and all six give 1 + 2 + 4 + 8 + 16 + 32 + 64 = 127.
    colours.GetItem(0).selected = colours.GetItem(2).selected = true;
    EXPECT_EQ(window->RainbowCakeParam(), "11");
    colours.SetAllSelected(true);
    EXPECT_EQ(window->RainbowCakeParam(), "127");

    // Two rows up, a touch on the shown cell (4, 5) edits (4, 3).
    window->_mapOffset = {0, 2};
    window->_objectGroupMenu.currentIndex = int(Editor_Element_Group::Normal);
    window->_objectNormalMenu.currentIndex = 4;
    window->OnTouch({4, 5});
    EXPECT_EQ(map.GetElement({4, 3}, ZElementLayer::OBJECT)->name(), ZElementName::NORMAL_E);
    // With the offset back at zero, the touches below name the edited cells directly.
    window->_mapOffset = ZCoordinate::zero;

    // The entrance of pair 3 placed twice moves; the delete choice forgets the end.
    window->_layerMenu.currentIndex = int(Editor_Layer::WormHole);
    // The choice counts from 1, so 3 stands for wormHoles[2]; 0 is the delete choice, which clears
    // whichever end lies on the touched cell.
    window->_selectedWormHole = 3;
    window->OnTouch({1, 1});
    window->OnTouch({2, 1});
    EXPECT_EQ(window->wormHoles[2][0], (ZCoordinate{2, 1}));
    window->_selectedWormHole = 0;
    window->OnTouch({2, 1});
    EXPECT_EQ(window->wormHoles[2][0], ZCoordinate::invalid);

    // Weights paint the chosen colour; a shown tip drops touches.
    window->_layerMenu.currentIndex = int(Editor_Layer::Weight);
    window->_weightLayerMenu.currentIndex = int(ZEditorEraseDialog::WeightMenu::Cell);
    window->_cellWeightMenu.selectedIndex = 2;
    window->OnTouch({6, 6});
    EXPECT_EQ(map.GetCellWeightType({6, 6}), 2);
    window->ShowTip("?", {});
    // The colour is changed while the tip is up, so a touch that got through would show as 1
    // instead of 2.
    window->_cellWeightMenu.selectedIndex = 1;
    window->OnTouch({6, 6});
    EXPECT_EQ(map.GetCellWeightType({6, 6}), 2);
}

TEST_F(Match3Editor, AUnitFolderReportsEveryTest) {
    const Handle<ZEditorEraseDialog> window = Open();
    // A missing folder gives a tip, while an empty one counts as a run of zero tests that all
    // passed. A file that cannot be parsed is counted as failed and named in the message, and does
    // not end the run with an exception.
    window->UnitTest((folder.Path() / "missing").string());
    EXPECT_EQ(window->_tipStr, "目录不存在");
    fs::create_directories(folder.Path() / "units");
    window->UnitTest((folder.Path() / "units").string());
    EXPECT_EQ(window->_unitCount, 0);
    EXPECT_EQ(window->_unitUnPassedMsg, "全部通过");
    WriteText(folder.Path() / "units" / "broken.unit", "{nope");
    window->UnitTest((folder.Path() / "units").string());
    EXPECT_EQ(window->_unitCount, 1);
    EXPECT_EQ(window->_unitPassed, 0);
    EXPECT_THAT(window->_unitUnPassedMsg, HasSubstr("broken.unit"));
}

TEST_F(Match3Editor, EveryShippedLevelOpensAndPassesTheChecks) {
    const Handle<ZEditorEraseDialog> window = Open();
    // The check is a routine spread over frames that clears _isChecking when it ends. The limit of
    // 100 frames turns a check that never ends into a failure instead of a hang.
    window->StartRoutine(window->CheckAllLevel());
    ASSERT_TRUE(window->_isChecking);
    for (int frame = 0; frame < 100 && window->_isChecking; ++frame)
        RunFrames(1);
    EXPECT_FALSE(window->_isChecking);
    EXPECT_FALSE(window->_showTip) << window->_tipStr;
    // The count pins the number of shipped levels, so a level that is skipped or missing shows up
    // here.
    EXPECT_EQ(window->checkedFiles.size(), 32u);
    EXPECT_TRUE(window->checkedFiles.contains("level_1.txt"));
}

TEST_F(Match3Editor, RunMovingStatisticsCountEveryGame) {
    const Handle<ZEditorEraseDialog> window = Open();
    // Four games were played but two left moves over. With 90 and 70 left of 100, they used 10 and
    // 30 moves, which are the minimum and maximum. The average still divides by all four games:
    // (10 + 30) / 4 = 10.
    window->_runMovingCount = 4;
    window->_runMovingLimit = 100;
    window->_aiLeftMoveList = std::vector<float>{90, 70};
    window->ComputeRunMovingStatistics();
    EXPECT_FLOAT_EQ(window->_runMovingMin, 10);
    EXPECT_FLOAT_EQ(window->_runMovingMax, 30);
    EXPECT_FLOAT_EQ(window->_runMovingAve, 10);
    // The variance is built the same way: the two listed games add 0 and 20 squared, and the sum
    // is divided by four, giving 100.
    EXPECT_FLOAT_EQ(window->_runMovingVariance, (0 + 400) / 4.0f);
}

// The window is a dialog of the engine-UI family, and once it has started its hook point hears every message of the
// application until it goes.
TEST_F(Match3Editor, TheWindowIsADialogWhoseLogHookHearsTheApplication) {
    script::Environment env;
    env.DoString(R"(
        heard = {}
        game.hook('ZMatch3Editor::ZEditorEraseDialog', 'HandleException', function(self, condition, stackTrace, kind)
            table.insert(heard, condition .. '|' .. kind)
        end)
    )",
                 "=test");
    const Handle<ZEditorEraseDialog> window = Open();
    // The handle is first turned into a plain Component pointer, so the dialog base is looked up
    // at run time in the actual object.
    EXPECT_TRUE(dynamic_cast<ZGameDialogBase*>(static_cast<Component*>(window.Get())));
    // Opening the window may log messages of its own, so the list is emptied before the two that
    // are counted.
    env.DoString("heard = {}", "=test");
    Log::Warning("a warning");
    Log::Error("an error");
    env.DoString(R"(assert(table.concat(heard, ',') == 'a warning|2,an error|0', table.concat(heard, ',')))", "=test");
    window->GetObject()->Destroy();
    RunFrames(1);
    env.DoString("heard = {}", "=test");
    Log::Info("after the window");
    env.DoString("assert(#heard == 0)", "=test");
}

} // namespace
