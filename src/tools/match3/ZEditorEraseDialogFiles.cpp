// The match-3 editor's level record and files: the file bar, building a level record from the window and the board,
// filling the window from one, the reset to a new level, the checks before saving and the working copy.
#include "tools/match3/ZEditorEraseDialog.h"

#include "match3/rules/flow/ZEraseGoal.h"
#include "platform/base/Calendar.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/render/DebugPanels.h"
#include "tools/match3/ZEditorCheckUtils.h"
#include "tools/match3/ZEditorEraseMapController.h"

#include <charconv>
#include <fmt/format.h>
#include <fstream>
#include <imgui.h>
#include <sstream>

namespace ZMatch3Editor {

namespace {

// Settings key for the folder that SaveTo and LoadFile store and RememberedFolder reads. The batch
// run over level files reads the same key, so changing it here alone would cut that run off from
// the folder chosen in the editor.
constexpr const char* levelPathsKey = "LEVEL_PATHS";
constexpr const char* lastLevelName = "last_level_config.json";

// Accepts the text only if all of it is one int32 number. "12" gives 12 and "-3" gives -3; "12a"
// stops at the "a" before the end and gives nothing, as do an empty text, a leading space and a
// value such as 2147483648 that does not fit.
std::optional<int32_t> ParseWhole(const std::string& text) {
    int32_t value = 0;
    const char* end = text.data() + text.size();
    const auto [rest, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || rest != end)
        return std::nullopt;
    return value;
}

// A field that must hold a whole number; the error names the field as the window labels it.
int32_t Whole(const std::string& text, const char* field) {
    if (const std::optional<int32_t> value = ParseWhole(text))
        return *value;
    // The exception ends the whole Save; TrySave turns its text into the tip the user sees, so the
    // message has to make sense on its own.
    throw std::invalid_argument(fmt::format("数字格式不对：{0} \"{1}\"", field, text));
}

// The lenient counterpart of Whole, for fields where blank or unreadable text may count as 0
// without stopping a save. A negative number passes through unchanged.
int32_t NumberOrZero(const std::string& text) {
    return ParseWhole(text).value_or(0);
}

// All three weights go through Whole, so a single blank one makes Save throw. They share one field
// label, and the quoted text in the message tells which of them was wrong.
ZEraseMapData::ItemBoosterConfig Weights(const EditorItemBooster& menu, const char* field) {
    ZEraseMapData::ItemBoosterConfig config;
    config.normal = Whole(menu.normalWeight, field);
    config.special1 = Whole(menu.special1Weight, field);
    config.special2 = Whole(menu.special2Weight, field);
    return config;
}

void ShowWeights(EditorItemBooster& menu, const ZEraseMapData::ItemBoosterConfig& config) {
    menu.normalWeight = std::to_string(config.normal);
    menu.special1Weight = std::to_string(config.special1);
    menu.special2Weight = std::to_string(config.special2);
}

// Only weights above 0 reach the record, so an absent entry means 0. Whoever reads the list back
// must therefore start from zeroed weights, as Load does for the magic box.
std::vector<ZEraseMapData::KeyValue> WeightedDrops(const std::vector<DropCfgItem>& cfg) {
    std::vector<ZEraseMapData::KeyValue> drops;
    for (const DropCfgItem& item : cfg) {
        const int32_t weight = NumberOrZero(item.weight);
        if (weight > 0)
            drops.emplace_back(ZEnumText::NameOf(item.type), weight);
    }
    return drops;
}

// Overwrites the weights of the listed elements and leaves the others as they are. Names that
// FindName does not know are skipped, a known name with no row in cfg changes nothing, and if a
// name is listed twice the later value wins.
void ReadWeights(std::vector<DropCfgItem>& cfg, const std::vector<ZEraseMapData::KeyValue>& drops) {
    for (const ZEraseMapData::KeyValue& drop : drops) {
        const std::optional<ZElementName> name = ZEnumText::FindName(drop.k);
        if (!name)
            continue;
        for (DropCfgItem& item : cfg)
            if (item.type == *name)
                item.weight = std::to_string(drop.v);
    }
}

CivilTime LocalNow() {
    constexpr int64_t secondsPerDay = 86400;
    const int64_t local = Time::UtcSeconds() + Time::ZoneOffset();
    // Rounds down for negative values too, where plain division would round towards zero. For
    // local = -1 it gives -86400 / 86400 = -1, and the second of the day below becomes -1 + 86400
    // = 86399, which is 23:59:59 of the day before.
    const int64_t days = local >= 0 ? local / secondsPerDay : (local - secondsPerDay + 1) / secondsPerDay;
    CivilTime time = CivilTime::FromDays(days);
    const int64_t second = local - days * secondsPerDay;
    // Splits the second of the day: 5025 gives hour 1, minute 83 % 60 = 23 and second 45.
    time.hour = int(second / 3600);
    time.minute = int(second / 60 % 60);
    time.second = int(second % 60);
    return time;
}

// Nothing comes back only when the file cannot be opened; an empty file gives an empty string,
// which is left to the JSON parser to judge. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadText(const std::filesystem::path& path) {
    std::ifstream stream(path, std::ios::binary);
    if (!stream)
        return std::nullopt;
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::filesystem::path RememberedFolder() {
    const std::string stored = Service<Settings>().GetString(levelPathsKey);
    return stored.empty() ? ZEditorEraseDialog::LevelsFolder() : std::filesystem::path(stored);
}

} // namespace

// The file bar

void ZEditorEraseDialog::MainMenu() {
    Service<DebugPanels>().UseGlyphs(_fileName);
    ImGui::TextColored({0, 0, 0, 1}, "%s", _fileName.empty() ? "#新文件" : _fileName.c_str());
    ImGui::SameLine();
    if (DebugPanels::Button("试玩"))
        PlayTest();
    ImGui::SameLine();
    if (DebugPanels::Button("新建"))
        ShowTip("确定要新建吗？", {this, [this](bool ok) {
                                       if (ok)
                                           NewLevel();
                                   }});
    ImGui::SameLine();
    if (DebugPanels::Button("加载"))
        AskForFile("加载", RememberedFolder() / (_fileName.empty() ? "temp.json" : _fileName), true,
                   {this, [this](std::filesystem::path path) { LoadFile(path); }});
    ImGui::SameLine();
    // The && keeps SaveCheck, which raises tips, from running in frames without a click.
    if (DebugPanels::Button("保存") && SaveCheck()) {
        // Without both a name and a folder there is no file to write back to, so the user picks
        // one and it becomes the current file. Otherwise the current file is overwritten without a
        // question.
        if (_fileName.empty() || _filePath.empty())
            AskForFile("保存", RememberedFolder() / "temp.json", false,
                       {this, [this](std::filesystem::path path) { SaveTo(path, true); }});
        else
            SaveTo(std::filesystem::path(_filePath) / _fileName, false);
    }
    ImGui::SameLine();
    // Writes a copy only: the current name, its folder and the remembered folder stay as they
    // were, so a later plain save still goes to the earlier file.
    if (DebugPanels::Button("另存为") && SaveCheck())
        AskForFile("保存", LevelsFolder() / "Level.json", false, {this, [this](std::filesystem::path path) {
                                                                      if (const Ref<ZEraseMapData> record = TrySave())
                                                                          WriteLevel(*record, path);
                                                                  }});
    ImGui::SameLine();
    if (DebugPanels::Button("检查所有关卡"))
        ShowTip("检查所有关卡会导致当前关卡未保存的数据丢失，确定要继续吗？", {this, [this](bool ok) {
                                                                                   // _isChecking is tested when the user confirms, not
                                                                                   // when the tip opens, so a run begun in between is
                                                                                   // not joined by a second one loading levels into the
                                                                                   // same window.
                                                                                   if (ok && !_isChecking)
                                                                                       StartRoutine(CheckAllLevel());
                                                                               }});
}

void ZEditorEraseDialog::NewLevel() {
    // An empty name is enough to make the next save ask for a path, even though _filePath keeps
    // the old folder.
    _fileName.clear();
    Clear();
    _mapController->InitMap();
    _mapController->FillDefaultMap();
}

// The record is built before anything else changes, so a field that does not parse leaves the
// current name, the remembered folder and the file on disk untouched.
void ZEditorEraseDialog::SaveTo(const std::filesystem::path& path, bool makeCurrent) {
    const Ref<ZEraseMapData> record = TrySave();
    if (!record)
        return;
    if (makeCurrent) {
        _fileName = path.filename().string();
        _filePath = path.parent_path().string();
        Service<Settings>().SetString(levelPathsKey, _filePath);
    }
    if (WriteLevel(*record, path))
        Log::Info("save sucessfully at " + path.string());
}

// Takes a snapshot of the window, reads and parses the file, then fills the window from it. The
// folder is remembered even if the load fails, so the next file question opens in the same place.
bool ZEditorEraseDialog::LoadFile(const std::filesystem::path& path) {
    Service<Settings>().SetString(levelPathsKey, path.parent_path().string());
    // What is on screen comes back if the file cannot be shown.
    Ref<ZEraseMapData> before;
    try {
        // Calls Save rather than TrySave because a board that cannot be saved is no reason to show
        // a tip here; before then stays null and the restore below is skipped.
        before = Save();
    } catch (const std::exception&) { // NOLINT(bugprone-empty-catch)
        // A board that cannot be saved has nothing to come back to.
    }
    try {
        const std::optional<std::string> text = ReadText(path);
        if (!text)
            throw std::runtime_error("cannot read " + path.string());
        // A file that does not parse throws before Load begins and so leaves the window alone.
        // Load itself starts with Clear, so an exception inside it leaves the window half filled;
        // the snapshot is there for that case.
        Load(*ZEraseMapData::FromJson(*text));
        // The loaded file is the one "保存" writes from now on; a file that did not load is not.
        _fileName = path.filename().string();
        _filePath = path.parent_path().string();
        return true;
    } catch (const std::exception& error) {
        Log::Error("the level " + path.string() + " could not be loaded: " + error.what());
        if (before) {
            // The restore needs its own try: an exception thrown inside a catch block would leave
            // LoadFile and skip the tip and the false result.
            try {
                Load(*before);
            } catch (const std::exception& again) {
                Log::Error(std::string("the board could not be restored: ") + again.what());
            }
        }
        ShowTip(std::string("关卡文件读不出来，画面保持不变：") + error.what(), {});
        return false;
    }
}

bool ZEditorEraseDialog::WriteLevel(const ZEraseMapData& mapData, const std::filesystem::path& path) {
    // A folder that cannot be created is not reported here; the stream then fails to open and the
    // check after writing reports it. A bare file name has no parent path, so there is no folder
    // to create.
    std::error_code ignored;
    if (path.has_parent_path())
        std::filesystem::create_directories(path.parent_path(), ignored);
    std::ofstream stream(path, std::ios::binary | std::ios::trunc);
    stream << mapData.ToJson();
    // Closing comes before the check because the last buffered bytes are written only now. A full
    // disk may show up first at this point, and close then sets the stream's fail state.
    stream.close();
    if (!stream) {
        Log::Error("could not write " + path.string());
        ShowTip("文件写不进去：" + path.string(), {});
        return false;
    }
    return true;
}

// Only records the question; DrawFileChoice shows it and calls chosen later. One question can be
// open at a time: a new one replaces the old, whose callback is then never called.
void ZEditorEraseDialog::AskForFile(std::string title, std::filesystem::path suggestion, bool mustExist,
                                    Callback<void(std::filesystem::path)> chosen) {
    _fileChoice = FileChoice{std::move(title), suggestion.string(), mustExist, false, std::move(chosen)};
}

void ZEditorEraseDialog::AskForFolder(std::string title, std::filesystem::path suggestion,
                                      Callback<void(std::filesystem::path)> chosen) {
    _fileChoice = FileChoice{std::move(title), suggestion.string(), true, true, std::move(chosen)};
}

// Needs an open question, since it reads _fileChoice without testing it. The typed path lives in
// _fileChoice, so it survives from frame to frame until the user confirms or cancels.
void ZEditorEraseDialog::DrawFileChoice() {
    const ImVec2 screen = ImGui::GetIO().DisplaySize;
    // Half the window size is taken off the middle of the screen to centre it: on a 1920 by 1080
    // screen the 600 by 120 window starts at 660, 480.
    ImGui::SetNextWindowPos({screen.x / 2 - 300, screen.y / 2 - 60});
    ImGui::SetNextWindowSize({600, 120});
    ImGui::Begin((_fileChoice->title + "##file").c_str(), nullptr,
                 ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoCollapse);
    TextField("##path", _fileChoice->path, 580);
    const bool ok = DebugPanels::Button("确定");
    ImGui::SameLine();
    const bool cancel = DebugPanels::Button("取消");
    // ImGui needs an End for each Begin, so the buttons only note their clicks above and all the
    // early returns come after this call.
    ImGui::End();
    if (cancel) {
        _fileChoice.reset();
        return;
    }
    if (!ok)
        return;
    const std::filesystem::path path(_fileChoice->path);
    std::error_code ignored;
    const bool isFolder = std::filesystem::is_directory(path, ignored);
    // A path that does not fit keeps the question open for correction: an empty one, a folder
    // where a file is wanted or the reverse, or a missing one when it must exist. A new file for
    // saving passes, because it is not a folder and mustExist is false.
    if (path.empty() || isFolder != _fileChoice->folder ||
        (_fileChoice->mustExist && !std::filesystem::exists(path, ignored)))
        return;
    // The callback is moved out and the question closed before the call. The callback may ask for
    // another path, and a reset after it would throw that new question away.
    Callback<void(std::filesystem::path)> chosen = std::move(_fileChoice->chosen);
    _fileChoice.reset();
    chosen(path);
}

// The level record

Ref<ZEraseMapData> ZEditorEraseDialog::TrySave() {
    try {
        return Save();
    } catch (const std::exception& error) {
        Log::Error(std::string("the level could not be built: ") + error.what());
        ShowTip(error.what(), {});
        return nullptr;
    }
}

// Builds a new record from the window's fields and leaves the fields as they are. Fields read with
// Whole throw when they hold no number, so callers go through TrySave or catch the exception
// themselves.
Ref<ZEraseMapData> ZEditorEraseDialog::Save() {
    const Ref<ZEraseMapData> record = MakeRef<ZEraseMapData>();
    // The board's confirmed size: a size typed but not confirmed would not match the layers.
    record->width = _mapController->editWidth();
    record->height = _mapController->editHeight();
    record->limit = Whole(_map_limit, _moveMode ? "步数" : "时间");
    record->manualCount = !_bubbleAutoCount;
    record->mode = _moveMode ? ZMapMode::MOVE : ZMapMode::TIME;
    record->itemBoosterConfig = Weights(_itemBoosterMenu, "预埋道具");
    record->cellWeightConfig = Weights(_cellWeightMenu, "田字消权重");
    record->collectionWeightConfig = Weights(_collectionWeightMenu, "掉落物生成");
    for (const auto& pair : wormHoles) {
        const ZCoordinate& from = pair[0];
        const ZCoordinate& to = pair[1];
        // A pair is kept only if both ends lie on the board and differ. Skipped pairs leave no
        // gap: if slots 0 and 2 are valid, they are saved as entries 0 and 1 and come back in
        // slots 0 and 1.
        if (from.IsInBox(record->width, record->height) && to.IsInBox(record->width, record->height) && from != to)
            record->wormHole.push_back({from, to});
    }
    // Each generator gets an entry, even one with no drops, because Load matches entries to
    // _dropConfigs by position alone.
    for (const CreatorPoint& generator : _dropConfigs) {
        ZEraseMapData::CreatorData creator;
        creator.creatorType = generator.type;
        creator.elements = WeightedDrops(generator.cfg);
        record->creators.push_back(std::move(creator));
    }
    ZEraseMapData::CreatorData magicBox;
    magicBox.elements = WeightedDrops(_magicBoxDropConfig);
    record->magicBoxCreator = std::move(magicBox);

    const auto addTarget = [&record](ZLvTarget target, int32_t count) {
        record->targets.push_back({EnumName(target), count});
    };
    for (const auto& item : _normalTarget.items)
        if (item.selected)
            addTarget(item.id, NumberOrZero(item.value));
    if (_breadTarget.selected)
        addTarget(ZLvTarget::BREAD, NumberOrZero(_breadTarget.value));
    // With automatic counting the number comes from the board at the moment of saving and the
    // typed one is ignored.
    if (_bubbleTarget.selected)
        addTarget(ZLvTarget::BUBBLE,
                  _bubbleAutoCount ? _mapController->CountTargetInMap(ZTargetHelper::GetTargetLayer(ZLvTarget::BUBBLE),
                                                                      ZLvTarget::BUBBLE)
                                   : NumberOrZero(_bubbleTarget.value));
    // Counts of special targets are never typed but taken from the board. Jam is the odd one out:
    // its count is the number of cells still without jam.
    for (const auto& item : _specialTarget.items)
        if (item.selected)
            addTarget(item.id, item.id == ZLvTarget::JAM
                                   ? _mapController->CountCellWithoutJamInMap()
                                   : _mapController->CountTargetInMap(ZTargetHelper::GetTargetLayer(item.id), item.id));
    if (_collectionTargetGroup) {
        // The total is stored twice, as the count of the COLLECTION target and in collectionTarget
        // below. Both come from the same field, so they agree.
        addTarget(ZLvTarget::COLLECTION, Whole(_collectionTarget.total, "收集数量"));
        record->collectionTarget.isTarget = true;
        const std::pair<bool, ZElementName> pieces[] = {{_collectionTarget.collection1, ZElementName::COLLECTION1},
                                                        {_collectionTarget.collection2, ZElementName::COLLECTION2},
                                                        {_collectionTarget.collection3, ZElementName::COLLECTION3}};
        for (const auto& [ticked, name] : pieces)
            if (ticked)
                record->collectionTarget.elements.push_back(ZEnumText::NameOf(name));
        record->collectionTarget.total = Whole(_collectionTarget.total, "收集数量");
        record->collectionTarget.min = Whole(_collectionTarget.min, "掉落阀值");
    }
    record->jamBagCountLimit = NumberOrZero(_jamBagCountLimit);
    _mapController->Save(*record);
    return record;
}

// Clears the window first, so fields the record does not cover fall back to the defaults Clear
// sets. An exception on the way leaves the window partly filled; LoadFile guards against that with
// its snapshot.
void ZEditorEraseDialog::Load(const ZEraseMapData& mapData) {
    Clear();
    _bubbleAutoCount = !mapData.manualCount;
    _map_width = std::to_string(mapData.width);
    _map_height = std::to_string(mapData.height);
    _map_limit = std::to_string(mapData.limit);
    _jamBagCountLimit = std::to_string(mapData.jamBagCountLimit);
    _moveMode = mapData.mode == ZMapMode::MOVE;
    ShowWeights(_itemBoosterMenu, mapData.itemBoosterConfig);
    ShowWeights(_cellWeightMenu, mapData.cellWeightConfig);
    ShowWeights(_collectionWeightMenu, mapData.collectionWeightConfig);
    _mapController->Load(mapData);

    for (size_t k = 0; k < mapData.wormHole.size(); ++k) {
        // The window has a fixed number of slots, and writing past them would be out of bounds.
        // Surplus pairs are dropped with a warning, so a later save no longer contains them.
        if (k >= wormHoles.size()) {
            Log::Warning(fmt::format("the level has {0} wormhole pairs; the editor keeps the first {1}",
                                     mapData.wormHole.size(), wormHoles.size()));
            break;
        }
        const ZEraseMapData::CoordinatePair& pair = mapData.wormHole[k];
        wormHoles[k] = {pair.from, pair.to};
        _mapController->AddWormHole(pair.from, true, int32_t(k));
        _mapController->AddWormHole(pair.to, false, int32_t(k));
    }

    // Sets up all generator slots before the record's entries replace them by position. With fewer
    // entries than slots, the remaining slots keep this initial setup.
    InitDropConfigs();
    for (size_t k = 0; k < mapData.creators.size() && k < _dropConfigs.size(); ++k) {
        const ZEraseMapData::CreatorData& creator = mapData.creators[k];
        CreatorPoint generator = GetCreatorPoint(creator.creatorType, true);
        ReadWeights(generator.cfg, creator.elements);
        _dropConfigs[k] = std::move(generator);
    }
    // Zero weights are not stored in the record, so each one has to be set to 0 before the stored
    // ones are filled in. Without a magicBoxCreator they all stay 0.
    for (DropCfgItem& item : _magicBoxDropConfig)
        item.weight = "0";
    if (mapData.magicBoxCreator)
        ReadWeights(_magicBoxDropConfig, mapData.magicBoxCreator->elements);

    // Everything is unticked first, so that only the targets listed in the record end up selected.
    for (auto& item : _normalTarget.items)
        item.selected = false;
    for (auto& item : _specialTarget.items) {
        item.selected = false;
        item.value.clear();
    }
    _breadTarget.selected = false;
    _bubbleTarget.selected = false;
    _normalTargetGroup = false;
    for (const ZEraseMapData::Target& target : mapData.targets) {
        const ZLvTarget id = ZEnumText::ParseTarget(target.name);
        // Only the tick is restored; the stored count is passed over because Save counts special
        // targets on the board again.
        for (auto& item : _specialTarget.items)
            if (item.id == id)
                item.selected = true;
        for (auto& item : _normalTarget.items)
            if (item.id == id) {
                item.selected = true;
                item.value = std::to_string(target.count);
                _normalTargetGroup = true;
            }
        if (id == ZLvTarget::BUBBLE) {
            _bubbleTarget.selected = true;
            _bubbleTarget.value = std::to_string(target.count);
        } else if (id == ZLvTarget::BREAD) {
            _breadTarget.selected = true;
            _breadTarget.value = std::to_string(target.count);
        }
    }

    _collectionTargetGroup = mapData.collectionTarget.isTarget;
    _collectionTarget.collection1 = _collectionTarget.collection2 = _collectionTarget.collection3 = false;
    if (_collectionTargetGroup) {
        for (const std::string& name : mapData.collectionTarget.elements) {
            const ZElementName piece = ZEnumText::ParseName(name);
            // The || keeps a tick set by an earlier name. With COLLECTION1 and COLLECTION3 listed,
            // a plain assignment on the second pass would switch collection1 off again.
            _collectionTarget.collection1 = _collectionTarget.collection1 || piece == ZElementName::COLLECTION1;
            _collectionTarget.collection2 = _collectionTarget.collection2 || piece == ZElementName::COLLECTION2;
            _collectionTarget.collection3 = _collectionTarget.collection3 || piece == ZElementName::COLLECTION3;
        }
        _collectionTarget.min = std::to_string(mapData.collectionTarget.min);
        _collectionTarget.total = std::to_string(mapData.collectionTarget.total);
    }
}

// Puts the window's fields back to their starting values but does not touch _fileName or
// _filePath. NewLevel therefore clears the name itself, and LoadFile sets both only after a
// successful load.
void ZEditorEraseDialog::Clear() {
    _mapOffset = ZCoordinate::zero;
    _map_width = std::to_string(ZEraseDefine::DEFAULT_MAP_W);
    _map_height = std::to_string(ZEraseDefine::DEFAULT_MAP_H);
    _moveMode = true;
    _autoPlay = false;
    _bubbleAutoCount = true;
    _isEditingWormHole = false;
    _selectedWormHole = 1;
    _wormHoleOperation = 0;
    _map_limit = "20";
    _itemBoosterMenu = EditorItemBooster();
    _cellWeightMenu = EditorItemBooster();
    _collectionWeightMenu = EditorItemBooster();
    _normalTarget = ZEditorUIBuilder::BuildNormalTarget();
    _specialTarget = ZEditorUIBuilder::BuildSpecialTarget();
    _breadTarget = {};
    InitWeightLayerMenu();
    for (auto& pair : wormHoles)
        pair = {ZCoordinate::invalid, ZCoordinate::invalid};
    _levelItems = {};
    InitDrops();
}

// Stops at the first rule that fails and shows one tip for it. It judges the board, drops and
// targets, not whether number fields parse; that is found out in TrySave, so saving needs both.
bool ZEditorEraseDialog::SaveCheck() {
    const auto fail = [this](std::string message) {
        ShowTip(message, {});
        return false;
    };
    if (!ZEditorCheckUtils::CheckGiftBox(*_mapController, _magicBoxDropConfig))
        return fail("神秘礼盒掉落权重配置不正确,全是0");
    if (!ZEditorCheckUtils::CheckSpecialCreator(*_mapController, _dropConfigs))
        return fail(
            fmt::format("某个特殊掉落点的掉落的特殊元素数量不在0到{0}之间", ZEraseDefine::Spectial_DropCfg_Count));
    if (!ZEditorCheckUtils::CheckIceberg(*_mapController))
        return fail("制冰机下面有沙地或者果酱");
    if (!ZEditorCheckUtils::CheckJam(*_mapController, _specialTarget))
        return fail("目标中有地毯但是盘面上却没有地毯或者地毯包");
    return true;
}

// Keeps two copies of the working level: one under a time-stamped name, and one under a fixed name
// that is replaced on each call. The second is written only if the first succeeded.
void ZEditorEraseDialog::Save2Local() {
    const Ref<ZEraseMapData> record = TrySave();
    if (!record)
        return;
    // The stamp runs from year down to second in fixed widths, so sorting by name also sorts by
    // time. Two calls within the same second share a name, and the later one replaces the earlier
    // file.
    const std::filesystem::path stamped =
        _localSavePath() / ("tmp_" + FormatCivil(LocalNow(), "yyyyMMddHHmmss") + ".json");
    Log::Info("level save 2 local path: " + stamped.string());
    if (!WriteLevel(*record, stamped))
        return;
    WriteLevel(*record, _localSavePath() / lastLevelName);
    Log::Info("save sucessfully at " + stamped.string());
}

} // namespace ZMatch3Editor
