/*
 * Draws the match-3 level editor anew each frame from stored menu choices and typed texts, and
 * turns board touches into edits. The window opens with a default board, then loads the saved
 * working copy if there is one. Panels change the stored choices; a touch arrives as a game event,
 * and OnTouch reads those same choices to decide what the map controller places or removes. The
 * controller therefore has to exist before drawing starts. Play mode replaces the panels and
 * ignores editing touches.
 */
#include "tools/match3/ZEditorEraseDialog.h"

#include "core/scene/GameObjectUtils.h"
#include "events/Match3.h"
#include "platform/base/Application.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/DataFolder.h"
#include "platform/render/DebugPanels.h"
#include "platform/render/Screen.h"
#include "platform/scene/Description.h"
#include "platform/scene/SceneObject.h"
#include "tools/bot/ZBotAI.h"
#include "tools/editor/LogReceiver.h"
#include "tools/match3/ZEditorEraseMapBoard.h"
#include "tools/match3/ZEditorEraseMapController.h"
#include "ui/audio/ZAudioManager.h"

#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <imgui.h>
#include <imgui_internal.h>
#include <sstream>

namespace ZMatch3Editor {

namespace {

constexpr const char* lastLevelName = "last_level_config.json";
// The tile editor keeps its own working copy in the folder above, in a format of its own.
constexpr const char* workingCopyFolder = "match3";
// The left panel ends 350 pixels before the right edge and the right panel is 300 wide, which
// leaves a gap of 50: on a 1280-pixel screen the left one ends at 930 and the right one starts at
// 980.
constexpr float leftAreaMargin = 350;
constexpr float rightAreaWidth = 300;
// The board fills the left area below the file bar and the tool panel.
constexpr float boardTopMargin = 200;
constexpr float boardMargin = 10;
constexpr float tipDelay = 0.1f;
constexpr int groupsPerRow = 7;
// Wide enough that Toolbar breaks group rows by their number rather than at the panel's edge, as
// long as seven labels fit into it.
constexpr float fullRowWidth = 1000;
// One more than the number of pairs, because choice 0 stands for deleting.
constexpr int pairChoices = ZEditorEraseDialog::Default_WormHole_COUNT + 1;
const ImVec4 green{0.2f, 0.75f, 0.3f, 1};

// The one slot for the open window. OnCreated fills it and OnViewDestroyed empties it.
struct EditorWindow {
    Handle<ZEditorEraseDialog> instance;
};

// Every label of the window, so that the font has their glyphs from the first frame.
constexpr const char* windowLabels =
    "#新文件试玩新建加载保存另存为检查所有关卡基础掉落AI测试生成点神秘礼盒元素沙地藤蔓冰块蜂蜜木板泡泡传送门权重其它"
    "沙地1沙地2沙地3果酱扩散删除冰块1冰块2木板1层木板2层木板3层生成点+生成点-收集生成+收集生成-收集点+收集点-预埋道具"
    "田字消权重掉落物生成引导格子默认特殊起点终点格子普通元素合成元素能量炸弹收集品石头钻石灯泡汉诺塔彩虹蛋糕道具礼盒地"
    "毯包"
    "珠宝盒其他挖空穿透没元素随机蓝色黄色白色绿色红色紫色ABCDEF横消纵消炸弹同色消田字消蓝黄白绿红紫收集品123生成1-2"
    "勺子轮胎气球金币面包机蛋糕盘制冰机泡泡机藤蔓蜂蜜层最大掉落数量:白绿红添加宽高确认游戏模式步数时间游戏道具道具目标"
    "面包掉落物收集数量掉落阀值盆栽毛巾珠宝盒自动计算上移下移生成点列表特殊生成点未知竖消果冻(概率)OKNO返回自动手动"
    "正常模式跑步数模式计算次数胜率进度GO运行次数最大最小平均方差最长最短剩余shuff单元测试目录切换进度通过全部"
    "测试关卡能否通过从到增加开始跑关跑完了目录不存在选择单元测试的确定取消确定要新建吗？检查所有关卡会导致当前关卡未保"
    "存"
    "的数据丢失，确定要继续吗？神秘礼盒掉落权重配置不正确,全是0某个特殊掉落点的掉落的特殊元素数量不在0到之间"
    "制冰机下面有沙地或者果酱目标中有地毯但是盘面上却没有地毯或者地毯包数字格式不对宽在1到11之间，高在1到9之间"
    "关卡文件读不出来，画面保持不变文件写不进去：：";

// A file that cannot be opened gives nothing, which differs from an empty file, whose text is "".
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

// Keeps the next item on this row while it fits within the right edge.
void NextOnRow(const std::string& nextLabel, float right) {
    const ImGuiStyle& style = ImGui::GetStyle();
    // The label is measured without its "##" part, which is not drawn. With a padding of 5 and a
    // spacing of 6, a 50-pixel label after an item that ends at 200 needs 200 + 6 + 60 = 266.
    const float next = ImGui::CalcTextSize(nextLabel.c_str(), nullptr, true).x + style.FramePadding.x * 2;
    if (ImGui::GetItemRectMax().x + style.ItemSpacing.x + next <= right)
        ImGui::SameLine();
}

} // namespace

ZEditorEraseDialog::ZEditorEraseDialog() {
    // An invalid coordinate marks an end that has not been placed; OnTouchWormHole tests for it
    // before it removes an old end.
    for (auto& pair : wormHoles)
        pair = {ZCoordinate::invalid, ZCoordinate::invalid};
    _map_width = std::to_string(ZEraseDefine::DEFAULT_MAP_W);
    _map_height = std::to_string(ZEraseDefine::DEFAULT_MAP_H);
}

ZEditorEraseDialog::~ZEditorEraseDialog() = default;

void ZEditorEraseDialog::Describe(Description<ZEditorEraseDialog>& description) {
    description.Base<ZGameDialogBase>();
}

Handle<ZEditorEraseDialog> ZEditorEraseDialog::Instance() {
    return Service<EditorWindow>().instance;
}

Handle<ZEditorEraseDialog> ZEditorEraseDialog::Open() {
    const Handle<SceneObject> object = SceneObject::Create("ZEditorEraseDialog");
    // InitMap gives `mapArea` to the board's controller, so the area is set while the object is
    // still inactive.
    object->SetActive(false);
    const Handle<ZEditorEraseDialog> window = object->AddComponent<ZEditorEraseDialog>();
    // For a screen of 1280 by 720 the board area is 1280 - 350 - 20 = 910 wide and 720 - 200 - 10
    // = 510 high.
    const IntVec2 screen = Service<Screen>().Size();
    // Screen points count from the bottom-left.
    window->mapArea = {boardMargin, boardMargin, float(screen.x) - leftAreaMargin - 2 * boardMargin,
                       float(screen.y) - boardTopMargin - boardMargin};
    object->SetActive(true);
    return window;
}

std::filesystem::path ZEditorEraseDialog::_localSavePath() {
    return Service<DataFolder>().Root() / "levels" / workingCopyFolder;
}

std::filesystem::path ZEditorEraseDialog::TEMP_MAP() {
    return Service<DataFolder>().Root() / "erase_maps";
}

std::filesystem::path ZEditorEraseDialog::LevelsFolder() {
    return Service<DataFolder>().Root() / "Resources" / "Levels";
}

void ZEditorEraseDialog::OnCreated() {
    ZGameDialogBase::OnCreated();
    Service<EditorWindow>().instance = this;
    // A folder that cannot be created does not stop the window; reading the working copy then
    // simply finds no file.
    std::error_code ignored;
    std::filesystem::create_directories(_localSavePath(), ignored);
}

// The order matters: menus first, then a default board, then the working copy over it. Drawing is
// hooked up last, when everything that the panels read has been built.
void ZEditorEraseDialog::OnViewStarted() {
    ZGameDialogBase::OnViewStarted();
    Service<Application>().frameRateCap = 60;
    _ai = std::make_unique<ZMatch3::ZBotAI>(false);
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->MusicSetting(false);
    InitUI();
    InitMap();
    if (const std::optional<std::string> last = ReadText(_localSavePath() / lastLevelName)) {
        try {
            Load(*ZEraseMapData::FromJson(*last));
        } catch (const std::exception& error) {
            // A damaged working copy must not keep the editor from opening.
            Log::Error(std::string("the editor's working copy could not be opened: ") + error.what());
            // Load may have stopped halfway, so its remains are cleared and a new default board is
            // made.
            Clear();
            InitMap();
        }
    }
    _inited = true;
    // The observer holds a handle and tests it, so a message that arrives after the window is gone
    // is dropped.
    _logReceiver = AddLogReceiver([window = Handle<ZEditorEraseDialog>(this)](const std::string& condition,
                                                                              const std::string& stackTrace, int type) {
        if (window)
            window->HandleException(condition, stackTrace, type);
    });
    Service<DebugPanels>().UseGlyphs(windowLabels);
    ImGui::StyleColorsLight();
    Service<DebugPanels>().build.AddListener({this, &ZEditorEraseDialog::OnGUI});
}

// Undoes what opening set up: the log observer, the shared slot and the board. The controller is
// released before the base class takes the view down.
void ZEditorEraseDialog::OnViewDestroyed() {
    // The exchange empties the stored id as it is read, so a second call would not remove the
    // observer again.
    if (_logReceiver)
        Log::RemoveObserver(*std::exchange(_logReceiver, std::nullopt));
    // The slot is emptied only if it still names this window; a newer window that has taken it
    // stays registered.
    if (Service<EditorWindow>().instance.Get() == this)
        Service<EditorWindow>().instance = nullptr;
    _mapController.reset();
    ZGameDialogBase::OnViewDestroyed();
}

// Subscribes to the game's events and fills the menus. OnViewStarted calls it before InitMap and
// Load.
void ZEditorEraseDialog::InitUI() {
    ZGameEventComponent& events = GetEventComp();
    // A tap and a slide both count as a touch on the coordinate that the action carries; other
    // actions are ignored.
    events.Listen<GameEvents::EraseAction>({this, [this](GameEvents::EraseAction* action) {
                                                if (action->eventType == ZEraseActionType::TAP ||
                                                    action->eventType == ZEraseActionType::SLIDE)
                                                    OnTouch(*action->coordinate);
                                            }});
    // The bot moves when the board asks for input, and only while automatic play is on.
    events.Listen<GameEvents::EraseWaitForInput>({this, [this]() {
                                                      if (_autoPlay)
                                                          AIMove();
                                                  }});
    // The game is ended outside the call that finishes it.
    events.Listen<GameEvents::EraseGameFinish>({this, [this]() {
                                                    ComponentExt::Delay(*this, 0, {this, [this]() {
                                                                                       SetMode(EditorMode::Edit);
                                                                                       ReturnEdit();
                                                                                   }});
                                                }});
    InitMainMenu();
    InitDropMenu();
    InitLayerMenu();
    InitDrops();
    InitCreatorMenu();
    InitCollectionTarget();
    _cirrusLayerMenu = ZEditorUIBuilder::BuildCirrusMenu();
    _iceLayerMenu = ZEditorUIBuilder::BuildIceMenu();
    _bubbleLayerMenu = ZEditorUIBuilder::BuildBubbleMenu();
    _objectGroupMenu = ZEditorUIBuilder::BuildObjectMenu();
    _objectCellMenu = ZEditorUIBuilder::BuildObjectCellMenu();
    _objectNormalMenu = ZEditorUIBuilder::BuildObjectNormalMenu();
    _objectBoosterMenu = ZEditorUIBuilder::BuildObjectBoosterMenu();
    _objectEnergyBombMenu = ZEditorUIBuilder::BuildObjectEnergyBombMenu();
    _objectCollectionMenu = ZEditorUIBuilder::BuildObjectCollectionMenu();
    _objectStoneMenu = ZEditorUIBuilder::BuildObjectStoneMenu();
    _objectStatueMenu = ZEditorUIBuilder::BuildObjectStatueMenu();
    _objectBulbMenu = ZEditorUIBuilder::BuildObjectBulbMenu();
    _objectHanoiMenu = ZEditorUIBuilder::BuildObjectHanoiMenu();
    _objectRainbowCakeMenu = ZEditorUIBuilder::BuildObjectRainbowCakeMenu();
    _objectGiftBoxMenu = ZEditorUIBuilder::BuildObjectGiftBoxMenu();
    _objectJamBagMenu = ZEditorUIBuilder::BuildObjectJamBagMenu();
    _objectJewelryBoxMenu = ZEditorUIBuilder::BuildObjectJewelryBoxMenu();
    _objectOtherMenu = ZEditorUIBuilder::BuildObjectOtherMenu();
    _normalTarget = ZEditorUIBuilder::BuildNormalTarget();
    _specialTarget = ZEditorUIBuilder::BuildSpecialTarget();
}

void ZEditorEraseDialog::InitMap() {
    // The old controller is destroyed first. Assigning the new one directly would construct it
    // while the old one still exists.
    _mapController = nullptr;
    _mapController = std::make_unique<ZEditorEraseMapController>(mapArea);
    _mapController->FillDefaultMap();
}

void ZEditorEraseDialog::InitMainMenu() {
    // Resetting the list also puts its choice back to entry 0; without it a second call would add
    // the entries twice.
    _mainMenu = {};
    _mainMenu.Add("基础", Editor::Basic);
    _mainMenu.Add("掉落", Editor::Drops);
    _mainMenu.Add("AI测试", Editor::AI);
}

void ZEditorEraseDialog::InitDropMenu() {
    _dropMenu = {};
    _dropMenu.Add("生成点", DropMenu::GenPos);
    _dropMenu.Add("神秘礼盒", DropMenu::MagicBox);
}

void ZEditorEraseDialog::InitLayerMenu() {
    using L = Editor_Layer;
    // The order here is the order of the buttons, and the first entry is the one chosen at the
    // start. ItemMenu and OnTouch go by the id, so entries can be moved without touching them.
    _layerMenu = {};
    for (const auto& [label, id] : std::initializer_list<std::pair<const char*, L>>{{"元素", L::Object},
                                                                                    {"沙地", L::Sand},
                                                                                    {"藤蔓", L::Cirrus},
                                                                                    {"冰块", L::Jelly},
                                                                                    {"蜂蜜", L::Ice},
                                                                                    {"木板", L::Wood},
                                                                                    {"泡泡", L::Bubble},
                                                                                    {"传送门", L::WormHole},
                                                                                    {"权重", L::Weight},
                                                                                    {"其它", L::Other}})
        _layerMenu.Add(label, id);
    InitSandLayerMenu();
    InitJellyLayerMenu();
    InitWoodLayerMenu();
    InitWeightLayerMenu();
    InitOtherLayerMenu();
    InitItemBoosterMenu();
    InitCellWeightMenu();
    InitCollectionMenu();
}

void ZEditorEraseDialog::InitSandLayerMenu() {
    using N = ZElementName;
    _sandLayerMenu = {};
    _sandLayerMenu.Add("沙地1", N::SAND_L1);
    _sandLayerMenu.Add("沙地2", N::SAND_L2);
    _sandLayerMenu.Add("沙地3", N::SAND_L3);
    _sandLayerMenu.Add("果酱", N::JAM);
    _sandLayerMenu.Add("扩散沙地", N::SPREAD_SAND);
    // EMPTY is the palette's eraser: OnTouch turns it into a removal from the sand layer instead
    // of placing an element. The jelly and wood palettes end with the same entry.
    _sandLayerMenu.Add("删除", N::EMPTY);
}

void ZEditorEraseDialog::InitJellyLayerMenu() {
    _jellyLayerMenu = {};
    _jellyLayerMenu.Add("冰块1", ZElementName::JELLY_L1);
    _jellyLayerMenu.Add("冰块2", ZElementName::JELLY_L2);
    _jellyLayerMenu.Add("删除", ZElementName::EMPTY);
}

void ZEditorEraseDialog::InitWoodLayerMenu() {
    _woodLayerMenu = {};
    _woodLayerMenu.Add("木板1层", ZElementName::WOOD_1);
    _woodLayerMenu.Add("木板2层", ZElementName::WOOD_2);
    _woodLayerMenu.Add("木板3层", ZElementName::WOOD_3);
    _woodLayerMenu.Add("删除", ZElementName::EMPTY);
}

void ZEditorEraseDialog::InitWeightLayerMenu() {
    _weightLayerMenu = {};
    _weightLayerMenu.Add("预埋道具", WeightMenu::Booster);
    _weightLayerMenu.Add("田字消权重", WeightMenu::Cell);
    _weightLayerMenu.Add("掉落物生成", WeightMenu::Collection);
    _weightLayerMenu.Add("引导格子", WeightMenu::Intro);
}

void ZEditorEraseDialog::InitOtherLayerMenu() {
    using O = Editor_Other_Layer;
    // Entries come in pairs, one that sets a mark on a cell and one that removes it; OnTouch has a
    // case for each.
    _otherLayerMenu = {};
    _otherLayerMenu.Add("生成点+", O::Gen);
    _otherLayerMenu.Add("生成点-", O::RemoveGen);
    _otherLayerMenu.Add("收集生成+", O::CollectionGen);
    _otherLayerMenu.Add("收集生成-", O::RemoveCollectionGen);
    _otherLayerMenu.Add("收集点+", O::CollectPoint);
    _otherLayerMenu.Add("收集点-", O::RemoveCollectPoint);
}

void ZEditorEraseDialog::InitItemBoosterMenu() {
    _itemBoosterMenu = EditorItemBooster();
}

void ZEditorEraseDialog::InitCellWeightMenu() {
    // The struct's own weights are 1, 10 and 0; this menu starts with 10, 1 and 0. The chosen mark
    // stays at 0.
    _cellWeightMenu = EditorItemBooster();
    _cellWeightMenu.normalWeight = "10";
    _cellWeightMenu.special1Weight = "1";
    _cellWeightMenu.special2Weight = "0";
}

void ZEditorEraseDialog::InitCollectionMenu() {
    _collectionWeightMenu = EditorItemBooster();
    _collectionWeightMenu.normalWeight = "10";
    _collectionWeightMenu.special1Weight = "1";
    _collectionWeightMenu.special2Weight = "0";
}

void ZEditorEraseDialog::InitCreatorMenu() {
    _creatorMenu = {};
    // The chosen entry's id picks the block of slots in `_dropConfigs` that the generator list
    // shows.
    _creatorMenu.Add("默认", CreatorType::Default, true);
    _creatorMenu.Add("特殊", CreatorType::Special);
}

void ZEditorEraseDialog::InitCollectionTarget() {
    _collectionTarget = EditorCollectionTarget();
}

// Drawing helpers

int32_t ZEditorEraseDialog::Toolbar(const std::vector<std::string>& names, int32_t index, const void* id, float width) {
    // A positive width is measured from the cursor; otherwise the row may run to the right edge of
    // the window's content.
    const float right = width > 0 ? ImGui::GetCursorScreenPos().x + width
                                  : ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x;
    // The caller's id keeps toolbars with equal labels apart, such as the palettes that each have
    // a delete button.
    ImGui::PushID(id);
    // Starts as the given index, so a frame without a press returns it unchanged, even when it
    // lies outside the list.
    int32_t chosen = index;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0)
            NextOnRow(names[i], right);
        // Compared with the index passed in, not with `chosen`, so that a press in this frame
        // cannot unbalance the colour's push and pop.
        const bool current = static_cast<int32_t>(i) == index;
        if (current)
            ImGui::PushStyleColor(ImGuiCol_Button, green);
        if (DebugPanels::Button(names[i] + "##" + std::to_string(i)))
            chosen = static_cast<int32_t>(i);
        if (current)
            ImGui::PopStyleColor();
    }
    ImGui::PopID();
    return chosen;
}

// Returns the new state and stores nothing; the caller has to keep it. The four spaces added to
// the label reserve room for the tick box when the row's remaining width is judged.
bool ZEditorEraseDialog::Toggle(const std::string& name, bool value, bool sameRow) {
    if (sameRow)
        NextOnRow(name + "    ", ImGui::GetWindowPos().x + ImGui::GetWindowContentRegionMax().x);
    ImGui::Checkbox(name.c_str(), &value);
    Service<DebugPanels>().NoteItem(name);
    return value;
}

// Splits a long list into rows of `limit` buttons that act as one toolbar. With a limit of 7 and
// index 9, the first row gets 9 and highlights nothing, while the second starts at 7 and
// highlights its button 2. Pressing button 3 there gives 7 + 3 = 10. The limit must be above zero,
// or the loop would not advance.
int32_t ZEditorEraseDialog::ToolbarWithFixItem(const std::vector<std::string>& names, int32_t limit, int32_t index) {
    int32_t chosen = index;
    for (size_t first = 0; first < names.size(); first += size_t(limit)) {
        const std::vector<std::string> row(names.begin() + long(first),
                                           names.begin() + long(std::min(names.size(), first + size_t(limit))));
        // Negative for rows after the chosen one. Toolbar hands such a value back when nothing is
        // pressed, so the comparison below still detects a press.
        const int32_t shown = index - int32_t(first);
        const int32_t pressed = Toolbar(row, shown, &names[first], fullRowWidth);
        if (pressed != shown)
            chosen = int32_t(first) + pressed;
    }
    return chosen;
}

// Returns true in a frame in which the text was edited, and only then writes to `value`. Up to 255
// bytes are shown; the zeroed buffer's last byte ends the text.
bool ZEditorEraseDialog::TextField(const char* id, std::string& value, float width) {
    char buffer[256] = {};
    value.copy(buffer, sizeof buffer - 1);
    ImGui::SetNextItemWidth(width);
    const bool edited = ImGui::InputText(id, buffer, sizeof buffer);
    Service<DebugPanels>().NoteItem(std::string("field") + id);
    if (edited)
        value = buffer;
    return edited;
}

// The label also serves as the field's id, so two fields in the same id scope need different
// names.
std::string ZEditorEraseDialog::TextFieldWithLabel(int32_t space, const std::string& name, const std::string& value) {
    if (space > 0) {
        ImGui::Dummy({float(space), 0});
        ImGui::SameLine();
    }
    ImGui::Text("%s", name.c_str());
    ImGui::SameLine(ImGui::GetCursorPosX() + float(space) + 100);
    std::string text = value;
    TextField(("##" + name).c_str(), text, 50);
    return text;
}

// Keeps the typed text apart from the number, so that a half-typed entry is not overwritten.
// Clearing a field that holds 12 leaves `value` at 12, and the field shows 12 again once it loses
// the focus. "12a" and numbers too large for 32 bits are not taken over either.
void ZEditorEraseDialog::NumberField(const char* id, int32_t& value, float width) {
    std::string& text = _fieldTexts[id];
    // The text is refreshed from the number only while the field is not being edited.
    if (ImGui::GetActiveID() != ImGui::GetID(id))
        text = std::to_string(value);
    if (TextField(id, text, width)) {
        int32_t number = 0;
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(text.data(), end, number);
        if (!text.empty() && error == std::errc() && rest == end)
            value = number;
    }
}

// Counts the ticked goals of one frame in `count` and refuses a tick beyond MaxTarget by returning
// false. Goals are counted in drawing order, so when the limit is reached, ticking an earlier goal
// unticks the last one.
bool ZEditorEraseDialog::TargetToggle(bool value, const std::string& name, int32_t& count) {
    ImGui::Checkbox(name.c_str(), &value);
    Service<DebugPanels>().NoteItem(name);
    if (!value)
        return false;
    if (count < MaxTarget) {
        ++count;
        return true;
    }
    return false;
}

// The frame

void ZEditorEraseDialog::OnGUI() {
    // Nothing is drawn until OnViewStarted has built the menus and the board.
    if (!_inited)
        return;
    if (_mode == EditorMode::Play)
        DrawPlayBar();
    else
        EditUI();
    // The tip is drawn in both modes, after the panels.
    if (_showTip)
        DoTip(0);
    if (_fileChoice)
        DrawFileChoice();
}

void ZEditorEraseDialog::EditUI() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Rows close together, so that the goals and the board shift fit a 720-pixel screen.
    ImGui::PushStyleVar(ImGuiStyleVar_ItemSpacing, {6, 3});
    ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, {5, 2});
    ImGui::SetNextWindowPos({0, 0});
    // Equal minimum and maximum widths fix the width, while the height follows the content up to
    // the height of the screen.
    ImGui::SetNextWindowSizeConstraints({screen.x - leftAreaMargin, 0}, {screen.x - leftAreaMargin, screen.y});
    ImGui::Begin("##m3left", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    MainMenu();
    ImGui::Separator();
    ItemMenu();
    ImGui::End();

    ImGui::SetNextWindowPos({screen.x - rightAreaWidth, 0});
    ImGui::SetNextWindowSize({rightAreaWidth, screen.y});
    ImGui::Begin("##m3right", nullptr, ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoMove);
    ToolBarMenu(_mainMenu);
    ImGui::Separator();
    switch (_mainMenu.GetId()) {
    case Editor::Basic: BasicInfo(); break;
    case Editor::Drops: DropInfo(); break;
    case Editor::AI: AIInfo(); break;
    }
    ControlMenu();
    ImGui::End();
    // Matches the two style pushes at the top; a further push there needs a higher number here.
    ImGui::PopStyleVar(2);
}

void ZEditorEraseDialog::BasicInfo() {
    MapSize();
    GameMode();
    GameItem();
    GameTarget();
}

// Draws the layer toolbar and the palette that belongs to the chosen layer. OnTouch has a matching
// switch, so a new layer needs a case in both.
void ZEditorEraseDialog::ItemMenu() {
    ToolBarMenu(_layerMenu);
    using L = Editor_Layer;
    switch (_layerMenu.GetId()) {
    case L::Object: ElementGroup(); break;
    case L::Sand: ToolBarMenu(_sandLayerMenu); break;
    case L::Cirrus: ToolBarMenu(_cirrusLayerMenu); break;
    case L::Jelly: ToolBarMenu(_jellyLayerMenu); break;
    case L::Ice: ToolBarMenu(_iceLayerMenu); break;
    case L::Wood: ToolBarMenu(_woodLayerMenu); break;
    case L::Bubble: ToolBarMenu(_bubbleLayerMenu); break;
    case L::Other: ToolBarMenu(_otherLayerMenu); break;
    case L::WormHole: GUIWormHole(); break;
    case L::Weight: {
        ToolBarMenu(_weightLayerMenu);
        const WeightMenu chosen = _weightLayerMenu.GetId();
        switch (chosen) {
        case WeightMenu::Booster: GUIItemGen(_itemBoosterMenu); break;
        case WeightMenu::Cell: GUIItemGen(_cellWeightMenu); break;
        case WeightMenu::Collection: GUIItemGen(_collectionWeightMenu); break;
        case WeightMenu::Intro: {
            const std::vector<std::string> choices{"添加", "删除"};
            // Button 0 adds and button 1 deletes, so the flag is translated to an index and back.
            _addIntroCell = Toolbar(choices, _addIntroCell ? 0 : 1, &_addIntroCell) == 0;
            break;
        }
        }
        // One comparison holds for each choice, so turning one display on turns the other three
        // off.
        _mapController->SetItemBoosterDisplay(chosen == WeightMenu::Booster);
        _mapController->SetCellWeightDisplay(chosen == WeightMenu::Cell);
        _mapController->SetCollectionWeightDisplay(chosen == WeightMenu::Collection);
        _mapController->SetIntroCellDisplay(chosen == WeightMenu::Intro);
        break;
    }
    default: break;
    }
}

void ZEditorEraseDialog::ElementGroup() {
    _objectGroupMenu.currentIndex =
        ToolbarWithFixItem(_objectGroupMenu.names, groupsPerRow, _objectGroupMenu.currentIndex);
    const Editor_Element_Group group = _objectGroupMenu.GetId();
    GuiList<ZElementName>& palette = GroupPalette(group);
    // The cake's palette is a multiple choice of colours, which RainbowCakeParam later combines;
    // the other palettes choose a single element.
    if (group == Editor_Element_Group::RainBowCake) {
        ToggleMenu(palette);
        return;
    }
    ToolBarMenu(palette);
    if (group == Editor_Element_Group::JamBag) {
        ImGui::Text("最大掉落数量:");
        ImGui::SameLine(150);
        TextField("##jamBagLimit", _jamBagCountLimit, 100);
    }
}

void ZEditorEraseDialog::GUIItemGen(EditorItemBooster& menu) {
    const std::vector<std::string> marks{"白", "绿", "红"};
    menu.selectedIndex = Toolbar(marks, menu.selectedIndex, &menu, 300);
    // The three fields have the same ids in each weight menu, so the menu's address tells them
    // apart.
    ImGui::PushID(&menu);
    TextField("##normalWeight", menu.normalWeight, 100);
    ImGui::SameLine();
    TextField("##special1Weight", menu.special1Weight, 100);
    ImGui::SameLine();
    TextField("##special2Weight", menu.special2Weight, 100);
    ImGui::PopID();
}

void ZEditorEraseDialog::GUIWormHole() {
    // Choice 0 deletes, and choices from 1 up name a pair. The stored pairs count from 0, so
    // choice 3 is the pair at index 2.
    const std::string label = _selectedWormHole == 0 ? "删除" : std::to_string(_selectedWormHole);
    if (DebugPanels::Button(label + "##pair", 80))
        _isEditingWormHole = !_isEditingWormHole;
    // Read before the next toolbar is drawn, because ImGui reports the rectangle of the last item.
    // The list opens below this button.
    const ImVec2 at = ImGui::GetItemRectMin();
    const ImVec2 size = ImGui::GetItemRectSize();
    ImGui::SameLine();
    std::vector<std::string> ends(_wormHoleOperNames.begin(), _wormHoleOperNames.end());
    _wormHoleOperation = Toolbar(ends, _wormHoleOperation, &_wormHoleOperation, 200);
    if (_isEditingWormHole) {
        const int32_t chosen = DropWormHoleList({at.x, at.y, size.x, size.y});
        // -1 means that nothing was pressed, since 0 is a valid choice. The list closes after a
        // choice.
        if (chosen >= 0) {
            _selectedWormHole = chosen;
            _isEditingWormHole = false;
        }
    }
}

int32_t ZEditorEraseDialog::DropWormHoleList(Rect rect) {
    // A list of its own over the panels, one button under the other below the chooser.
    ImGui::SetNextWindowPos({rect.x, rect.y + rect.height});
    ImGui::Begin("##pairs", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    int32_t chosen = -1;
    for (int k = 0; k < pairChoices; ++k)
        if (DebugPanels::Button((k == 0 ? std::string("删除") : std::to_string(k)) + "##pairChoice", rect.width))
            chosen = k;
    ImGui::End();
    return chosen;
}

// Lists the generators of the kind chosen in `_creatorMenu` and returns the pressed one's slot in
// `_dropConfigs`, or -1. The slot counts through both kinds: entry 2 of kind 1 is
// Default_Drop_COUNT + 2, though its button shows 2.
int32_t ZEditorEraseDialog::DropPointList(Rect rect) {
    const int32_t kind = static_cast<int32_t>(_creatorMenu.GetId());
    ImGui::SetNextWindowPos({rect.x, rect.y + rect.height});
    ImGui::Begin("##generators", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    int32_t chosen = -1;
    for (int32_t k = 0; k < ZEraseDefine::Default_Drop_COUNT; ++k) {
        const int32_t slot = ZEraseDefine::Default_Drop_COUNT * kind + k;
        if (DebugPanels::Button(_dropConfigs.at(size_t(slot)).name + std::to_string(k) + "##slot", rect.width))
            chosen = slot;
    }
    ImGui::End();
    return chosen;
}

// The fields change only the typed texts; the board keeps its size until the button calls
// ApplyMapSize.
void ZEditorEraseDialog::MapSize() {
    ImGui::Text("宽");
    ImGui::SameLine(40);
    TextField("##mapWidth", _map_width, 50);
    ImGui::SameLine();
    ImGui::Text("高");
    ImGui::SameLine();
    TextField("##mapHeight", _map_height, 50);
    ImGui::SameLine();
    if (DebugPanels::Button("确认"))
        ApplyMapSize();
}

// Two tick boxes act as one switch: both are drawn from `_moveMode`, and a click on either flips
// it, so exactly one mode is stored. Both modes edit the same limit text, which therefore survives
// a change of mode.
void ZEditorEraseDialog::GameMode() {
    ImGui::Separator();
    ImGui::Text("游戏模式");
    bool moves = _moveMode;
    if (ImGui::Checkbox("步数", &moves))
        _moveMode = !_moveMode;
    Service<DebugPanels>().NoteItem("步数");
    if (_moveMode) {
        ImGui::SameLine(100);
        TextField("##limit", _map_limit, 50);
    }
    bool time = !_moveMode;
    if (ImGui::Checkbox("时间", &time))
        _moveMode = !_moveMode;
    Service<DebugPanels>().NoteItem("时间");
    if (!_moveMode) {
        ImGui::SameLine(100);
        TextField("##limit", _map_limit, 50);
    }
}

// The position in `_levelItems` is what counts: GetUsedItems translates it into a name.
void ZEditorEraseDialog::GameItem() {
    ImGui::Separator();
    ImGui::Text("游戏道具");
    for (size_t i = 0; i < _levelItems.size(); ++i)
        _levelItems[i] = Toggle("道具" + std::to_string(i + 1), _levelItems[i], i > 0);
}

std::vector<std::string> ZEditorEraseDialog::GetUsedItems() const {
    // The order matches the tick boxes: the first and third ticked give "pre_double_bomb" and
    // "pre_color_erase". Another flag in `_levelItems` needs another name here.
    static constexpr const char* items[] = {"pre_double_bomb", "pre_line_erase", "pre_color_erase"};
    std::vector<std::string> used;
    for (size_t i = 0; i < _levelItems.size(); ++i)
        if (_levelItems[i])
            used.emplace_back(items[i]);
    return used;
}

void ZEditorEraseDialog::GameTarget() {
    ImGui::Separator();
    ImGui::Text("游戏目标");
    // Starts at 0 each frame and runs through the toggles below, which share the limit that
    // TargetToggle applies.
    int32_t count = 0;
    ImGui::Checkbox("普通元素##group", &_normalTargetGroup);
    Service<DebugPanels>().NoteItem("普通元素");
    if (_normalTargetGroup) {
        ImGui::Indent(30);
        // Two colours to a row, each with its count.
        for (size_t i = 0; i < _normalTarget.items.size(); ++i) {
            auto& item = _normalTarget.items[i];
            // Odd entries stay on the row of the entry before: entry 0 has its count at 105, and
            // entry 1 its box at 160 and its count at 235.
            if (i % 2 == 1)
                ImGui::SameLine(160);
            // The count fields have the same id in each entry, so the entry's address separates
            // them.
            ImGui::PushID(&item);
            item.selected = TargetToggle(item.selected, item.name, count);
            ImGui::SameLine(i % 2 == 1 ? 235 : 105);
            TextField("##count", item.value, 40);
            ImGui::PopID();
        }
        ImGui::Unindent(30);
    } else {
        // Closing the group unticks its colours; otherwise goals that are no longer visible would
        // remain selected.
        _normalTarget.SetAllSelected(false);
    }
    _breadTarget.selected = TargetToggle(_breadTarget.selected, "面包", count);
    if (_breadTarget.selected) {
        ImGui::SameLine(150);
        TextField("##breadCount", _breadTarget.value, 50);
    }
    // The whole group takes one place in the goal count, however many of its three pieces are
    // ticked.
    _collectionTargetGroup = TargetToggle(_collectionTargetGroup, "掉落物", count);
    if (_collectionTargetGroup) {
        ImGui::Indent(30);
        _collectionTarget.total = TextFieldWithLabel(0, "收集数量", _collectionTarget.total);
        _collectionTarget.min = TextFieldWithLabel(0, "掉落阀值", _collectionTarget.min);
        _collectionTarget.collection1 = Toggle("掉落物1", _collectionTarget.collection1, false);
        _collectionTarget.collection2 = Toggle("掉落物2", _collectionTarget.collection2, true);
        _collectionTarget.collection3 = Toggle("掉落物3", _collectionTarget.collection3, true);
        ImGui::Unindent(30);
    }
    // Three to a row: their counts come from the board.
    for (size_t i = 0; i < _specialTarget.items.size(); ++i) {
        auto& item = _specialTarget.items[i];
        // Entries 0, 3 and 6 begin a row; entry 4 is second in its row and stands at 8 + 95 = 103.
        if (i % 3 != 0)
            ImGui::SameLine(float(8 + (i % 3) * 95));
        ImGui::PushID(&item);
        item.selected = TargetToggle(item.selected, item.name, count);
        ImGui::PopID();
    }
    _bubbleTarget.selected = TargetToggle(_bubbleTarget.selected, "泡泡", count);
    if (_bubbleTarget.selected) {
        ImGui::SameLine();
        ImGui::Checkbox("自动计算", &_bubbleAutoCount);
        Service<DebugPanels>().NoteItem("自动计算");
        // The count can be typed only while automatic counting is off.
        if (!_bubbleAutoCount) {
            ImGui::SameLine();
            TextField("##bubbleCount", _bubbleTarget.value, 50);
        }
    }
}

void ZEditorEraseDialog::DropInfo() {
    ToolBarMenu(_dropMenu);
    if (_dropMenu.GetId() == DropMenu::GenPos)
        GenPosDropInfo();
    else
        MagicBoxDropInfo();
}

void ZEditorEraseDialog::GenPosDropInfo() {
    ToolBarMenu(_creatorMenu);
    const CreatorType kind = _creatorMenu.GetId();
    // After a change of kind the old slot belongs to the other block, so the selection moves to
    // the first slot of the new kind.
    if (_dropConfigs.at(size_t(_selectedDropIndex)).type != kind)
        _selectedDropIndex = ZEraseDefine::Default_Drop_COUNT * static_cast<int32_t>(kind);
    const CreatorPoint& chosen = _dropConfigs.at(size_t(_selectedDropIndex));
    ImGui::Text("生成点列表");
    ImGui::SameLine(150);
    // The number within the kind, as the list's buttons show it: slot Default_Drop_COUNT + 2 of
    // kind 1 reads 2.
    const int32_t number = _selectedDropIndex - ZEraseDefine::Default_Drop_COUNT * static_cast<int32_t>(kind);
    if (DebugPanels::Button(chosen.name + std::to_string(number) + "##generator"))
        isEditingDrop = !isEditingDrop;
    if (isEditingDrop) {
        const ImVec2 at = ImGui::GetItemRectMin();
        const ImVec2 size = ImGui::GetItemRectSize();
        const int32_t picked = DropPointList({at.x, at.y, size.x, size.y});
        if (picked >= 0) {
            _selectedDropIndex = picked;
            isEditingDrop = false;
        }
        // While the list is open it takes the place of the weight rows.
        return;
    }
    // The negative height leaves 80 pixels free below the scrolling rows for the buttons that
    // ControlMenu draws.
    ImGui::BeginChild("##drops", {0, -80});
    bool changed = false;
    for (DropCfgItem& item : _dropConfigs.at(size_t(_selectedDropIndex)).cfg) {
        ImGui::PushID(&item);
        ImGui::Text("%s", item.name.c_str());
        ImGui::SameLine(100);
        // TextField must stand first: with `changed` on the left, the short circuit would skip
        // drawing the rows after an edited one for that frame.
        changed = TextField("##weight", item.weight, 50) || changed;
        ImGui::PopID();
    }
    ImGui::EndChild();
    // Called once after the loop, so the cells that use this generator follow the new weights at
    // once.
    if (changed)
        UpdateDrop();
}

// Edits the stored weights as text; unlike the generator weights, a change here updates no cell.
void ZEditorEraseDialog::MagicBoxDropInfo() {
    ImGui::BeginChild("##magicBox", {0, -80});
    for (DropCfgItem& item : _magicBoxDropConfig) {
        ImGui::PushID(&item);
        ImGui::Text("%s", item.name.c_str());
        ImGui::SameLine(100);
        TextField("##weight", item.weight, 50);
        ImGui::PopID();
    }
    ImGui::EndChild();
}

void ZEditorEraseDialog::ControlMenu() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    constexpr float buttonRows = 70;
    // Puts the buttons 70 pixels above the bottom, at 650 on a 720-pixel screen, or lower if the
    // panel's content already reaches further down.
    ImGui::SetCursorPosY(std::max(ImGui::GetCursorPosY(), screen.y - buttonRows));
    // 300 - 110 = 190, which leaves 10 pixels to the right of a 100-pixel button.
    ImGui::SetCursorPosX(rightAreaWidth - 110);
    const bool up = DebugPanels::Button("上移", 100);
    ImGui::SetCursorPosX(rightAreaWidth - 110);
    const bool down = DebugPanels::Button("下移", 100);
    if (!up && !down)
        return;
    // The shift moves the displayed board only by whole cells, and OnTouch subtracts it again.
    _mapOffset.y += up ? 1 : -1;
    _mapController->UpdateOffset(_mapOffset);
}

void ZEditorEraseDialog::ApplyMapSize() {
    // Accepts a text only if it is a whole number from end to end: "9" gives 9, while "", "9x" and
    // " 9" give nothing.
    const auto whole = [](const std::string& text) -> std::optional<int32_t> {
        int32_t value = 0;
        const char* end = text.data() + text.size();
        const auto [rest, error] = std::from_chars(text.data(), end, value);
        if (text.empty() || error != std::errc() || rest != end)
            return std::nullopt;
        return value;
    };
    const std::optional<int32_t> w = whole(_map_width);
    const std::optional<int32_t> h = whole(_map_height);
    // Both sizes are checked before the board is changed, so a bad height cannot leave a new width
    // behind.
    if (!w || !h) {
        Log::Error("the board size is not a whole number: " + _map_width + " x " + _map_height);
        ShowTip("数字格式不对：宽 / 高", {});
        return;
    }
    if (!ZEditorEraseMapController::IsValidSize(*w, *h)) {
        ShowTip("宽在1到11之间，高在1到9之间", {});
        return;
    }
    _mapController->SetMapSize(*w, *h);
}

// Touches

void ZEditorEraseDialog::OnTouch(ZCoordinate co) {
    // During play a touch belongs to the game, and an open tip has to be answered before editing
    // goes on.
    if (_mode == EditorMode::Play || _showTip)
        return;
    // Turns the displayed cell into the stored one: with the board shifted up by 2, a touch at
    // (3,5) edits (3,3).
    co = co - _mapOffset;
    using L = Editor_Layer;
    // The layer given here matters for removal only. When placing, SetElement receives NULL_ as
    // its layer, next to the element's name.
    const auto paint = [&](const GuiList<ZElementName>& list, ZElementLayer layer) {
        const ZElementName id = list.GetId();
        if (id == ZElementName::EMPTY)
            _mapController->RemoveElement(layer, co, ZCellShape::CENTER);
        else
            _mapController->SetElement(co, id, {}, ZCellShape::CENTER, ZElementLayer::NULL_);
    };
    switch (_layerMenu.GetId()) {
    case L::Object: OnTouchObjGroup(co); break;
    case L::Sand: paint(_sandLayerMenu, ZElementLayer::SAND); break;
    case L::Cirrus: paint(_cirrusLayerMenu, ZElementLayer::CIRRUS); break;
    case L::Jelly: paint(_jellyLayerMenu, ZElementLayer::JELLY); break;
    case L::Ice: paint(_iceLayerMenu, ZElementLayer::ICE); break;
    case L::Wood: paint(_woodLayerMenu, ZElementLayer::WOOD); break;
    case L::Bubble: paint(_bubbleLayerMenu, ZElementLayer::BUBBLE); break;
    case L::WormHole: OnTouchWormHole(co); break;
    case L::Weight:
        switch (_weightLayerMenu.GetId()) {
        case WeightMenu::Booster: _mapController->SetItemBoosterType(co, _itemBoosterMenu.selectedIndex); break;
        case WeightMenu::Cell: _mapController->SetCellWeightType(co, _cellWeightMenu.selectedIndex); break;
        case WeightMenu::Collection:
            _mapController->SetCollectionWeightType(co, _collectionWeightMenu.selectedIndex);
            break;
        case WeightMenu::Intro: _mapController->SetIntroCell(co, _addIntroCell); break;
        }
        break;
    case L::Other:
        switch (_otherLayerMenu.GetId()) {
        case Editor_Other_Layer::Gen: SetDrop(co); break;
        case Editor_Other_Layer::RemoveGen: _mapController->RemoveDrop(co); break;
        case Editor_Other_Layer::CollectionGen: _mapController->SetCollectionDrop(co); break;
        case Editor_Other_Layer::RemoveCollectionGen: _mapController->RemoveCollectionDrop(co); break;
        case Editor_Other_Layer::CollectPoint: _mapController->SetCollectPoint(co); break;
        case Editor_Other_Layer::RemoveCollectPoint: _mapController->RemoveCollectPoint(co); break;
        }
        break;
    default: break;
    }
}

// Packs the ticked colours into a bit mask and returns it as decimal text. The first entry sets
// Blue and each later one the next higher bit, so ticks on entries 0 and 2 give Blue | Blue << 2.
// The palette must keep the order of the colour bits.
std::string ZEditorEraseDialog::RainbowCakeParam() const {
    const GuiList<ZElementName>& colours = _objectRainbowCakeMenu;
    int32_t mask = static_cast<int32_t>(RainBowColor::None);
    for (int i = 0; i < colours.count(); ++i)
        if (colours.IsSelected(i))
            mask |= static_cast<int32_t>(RainBowColor::Blue) << i;
    return std::to_string(mask);
}

// Serves both ElementGroup and OnTouchObjGroup, so the palette on the screen is the one that a
// touch uses. It returns a reference because the toolbar changes the choice in the list itself.
GuiList<ZElementName>& ZEditorEraseDialog::GroupPalette(Editor_Element_Group group) {
    using G = Editor_Element_Group;
    switch (group) {
    case G::Cell: return _objectCellMenu;
    case G::Normal: return _objectNormalMenu;
    case G::Booster: return _objectBoosterMenu;
    case G::EnergyBomb: return _objectEnergyBombMenu;
    case G::Collection: return _objectCollectionMenu;
    case G::Stone: return _objectStoneMenu;
    case G::Statue: return _objectStatueMenu;
    case G::Bulb: return _objectBulbMenu;
    case G::Hanoi: return _objectHanoiMenu;
    case G::RainBowCake: return _objectRainbowCakeMenu;
    case G::GiftBox: return _objectGiftBoxMenu;
    case G::JamBag: return _objectJamBagMenu;
    case G::JewelryBox: return _objectJewelryBoxMenu;
    case G::Other: return _objectOtherMenu;
    }
    // Reached only by a value without a case above, so a new group without a palette shows up as
    // an exception.
    throw std::invalid_argument("no object group " + std::to_string(static_cast<int>(group)));
}

void ZEditorEraseDialog::OnTouchObjGroup(const ZCoordinate& co) {
    const Editor_Element_Group group = _objectGroupMenu.GetId();
    // This palette's entries are colours, not elements to place: the cake is placed once, with its
    // ticked colours as the parameter.
    if (group == Editor_Element_Group::RainBowCake) {
        _mapController->SetElement(co, ZElementName::RAINBOW_CAKE, RainbowCakeParam(), ZCellShape::CENTER,
                                   ZElementLayer::NULL_);
        return;
    }
    const ZElementName element = GroupPalette(group).GetId();
    _mapController->SetElement(co, element, {}, ZCellShape::CENTER, ZElementLayer::NULL_);
}

void ZEditorEraseDialog::OnTouchWormHole(const ZCoordinate& co) {
    if (_selectedWormHole == 0) {
        // Deleting forgets every end stored at the cell, so that the pair is no longer saved.
        _mapController->RemoveWormHole(co);
        for (auto& pair : wormHoles)
            for (ZCoordinate& end : pair)
                if (end == co)
                    end = ZCoordinate::invalid;
        return;
    }
    // Choice 3 with end 1 selects wormHoles[2][1]; `at` throws for an index outside the table.
    ZCoordinate& end = wormHoles.at(size_t(_selectedWormHole - 1)).at(size_t(_wormHoleOperation));
    // An end that already has a cell is taken off the board first; otherwise moving it would leave
    // the old mark behind.
    if (end.x >= 0 && end.y >= 0)
        _mapController->RemoveWormHole(end);
    end = co;
    // The controller gets the pair number counted from 0, and true for the first of the two ends.
    _mapController->AddWormHole(co, _wormHoleOperation == 0, _selectedWormHole - 1);
}

// Generators

void ZEditorEraseDialog::SetDrop(const ZCoordinate& co) {
    const CreatorPoint& generator = _dropConfigs.at(size_t(_selectedDropIndex));
    // The cell receives the kinds that can drop, without their weights; those stay in
    // `_dropConfigs` under the slot number passed along.
    std::vector<ZElementName> drops;
    for (const DropCfgItem& item : generator.cfg)
        if (item.weight != "0")
            drops.push_back(item.type);
    _mapController->SetDrop(co, _selectedDropIndex, generator.type, drops);
}

// Sets the selected generator again on each cell that uses it, because the cells hold a list of
// kinds made when they were set. Without this, a weight changed to or from "0" would not reach
// cells already placed.
void ZEditorEraseDialog::UpdateDrop() {
    const ZEditorEraseMap& map = _mapController->GetMap();
    for (int32_t x = 0; x < map.width(); ++x)
        for (int32_t y = 0; y < map.height(); ++y) {
            const ZCoordinate co{x, y};
            if (!map.IsInside(co))
                continue;
            const auto info = map.GetExtraInfo(co);
            if (info && info->dropIndex == _selectedDropIndex)
                SetDrop(co);
        }
}

// Returns to slot 0 with the list closed and builds the weights afresh, so typed weights are lost.
void ZEditorEraseDialog::InitDrops() {
    isEditingDrop = false;
    _selectedDropIndex = 0;
    _magicBoxDropConfig = ZEditorUIBuilder::BuildMagicBoxDropCfg();
    InitDropConfigs();
}

// Fills one block of Default_Drop_COUNT slots for the default kind and then one for the special
// kind. The slot formula, count times kind plus number, relies on this order. The first slot of
// each block keeps the builder's weights; the others start with "0" throughout.
void ZEditorEraseDialog::InitDropConfigs() {
    _dropConfigs.clear();
    for (int k = 0; k < ZEraseDefine::Default_Drop_COUNT; ++k)
        _dropConfigs.push_back(GetCreatorPoint(CreatorType::Default, k != 0));
    for (int k = 0; k < ZEraseDefine::Default_Drop_COUNT; ++k)
        _dropConfigs.push_back(GetCreatorPoint(CreatorType::Special, k != 0));
}

// Copies the builder's entries for the kind; with `weight0` they keep their names and types, but
// none of them drops. A kind without a builder throws.
CreatorPoint ZEditorEraseDialog::GetCreatorPoint(CreatorType type, bool weight0) {
    std::vector<DropCfgItem> source;
    if (type == CreatorType::Special)
        source = ZEditorUIBuilder::BuildSpecialDropCfg();
    else if (type == CreatorType::Default)
        source = ZEditorUIBuilder::BuildDropCfg();
    else
        throw std::invalid_argument("no generator of kind " + std::to_string(static_cast<int>(type)));
    std::vector<DropCfgItem> cfg;
    for (const DropCfgItem& item : source)
        cfg.emplace_back(item.name, item.type, weight0 ? "0" : item.weight);
    return CreatorPoint(std::move(cfg), type);
}

// Tips

void ZEditorEraseDialog::ShowTip(const std::string& tip, Callback<void(bool)> callback) {
    // There is room for one tip: a second call replaces the text and the callback of the first,
    // which is then not called.
    _tipStr = tip;
    _tipCallback = std::move(callback);
    _showTip = true;
    // A tip can contain characters outside the fixed labels, such as those of a file name.
    Service<DebugPanels>().UseGlyphs(tip);
}

// Draws the open tip and waits for an answer; OK passes true to the callback and NO passes false.
void ZEditorEraseDialog::DoTip(int windowID) {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    ImGui::SetNextWindowPos({screen.x / 2 - 400, screen.y / 2 - 100});
    ImGui::SetNextWindowSize({800, 200});
    // The text is the window's title; the id after "###" keeps it one window while its text changes.
    ImGui::Begin((_tipStr + "###tip" + std::to_string(windowID)).c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    ImGui::Dummy({0, 30});
    const bool ok = DebugPanels::Button("OK", 80);
    ImGui::SameLine(0, 20);
    const bool no = DebugPanels::Button("NO", 80);
    ImGui::End();
    if (!ok && !no)
        return;
    // The tip counts as open for another 0.1 seconds, so OnTouch still ignores the board while the
    // press that answered it ends.
    ComponentExt::Delay(*this, tipDelay, {this, [this, ok]() {
                                              _showTip = false;
                                              // The callback is moved out and the flag and member
                                              // are cleared before the call. The callback can then
                                              // open another tip, which clearing afterwards would
                                              // wipe out.
                                              Callback<void(bool)> callback = std::move(_tipCallback);
                                              _tipCallback = {};
                                              callback(ok);
                                          }});
}

void ZEditorEraseDialog::HandleException(const std::string& condition, const std::string& stackTrace, int type) {}

REGISTER_COMPONENT(ZEditorEraseDialog);

} // namespace ZMatch3Editor
