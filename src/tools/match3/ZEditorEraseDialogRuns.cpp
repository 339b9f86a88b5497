// The match-3 editor's tests of a level: the play test in the real game, the bot's statistics runs, the scripted
// unit tests and the two batch runs over level files.
#include "tools/match3/ZEditorEraseDialog.h"

#include "core/utils/FileText.h"
#include "events/Match3.h"
#include "match3/rules/flow/ZEraseFlow.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/ContentLibrary.h"
#include "platform/content/DataFolder.h"
#include "platform/content/Settings.h"
#include "platform/render/DebugPanels.h"
#include "platform/scene/SceneObject.h"
#include "tools/bot/ZBotAI.h"
#include "tools/bot/ZBotBatchRun.h"
#include "tools/bot/ZBotTask.h"
#include "tools/bot/ZUnitTest.h"
#include "tools/match3/ZEditorEraseMapBoard.h"
#include "tools/match3/ZEditorEraseMapController.h"
#include "ui/audio/ZAudioManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <imgui.h>

namespace ZMatch3Editor {

namespace {

constexpr const char* unitPathKey = "UNIT_PATH";
// Has to match the key the editor's file code uses, because RunLevel looks for levels in the
// folder that loading and saving store there.
constexpr const char* levelPathsKey = "LEVEL_PATHS";
// The levels that ship with the game.
constexpr const char* builtInLevels = "assets/arts/levels/m3";
constexpr float labelWidth = 350;

// TextUnformatted prints the text as it is, so a percent sign in it is not taken for a format
// code.
void Label(const std::string& text) {
    ImGui::SetNextItemWidth(labelWidth);
    ImGui::TextUnformatted(text.c_str());
}

// Takes a share from 0 to 1: 0.375 becomes "37.50%". The result contains a percent sign, so pass
// it to ImGui::Text through "%s", never as the format itself.
std::string Percent(float share) {
    return fmt::format("{0:.2f}%", share * 100);
}

} // namespace

// Play tests

void ZEditorEraseDialog::SetMode(EditorMode mode) {
    _mode = mode;
    if (_mapController && _mapController->eraseMapBoard())
        _mapController->eraseMapBoard()->GetObject()->SetActive(mode == EditorMode::Edit);
}

// Runs the board checks, then builds the record, and only then leaves Edit mode, so a failure in
// either step shows its tip over an unchanged editor.
void ZEditorEraseDialog::PlayTest() {
    if (!SaveCheck())
        return;
    // The record comes first: a field that is not a number keeps the editor on screen.
    const Ref<ZEraseMapData> record = TrySave();
    if (!record)
        return;
    SetMode(EditorMode::Play);
    PlayGame(record, GetUsedItems());
}

void ZEditorEraseDialog::PlayGame(Ref<ZEraseMapData> data, std::vector<std::string> usedItems) {
    // Writes the working copy before the game starts. Save2Local builds its own record from the
    // window instead of using data, and the game starts whether or not that write succeeds.
    Save2Local();
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->PreloadAudio(WhereAudioPlay::Game);
    GetEventComp().Send(GameEvents::EraseStartGame::CreateEditor(0, data, usedItems));
}

// Undoes what a play test leaves behind: open dialogs of both managers and running sounds go
// first, then the event ends the game. Each manager may be absent and is then skipped. The editor
// mode is not changed here; DrawPlayBar does that first.
void ZEditorEraseDialog::ReturnEdit() {
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->ClearDialogs();
    if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
        dialogs->ClearDialogs();
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->StopAudios();
    GetEventComp().Send<GameEvents::EraseEndGame>();
}

void ZEditorEraseDialog::DrawPlayBar() {
    ImGui::SetNextWindowPos({0, 0});
    ImGui::Begin("##m3play", nullptr,
                 ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_AlwaysAutoResize | ImGuiWindowFlags_NoMove);
    // The click is only noted here and acted on after End, so the mode changes and dialogs close
    // once this window is complete.
    const bool back = DebugPanels::Button("返回");
    ImGui::SameLine();
    // The label names the current state, and a click switches to the other one. Switching to
    // automatic also makes the first move at once.
    if (_autoPlay) {
        if (DebugPanels::Button("自动"))
            _autoPlay = false;
    } else if (DebugPanels::Button("手动")) {
        _autoPlay = true;
        AIMove();
    }
    ImGui::End();
    if (back) {
        SetMode(EditorMode::Edit);
        ReturnEdit();
    }
}

// Makes at most one move. It does nothing if no game is running, the game is not waiting for input
// or the bot finds no move, so calling it at a bad moment has no effect.
void ZEditorEraseDialog::AIMove() {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    const Ref<ZEraseMapController> controller = manager ? manager->eraseController() : nullptr;
    if (!controller || !controller->isWaitingForInput() || !controller->eraseFlow())
        return;
    // The bot is set up from the running game's flow before each move, so that it chooses from the
    // board as it stands now.
    _ai->Init(*controller->eraseFlow());
    const std::optional<ZMatch3::ZBotAI::AIMove> move = _ai->GetMove();
    if (!move)
        return;
    // Only a swap uses two cells; every other kind of move is a tap on coFrom.
    if (move->type != ZMatch3::AIMoveType::SWAP)
        controller->Tap(move->coFrom);
    else
        controller->Swap(move->coFrom, move->coTo);
}

// The bot's tab

void ZEditorEraseDialog::AIInfo() {
    // Two toggles act as a pair of radio buttons over one flag. With _runMoving false this one is
    // drawn as on; a click returns false, which equals _runMoving, so the flag flips. Without a
    // click it returns true and nothing changes.
    if (Toggle("正常模式", !_runMoving, false) == _runMoving)
        _runMoving = !_runMoving;
    if (Toggle("跑步数模式", _runMoving, false) != _runMoving)
        _runMoving = !_runMoving;
    if (!_runMoving) {
        ImGui::Text("计算次数");
        ImGui::SameLine(100);
        NumberField("##simCount", _aiSimCount, 50);
    }
    // The two modes play different numbers of games, so the win rate has to be divided by the
    // count of the mode in use.
    const int32_t games = _runMoving ? _runMovingCount : _aiSimCount;
    const float winRate = float(_aiWinCount) / float(games);
    ImGui::Text("%s", ("胜率:" + Percent(winRate)).c_str());
    // The slider is only a gauge: it is disabled and works on a local copy, so it cannot change
    // the result.
    float shownRate = winRate;
    ImGui::BeginDisabled();
    ImGui::SliderFloat("##winRate", &shownRate, 0, 1);
    ImGui::EndDisabled();
    // While a run is going on, its progress takes the place of the start button, so a second run
    // cannot be started from here.
    if (_isRunningAI) {
        ImGui::Text("%s", ("进度:" + Percent(_aiSimProcess)).c_str());
        float shown = _aiSimProcess;
        ImGui::BeginDisabled();
        ImGui::SliderFloat("##progress", &shown, 0, 1);
        ImGui::EndDisabled();
    } else if (DebugPanels::Button("GO")) {
        StartAiSim();
    }
    // Figures appear only after a run with at least one win. The list holds won games only, and
    // the averages below divide by its size.
    if (!_isRunningAI && _aiLeftMoveList && !_aiLeftMoveList->empty()) {
        // Uses the mode the run was played in, not the one now set in the window, so the labels
        // still fit the figures after the user changes the mode.
        const bool moves = _aiMode == ZMapMode::MOVE;
        if (_runMoving) {
            ComputeRunMovingStatistics();
            Label(fmt::format("运行次数：{0}", _runMovingCount));
            Label(fmt::format("{0}{1}", moves ? "最大步数：" : "最长时间：", _runMovingMax));
            Label(fmt::format("{0}{1}", moves ? "最小步数：" : "最短时间：", _runMovingMin));
            Label(fmt::format("{0}{1}", moves ? "平均步数：" : "平均时间：", _runMovingAve));
            Label(fmt::format("{0}{1}", moves ? "步数方差：" : "时间方差：", _runMovingVariance));
        } else {
            // Mean and variance of what was left over in the won games. Leftovers of 4 and 8 give
            // a mean of 6, squared distances of 4 + 4 = 8 and a variance of 8 / 2 = 4.
            const std::vector<float>& left = *_aiLeftMoveList;
            float sum = 0;
            for (const float v : left)
                sum += v;
            const float mean = sum / float(left.size());
            float squares = 0;
            for (const float v : left)
                squares += (v - mean) * (v - mean);
            Label(fmt::format("{0}{1}", moves ? "平均剩余步数：" : "平均剩余时间：", mean));
            Label(fmt::format("{0}{1}", moves ? "剩余步数方差：" : "剩余时间方差：", squares / float(left.size())));
        }
        Label(fmt::format("平均shuff次数：{0}", _autoShuffCount));
    }

    ImGui::Separator();
    ImGui::Text("单元测试目录");
    // Read from the settings only while the field is empty, not in each frame. The folder button
    // updates the field and the setting together, so they stay equal.
    if (_unitTestPath.empty())
        _unitTestPath =
            Service<Settings>().GetString(unitPathKey, (Service<DataFolder>().Root() / "M3UnitTest").string());
    Service<DebugPanels>().UseGlyphs(_unitTestPath);
    ImGui::TextWrapped("%s", _unitTestPath.c_str());
    if (DebugPanels::Button("切换目录"))
        AskForFolder("选择单元测试的目录", _unitTestPath, {this, [this](std::filesystem::path folder) {
                                                               _unitTestPath = folder.string();
                                                               Service<Settings>().SetString(unitPathKey,
                                                                                             _unitTestPath);
                                                           }});
    ImGui::Text("%s", fmt::format("进度 : {0}/{1}", _unitPassed, _unitCount).c_str());
    // Before the first run, or for a folder without tests, the count is 0 and the division must
    // not take place.
    float unitShare = _unitCount < 1 ? 0 : float(_unitPassed) / float(_unitCount);
    ImGui::BeginDisabled();
    ImGui::SliderFloat("##unitProgress", &unitShare, 0, 1);
    ImGui::EndDisabled();
    if (DebugPanels::Button("单元测试"))
        UnitTest(_unitTestPath);
    Service<DebugPanels>().UseGlyphs(_unitUnPassedMsg);
    ImGui::BeginChild("##unitReport", {0, 60}, true);
    ImGui::TextWrapped("%s", _unitUnPassedMsg.c_str());
    ImGui::EndChild();

    ImGui::Separator();
    ImGui::Text("测试关卡能否通过");
    ImGui::Text("从");
    ImGui::SameLine(30);
    NumberField("##from", _currentLevel, 30);
    ImGui::SameLine();
    ImGui::Text("到");
    ImGui::SameLine();
    NumberField("##to", _endLevel, 30);
    ImGui::SameLine();
    ImGui::Text("增加步数");
    ImGui::SameLine();
    NumberField("##addMoves", _AddMoveCount, 30);
    if (DebugPanels::Button("开始跑关"))
        TestLevels({this, [this]() { ShowTip("跑完了", {}); }});
}

// Turns leftovers into amounts used, as limit minus leftover. For a limit of 100 and two games,
// both won with 70 and 60 left, 30 and 40 were used: minimum 30, maximum 40, average 35 and
// variance 25.
void ZEditorEraseDialog::ComputeRunMovingStatistics() {
    // The minimum starts at the full limit and the maximum at 0, so the first game with a leftover
    // between the two sets both.
    _runMovingMin = float(_runMovingLimit);
    _runMovingMax = 0;
    float sum = 0;
    // Mixing an existing vector with a temporary in ?: yields a temporary copy, which the
    // reference keeps alive to the end of the method. The result list itself is not changed here.
    const std::vector<float>& left = _aiLeftMoveList ? *_aiLeftMoveList : std::vector<float>();
    for (const float v : left) {
        const float used = float(_runMovingLimit) - v;
        _runMovingMin = std::min(_runMovingMin, used);
        _runMovingMax = std::max(_runMovingMax, used);
        sum += used;
    }
    // Every game of the run counts, won or not.
    _runMovingAve = sum / float(_runMovingCount);
    float squares = 0;
    for (const float v : left) {
        const float used = float(_runMovingLimit) - v;
        squares += (used - _runMovingAve) * (used - _runMovingAve);
    }
    _runMovingVariance = squares / float(_runMovingCount);
}

void ZEditorEraseDialog::StartAiSim() {
    if (!SaveCheck())
        return;
    // The record comes first, so that a field that is not a number leaves no run marked as going on.
    const Ref<ZEraseMapData> record = TrySave();
    if (!record)
        return;
    ClearUserScore();
    // Set only once nothing before the run can fail any more. AIProcess is responsible for
    // clearing it, both at its normal end and after an error.
    _isRunningAI = true;
    RunAiSim(record, GetUsedItems());
}

void ZEditorEraseDialog::ClearUserScore() {}

void ZEditorEraseDialog::RunAiSim(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters) {
    _aiWinCount = 0;
    StartRoutine(AIProcess(std::move(mapData), std::move(boosters)));
}

// Plays one whole game per frame and gathers the figures AIInfo shows. The parameters are taken by
// value because the coroutine outlives the call that started it and needs its own copies.
Routine ZEditorEraseDialog::AIProcess(Ref<ZEraseMapData> mapData, std::vector<std::string> boosters) {
    int32_t games = _aiSimCount;
    if (_runMoving) {
        games = _runMovingCount;
        // Changes only the record built for this run; the limit typed in the window stays as it
        // is.
        mapData->limit = _runMovingLimit;
    }
    // Drops the previous run's leftovers, so old and new results never mix.
    _aiLeftMoveList = std::vector<float>();
    _aiMode = mapData->mode;
    float shuffles = 0;
    for (int32_t i = 0; i < games; ++i) {
        try {
            ZMatch3::ZBotTask task(mapData, boosters, _runMoving);
            task.Run();
            _aiSimProcess = float(i + 1) / float(games);
            shuffles += float(task.shuffCount());
            // Only wins add a leftover, so the list can be shorter than the number of games.
            // Shuffles, by contrast, are summed over all games.
            if (task.isSuccess()) {
                ++_aiWinCount;
                _aiLeftMoveList->push_back(task.leftMoveOrTime());
            }
        } catch (const std::exception& error) {
            // A level the bot cannot play ends the run rather than leaving it marked as going on.
            Log::Error(std::string("the bot could not play the level: ") + error.what());
            _isRunningAI = false;
            ShowTip(error.what(), {});
            co_return;
        }
        // Hands control back after each game, so the window can redraw with the new progress. A
        // frame still lasts as long as the game played in it.
        co_await NextFrame();
    }
    _isRunningAI = false;
    _autoShuffCount = shuffles / float(games);
}

// Unit tests

void ZEditorEraseDialog::UnitTest(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::is_directory(path, error)) {
        ShowTip("目录不存在", {});
        return;
    }
    std::vector<std::filesystem::path> files;
    // Takes only regular files ending in .unit that lie directly in the folder; subfolders are not
    // searched.
    for (const auto& entry : std::filesystem::directory_iterator(path, error))
        if (entry.is_regular_file() && entry.path().extension() == ".unit")
            files.push_back(entry.path());
    // Directory iteration has no guaranteed order. Sorting makes the tests run, and the report
    // list them, in the same order each time.
    std::sort(files.begin(), files.end());
    _unitCount = int32_t(files.size());
    _unitPassed = 0;
    _unitUnPassedMsg.clear();
    for (const std::filesystem::path& file : files) {
        // The file name stands in until the test's own description has been read, so a file that
        // cannot be read or parsed is still named in the report.
        std::string description = file.filename().string();
        try {
            const std::optional<std::string> text = ReadFileText(file);
            if (!text)
                throw std::runtime_error("cannot read " + file.string());
            ZMatch3::ZUnitTestData test = ZMatch3::ZUnitTestData::FromJson(*text);
            test.Init();
            description = test.description;
            const std::optional<std::string> level = ReadFileText(std::filesystem::path(path) / test.levelName);
            if (!level)
                throw std::runtime_error("no level " + test.levelName);
            ZMatch3::ZUnitRunner runner(ZEraseMapData::FromJson(*level), test);
            if (runner.Run())
                ++_unitPassed;
            else
                _unitUnPassedMsg += description + "\n";
        } catch (const std::exception& failure) {
            _unitUnPassedMsg += description + ": " + failure.what() + "\n";
        }
    }
    if (_unitPassed >= _unitCount)
        _unitUnPassedMsg = "全部通过";
}

// Batch runs

Routine ZEditorEraseDialog::CheckAllLevel() {
    if (!_fileName.empty()) {
        if (!SaveCheck())
            co_return;
        checkedFiles.emplace(_fileName, true);
    }
    // From here on each way out has to clear the flag again; if it stayed set, the file bar would
    // refuse to start another check.
    _isChecking = true;
    const ContentLibrary& content = Service<ContentLibrary>();
    const std::vector<std::string> levels = content.List(builtInLevels);
    if (levels.empty()) {
        _isChecking = false;
        co_return;
    }
    co_await NextFrame();
    for (const std::string& level : levels) {
        _fileName = std::filesystem::path(level).filename().string();
        Log::Info("checking " + _fileName);
        if (!checkedFiles.contains(_fileName)) {
            try {
                std::string error;
                const std::optional<std::string> text = content.Read(level, error);
                if (!text)
                    throw std::runtime_error(error);
                Load(*ZEraseMapData::FromJson(*text));
            } catch (const std::exception& failure) {
                _isChecking = false;
                ShowTip(_fileName + ": " + failure.what(), {});
                co_return;
            }
            // SaveCheck has already shown the reason, so nothing more is reported. _fileName names
            // the failed level, which stays loaded.
            if (!SaveCheck()) {
                _isChecking = false;
                co_return;
            }
            checkedFiles.emplace(_fileName, true);
        }
        co_await NextFrame();
    }
    _isChecking = false;
}

void ZEditorEraseDialog::TestLevels(Action callback) {
    StartRoutine(RunLevel(std::move(callback)));
}

// Not a coroutine itself: the body runs at once, copies the level range and added moves from the
// window, and returns the routine made by ZBotBatchRun. Later edits to _endLevel or _AddMoveCount
// do not reach that run.
Routine ZEditorEraseDialog::RunLevel(Action callback) {
    ZMatch3::ZBotBatchRun run;
    run.folder =
        Service<Settings>().GetString(levelPathsKey, (Service<DataFolder>().Root() / "Resources" / "Levels").string());
    run.from = _currentLevel;
    run.to = _endLevel;
    run.addedMoves = _AddMoveCount;
    run.playedModes = {ZMapMode::MOVE, ZMapMode::TILE};
    // Writes the level reached back into the "from" field, so the field shows the progress and
    // keeps the last level reported as the start of the next run.
    run.reached = {this, [this](int32_t level) { _currentLevel = level; }};
    // The batch run reports a string when it ends, but callback takes no argument, so the lambda
    // drops it. callback is captured by value because it is called long after this method has
    // returned.
    run.done = {this, [callback](std::string) { callback(); }};
    return ZMatch3::ZBotBatchRun::Run(std::move(run));
}

} // namespace ZMatch3Editor
