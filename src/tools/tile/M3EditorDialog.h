#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Color.h"
#include "platform/base/Geometry.h"
#include "platform/base/Json.h"
#include "platform/base/Routine.h"
#include "platform/scene/Component.h"
#include "schema/tables/Levels.h"
#include "tile/M3LevelLayout.h"
#include "tile/Match3Input.h"
#include "tools/editor/GuiList.h"
#include "ui/views/ZViewBase.h"

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

class BoxCollider2D;
class Camera;
class LineRenderer;
class M3EditorManager;

NAMED_ENUM(EditorMode, Edit = 0, Play = 1);

// The board outline and half-cell grid of the tile editor, drawn from the model's size every frame, and the board's
// touch area of the same size.
class M3EditorDebugger : public Component {
public:
    static void Describe(Description<M3EditorDebugger>& description);

    bool enable = true;
    Handle<M3EditorManager> manager;
    Handle<BoxCollider2D> collider2D;
    Handle<LineRenderer> boundsRenderer;
    Handle<LineRenderer> widthRenderer;
    Handle<LineRenderer> heightRenderer;

    // The three lines for a board of w × h cells of the given world scale, relative to its centre.
    static std::array<std::vector<Vec3>, 3> Lines(int w, int h, Vec3 scale);

protected:
    void OnStarted() override;
    void OnFrame() override;
};

// Draws circles in the engine's editor view only; the game never draws them.
class HeGizmosCircle : public Component {
public:
    static void Describe(Description<HeGizmosCircle>& description);

    // The points of one circle of radius r, a line between each and the next.
    std::vector<Vec3> DrawCicle(float r) const;

    int type = 0;
    float m_Radius = 1;
    float m_Theta = 0.1f;
    Color m_Color{0, 1, 0, 1};
    float m_inR = 0;
    float m_outR = 0;
};

// The tile level editor's window: menus, layer, clear and group rows, the information panels and the play-test list,
// drawn with the immediate-mode GUI every frame; taps on the board place tiles in the current layer and group.
// Layout files are written and read here, and a play test hands the layout to the editor's tile logic.
class M3EditorDialog : public ZComponentBase {
public:
    static void Describe(Description<M3EditorDialog>& description);
    static Handle<M3EditorDialog> Instance();

    // Replaces the board with the layout of the text; text that is not a layout keeps the board and says why.
    bool Load(const std::string& mapJson);
    void Clear();
    // "新建": forgets the current file and starts an empty board with its layers.
    void NewBoard();
    M3LevelLayout LevelLayout() const;
    std::string LevelLayoutToJson() const;
    // A point where a script can veto a save or a play test.
    bool SaveCheck();
    void Save2Local();
    void PlayGame(M3LevelLayout data);
    void ReturnEdit();
    void SetMode(EditorMode mode);
    void ShowTip(const std::string& tip, Callback<void(bool)> callback);
    void RefreshShow();
    void NumKeyChangeLayer(int index);
    // The half-cell column and row under a screen point, from the board's left and bottom edges.
    std::pair<IntVec2, bool> GetTouchCoordinate(Vec2 position) const;
    std::pair<Vec2, bool> GetCellCoordinate(Vec2 mousePosition) const;
    // For an exception: writes it to "error.log" in the data folder, in place of the last one, and opens that file.
    void HandleException(const std::string& condition, const std::string& stackTrace, int type);
    void InitLayerMenu();
    void InitGroupMenu();
    // The batch bot run over the match-3 level pages of levels `_currentLevel` to `_endLevel` in the "LEVEL_PATHS"
    // folder; its report goes to that folder's "temp.json".
    void TestLevels(Action callback);
    Routine RunLevel(Action callback);
    Routine CheckAllLevel();
    // "计算数据:": each level count with the id of its level's row, as JSON, into a file of the designer's choice,
    // which becomes the current file.
    Json LevelData() const;
    void ExportLevelData();

    // Generic drawing of the editors' lists: tick boxes, a toolbar, and a weight menu's marks and weights.
    static void ToggleMenu(ZMatch3Editor::GuiList<int>& list);
    static void ToolBarMenu(ZMatch3Editor::GuiList<int>& list);
    static void GUIItemGen(EditorItemBooster& menu);

    // The window's controls, for the play-test of the level with the given number, as the main menu does it.
    void PlayTestFromMenu();
    void PlayTestRow(Ref<Config::LevelConfigConfig::Row> row);
    // Writes the layout text to a file; a failure says so on screen and in the log.
    bool WriteLayout(const std::filesystem::path& path);
    bool WriteText(const std::filesystem::path& path, const std::string& text);
    // Loads a layout file and keeps its folder for the next file dialogs; the current file stays as it was.
    void LoadFile(const std::filesystem::path& path);
    void SetLayerMax(int count);
    void ApplyLevelPreview();
    void PreviewLayout();

    static std::filesystem::path LocalFolder();
    static std::filesystem::path LevelsFolder();
    static std::filesystem::path LayoutsFolder();
    std::filesystem::path TEMP_MAP() const;

    Handle<SceneObject> bgRoot;
    Handle<M3EditorDebugger> board;
    std::string tempLevelLayout;
    Handle<Camera> m_GameCamera;

    int _endLevel = 50;
    int _currentLevel = 1;
    ZMatch3Editor::GuiList<int> _deleteMenu;
    ZMatch3Editor::GuiList<int> _layerMenu;
    ZMatch3Editor::GuiList<int> _groupMenu;
    std::string _fileName;
    std::string _filePath;
    int _groupMax = 10;
    bool _inited = false;
    bool _isChecking = false;
    int _lastLayerMax = 0;
    int _layerMax = 10;
    bool _lastNumSwitchLayer = false;
    bool _numSwitchLayer = false;
    IntVec2 _mapSize{11, 9};
    EditorMode _mode = EditorMode::Edit;
    int _preDifficulty = 0;
    int _preGroup = 0;
    Ref<Config::LevelConfigConfig::Row> _preConfig;
    int _preLevel = 0;
    int _preLayout = 0;
    bool _showAllLayer = true;
    Callback<void(bool)> _tipCallback;
    std::string _tipStr;
    bool _showTip = false;
    Handle<M3EditorManager> manager;
    bool _isLevelPre = false;
    bool _lastIsLevelPre = false;
    bool _showLevelList = false;
    bool _touchable = true;
    bool allRight = false;

protected:
    void OnCreated() override;
    void OnStarted() override;
    void OnFrame() override;
    void OnDestroyed() override;

private:
    // A file chooser: a path to confirm or cancel.
    struct FileChoice {
        std::string title;
        std::string path;
        bool mustExist = false;
        Callback<void(std::filesystem::path)> chosen;
    };

    void OnGUI();
    void DrawPlayBar();
    void DrawMainMenu();
    void DrawLayerRows();
    void DrawInformation();
    // The level preview panel: the level data export, a level's layout and its row's facts.
    void LevelPreview();
    void DrawBatchRun();
    void DrawTip();
    void DrawLevelList();
    void DrawFileChoice();
    // A number field: the value changes only when the text is a whole number.
    void NumberField(const char* id, int& value, float width);
    void AskForFile(std::string title, std::filesystem::path suggestion, bool mustExist,
                    Callback<void(std::filesystem::path)> chosen);
    void CloseListLater();
    void HandleTaps();
    void HandleNumberKeys();
    bool GuiHasPointer() const;
    static Ref<Config::LevelConfigConfig::Row> RowOfLevel(int level, int& group);

    Match3Input m_Input;
    std::optional<FileChoice> _fileChoice;
    std::map<std::string, std::string> _fieldTexts;
};
