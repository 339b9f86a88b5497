/*
 * Draws a level editor in immediate mode and turns taps and keys into edits of a tile board, which
 * an M3EditorManager on the same object holds. Start-up finds the manager, restores the last
 * working copy and hooks the log; from then on each GUI pass draws either the editing panels or,
 * during a trial game, a single return bar. Layouts enter as JSON text through one loading method
 * and leave through one writing method, and a trial game receives its layout in an event. Tips,
 * the level list and the file question are pending state, which the drawing shows and the frame
 * update reads in order to leave the board alone. Two smaller components compute guide lines and
 * circle points.
 */
#include "tools/tile/M3EditorDialog.h"

#include "app/content/AssetManager.h"
#include "core/logs/ZLogger.h"
#include "core/scene/GameObjectUtils.h"
#include "core/utils/FileText.h"
#include "events/Tile.h"
#include "platform/base/Application.h"
#include "platform/base/Calendar.h"
#include "platform/base/FrameLoop.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/input/Colliders.h"
#include "platform/input/Input.h"
#include "platform/net/OpenUrl.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugPanels.h"
#include "platform/render/Screen.h"
#include "platform/render/SpriteRenderer.h"
#include "platform/scene/Description.h"
#include "tables/Table.h"
#include "tile/InGameLevelSubSystem.h"
#include "tools/bot/ZBotBatchRun.h"
#include "tools/tile/M3EditorManager.h"
#include "ui/dialogs/ZUIManager.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>
#include <fstream>
#include <imgui.h>
#include <imgui_internal.h>
#include <numbers>
#include <stdexcept>

namespace {

using LevelRow = Config::LevelConfigConfig::Row;

// Save2Local overwrites this file at each save and each trial game, and OnStarted opens it again,
// so the editor resumes where it was left.
constexpr const char* lastLayoutName = "last_level_config.json";
constexpr const char* numSwitchKey = "Editor_Num_Switch_Layer";
constexpr const char* levelPathsKey = "LEVEL_PATHS";
constexpr const char* layoutPathsKey = "LEVEL_LAYOUT_PATHS";
constexpr int firstPreviewLevel = 1;
constexpr int lastPreviewLevel = 18;
constexpr float rightPanelWidth = 300;
// This exceeds the right panel's width by 50, so the main menu, which may grow up to this margin,
// stops short of the information panel.
constexpr float leftPanelMargin = 350;
// In this tenth of a second the tip or list still counts as open, so OnFrame goes on ignoring the
// pointer and the click that closes it does not place a tile underneath.
constexpr float listCloseDelay = 0.1f;
constexpr float boundsWidth = 0.08f;
constexpr float gridWidth = 0.03f;
const ImVec4 green{0.2f, 0.75f, 0.3f, 1};
const ImVec4 matchColour{0, 1, 0, 0.5f};
const ImVec4 mismatchColour{1, 0, 0, 0.5f};

// The one current window and its log hook, kept in a service so that the static Instance and
// OnDestroyed reach the same record.
struct EditorWindow {
    Handle<M3EditorDialog> instance;
    // The window's hook on the log, while it lives.
    std::optional<int> logObserver;
};

constexpr const char* errorLogName = "error.log";

// Accepts a text only if the whole of it is a number that fits an int: "12" gives 12 and "-3"
// gives -3, while "12a" leaves a rest, and an empty text, a leading plus or an overflow gives
// nothing.
std::optional<int> WholeNumber(const std::string& text) {
    int value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || rest != end || text.empty())
        return std::nullopt;
    return value;
}

std::filesystem::path AppFolder() {
    return Service<DataFolder>().Root();
}

// An empty stored text counts as no choice. The stored folder is whichever one the user last
// confirmed in a file question, so it may lie outside the data folder.
std::filesystem::path FolderSetting(const char* key, const std::filesystem::path& fallback) {
    const std::string stored = Service<Settings>().GetString(key);
    return stored.empty() ? fallback : std::filesystem::path(stored);
}

CivilTime LocalNow() {
    constexpr int64_t secondsPerDay = 86400;
    const int64_t local = Time::UtcSeconds() + Time::ZoneOffset();
    // Integer division rounds towards zero, so times before the epoch need the shift to round
    // down. For local = -1 the day is -86400 / 86400 = -1 and the second becomes 86399, which is
    // 23:59:59 of the day before; plain division would give day 0 and a negative second.
    const int64_t days = local >= 0 ? local / secondsPerDay : (local - secondsPerDay + 1) / secondsPerDay;
    CivilTime time = CivilTime::FromDays(days);
    const int64_t second = local - days * secondsPerDay;
    time.hour = int(second / 3600);
    time.minute = int(second / 60 % 60);
    time.second = int(second % 60);
    return time;
}

// Every label of the window, so that the font has their glyphs from the first frame.
constexpr const char* windowLabels =
    "#新文件试玩新建加载保存另存为覆盖保存全部(显)(隐)层清空全部组数字键换层宽高确认层数:目标匹配不匹配总数:目标数:"
    "布局预览关卡:关卡预览布局:预览:试玩:试玩关卡列表花色:关闭返回确定取消关卡不能为0确定要新建吗？关卡在1到18之间"
    "没有配置文件写不进去打开读不出来，画面保持不变计算数据:难度:信息:id花色测试关卡能否通过从到开始跑关跑完了";

bool Button(const std::string& label) {
    return DebugPanels::Button(label);
}

// Keeps the next button on this row while it fits.
void NextOnRow(const std::string& nextLabel) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The third argument leaves out everything from "##" on, so an id suffix in the label does not
    // widen the button. The padding counts on both sides, as ImGui adds it around the text.
    const float next = ImGui::CalcTextSize(nextLabel.c_str(), nullptr, true).x + style.FramePadding.x * 2;
    // The limit follows from the widest size that DrawMainMenu allows its window: on a display of
    // 1280 with a padding of 8 it is 1280 - 350 - 8 = 922. A button that would end beyond it
    // starts a new row.
    const float right = ImGui::GetIO().DisplaySize.x - leftPanelMargin - style.WindowPadding.x;
    if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + next <= right)
        ImGui::SameLine();
}

} // namespace

// M3EditorDebugger

void M3EditorDebugger::Describe(Description<M3EditorDebugger>& description) {
    description.Field("enable", &M3EditorDebugger::enable)
        .Field("manager", &M3EditorDebugger::manager)
        .Field("collider2D", &M3EditorDebugger::collider2D)
        .Field("boundsRenderer", &M3EditorDebugger::boundsRenderer)
        .Field("widthRenderer", &M3EditorDebugger::widthRenderer)
        .Field("heightRenderer", &M3EditorDebugger::heightRenderer);
}

// Widths are set once; OnFrame replaces only the points. Each renderer may be left unassigned, and
// its lines are then left out.
void M3EditorDebugger::OnStarted() {
    if (boundsRenderer)
        boundsRenderer->width = boundsWidth;
    for (const Handle<LineRenderer>& line : {widthRenderer, heightRenderer})
        if (line)
            line->width = gridWidth;
}

// Computes three polylines centred on the origin: the outline, the upright lines and the level
// lines, the last two half a cell apart. Each grid is one unbroken line, since a renderer takes a
// single list of points.
std::array<std::vector<Vec3>, 3> M3EditorDebugger::Lines(int w, int h, Vec3 scale) {
    const float hx = scale.x * float(w) / 2;
    const float hy = scale.y * float(h) / 2;
    const float cx = scale.x / 2;
    const float cy = scale.y / 2;
    std::array<std::vector<Vec3>, 3> lines;
    // The first corner is repeated at the end to close the rectangle.
    lines[0] = {{hx, hy, 0}, {hx, -hy, 0}, {-hx, -hy, 0}, {-hx, hy, 0}, {hx, hy, 0}};
    // Each step writes four points, and its first is the last of the step before, so 2w steps need
    // 3 * 2w + 1 points. A width of 2 gives 4 steps and 13 points, the last at index 12. A
    // negative size gives an empty list, and the loop does not run.
    lines[1].resize(size_t(std::max(0, 6 * w + 1)));
    for (int k = 0; k < 2 * w; ++k) {
        const size_t at = 3 * size_t(k);
        // A step goes up one line, across the top and down the next. With w = 2 and scale 1, step
        // 0 runs from x = -1 to x = -0.5, and step 1 begins at -0.5 again.
        lines[1][at] = {cx * float(k) - hx, -hy, 0};
        lines[1][at + 1] = {cx * float(k) - hx, hy, 0};
        lines[1][at + 2] = {cx * float(k + 1) - hx, hy, 0};
        lines[1][at + 3] = {cx * float(k + 1) - hx, -hy, 0};
    }
    lines[2].resize(size_t(std::max(0, 6 * h + 1)));
    for (int k = 0; k < 2 * h; ++k) {
        const size_t at = 3 * size_t(k);
        lines[2][at] = {-hx, hy - cy * float(k), 0};
        lines[2][at + 1] = {hx, hy - cy * float(k), 0};
        lines[2][at + 2] = {hx, hy - cy * float(k + 1), 0};
        lines[2][at + 3] = {-hx, hy - cy * float(k + 1), 0};
    }
    return lines;
}

void M3EditorDebugger::OnFrame() {
    const std::array<Handle<LineRenderer>, 3> renderers{boundsRenderer, widthRenderer, heightRenderer};
    if (!enable || !manager) {
        // A renderer keeps the points it was given, so they must be emptied, or the last grid
        // would stay on screen after switching off.
        for (const Handle<LineRenderer>& line : renderers)
            if (line)
                line->points.clear();
        return;
    }
    const Vec3 scale = GetObject()->WorldScale();
    // The collider takes the size in cells, without the scale, while the lines multiply by the
    // object's world scale. Both are read from the manager each frame, so a changed board size
    // needs no call to this component.
    if (collider2D)
        collider2D->size = {float(manager->width), float(manager->height)};
    const auto lines = Lines(manager->width, manager->height, scale);
    for (size_t i = 0; i < renderers.size(); ++i)
        if (renderers[i])
            renderers[i]->points = lines[i];
}

// HeGizmosCircle

void HeGizmosCircle::Describe(Description<HeGizmosCircle>& description) {
    description.Field("type", &HeGizmosCircle::type)
        .Field("m_Radius", &HeGizmosCircle::m_Radius)
        .Field("m_Theta", &HeGizmosCircle::m_Theta)
        .Field("m_inR", &HeGizmosCircle::m_inR)
        .Field("m_outR", &HeGizmosCircle::m_outR);
}

// Walks the angle from 0 up to, but not including, a full turn and returns points in the xz plane.
// A step of 0.1 gives 63 points, from 0 to 6.2; the start is not repeated, so a caller that wants
// a closed ring must join the ends.
std::vector<Vec3> HeGizmosCircle::DrawCicle(float r) const {
    // The lower bound keeps the loop finite when the step is zero or negative.
    const float step = std::max(m_Theta, 0.0001f);
    std::vector<Vec3> points;
    for (float a = 0; a < 2 * std::numbers::pi_v<float>; a += step)
        points.push_back({r * std::cos(a), 0, r * std::sin(a)});
    return points;
}

// M3EditorDialog

void M3EditorDialog::Describe(Description<M3EditorDialog>& description) {
    description.Base<ZComponentBase>()
        .Field("bgRoot", &M3EditorDialog::bgRoot)
        .Field("board", &M3EditorDialog::board)
        .Field("tempLevelLayout", &M3EditorDialog::tempLevelLayout)
        .Field("m_GameCamera", &M3EditorDialog::m_GameCamera);
}

Handle<M3EditorDialog> M3EditorDialog::Instance() {
    return Service<EditorWindow>().instance;
}

std::filesystem::path M3EditorDialog::LocalFolder() {
    return AppFolder() / "levels";
}

std::filesystem::path M3EditorDialog::LevelsFolder() {
    return AppFolder() / "Resources" / "Levels";
}

std::filesystem::path M3EditorDialog::LayoutsFolder() {
    return AppFolder() / "Resources" / "LeveLayout";
}

std::filesystem::path M3EditorDialog::TEMP_MAP() const {
    return AppFolder() / "erase_maps";
}

void M3EditorDialog::OnCreated() {
    Service<EditorWindow>().instance = this;
    std::error_code ignored;
    // A failure is ignored here because WriteText creates the folder again and reports when it
    // cannot write.
    std::filesystem::create_directories(LocalFolder(), ignored);
    manager = GetObject()->GetComponent<M3EditorManager>();
    if (manager)
        manager->SetWidthAndHeight(_mapSize.x, _mapSize.y);
    // Both flags start equal, so the settings are written only after the user changes the
    // checkbox.
    _numSwitchLayer = _lastNumSwitchLayer = Service<Settings>().GetInt(numSwitchKey, 0) != 0;
    m_Input = Match3Input();
}

void M3EditorDialog::OnStarted() {
    Service<Application>().frameRateCap = 60;
    // The game can bring the editor back by itself with this event. Only the mode changes then;
    // ReturnEdit, which asks the game to end, is not called.
    GetEventComp().Listen<GameEvents::GameToEditor>({this, [this]() { SetMode(EditorMode::Edit); }});
    InitLayerMenu();
    InitGroupMenu();
    // A damaged working copy is logged and the template stands in, so that the editor still opens.
    const std::optional<std::string> last = ReadFileText(LocalFolder() / lastLayoutName);
    if (!last || !Load(*last)) {
        if (last)
            Log::Error("the editor's working copy is damaged; the template layout is shown instead");
        Load(tempLevelLayout);
    }
    _inited = true;
    // Every exception logged from now on goes to the error log as well, the last one replacing the one before.
    Service<EditorWindow>().logObserver =
        Log::AddObserver([window = Handle<M3EditorDialog>(this)](const Log::Entry& entry) {
            // The thread is checked before the handle, so entries from other threads leave without
            // touching the window. The handle is empty once the window is gone, which covers an
            // entry that arrives late.
            if (entry.severity != Log::Severity::Exception || !FrameLoop::IsMainThread() || !window)
                return;
            window->HandleException(
                entry.text, fmt::format("{0}:{1} ({2})", entry.where.File(), entry.where.Line(), entry.where.Member()),
                static_cast<int>(entry.severity));
        });
    Service<DebugPanels>().UseGlyphs(windowLabels);
    // Black labels on light panels, as designers know the editor.
    ImGui::StyleColorsLight();
    Service<DebugPanels>().build.AddListener({this, &M3EditorDialog::OnGUI});
}

void M3EditorDialog::OnDestroyed() {
    EditorWindow& window = Service<EditorWindow>();
    // If a newer window has taken over the record, its instance and log hook must survive the end
    // of this one.
    if (window.instance.Get() != this)
        return;
    window.instance = nullptr;
    if (window.logObserver)
        Log::RemoveObserver(*window.logObserver);
    window.logObserver.reset();
}

// Replaces the board with the layout in the text. True means that the text could be parsed; an
// exception while the board is being filled is logged and does not change the result, so OnStarted
// falls back to the template only for text that cannot be parsed.
bool M3EditorDialog::Load(const std::string& mapJson) {
    const Ref<M3LevelLayout> layout = M3LevelLayout::Parse(mapJson, "editor layout");
    if (!layout) {
        ShowTip("布局文件读不出来，画面保持不变", {});
        return false;
    }
    // Clearing waits until parsing has succeeded; done earlier, a damaged file would cost the user
    // the board on screen.
    Clear();
    try {
        manager->initMap(*layout, _layerMax);
    } catch (const std::exception& error) {
        Log::Exception(error);
    }
    // The size in the window's fields is applied after the filling, so that the fields and the
    // board agree.
    manager->SetWidthAndHeight(_mapSize.x, _mapSize.y);
    return true;
}

void M3EditorDialog::NewBoard() {
    // Without a name, the next "保存" asks for a path instead of overwriting the file of the
    // previous board.
    _fileName.clear();
    Clear();
    // A new board gets its empty layers back, so that tiles can be placed at once.
    manager->MaxLayerCount(_layerMax);
    RefreshShow();
}

void M3EditorDialog::Clear() {
    manager->Clear();
}

M3LevelLayout M3EditorDialog::LevelLayout() const {
    return manager->GetLevelLayout(false);
}

std::string M3EditorDialog::LevelLayoutToJson() const {
    return LevelLayout().ToJson().dump();
}

bool M3EditorDialog::SaveCheck() {
    return true;
}

bool M3EditorDialog::WriteLayout(const std::filesystem::path& path) {
    return WriteText(path, LevelLayoutToJson());
}

// Writes the text over whatever the path held, creating missing folders first. On failure it logs,
// shows a tip and returns false, so callers need only stop.
bool M3EditorDialog::WriteText(const std::filesystem::path& path, const std::string& text) {
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << text;
    stream.close();
    // Checked after the close, because buffered text may fail to reach the disk only then. A file
    // that could not be opened ends up here as well, since the stream stays in its failed state.
    if (!stream) {
        Log::Exception(std::runtime_error("could not write " + path.string()));
        ShowTip("文件写不进去: " + path.string(), {});
        return false;
    }
    return true;
}

void M3EditorDialog::Save2Local() {
    // The stamp is accurate to the second, so two saves within one second share a name and the
    // later replaces the earlier.
    const std::string stamp = FormatCivil(LocalNow(), "yyyyMMddHHmmss");
    const std::filesystem::path path = LocalFolder() / ("tmp_" + stamp + ".json");
    Log::Info("level save 2 local path: " + path.string());
    // The copy for the next start is replaced only after the stamped one was written, so a failure
    // there, such as a full disk, leaves the last good copy alone.
    if (!WriteLayout(path))
        return;
    WriteLayout(LocalFolder() / lastLayoutName);
    Log::Info("save sucessfully at " + path.string());
}

// Finds the configuration row of a level in two steps: level to configuration id, then id to row.
// The id is written to group even when no row has it, and the result is then null, which callers
// must check. The count map is needed by the call and dropped.
Ref<LevelRow> M3EditorDialog::RowOfLevel(int level, int& group) {
    std::map<int32_t, int32_t> groupCount;
    group = LevelDataModel::Instance().GetLevelConfigId(level, groupCount);
    return Config::Table<Config::LevelConfigConfig>::FindBy_Id(group);
}

void M3EditorDialog::PlayTestFromMenu() {
    if (!SaveCheck())
        return;
    if (_preLevel == 0) {
        ShowTip("关卡不能为0", {});
        return;
    }
    // Both members are replaced even when the lookup fails, so the information panel follows the
    // last level asked for.
    _preConfig = RowOfLevel(_preLevel, _preGroup);
    if (!_preConfig) {
        ShowTip(fmt::format("关卡{0}没有配置", _preLevel), {});
        return;
    }
    SetMode(EditorMode::Play);
    M3LevelLayout layout = LevelLayout();
    layout.levelConfigId = _preConfig->Id;
    PlayGame(std::move(layout));
}

// Starts from a row picked in the list, so no level lookup takes place. The row's difficulty
// replaces the typed one, unlike the start from the menu, and the board on screen is played, not
// the layout file that the list was filtered by.
void M3EditorDialog::PlayTestRow(Ref<LevelRow> row) {
    CloseListLater();
    SetMode(EditorMode::Play);
    M3LevelLayout layout = LevelLayout();
    _preConfig = row;
    layout.levelConfigId = row->Id;
    _preDifficulty = row->Difficulty;
    PlayGame(std::move(layout));
}

void M3EditorDialog::PlayGame(M3LevelLayout data) {
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->ClearDialogs();
    // This saves the board as the manager holds it; the configuration id that the callers put into
    // data goes to the game but not into the file.
    Save2Local();
    // Zero means that no difficulty was chosen. With 0 in the field and 7 in the row the game gets
    // 7, while a typed 5 is kept. The value stays in the field for later games.
    if (_preDifficulty == 0 && _preConfig)
        _preDifficulty = _preConfig->Difficulty;
    GetEventComp().Send(GameEvents::Tile::EditorTileStartGame::Create(
        _preLevel, MakeRef<M3LevelLayout>(std::move(data)), _preDifficulty));
}

void M3EditorDialog::ReturnEdit() {
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->ClearDialogs();
    GetEventComp().Send<GameEvents::Tile::TileEndGame>();
}

// Switches everything that tells editing from playing: the touch flag read by OnFrame, the
// background, the collider, the board, and the mode by which OnGUI picks its panels. It starts or
// ends no game; PlayGame and ReturnEdit send those events.
void M3EditorDialog::SetMode(EditorMode mode) {
    _mode = mode;
    _touchable = mode == EditorMode::Edit;
    const bool edit = mode == EditorMode::Edit;
    if (bgRoot)
        bgRoot->SetActive(edit);
    if (const Handle<BoxCollider2D> collider = GetObject()->GetComponent<BoxCollider2D>())
        collider->SetEnabled(edit);
    if (board)
        board->GetObject()->SetActive(edit);
}

// There is room for one tip. A second call before the first is confirmed replaces its text and its
// callback, and the first callback is then never run.
void M3EditorDialog::ShowTip(const std::string& tip, Callback<void(bool)> callback) {
    _showTip = true;
    _tipCallback = std::move(callback);
    _tipStr = tip;
    // A tip can carry file paths, whose characters are not among the fixed labels.
    Service<DebugPanels>().UseGlyphs(tip);
}

void M3EditorDialog::RefreshShow() {
    for (int i = 0; i < _layerMenu.count(); ++i)
        manager->ChangeLayerActive(_layerMenu.GetId(i), _layerMenu.IsSelected(i));
}

// Makes the layer current and visible. It sets the flag instead of flipping it, so a key held over
// several frames leaves the same state. Numbers beyond the menu are ignored.
void M3EditorDialog::NumKeyChangeLayer(int index) {
    if (index < 0 || index >= _layerMenu.count())
        return;
    _layerMenu.currentIndex = index;
    _layerMenu.GetItem(index).selected = true;
    RefreshShow();
}

// Gives the half cell under a screen position, counted from the board's lower left corner, and
// whether the board was hit at all. A miss returns -1 for both parts, so callers should go by the
// flag.
std::pair<IntVec2, bool> M3EditorDialog::GetTouchCoordinate(Vec2 position) const {
    if (!m_GameCamera || !board || !board->collider2D)
        return {{-1, -1}, false};
    const Vec3 world = m_GameCamera->ScreenToWorld(position);
    if (!board->collider2D->OverlapPoint(Vec2(world)))
        return {{-1, -1}, false};
    const Vec3 p = GetObject()->WorldToLocal(world);
    const Vec3 s = board->GetObject()->WorldScale();
    const float w = float(_mapSize.x);
    const float h = float(_mapSize.y);
    // Half the board is added to move the origin from the centre to the corner, then half a cell
    // is the unit. With a size of 8 by 8 and scale 1, the centre gives (0 + 4) / 0.5 = 8 on both
    // axes, and the corner at -4 gives 0.
    return {{int(std::floor((p.x + s.x / 2 * w) / (s.x / 2))), int(std::floor((p.y + s.y / 2 * h) / (s.y / 2)))}, true};
}

std::pair<Vec2, bool> M3EditorDialog::GetCellCoordinate(Vec2 mousePosition) const {
    const auto [halfCell, hit] = GetTouchCoordinate(mousePosition);
    if (!hit)
        return {{-1, -1}, false};
    // The board is twice its size in half cells, so this point lies at its middle, one half cell
    // to the left. On an 8 by 8 board it is (7, 8), and half cell (8, 8) becomes cell (0.5, 0); x
    // runs from -3.5 to 4 and y from -4 to 3.5.
    const IntVec2 boardTopLeftCornerCoordinate{_mapSize.x - 1, _mapSize.y};
    return {{float(halfCell.x - boardTopLeftCornerCoordinate.x) / 2,
             float(halfCell.y - boardTopLeftCornerCoordinate.y) / 2},
            true};
}

void M3EditorDialog::HandleException(const std::string& condition, const std::string& stackTrace, int type) {
    if (type != static_cast<int>(Log::Severity::Exception))
        return;
    const std::filesystem::path path = AppFolder() / errorLogName;
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    {
        // The temporary stream closes at the end of this statement, so the text is complete on
        // disk before the file is opened for the designer.
        std::ofstream(path, std::ios::binary) << condition << "\n" << stackTrace;
    }
    // The designer sees the error at once, in the desktop's program for text files.
    OpenFile(path);
}

// Rebuilds both layer menus from the layer count. Labels count from 1 and ids from 0, so "1层"
// stands for layer 0. The old choice and visibility flags are dropped with the old entries.
void M3EditorDialog::InitLayerMenu() {
    _layerMenu = {};
    _deleteMenu = {};
    for (int i = 0; i < _layerMax; ++i) {
        _layerMenu.Add(fmt::format("{0}层", i + 1), i, true);
        _deleteMenu.Add(fmt::format("清空{0}层", i + 1), i, true);
    }
}

void M3EditorDialog::InitGroupMenu() {
    _groupMenu = {};
    for (int g = 0; g < _groupMax; ++g)
        _groupMenu.Add(fmt::format("{0}组", g), g, true);
}

// Runs the levels between the two fields as a routine over later frames and calls back when the
// run is done.
void M3EditorDialog::TestLevels(Action callback) {
    StartRoutine(RunLevel(std::move(callback)));
}

Routine M3EditorDialog::RunLevel(Action callback) {
    ZMatch3::ZBotBatchRun run;
    run.folder = FolderSetting(levelPathsKey, LevelsFolder());
    run.from = _currentLevel;
    run.to = _endLevel;
    // The start field doubles as a progress display: it moves to each level reached, so after a
    // run it no longer holds the level the run began with.
    run.reached = {this, [this](int32_t level) { _currentLevel = level; }};
    run.done = {this, [callback](std::string report) {
                    Log::Info("batch run: " + report);
                    callback();
                }};
    return ZMatch3::ZBotBatchRun::Run(std::move(run));
}

Json M3EditorDialog::LevelData() const {
    Json data = Json::object();
    for (const auto& row : Config::Table<Config::LevelCountConfig>::Rows()) {
        std::map<int32_t, int32_t> groupCount;
        // JSON object keys are text, hence the conversion. Each row gets a fresh count map, so
        // nothing carries over from one level to the next.
        data[std::to_string(row->LevelCount)] =
            LevelDataModel::Instance().GetLevelConfigId(row->LevelCount, groupCount);
    }
    return data;
}

void M3EditorDialog::ExportLevelData() {
    const Json data = LevelData();
    Log::Info(data.dump());
    // The answer arrives in a later frame, when this method has long returned, so the data is
    // captured by copy.
    AskForFile("保存", AppFolder() / "关卡.json", false, {this, [this, data](std::filesystem::path path) {
                                                              if (!WriteText(path, data.dump()))
                                                                  return;
                                                              _fileName = path.filename().string();
                                                              _filePath = path.parent_path().string();
                                                          }});
}

void M3EditorDialog::ToggleMenu(ZMatch3Editor::GuiList<int>& list) {
    for (int i = 0; i < list.count(); ++i) {
        auto& item = list.GetItem(i);
        Service<DebugPanels>().UseGlyphs(item.name);
        if (i > 0)
            NextOnRow(item.name);
        ImGui::SetNextItemWidth(100);
        ImGui::Checkbox((item.name + "##toggle" + std::to_string(i)).c_str(), &item.selected);
    }
}

void M3EditorDialog::ToolBarMenu(ZMatch3Editor::GuiList<int>& list) {
    for (int i = 0; i < list.count(); ++i) {
        if (i > 0)
            NextOnRow(list.names[size_t(i)]);
        // Remembered before the button is drawn, because a click changes the current index;
        // testing it again afterwards could pop a colour that was never pushed, or leave one on
        // the stack. DrawLayerRows uses the same pattern.
        const bool current = i == list.currentIndex;
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, green);
        if (Button(list.names[size_t(i)] + "##bar" + std::to_string(i)))
            list.currentIndex = i;
        if (current)
            ImGui::PopStyleColor();
    }
}

void M3EditorDialog::GUIItemGen(EditorItemBooster& menu) {
    const char* marks[] = {"白", "绿", "红"};
    for (int i = 0; i < 3; ++i) {
        if (i > 0)
            ImGui::SameLine();
        if (Button(std::string(marks[i]) + "##mark"))
            menu.selectedIndex = i;
    }
    for (std::string* weight : {&menu.normalWeight, &menu.special1Weight, &menu.special2Weight}) {
        // The copy adds no terminator, so the zeroed buffer provides it, and at most 15 characters
        // are shown.
        char buffer[16] = {};
        weight->copy(buffer, sizeof buffer - 1);
        ImGui::SetNextItemWidth(100);
        // The three inputs share one label; the address of each text gives each its own id,
        // without which ImGui would treat them as one.
        ImGui::PushID(weight);
        if (ImGui::InputText("##weight", buffer, sizeof buffer))
            *weight = buffer;
        ImGui::PopID();
        ImGui::SameLine();
    }
    ImGui::NewLine();
}

Routine M3EditorDialog::CheckAllLevel() {
    co_await NextFrame();
    _isChecking = false;
}

void M3EditorDialog::SetLayerMax(int count) {
    // A count below one would leave no layer to place on.
    if (count < 1)
        return;
    // Both counts move together, so the comparison in DrawInformation comes out equal until
    // another number is typed. The menus are rebuilt last, from the new count.
    _layerMax = count;
    _lastLayerMax = count;
    manager->MaxLayerCount(_layerMax);
    InitLayerMenu();
}

void M3EditorDialog::LoadFile(const std::filesystem::path& path) {
    // Reading and parsing fail separately: an unreadable file leaves the remembered folder as it
    // was, while a damaged one still changes it and is reported by Load.
    const std::optional<std::string> text = ReadFileText(path);
    if (!text) {
        ShowTip("文件打不开: " + path.string(), {});
        return;
    }
    // Only the folder is kept: "保存" still writes the current file, whose name the menu shows.
    Service<Settings>().SetString(levelPathsKey, path.parent_path().string());
    Load(*text);
}

void M3EditorDialog::ApplyLevelPreview() {
    if (_preLevel < firstPreviewLevel || _preLevel > lastPreviewLevel) {
        // This method runs in each drawn frame while the preview is ticked. Without the check it
        // would replace an open tip every frame, and with it the callback of a question still
        // waiting, such as the one for a new board.
        if (!_showTip)
            ShowTip("关卡在1到18之间", {});
        return;
    }
    const Ref<LevelRow> row = RowOfLevel(_preLevel, _preGroup);
    _preConfig = row;
    // A level without a row keeps the layout shown.
    if (row)
        _preLayout = row->Layout;
}

// Looks for the layout in the chosen folder first and takes the game's own asset only when there
// is no readable file, so a layout saved with "覆盖保存" is the one previewed.
void M3EditorDialog::PreviewLayout() {
    const std::filesystem::path file =
        FolderSetting(layoutPathsKey, LayoutsFolder()) / (std::to_string(_preLayout) + ".json");
    std::optional<std::string> text = ReadFileText(file);
    if (!text)
        text = AssetManager::Instance()->LoadText(fmt::format("Assets/Arts/LeveLayout/{0}.json", _preLayout));
    Load(*text);
}

void M3EditorDialog::CloseListLater() {
    ComponentExt::Delay(*this, listCloseDelay, {this, [this]() { _showLevelList = false; }});
}

// Taps and keys

bool M3EditorDialog::GuiHasPointer() const {
    return Service<DebugPanels>().Covers(Vec2(m_Input.CurInput));
}

void M3EditorDialog::OnFrame() {
    if (!_touchable || _showTip || _showLevelList || _fileChoice)
        return;
    HandleTaps();
    HandleNumberKeys();
}

void M3EditorDialog::HandleTaps() {
    if (!m_Input.HasInput() || GuiHasPointer())
        return;
    const auto [cell, hit] = GetCellCoordinate(Vec2(m_Input.CurInput));
    // Holding Ctrl keeps a tap from placing a tile. An empty layer menu has no current entry whose
    // id could be used below.
    if (!hit || Service<Input>().IsKeyHeld(Key::Ctrl) || _layerMenu.count() == 0)
        return;
    // The manager takes hundredths of a cell as whole numbers: cell (0.5, 0) is passed as (50, 0).
    // Cells come in halves, so the cut loses nothing.
    manager->AddItem(_layerMenu.GetId(), {int(std::trunc(cell.x * 100)), int(std::trunc(cell.y * 100))},
                     _groupMenu.currentIndex);
}

void M3EditorDialog::HandleNumberKeys() {
    // While a text field has the keyboard, digits belong to it and must not change the layer.
    if (!_numSwitchLayer || ImGui::GetIO().WantTextInput)
        return;
    const Input& input = Service<Input>();
    for (int digit = 0; digit <= 9; ++digit) {
        if (!input.IsKeyHeld(static_cast<Key>(static_cast<int>(Key::Digit0) + digit)))
            continue;
        // The keys follow their order on the keyboard: 1 is entry 0, 9 is entry 8, and 0 is entry
        // 9, the tenth layer. The loop stops at the first key held, so with several held the
        // lowest digit counts.
        const int entry = digit == 0 ? 9 : digit - 1;
        if (entry < _layerMenu.count())
            NumKeyChangeLayer(entry);
        return;
    }
}

// Drawing

void M3EditorDialog::NumberField(const char* id, int& value, float width) {
    std::string& text = _fieldTexts[id];
    const ImGuiID widget = ImGui::GetID(id);
    // Only a field that is not being typed in is refreshed from the value. This undoes an
    // unfinished entry once the user leaves it and shows changes made elsewhere, as with the two
    // level fields that share one number.
    if (ImGui::GetActiveID() != widget)
        text = std::to_string(value);
    char buffer[32] = {};
    text.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(width);
    const bool edited = ImGui::InputText(id, buffer, sizeof buffer);
    Service<DebugPanels>().NoteItem(std::string("field") + id);
    if (edited) {
        text = buffer;
        if (const std::optional<int> number = WholeNumber(text))
            value = *number;
    }
}

// Only stores the question; DrawFileChoice asks it in this or later frames and runs the callback
// after a valid answer. The callback must therefore own what it captures, and a new question
// replaces one still open.
void M3EditorDialog::AskForFile(std::string title, std::filesystem::path suggestion, bool mustExist,
                                Callback<void(std::filesystem::path)> chosen) {
    _fileChoice = FileChoice{std::move(title), suggestion.string(), mustExist, std::move(chosen)};
}

void M3EditorDialog::OnGUI() {
    if (!_inited)
        return;
    // A pending tip, list or file question is not drawn during play but stays pending, so a tip
    // about a failed save at the start of a game appears after the return.
    if (_mode == EditorMode::Play) {
        DrawPlayBar();
        return;
    }
    DrawMainMenu();
    DrawInformation();
    if (_showTip)
        DrawTip();
    if (_showLevelList)
        DrawLevelList();
    if (_fileChoice)
        DrawFileChoice();
}

void M3EditorDialog::DrawPlayBar() {
    // The bottom-left corner is the one that the level's HUD leaves free.
    ImGui::SetNextWindowPos({0, ImGui::GetIO().DisplaySize.y}, ImGuiCond_Always, {0, 1});
    ImGui::Begin("##play", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    if (Button("返回")) {
        SetMode(EditorMode::Edit);
        ReturnEdit();
    }
    ImGui::End();
}

void M3EditorDialog::DrawMainMenu() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({0, 0});
    ImGui::SetNextWindowSizeConstraints({0, 0}, {screen.x - leftPanelMargin, screen.y});
    ImGui::Begin("##main", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    Service<DebugPanels>().UseGlyphs(_fileName);
    // Passing the name as an argument, not as the format, keeps a percent sign in a file name from
    // being read as a placeholder.
    ImGui::TextColored({0, 0, 0, 1}, "%s", _fileName.empty() ? "#新文件" : _fileName.c_str());
    ImGui::SameLine();
    if (Button("试玩"))
        PlayTestFromMenu();
    ImGui::SameLine();
    if (Button("新建"))
        ShowTip("确定要新建吗？", {this, [this](bool) { NewBoard(); }});
    ImGui::SameLine();
    if (Button("加载"))
        AskForFile("加载", FolderSetting(levelPathsKey, LevelsFolder()) / (_fileName.empty() ? "temp.json" : _fileName),
                   true, {this, [this](std::filesystem::path path) { LoadFile(path); }});
    ImGui::SameLine();
    if (Button("保存")) {
        // With no complete path for the current file, the button asks for one; otherwise it writes
        // straight to it.
        if (_fileName.empty() || _filePath.empty()) {
            if (SaveCheck())
                AskForFile("保存", FolderSetting(levelPathsKey, LevelsFolder()) / "temp.json", false,
                           {this, [this](std::filesystem::path path) {
                                Service<Settings>().SetString(levelPathsKey, path.parent_path().string());
                                // The path becomes the current file only after a successful write,
                                // so after a failure the next "保存" asks again. The folder is
                                // remembered either way.
                                if (WriteLayout(path)) {
                                    _fileName = path.filename().string();
                                    _filePath = path.parent_path().string();
                                }
                            }});
        } else if (SaveCheck()) {
            const std::filesystem::path path = std::filesystem::path(_filePath) / _fileName;
            if (WriteLayout(path))
                Log::Info("save sucessfully at " + path.string());
        }
    }
    ImGui::SameLine();
    // Writes a copy only: neither the current file nor the remembered folder changes.
    if (Button("另存为") && SaveCheck())
        AskForFile("保存", LevelsFolder() / "Level.json", false,
                   {this, [this](std::filesystem::path path) { WriteLayout(path); }});
    ImGui::SameLine();
    // Suggests the file of the layout number in the right panel, so number 12 proposes 12.json.
    // The confirmed folder is stored under the layouts' own key, from which PreviewLayout reads.
    if (Button("覆盖保存") && SaveCheck())
        AskForFile("覆盖保存", FolderSetting(layoutPathsKey, LayoutsFolder()) / (std::to_string(_preLayout) + ".json"),
                   false, {this, [this](std::filesystem::path path) {
                               Service<Settings>().SetString(layoutPathsKey, path.parent_path().string());
                               WriteLayout(path);
                           }});
    DrawLayerRows();
    ImGui::End();
}

void M3EditorDialog::DrawLayerRows() {
    ImGui::Separator();
    // The label tells what the last press did to all layers. Switching a single layer leaves it as
    // it is, so it need not match each entry below.
    if (Button(_showAllLayer ? "全部(显)" : "全部(隐)")) {
        _showAllLayer = !_showAllLayer;
        _layerMenu.SetAllSelected(_showAllLayer);
        RefreshShow();
    }
    for (int i = 0; i < _layerMenu.count(); ++i) {
        const auto& item = _layerMenu.items[size_t(i)];
        const bool current = i == _layerMenu.currentIndex;
        const std::string label = item.name + (item.selected ? "(显)" : "(隐)") + "##layer" + std::to_string(i);
        // Called for the first entry too, which continues the row of the button before the loop;
        // the group row further down skips it for its first entry and so starts on a new line.
        NextOnRow(label);
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, green);
        const bool clicked = Button(label);
        if (current)
            ImGui::PopStyleColor();
        // One click both flips the layer's visibility and makes it current, so the current layer
        // can be a hidden one. The number keys, by contrast, always show the layer they choose.
        if (clicked) {
            _layerMenu.GetItem(i).selected = !_layerMenu.IsSelected(i);
            _layerMenu.currentIndex = i;
            RefreshShow();
        }
    }
    if (Button("清空全部"))
        manager->ClearAllLayerItem();
    for (int i = 0; i < _deleteMenu.count(); ++i) {
        const std::string label = fmt::format("{0}({1})##clear{2}", _deleteMenu.items[size_t(i)].name,
                                              manager->GetLayerItemNum(_deleteMenu.GetId(i)), i);
        NextOnRow(label);
        if (Button(label)) {
            _deleteMenu.currentIndex = i;
            manager->ClearLayerItem(_deleteMenu.GetId(i));
        }
    }
    for (int i = 0; i < _groupMenu.count(); ++i) {
        if (i > 0)
            NextOnRow(_groupMenu.names[size_t(i)]);
        const bool current = i == _groupMenu.currentIndex;
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, green);
        const bool clicked = Button(_groupMenu.names[size_t(i)] + "##group");
        if (current)
            ImGui::PopStyleColor();
        if (clicked) {
            _groupMenu.currentIndex = i;
            Log::Info("选中组" + std::to_string(_groupMenu.GetId(i)));
        }
    }
}

void M3EditorDialog::DrawInformation() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x - rightPanelWidth, 0});
    ImGui::SetNextWindowSize({rightPanelWidth, screen.y});
    ImGui::Begin("##info", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    const bool switched = ImGui::Checkbox("数字键换层", &_numSwitchLayer);
    Service<DebugPanels>().NoteItem("数字键换层");
    if (switched && _numSwitchLayer != _lastNumSwitchLayer) {
        _lastNumSwitchLayer = _numSwitchLayer;
        Service<Settings>().SetInt(numSwitchKey, _numSwitchLayer ? 1 : 0);
    }
    ImGui::Text("宽");
    ImGui::SameLine();
    // Typing changes the window's size at once, but the manager hears of it only with "确认" or the
    // next loaded layout.
    NumberField("##width", _mapSize.x, 50);
    ImGui::SameLine();
    ImGui::Text("高");
    ImGui::SameLine();
    NumberField("##height", _mapSize.y, 50);
    ImGui::SameLine();
    if (Button("确认"))
        manager->SetWidthAndHeight(_mapSize.x, _mapSize.y);
    ImGui::Text("层数:");
    ImGui::SameLine();
    // A copy is edited so that SetLayerMax decides whether the number is taken. A rejected 0 is
    // gone in the next frame, because the copy starts from the valid count again.
    int typed = _layerMax;
    NumberField("##layers", typed, 100);
    // A new count takes effect at each keystroke, not on leaving the field: typing 12 sets one
    // layer first and then twelve.
    if (typed != _lastLayerMax)
        SetLayerMax(typed);

    const int total = manager->AllItemNum();
    // Tiles are counted in threes: 30 tiles match and make 10 targets, while 31 do not match
    // although the division below still shows 10. An empty board counts as matching.
    allRight = total % 3 == 0;
    ImGui::PushStyleColor(ImGuiCol_Button, allRight ? matchColour : mismatchColour);
    ImGui::Button(allRight ? "目标匹配" : "目标不匹配", {rightPanelWidth - 20, 0});
    ImGui::PopStyleColor();
    ImGui::Text("总数:%d", total);
    ImGui::Text("目标数:%d", total / 3);

    ImGui::Separator();
    ImGui::Text("布局预览");
    ImGui::Text("关卡:");
    ImGui::SameLine();
    const bool ticked = ImGui::Checkbox("关卡预览", &_isLevelPre);
    Service<DebugPanels>().NoteItem("关卡预览");
    if (ticked && _isLevelPre && !_lastIsLevelPre) {
        _lastIsLevelPre = true;
        // Level 0 lies outside the accepted range of 1 to 18, so ticking the box with no level
        // chosen would bring up the range tip at once.
        if (_preLevel == 0)
            _preLevel = 1;
    }
    if (_isLevelPre) {
        ImGui::SameLine();
        NumberField("##level", _preLevel, 100);
        // Applied every frame, so the layout number below follows the level while the box is
        // ticked, and a number typed there gives way to the row's.
        ApplyLevelPreview();
    }
    ImGui::Text("布局:");
    ImGui::SameLine();
    NumberField("##layout", _preLayout, 100);
    if (Button("预览:"))
        PreviewLayout();
    ImGui::SameLine();
    if (Button("试玩:"))
        _showLevelList = true;
    ImGui::Separator();
    LevelPreview();
    ImGui::Separator();
    DrawBatchRun();
    ImGui::End();
}

void M3EditorDialog::LevelPreview() {
    ImGui::Text("关卡预览");
    if (Button("计算数据:"))
        ExportLevelData();
    ImGui::Text("关卡:");
    ImGui::SameLine(60);
    NumberField("##previewLevel", _preLevel, 100);
    ImGui::Text("难度:");
    ImGui::SameLine(60);
    NumberField("##previewDifficulty", _preDifficulty, 100);
    // The suffix gives this button an id of its own; "预览:" already stands in the same window.
    if (Button("预览:##level")) {
        _preConfig = RowOfLevel(_preLevel, _preGroup);
        // This preview reads the game's own asset for the row's layout and skips the folder that
        // PreviewLayout tries first. A level without a row leaves the board unchanged.
        if (_preConfig)
            Load(
                AssetManager::Instance()->LoadText(fmt::format("Assets/Arts/LeveLayout/{0}.json", _preConfig->Layout)));
    }
    ImGui::SameLine();
    if (Button("信息:"))
        _preConfig = RowOfLevel(_preLevel, _preGroup);
    // A level without a row has no facts to show.
    if (_preGroup > 0 && _preConfig) {
        ImGui::Text("id:%d", _preGroup);
        ImGui::Text("布局:%d", _preConfig->Layout);
        ImGui::Text("花色:%d", _preConfig->Difficulty);
    }
}

void M3EditorDialog::DrawBatchRun() {
    ImGui::Text("测试关卡能否通过");
    ImGui::Text("从");
    ImGui::SameLine(30);
    NumberField("##from", _currentLevel, 50);
    ImGui::SameLine();
    ImGui::Text("到");
    ImGui::SameLine();
    NumberField("##to", _endLevel, 50);
    if (Button("开始跑关"))
        TestLevels({this, [this]() { ShowTip("跑完了", {}); }});
}

void M3EditorDialog::DrawTip() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x / 2 - 200, screen.y / 2 - 80});
    ImGui::SetNextWindowSize({400, 200});
    ImGui::Begin("Tips", nullptr, ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::Dummy({0, 30});
    ImGui::TextWrapped("%s", _tipStr.c_str());
    ImGui::Dummy({0, 30});
    if (Button("OK"))
        ComponentExt::Delay(*this, listCloseDelay, {this, [this]() {
                                                        // The tip is closed and its callback taken out
                                                        // before the callback runs, since the callback may
                                                        // show a tip itself; clearing afterwards would wipe
                                                        // out the new one.
                                                        _showTip = false;
                                                        Callback<void(bool)> callback = std::move(_tipCallback);
                                                        _tipCallback = {};
                                                        callback(true);
                                                    }});
    ImGui::End();
}

void M3EditorDialog::DrawLevelList() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x / 2 - 200, screen.y / 2 - 80});
    ImGui::SetNextWindowSize({400, 300});
    ImGui::Begin("试玩关卡列表", nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    // The rows scroll in an area of their own, 220 high in a window of 300, so the close button
    // stays in view however many rows match.
    ImGui::BeginChild("##rows", {0, 220});
    for (const Ref<LevelRow>& row : Config::Table<Config::LevelConfigConfig>::Rows())
        if (row->Layout == _preLayout && Button(fmt::format("试玩: {0} 花色:{1}", row->Id, row->Difficulty)))
            PlayTestRow(row);
    ImGui::EndChild();
    if (Button("关闭"))
        CloseListLater();
    ImGui::End();
}

void M3EditorDialog::DrawFileChoice() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x / 2 - 300, screen.y / 2 - 60});
    ImGui::SetNextWindowSize({600, 120});
    ImGui::Begin((_fileChoice->title + "##file").c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    char buffer[1024] = {};
    // The text is cut at 1023 bytes, which leaves the last zero of the buffer as its end.
    _fileChoice->path.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(580);
    if (ImGui::InputText("##path", buffer, sizeof buffer))
        _fileChoice->path = buffer;
    Service<DebugPanels>().NoteItem("field##path");
    const bool ok = Button("确定");
    ImGui::SameLine();
    const bool cancel = Button("取消");
    // ImGui needs an End for each Begin, so the window is finished before any of the returns
    // below.
    ImGui::End();
    if (cancel) {
        _fileChoice.reset();
        return;
    }
    if (!ok)
        return;
    const std::filesystem::path path(_fileChoice->path);
    std::error_code ignored;
    // An empty path, a folder, or a missing file where one must exist leaves the question open for
    // another try, without a message.
    if (path.empty() || std::filesystem::is_directory(path, ignored) ||
        (_fileChoice->mustExist && !std::filesystem::exists(path, ignored)))
        return;
    // The question is removed before the callback runs, so that the callback may ask a new one
    // without having it erased. The callback is moved out first, as the reset would destroy it,
    // and the path was copied for the same reason.
    Callback<void(std::filesystem::path)> chosen = std::move(_fileChoice->chosen);
    _fileChoice.reset();
    chosen(path);
}

REGISTER_COMPONENT(M3EditorDebugger);
REGISTER_COMPONENT(HeGizmosCircle);
REGISTER_COMPONENT(M3EditorDialog);
