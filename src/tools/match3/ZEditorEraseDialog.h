#pragma once

#include "match3/rules/board/ZCoordinate.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "platform/base/Callback.h"
#include "platform/base/Geometry.h"
#include "platform/base/Routine.h"
#include "tools/editor/GuiList.h"
#include "tools/match3/ZEditorUIBuilder.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <array>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ZMatch3 {
class ZBotAI;
}

namespace ZMatch3Editor {

class ZEditorEraseMapController;

// The designers' editor for classic match-3 levels, drawn with the immediate-mode GUI every frame: a file bar, the
// tool panel over the board's layers, and tabs for the level's settings, its drops and its bot tests. A touch on the
// board applies the chosen tool. Levels are written as level files, play-tested as real levels and measured by the
// bot; a working copy is kept in the data folder and reopened at the next start.
class ZEditorEraseDialog : public ZGameDialogBase {
public:
    NESTED_NAMED_ENUM(Editor, Basic = 0, Drops = 1, AI = 2);
    NESTED_NAMED_ENUM(DropMenu, GenPos = 0, MagicBox = 1);
    NESTED_NAMED_ENUM(Editor_Other_Layer, Gen = 0, RemoveGen = 1, CollectionGen = 2, RemoveCollectionGen = 3,
                      CollectPoint = 4, RemoveCollectPoint = 5);
    NESTED_NAMED_ENUM(EditorMode, Edit = 0, Play = 1);
    NESTED_NAMED_ENUM(WeightMenu, Booster = 0, Cell = 1, Collection = 2, Intro = 3);

    static constexpr int Default_WormHole_COUNT = 20;
    static constexpr int MaxTarget = 2;

    static void Describe(Description<ZEditorEraseDialog>& description);
    static Handle<ZEditorEraseDialog> Instance();
    // Puts the editor on screen, its board fitted beside and below its panels.
    static Handle<ZEditorEraseDialog> Open();

    // Folders: the working copy's, kept apart from the tile editor's, and the class-wide map folder.
    static std::filesystem::path _localSavePath();
    static std::filesystem::path TEMP_MAP();
    static std::filesystem::path LevelsFolder();

    // Start-up and the edit interface
    void InitUI();
    void InitMap();
    void InitMainMenu();
    void InitDropMenu();
    void InitLayerMenu();
    void InitSandLayerMenu();
    void InitJellyLayerMenu();
    void InitWoodLayerMenu();
    void InitWeightLayerMenu();
    void InitOtherLayerMenu();
    void InitItemBoosterMenu();
    void InitCellWeightMenu();
    void InitCollectionMenu();
    void InitCreatorMenu();
    void InitCollectionTarget();
    void EditUI();
    void ItemMenu();
    void BasicInfo();
    void DropInfo();
    void ControlMenu();
    void MapSize();
    void GameMode();
    void GameItem();
    void GameTarget();
    void GenPosDropInfo();
    void MagicBoxDropInfo();
    void ElementGroup();
    void GUIWormHole();
    void GUIItemGen(EditorItemBooster& menu);
    template <class T>
    static void ToolBarMenu(GuiList<T>& list, float width = 0) {
        list.currentIndex = Toolbar(list.names, list.currentIndex, &list, width);
    }
    template <class T>
    static void ToggleMenu(GuiList<T>& list) {
        for (int i = 0; i < list.count(); ++i)
            list.items[size_t(i)].selected = Toggle(list.items[size_t(i)].name, list.items[size_t(i)].selected, i > 0);
    }
    // One row of buttons, wrapped to the width (0: the window's), the chosen one green; returns the chosen index.
    static int32_t Toolbar(const std::vector<std::string>& names, int32_t index, const void* id, float width = 0);
    // A tick box, on the row of the last item when it fits.
    static bool Toggle(const std::string& name, bool value, bool sameRow);
    static int32_t ToolbarWithFixItem(const std::vector<std::string>& names, int32_t limit, int32_t index);
    int32_t DropWormHoleList(Rect rect);
    int32_t DropPointList(Rect rect);
    static std::string TextFieldWithLabel(int32_t space, const std::string& name, const std::string& value);
    // A goal tick box: at most MaxTarget goals stay ticked, counted in drawing order.
    static bool TargetToggle(bool value, const std::string& name, int32_t& count);

    // Board editing
    void OnTouch(ZCoordinate co);
    void OnTouchObjGroup(const ZCoordinate& co);
    void OnTouchWormHole(const ZCoordinate& co);
    // The rainbow cake's colour mask from the ticked colours, as decimal text.
    std::string RainbowCakeParam() const;
    // The palette of one object group.
    GuiList<ZElementName>& GroupPalette(Editor_Element_Group group);
    void SetDrop(const ZCoordinate& co);
    void UpdateDrop();
    void InitDrops();
    void InitDropConfigs();
    static CreatorPoint GetCreatorPoint(CreatorType type, bool weight0);
    std::vector<std::string> GetUsedItems() const;
    void ShowTip(const std::string& tip, Callback<void(bool)> callback);
    void DoTip(int windowID);
    void HandleException(const std::string& condition, const std::string& stackTrace, int type);

    // The level record and files
    void MainMenu();
    // The level as a record; a field that is not a whole number fails with an error that names it.
    Ref<ZEraseMapData> Save();
    void Load(const ZEraseMapData& mapData);
    void Clear();
    bool SaveCheck();
    void Save2Local();
    // "新建" once confirmed: a new level on a default board.
    void NewLevel();
    // Reads a level file and makes it the current file; a file that is not a level keeps the work on screen.
    bool LoadFile(const std::filesystem::path& path);
    // Writes the record to a file; a failed write says so and returns false.
    bool WriteLevel(const ZEraseMapData& mapData, const std::filesystem::path& path);

    // Play tests and bot runs
    void SetMode(EditorMode mode);
    void PlayGame(Ref<ZEraseMapData> data, std::vector<std::string> usedItems);
    // "试玩": checks the level, builds it and plays it.
    void PlayTest();
    void ReturnEdit();
    void AIMove();
    void AIInfo();
    // "GO": a statistics run of the level; nothing starts when the level fails its checks or its record.
    void StartAiSim();
    void RunAiSim(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters);
    Routine AIProcess(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters);
    void ClearUserScore();
    void UnitTest(const std::string& path);
    Routine CheckAllLevel();
    void TestLevels(Action callback);
    Routine RunLevel(Action callback);
    // The statistics of the last run, as the tab shows them.
    void ComputeRunMovingStatistics();

    // Set where the window is placed.
    Rect mapArea;

    // Lists
    GuiList<Editor> _mainMenu;
    GuiList<DropMenu> _dropMenu;
    GuiList<Editor_Layer> _layerMenu;
    GuiList<ZElementName> _sandLayerMenu;
    GuiList<ZElementName> _jellyLayerMenu;
    GuiList<ZElementName> _woodLayerMenu;
    GuiList<Editor_Other_Layer> _otherLayerMenu;
    GuiList<WeightMenu> _weightLayerMenu;
    GuiList<CreatorType> _creatorMenu;
    GuiList<ZElementName> _cirrusLayerMenu;
    GuiList<ZElementName> _iceLayerMenu;
    GuiList<ZElementName> _bubbleLayerMenu;
    GuiList<Editor_Element_Group> _objectGroupMenu;
    // The palettes of the object groups.
    GuiList<ZElementName> _objectCellMenu;
    GuiList<ZElementName> _objectNormalMenu;
    GuiList<ZElementName> _objectBoosterMenu;
    GuiList<ZElementName> _objectEnergyBombMenu;
    GuiList<ZElementName> _objectCollectionMenu;
    GuiList<ZElementName> _objectStoneMenu;
    GuiList<ZElementName> _objectStatueMenu;
    GuiList<ZElementName> _objectBulbMenu;
    GuiList<ZElementName> _objectHanoiMenu;
    GuiList<ZElementName> _objectRainbowCakeMenu;
    GuiList<ZElementName> _objectGiftBoxMenu;
    GuiList<ZElementName> _objectJamBagMenu;
    GuiList<ZElementName> _objectJewelryBoxMenu;
    GuiList<ZElementName> _objectOtherMenu;
    GuiList<ZLvTarget> _normalTarget;
    GuiList<ZLvTarget> _specialTarget;
    GuiList<ZLvTarget>::Item _breadTarget;
    GuiList<ZLvTarget>::Item _bubbleTarget;

    // Window state
    int32_t _runMovingCount = 100;
    int32_t _runMovingLimit = 1000;
    std::array<std::string, 2> _wormHoleOperNames{"起点", "终点"};
    std::map<std::string, bool> checkedFiles;
    // Per pair: [0] the entrance, [1] the exit; unplaced ends are invalid.
    std::array<std::array<ZCoordinate, 2>, Default_WormHole_COUNT> wormHoles;
    bool _addIntroCell = false;
    int32_t _AddMoveCount = 100;
    std::unique_ptr<ZMatch3::ZBotAI> _ai;
    std::optional<std::vector<float>> _aiLeftMoveList;
    ZMapMode _aiMode = ZMapMode::MOVE;
    int32_t _aiSimCount = 20;
    float _aiSimProcess = 0;
    int32_t _aiWinCount = 0;
    bool _autoPlay = false;
    float _autoShuffCount = 0;
    bool _bubbleAutoCount = true;
    EditorItemBooster _cellWeightMenu;
    EditorCollectionTarget _collectionTarget;
    bool _collectionTargetGroup = true;
    EditorItemBooster _collectionWeightMenu;
    int32_t _currentLevel = 1;
    int32_t _endLevel = 50;
    std::vector<CreatorPoint> _dropConfigs;
    std::string _fileName;
    std::string _filePath;
    bool _inited = false;
    bool _isChecking = false;
    bool _isEditingWormHole = false;
    bool _isRunningAI = false;
    EditorItemBooster _itemBoosterMenu;
    std::string _jamBagCountLimit = "-1";
    std::array<bool, 3> _levelItems{};
    std::vector<DropCfgItem> _magicBoxDropConfig;
    std::string _map_height;
    std::string _map_limit = "20";
    std::string _map_width;
    std::unique_ptr<ZEditorEraseMapController> _mapController;
    ZCoordinate _mapOffset = ZCoordinate::zero;
    EditorMode _mode = EditorMode::Edit;
    bool _moveMode = true;
    bool _normalTargetGroup = true;
    bool _runMoving = false;
    float _runMovingAve = 0;
    float _runMovingMax = 0;
    float _runMovingMin = 0;
    float _runMovingVariance = 0;
    int32_t _selectedDropIndex = 0;
    int32_t _selectedWormHole = 1;
    bool _showTip = false;
    Callback<void(bool)> _tipCallback;
    std::string _tipStr;
    int32_t _unitCount = 0;
    int32_t _unitPassed = 0;
    std::string _unitTestPath;
    std::string _unitUnPassedMsg;
    int32_t _wormHoleOperation = 0;
    bool isEditingDrop = false;
    Vec2 scrollPosition{0};

    ZEditorEraseDialog();
    ~ZEditorEraseDialog() override;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;

private:
    // A file chooser: a path to confirm or cancel.
    struct FileChoice {
        std::string title;
        std::string path;
        bool mustExist = false;
        // The answer is a folder rather than a file.
        bool folder = false;
        Callback<void(std::filesystem::path)> chosen;
    };

    void OnGUI();
    void DrawPlayBar();
    void DrawFileChoice();
    void AskForFile(std::string title, std::filesystem::path suggestion, bool mustExist,
                    Callback<void(std::filesystem::path)> chosen);
    void AskForFolder(std::string title, std::filesystem::path suggestion,
                      Callback<void(std::filesystem::path)> chosen);
    // Builds the record, or shows why it cannot be built.
    Ref<ZEraseMapData> TrySave();
    void SaveTo(const std::filesystem::path& path, bool makeCurrent);
    void ApplyMapSize();
    // A text field that edits a whole number only when its text is one.
    void NumberField(const char* id, int32_t& value, float width);
    static bool TextField(const char* id, std::string& value, float width);

    std::optional<FileChoice> _fileChoice;
    std::map<std::string, std::string> _fieldTexts;
    // Hands the application's messages to HandleException while the window stands.
    std::optional<int> _logReceiver;
};

} // namespace ZMatch3Editor
