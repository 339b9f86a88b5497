/*
 * Opens the tile level editor over a temporary data folder and checks what it loads, writes, logs
 * and sends. A test usually puts files or table rows in place first, opens the dialog, calls its
 * actions directly and then compares the board's items, the tip text or the files on disk. The
 * order counts, because the dialog reads its last working copy while it opens and shows a template
 * of six items when that cannot be used. The folder, the content library and the event manager are
 * set up by the fixture before any dialog exists.
 */
#include "tools/tile/M3EditorDialog.h"

#include "app/context/ApplicationContext.h"
#include "core/ZEventManager.h"
#include "events/Tile.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Levels.h"
#include "support/Frames.h"
#include "support/LogCapture.h"
#include "support/Match3Boards.h"
#include "support/ScriptedSdk.h"
#include "support/TempFolder.h"
#include "support/TileTables.h"
#include "tile/InGameLevelSubSystem.h"
#include "tile/M3GameManager.h"
#include "tile/ZTileManager.h"
#include "tools/tile/M3EditorManager.h"
#include "tools/tile/TileEditorBoard.h"

#include <fstream>
#include <gmock/gmock.h>

namespace {

namespace fs = std::filesystem;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;

// Missing folders are made first, as a file stream does not create them. The stream is a
// temporary, so the text is written and the file closed by the end of the statement.
void WriteText(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path) << text;
}

// A file that cannot be opened reads as empty text, so callers compare the content and need no
// check of their own.
std::string ReadText(const fs::path& path) {
    std::ifstream stream(path);
    return {std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>()};
}

// The smallest layout that differs from the template: one layer with two tiles, so an item count
// of 2 tells that this text was loaded.
constexpr const char* twoTiles = R"({"p":[0,0,0],"l":[{"p":[0,0,0],"t":[[0,0,0,1],[100,0,0,1]]}]})";

class TileEditor : public testing::Test {
protected:
    // EXPECT and not ASSERT, because ASSERT returns from the function, which a constructor does
    // not allow.
    TileEditor() {
        EXPECT_TRUE(Service<ContentLibrary>().Open(ContentLibrary::FindInstalled()));
        EXPECT_TRUE(DataFolder::OpenAsService(folder.Path()).empty());
        SceneObject::Create("ZEventManager")->AddComponent<ZEventManager>();
    }

    // Two frames are run before the window is handed out, so that its start-up is over and tests
    // may use the manager at once.
    Handle<M3EditorDialog> Open() {
        const Handle<M3EditorDialog> window = TileEditorBoard::Open()->GetComponent<M3EditorDialog>();
        RunFrames(2);
        return window;
    }

    fs::path Levels() const { return folder.Path() / "levels"; }

    // Built before the constructor's body runs, which already opens the data folder in it, and
    // removed only after the test.
    TempFolder folder;
};

TEST_F(TileEditor, ADamagedWorkingCopyIsLoggedAndTheTemplateShows) {
    WriteText(Levels() / "last_level_config.json", "{not a layout");
    LogCapture log;
    const Handle<M3EditorDialog> window = Open();
    EXPECT_TRUE(window->_inited);
    // Six items is the template's count; the damaged file must not leave the board empty.
    EXPECT_EQ(window->manager->AllItemNum(), 6);
    EXPECT_FALSE(log.errors.empty());
}

TEST_F(TileEditor, TextThatIsNoLayoutKeepsTheBoardAndSaysWhy) {
    WriteText(Levels() / "last_level_config.json", twoTiles);
    const Handle<M3EditorDialog> window = Open();
    ASSERT_EQ(window->manager->AllItemNum(), 2);
    // An array that is cut short. The board is replaced only by text that can be read, so the two
    // tiles from the working copy are still there afterwards.
    EXPECT_FALSE(window->Load("[1, 2"));
    EXPECT_EQ(window->manager->AllItemNum(), 2);
    EXPECT_TRUE(window->_showTip);
}

// Loading shows another file's layout and remembers its folder; "保存" still writes the current file.
TEST_F(TileEditor, ALoadedFileKeepsTheCurrentFileAndStoresItsFolder) {
    const Handle<M3EditorDialog> window = Open();
    // Name and folder of the current file are set by hand to values that differ from the loaded
    // file's, so a mix-up of the two would show.
    window->_fileName = "A.json";
    window->_filePath = (folder.Path() / "current").string();
    const fs::path other = folder.Path() / "mine" / "B.json";
    WriteText(other, twoTiles);
    window->LoadFile(other);
    EXPECT_EQ(window->manager->AllItemNum(), 2);
    EXPECT_EQ(window->_fileName, "A.json");
    EXPECT_EQ(fs::path(window->_filePath), folder.Path() / "current");
    // Compared as paths, so that a different way of writing the separators does not matter.
    EXPECT_EQ(fs::path(Service<Settings>().GetString("LEVEL_PATHS")), other.parent_path());
}

TEST_F(TileEditor, ANewBoardHasItsLayersAndAFailedWriteSaysSo) {
    const Handle<M3EditorDialog> window = Open();
    window->NewBoard();
    // The layers exist before any tile does, which is why the item below can be added to layer 0
    // straight away.
    EXPECT_EQ(window->manager->LayerCount(), window->_layerMax);
    window->manager->AddItem(0, {0, 0}, 1);
    EXPECT_EQ(window->manager->AllItemNum(), 1);
    // A folder in the way of the file.
    fs::create_directories(folder.Path() / "taken.json");
    // A directory of that name cannot be opened as a file. The failed write is told in the tip and
    // leaves the item on the board.
    EXPECT_FALSE(window->WriteLayout(folder.Path() / "taken.json"));
    EXPECT_TRUE(window->_showTip);
    EXPECT_EQ(window->manager->AllItemNum(), 1);
    // A layer count below one is ignored.
    window->SetLayerMax(0);
    EXPECT_EQ(window->_layerMax, 10);
    EXPECT_EQ(window->_layerMenu.count(), 10);
}

// The last exception logged while the editor is open, with the place it was logged from, is in the error log, which
// opens for the designer; plain errors leave it alone, and once the editor is gone nothing more is written.
TEST_F(TileEditor, TheErrorLogHoldsTheLastException) {
    const Handle<M3EditorDialog> window = Open();
    const fs::path errorLog = fs::absolute(folder.Path() / "error.log");
    // Takes the place of the desktop and notes the paths it is asked to open, so no real program
    // starts.
    ScriptedDesktopOpener& desktop = ScriptedDesktopOpener::Install();
    LogCapture log;
    Log::Exception(std::runtime_error("the first"));
    Log::Exception(std::runtime_error("the second"));
    Log::Error("not an exception");
    const std::string written = ReadText(errorLog);
    // Each exception opens the log on the desktop.
    EXPECT_THAT(desktop.opened, ElementsAre(errorLog.string(), errorLog.string()));
    // The file starts with the exception's type and message. The place after it names this test's
    // own source file, since that is where Log::Exception was called.
    EXPECT_THAT(written, testing::StartsWith("runtime_error: the second\n"));
    EXPECT_THAT(written, HasSubstr("M3EditorDialogTest.cpp:"));
    EXPECT_THAT(written, Not(HasSubstr("the first")));

    fs::create_directories(folder.Path() / "taken.json");
    EXPECT_FALSE(window->WriteLayout(folder.Path() / "taken.json"));
    // The editor's own failed writes go to the same file.
    EXPECT_THAT(ReadText(errorLog), HasSubstr("could not write"));

    // Destroyed at once and not at the end of a frame, because no frame runs before the next
    // exception.
    window->GetObject()->DestroyImmediately();
    Log::Exception(std::runtime_error("after the editor"));
    EXPECT_THAT(ReadText(errorLog), Not(HasSubstr("after the editor")));
}

TEST_F(TileEditor, APlayTestSendsTheLayoutAndKeepsALocalCopy) {
    ServeLevelGroups({{1, "", 1, 5}});
    ServeLevelCounts(18, 1, {}, 18);
    // Five rows with the ids 1 to 5, all on layout 1 and difficulty 3, so the play test has a row
    // to take its level config from.
    ServeRows<Config::LevelConfigConfig>(5, [](Config::LevelConfigConfig::Row& row, int i) {
        row.Id = i + 1;
        row.Layout = 1;
        row.Difficulty = 3;
    });
    const Handle<M3EditorDialog> window = Open();
    int started = 0;
    Ref<M3LevelLayout> sent;
    const Handle<SceneObject> listener = SceneObject::Create("Listener");
    ZEventManager::Instance()->Listen<GameEvents::Tile::EditorTileStartGame>(
        {listener.Get(), [&](GameEvents::Tile::EditorTileStartGame* event) {
             ++started;
             sent = event->layout;
         }});
    window->PlayTestFromMenu();
    // Level 0 is no level: the first call shows a tip and sends nothing, and the same call works
    // once a level is set.
    EXPECT_EQ(started, 0);
    EXPECT_THAT(window->_tipStr, HasSubstr("关卡不能为0"));
    window->_preLevel = 1;
    window->PlayTestFromMenu();
    ASSERT_EQ(started, 1);
    EXPECT_EQ(window->_mode, EditorMode::Play);
    ASSERT_TRUE(sent);
    EXPECT_EQ(sent->TileCount(), window->manager->AllItemNum());
    EXPECT_NE(sent->levelConfigId, 0);
    // The working copy is read back through the game's own parser, so it has to be a valid layout
    // and not merely an existing file.
    const Ref<M3LevelLayout> kept = M3LevelLayout::Parse(ReadText(Levels() / "last_level_config.json"), "kept");
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->TileCount(), sent->TileCount());
}

// A play test's board shows the editor's background behind its level at twice its size; the game's own levels keep
// the board's ground.
TEST_F(TileEditor, APlayTestsBoardShowsTheEditorsBackground) {
    const Handle<M3EditorDialog> window = Open();
    const Handle<SpriteRenderer> editorGround = window->bgRoot->GetComponent<SpriteRenderer>();
    ASSERT_TRUE(editorGround && editorGround->sprite);
    // The same steps run for both modes, so the only reason for another background is the mode.
    for (const GameMode mode : {GameMode::Main, GameMode::LevelEditor}) {
        ApplicationContext::Instance().Mode = mode;
        const Handle<M3GameManager> board = ZTileManager::Instance()->LoadMapBoard();
        ASSERT_TRUE(board && board->m_BGTexture);
        RunFrames(1);
        const Handle<SpriteRenderer> ground = board->m_BGTexture->GetComponent<SpriteRenderer>();
        ASSERT_TRUE(ground);
        const bool editor = mode == GameMode::LevelEditor;
        // One comparison serves both cases: the sprites have to be equal in the editor's mode and
        // different in the main one.
        EXPECT_EQ(ground->sprite == editorGround->sprite, editor) << EnumName(mode);
        if (editor)
            EXPECT_EQ(board->m_BGTexture->localScale, Vec3(2, 2, 0));
        // The board is taken down and a frame runs before the next mode, so the second board is
        // not judged by what the first left behind.
        ZTileManager::Instance()->UnLoadMapBoard();
        RunFrames(1);
    }
    // The mode belongs to the application and not to this test.
    ApplicationContext::Instance().Mode = GameMode::Main;
}

TEST_F(TileEditor, APreviewedLevelWithoutARowKeepsTheLayout) {
    const Handle<M3EditorDialog> window = Open();
    window->_preLayout = 7;
    window->_preLevel = 3;
    // No row is served for level 3 here, so the layout number 7 that was typed in stays.
    window->ApplyLevelPreview();
    EXPECT_EQ(window->_preLayout, 7);
    // One above the last level: the range is 1 to 18, and the tip names it.
    window->_preLevel = 19;
    window->ApplyLevelPreview();
    EXPECT_THAT(window->_tipStr, HasSubstr("关卡在1到18之间"));
}

TEST_F(TileEditor, TheLevelDataNamesTheRowOfEveryLevelCount) {
    ServeLevelGroups({{1, "", 1, 5}});
    ServeLevelCounts(18, 1, {}, 18);
    const Handle<M3EditorDialog> window = Open();
    const Json data = window->LevelData();
    ASSERT_EQ(data.size(), 18u);
    std::map<int32_t, int32_t> groupCount;
    // The entry is compared with the answer of the game's own model for level 7, so the editor and
    // the game agree on the row.
    EXPECT_EQ(data["7"], LevelDataModel::Instance().GetLevelConfigId(7, groupCount));
    EXPECT_NE(data["7"], 0);
}

// The batch run over match-3 pages: a lost move page and an unreadable page are reported, a time page is passed by,
// and the run reaches the last level; a folder without pages reports that all pass.
TEST_F(TileEditor, TheBatchRunReportsThePagesTheBotDoesNotWin) {
    UseShippedElementRows();
    const fs::path pages = folder.Path() / "Resources" / "Levels";
    const Ref<ZEraseMapData> lost = PlainBotPage();
    WriteText(pages / "1.json", lost->ToJson());
    // The same page object is changed and written again: "1" has the move mode and "1_1" the time
    // mode, with the rest alike.
    lost->mode = ZMapMode::TIME;
    WriteText(pages / "1_1.json", lost->ToJson());
    WriteText(pages / "2_2.json", "{not a page");
    const Handle<M3EditorDialog> window = Open();
    window->_endLevel = 2;
    int finished = 0;
    window->TestLevels({window.Get(), [&finished]() { ++finished; }});
    // The run spreads over frames and ends with the callback; ten are enough for two levels, and
    // the counter shows that it ends once.
    RunFrames(10);
    ASSERT_EQ(finished, 1);
    EXPECT_EQ(window->_currentLevel, 2);
    const std::string report = ReadText(pages / "temp.json");
    EXPECT_THAT(report, testing::StartsWith("fileName: 1 not pass score"));
    EXPECT_THAT(report, HasSubstr("shuffCount"));
    EXPECT_THAT(report, HasSubstr("\nfileName: 2_2 "));
    // The time page would be lost just the same, so its absence shows that it was passed by and
    // not won.
    EXPECT_THAT(report, Not(HasSubstr("1_1")));

    window->_currentLevel = 3;
    window->_endLevel = 5;
    // The run also works without a callback. Levels 3 to 5 have no pages, and the new report
    // replaces the old one instead of adding to it.
    window->TestLevels({});
    RunFrames(2);
    EXPECT_EQ(ReadText(pages / "temp.json"), "all pass");
}

TEST(TileEditorGrid, ABoardOfTwoByOneHasItsOutlineAndHalfCellLines) {
    const auto lines = M3EditorDebugger::Lines(2, 1, Vec3(1));
    // Five points for four corners: the outline comes back to where it began.
    EXPECT_EQ(lines[0].size(), 5u);
    EXPECT_EQ(lines[1].size(), 13u);
    EXPECT_EQ(lines[2].size(), 7u);
    // The grid is centred on the origin, so the top left corner of a board 2 wide and 1 high is at
    // -2 / 2 = -1 and 1 / 2 = 0.5.
    EXPECT_EQ(lines[1][1], Vec3(-1, 0.5f, 0));
}

} // namespace
