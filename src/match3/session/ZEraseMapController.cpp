/*
 * Runs one session over a list of map pages: it builds the maps, the board view and the flow, then
 * plays the pages in turn. Start leads through StartGame and StartFlow to the flow, and gestures
 * enter through DragElement, DoubleTapElement and BoosterTapElement, gated by canOperate. An end
 * arrives at EraseEnd, and DealEndGame then turns the page or sends EraseGameFinish. The state
 * goes from INIT to RUNNING at the first accepted operation and to ENDED at the end, while
 * _endReported and _endPending keep one end from being handled twice.
 */
#include "match3/session/ZEraseMapController.h"

#include "core/ZEventManager.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "match3/dialogs/ZM3ContinueBaseDialog.h"
#include "match3/dialogs/ZM3GameLevelCompleteDialog.h"
#include "match3/rules/board/ZEraseCell.h"
#include "match3/rules/board/ZEraseElement.h"
#include "match3/rules/board/ZEraseMap.h"
#include "match3/rules/level/ZEraseMapData.h"
#include "match3/session/IEraseHud.h"
#include "match3/session/ZEraseManager.h"
#include "match3/view/ZAnimationPlayer.h"
#include "match3/view/ZEraseDropDriver.h"
#include "match3/view/ZEraseInputBoard.h"
#include "match3/view/ZEraseMapBoard.h"
#include "match3/view/ZPredefinedAnim.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/render/Screen.h"
#include "platform/scene/SceneObject.h"
#include "schema/tables/Match3.h"
#include "tables/Table.h"
#include "ui/components/ZUICamera.h"
#include "ui/dialogs/ZUIManager.h"

#include <fmt/format.h>

#include <cstdlib>

namespace {

// Without an event manager the event is dropped silently, so the controller also works where no
// bus exists.
template <class Event>
void Send(EventPtr<Event> event) {
    if (const Handle<ZEventManager> bus = ZEventManager::Instance())
        bus->Send(std::move(event));
}

template <class Event>
void Send() {
    Send(Event::Create());
}

} // namespace

// Builds nothing yet; Start does that. The HUD may be null. hintTime is the idle time before a
// hint, and initAnimationDelay scales the staggered appearance of the pieces.
ZEraseMapController::ZEraseMapController(Ref<ZEraseRuntimeData> runtime, IEraseHud* gameUI, bool isEditor)
    : _eraseRuntime(std::move(runtime)), _gameUI(gameUI), _isEditor(isEditor) {
    hintTime = 5.0f;
    initAnimationDelay = 0.3f;
}

// Release may already have been called by the session's owner; the second call finds no board and
// does nothing.
ZEraseMapController::~ZEraseMapController() {
    Release();
}

void ZEraseMapController::Init() {
    // The HUD receives the controller before the maps, the board and the flow are created, so its
    // Init cannot rely on them.
    if (_gameUI)
        _gameUI->Init(*this);
    _eraseMaps.clear();
    const auto& pages = _eraseRuntime->mapDatas();
    // The last argument marks the final page: three pages get false, false, true.
    for (size_t i = 0; i < pages.size(); ++i)
        _eraseMaps.push_back(MakeRef<ZEraseMap>(pages[i], _eraseRuntime->extraMapData(), i + 1 == pages.size()));
    _currentPage = 0;
    const BoardLoad board = LoadBoard();
    // Leaving before the flow is created is what makes IsBuilt report the failure.
    if (board == BoardLoad::Failed)
        return;
    const bool shown = board == BoardLoad::Shown;
    // Comes after LoadBoard, which sets the two animation objects; without a view they are passed
    // as null.
    _eraseFlow = MakeRef<ZEraseFlow>(_eraseRuntime, _predefinedAnim, _animPlayer, this);
    _noOperationTime = 0;
    _eraseFlow->SetEditor(_isEditor);
    // Without a visual drop to play the pieces' falls, the flow settles them itself as it does for the bot.
    _eraseFlow->SetAi(!shown);
    _dropDriver = MakeRef<ZEraseDropDriver>();
    _dropDriver->Init(eraseMap());
}

// Headless means there is no manager or interface camera, and play goes on without a view. Failed
// means a view was expected but its template did not load, which stops the start.
auto ZEraseMapController::LoadBoard() -> BoardLoad {
    const Handle<ZEraseManager> manager = ZEraseManager::Instance();
    if (!manager || !ZUICamera::Instance())
        return BoardLoad::Headless;
    // The manager has logged why.
    _eraseMapBoard = manager->LoadMapBoard();
    if (!_eraseMapBoard)
        return BoardLoad::Failed;
    _eraseMapBoard->InitMap(_eraseRuntime->mapDatas());
    // Needs _eraseMaps, which Init fills before it calls this method.
    _eraseMapBoard->FullFillMap(_eraseMaps);
    Rect area = _gameUI ? _gameUI->BoardScreenArea() : Rect{};
    if (area.width <= 0 || area.height <= 0) {
        // Without a HUD the board keeps a margin of the screen around it.
        static constexpr float MARGIN = 0.04f;
        // A 1000 by 2000 screen gives a board area at 40, 80 that is 920 wide and 1840 high.
        const Vec2 screen = Vec2(Service<Screen>().Size());
        area = {screen.x * MARGIN, screen.y * MARGIN, screen.x * (1 - 2 * MARGIN), screen.y * (1 - 2 * MARGIN)};
    }
    _eraseMapBoard->FixBoardIntoRect(area);
    if (const Handle<ZEraseInputBoard>& input = _eraseMapBoard->input())
        input->RegisterGesture({ZEraseInputBoard::GestureType::TAP, ZEraseInputBoard::GestureType::DOUBLE_TAP,
                                ZEraseInputBoard::GestureType::DRAG});
    _animPlayer = _eraseMapBoard->animPlayer();
    _predefinedAnim = _eraseMapBoard->prefinedAnim();
    if (_predefinedAnim)
        _predefinedAnim->Init(_gameUI.Get(), _eraseRuntime);
    return BoardLoad::Shown;
}

bool ZEraseMapController::IsBuilt() const {
    return _eraseFlow != nullptr;
}

// Can return before play begins: with two or more pages the board first wanders over them, and
// StartGame runs from its callback. The HUD stays hidden meanwhile.
void ZEraseMapController::Start() {
    Init();
    if (!IsBuilt())
        return;
    if (_gameUI)
        _gameUI->SetVisible(false);
    if (_eraseMapBoard && _eraseMaps.size() >= 2)
        _eraseMapBoard->Wander(Action(this, [this] { StartGame(); }));
    else
        StartGame();
}

// Runs once for each page. Clearing the end flags lets EraseEnd accept this page's end, and INIT
// keeps a timed page's clock still until the first operation.
void ZEraseMapController::StartGame() {
    _state = State::INIT;
    _endReported = false;
    _endPending = false;
    _eraseRuntime->Start();
    if (_gameUI) {
        _gameUI->UpdateNewLevel();
        // The flow waits for the HUD's callback, so the board starts after the goals have been
        // presented.
        _gameUI->AppearWithTargetDisplay(Action(this, [this] { StartFlow(); }));
    } else {
        StartFlow();
    }
}

void ZEraseMapController::StartFlow() {
    const Ref<ZEraseMap>& map = eraseMap();
    if (!map)
        return;
    // The animations must know the new page's map before the flow starts to use them.
    if (_predefinedAnim)
        _predefinedAnim->SetCurrentMap(map);
    _eraseFlow->Start(map, _eraseRuntime->isInMainPage());
    // The name sent is Game_Dialog, not the HUD's template name Game_Erase_Dialog, and it is sent
    // again for each page; a listener that compares names needs this one.
    Send(ZUIEvents::DialogPush::Create("Game_Dialog"));
    Send(ZUIEvents::DialogPushFinish::Create("Game_Dialog"));
    if (_eraseRuntime->gameMode() == ZGameMode::NORMAL)
        Send(GameEvents::GameLevelPageStarted::Create(
            fmt::format("{0}_{1}", _eraseRuntime->levelId(), _eraseRuntime->currentPage())));
    // Boosters chosen before the level are placed on the main page only, and their use is reported
    // here once they are placed.
    if (_eraseRuntime->isInMainPage()) {
        _eraseFlow->ReplaceBoosterItems(true, _eraseRuntime->usedItems(), false);
        for (const std::string& id : _eraseRuntime->usedItems())
            Send(GameEvents::UseBoosterItemDone::Create(true, id));
    }
}

// The runtime owns the page number and _currentPage copies it. Both are updated before the event
// goes out, so a listener that asks for eraseMap() gets the new page.
void ZEraseMapController::NextPage() {
    _eraseRuntime->NextPage();
    _currentPage = _eraseRuntime->currentPage();
    Send(GameEvents::EraseGamePageChanged::Create(_eraseRuntime));
    if (_gameUI)
        _gameUI->SetVisible(false);
    if (!_eraseMapBoard) {
        _dropDriver->Init(eraseMap());
        StartGame();
        return;
    }
    // The drop driver stays on the old page's map until the board has arrived, and only then does
    // the new page start.
    _eraseMapBoard->MoveToPage(_currentPage, Action(this, [this] {
                                   _dropDriver->Init(eraseMap());
                                   StartGame();
                               }));
}

// Resumes the same page on the same map after a bought continuation, without the HUD's opening.
// Both end flags must be cleared, or EraseEnd would ignore the next end. The flow must already
// exist.
void ZEraseMapController::Restart(const std::vector<std::string>& boosters, bool boosterBeside) {
    _state = State::INIT;
    _endReported = false;
    _endPending = false;
    _eraseRuntime->Restart();
    _eraseFlow->Start(eraseMap(), _eraseRuntime->isInMainPage());
    _eraseFlow->ReplaceBoosterItems(false, boosters, boosterBeside);
}

// Destroys only the view, and at once, so that the old board is gone before another session builds
// its own. The runtime and the maps stay with the controller.
void ZEraseMapController::Release() {
    if (_eraseMapBoard)
        _eraseMapBoard->GetObject()->DestroyImmediately();
    _eraseMapBoard = nullptr;
}

// Leaves the level without a result: EraseGameFinish is not sent.
void ZEraseMapController::EndGame() {
    if (!_eraseRuntime->hasEnded())
        _eraseRuntime->End();
    // A chain still resolving must not report a second end after the level was left.
    if (_eraseFlow)
        _eraseFlow->timeline().StopTimeline();
    // An add-time dialog still open may answer later; with the flag down OnAddTimeClosed ignores
    // it.
    _endPending = false;
    _state = State::ENDED;
}

void ZEraseMapController::FinishGame(bool success) {
    Send(GameEvents::EraseGameFinish::Create(_eraseRuntime, success));
}

// Runs the callback at once, so a won level is finished within the same call of DealEndGame.
void ZEraseMapController::ShowLevelSuccess(Action callback) {
    if (callback)
        callback();
}

void ZEraseMapController::InitViews() {}

// A swap that the flow refuses does not count as an operation: it neither resets the hint timer
// nor starts the clock.
bool ZEraseMapController::Swap(const ZCoordinate& cf, const ZCoordinate& ct) {
    if (!_eraseFlow || !_eraseFlow->Swap(cf, ct))
        return false;
    OnOperate();
    return true;
}

// While a booster is armed, ordinary moves are refused, so that the next gesture can only aim the
// booster.
bool ZEraseMapController::DragElement(const ZCoordinate& co, ZDirection dir) {
    if (!canOperate() || _boosterButtonPressed)
        return false;
    return Swap(co, co + dir);
}

bool ZEraseMapController::Tap(const ZCoordinate& cell) {
    if (!_eraseFlow || !_eraseFlow->Tap(cell))
        return false;
    OnOperate();
    return true;
}

bool ZEraseMapController::DoubleTapElement(const ZCoordinate& co) {
    if (!canOperate() || _boosterButtonPressed)
        return false;
    return Tap(co);
}

// The id is handed out before the checks, so the caller can tell the HUD which booster was
// refused.
bool ZEraseMapController::BoosterTapElement(const ZCoordinate& co, std::string& boosterId) {
    boosterId = _boosterId;
    if (!canOperate() || !_boosterButtonPressed)
        return false;
    // Disarmed before the effect runs, so a refused use needs the button pressed again. _boosterId
    // stays until OnEndBooster clears it.
    _boosterButtonPressed = false;
    bool done = false;
    // The shuffle ignores the cell. The line booster picks its direction by item index, 0 for
    // LineEraseH and anything else for LineEraseV. An unknown id changes nothing and counts as
    // refused.
    if (_boosterId == "in_one_erase")
        done = _eraseFlow->Spade(co);
    else if (_boosterId == "in_bomb_set")
        done = _eraseFlow->BoomSet(co);
    else if (_boosterId == "in_shuffle")
        done = _eraseFlow->Shuffle();
    else if (_boosterId == "in_line_erase")
        done = _itemIndex == 0 ? _eraseFlow->LineEraseH(co) : _eraseFlow->LineEraseV(co);
    if (!done)
        return false;
    OnOperate();
    return true;
}

// The first accepted operation moves INIT to RUNNING, which is also what starts the clock of a
// timed page in Update.
void ZEraseMapController::OnOperate() {
    _noOperationTime = 0;
    if (_state == State::INIT)
        _state = State::RUNNING;
    Send<GameEvents::EraseLevelOperated>();
}

// Stricter than canOperate: the animations must have finished, the flow must be waiting for input,
// and fewer than two segments may remain even when the flow allows moves during a chain.
bool ZEraseMapController::CanUserBooster() const {
    return canOperate() && !(_animPlayer && _animPlayer->isRunning()) && isWaitingForInput() &&
           _eraseFlow->timeline().AllSegmentCount() < 2;
}

bool ZEraseMapController::BoardBusy() const {
    return (_eraseMapBoard && _eraseMapBoard->isMoving()) || (_animPlayer && _animPlayer->isRunning());
}

// Only arms the booster; the effect happens in BoosterTapElement when a cell is tapped.
void ZEraseMapController::OnBooster(const std::string& boosterId, int32_t itemIndex) {
    _boosterId = boosterId;
    _itemIndex = itemIndex;
    _boosterButtonPressed = true;
}

void ZEraseMapController::OnEndBooster() {
    _itemIndex = 0;
    _boosterButtonPressed = false;
    _boosterId.clear();
}

// Only RUNNING becomes PAUSED. A level paused in INIT stays there, so Resume cannot start its
// clock before the first move. Without disableInput the board still takes gestures, as canOperate
// tests _inputEnabled and not the paused state.
void ZEraseMapController::Pause(bool disableInput) {
    if (disableInput) {
        _inputEnabled = false;
        if (_eraseMapBoard && _eraseMapBoard->input())
            _eraseMapBoard->input()->SetEnabled(false);
    }
    if (_state == State::RUNNING)
        _state = State::PAUSED;
}

void ZEraseMapController::Resume() {
    _inputEnabled = true;
    if (_eraseMapBoard && _eraseMapBoard->input())
        _eraseMapBoard->input()->SetEnabled(true);
    if (_state == State::PAUSED)
        _state = State::RUNNING;
}

// Pieces appear from the centre outwards. On a 9 by 9 board the centre is 4, 4 and the divisor 8,
// so a corner piece waits the full 0.3 seconds and one two cells from the centre 0.075.
void ZEraseMapController::Spread(const std::vector<Ref<ZEraseElement>>& eles) {
    const Ref<ZEraseMap>& map = eraseMap();
    if (!map)
        return;
    const ZCoordinate centre(map->width() / 2, map->height() / 2);
    AddAppearances(eles, [centre](const ZCoordinate&) { return centre; }, centre.x + centre.y);
}

// Pieces appear from the four corners inwards, each timed from the corner of its own quarter. On a
// 9 by 9 board the piece at 1, 1 waits 0.075 seconds and the centre piece 0.3.
void ZEraseMapController::Gather(const std::vector<Ref<ZEraseElement>>& eles) {
    const Ref<ZEraseMap>& map = eraseMap();
    if (!map)
        return;
    const int32_t w = map->width();
    const int32_t h = map->height();
    const auto corner = [w, h](const ZCoordinate& co) {
        return ZCoordinate(co.x < w / 2 ? 0 : w - 1, co.y < h / 2 ? 0 : h - 1);
    };
    AddAppearances(eles, corner, w / 2 + h / 2);
}

// Pieces appear in a diagonal wave from the corner at x 0 and the highest y. The divisor covers
// the height alone, so delays can exceed initAnimationDelay: on a 9 by 9 board the opposite corner
// is 16 cells away and waits 0.6 seconds.
void ZEraseMapController::ObliqueBelow(const std::vector<Ref<ZEraseElement>>& eles) {
    const Ref<ZEraseMap>& map = eraseMap();
    if (!map)
        return;
    const ZCoordinate topLeft(0, map->height() - 1);
    AddAppearances(eles, [topLeft](const ZCoordinate&) { return topLeft; }, map->height() - 1);
}

void ZEraseMapController::AddAppearances(const std::vector<Ref<ZEraseElement>>& eles,
                                         const std::function<ZCoordinate(const ZCoordinate&)>& reference,
                                         int32_t divisor) {
    if (!_predefinedAnim || !_animPlayer)
        return;
    for (const Ref<ZEraseElement>& element : eles) {
        if (!element)
            continue;
        const ZCoordinate co = element->coordinate();
        const ZCoordinate from = reference(co);
        // The distance counts steps along rows and columns, so all pieces on one diagonal of the
        // wave share a delay.
        const int32_t distance = std::abs(co.x - from.x) + std::abs(co.y - from.y);
        // A board of one cell has no distances to spread: everything appears at once.
        const float delay =
            divisor > 0 ? initAnimationDelay * static_cast<float>(distance) / static_cast<float>(divisor) : 0.0f;
        _animPlayer->AddAnim(_predefinedAnim->Appearance(element, delay));
    }
}

bool ZEraseMapController::IsInHintState() const {
    return (_state == State::INIT || _state == State::RUNNING) && !BoardBusy();
}

std::vector<ZCoordinate> ZEraseMapController::HintErase() {
    const Ref<ZEraseMap>& map = eraseMap();
    std::vector<ZCoordinate> cells = map ? map->GetHintMove() : std::vector<ZCoordinate>{};
    // Also covers a missing map, so the code below can use map without another check.
    if (cells.empty())
        return cells;
    if (_predefinedAnim)
        for (const ZCoordinate& co : cells) {
            const Ref<ZEraseCell>& cell = map->GetCell(co);
            const Ref<ZEraseElement> piece = cell ? cell->Get(ZElementLayer::OBJECT, ZCellShape::CENTER) : nullptr;
            if (!piece)
                continue;
            // The hint is told whether a swappable element lies on the cell's sand layer, since
            // the piece is then covered by it.
            const Ref<ZEraseElement>& top = cell->GetTopElement(ZElementLayer::SAND);
            _predefinedAnim->Hint(piece, top && top->canSwap());
        }
    // Listeners get the cells even when there is no view to animate them.
    HintShown.Dispatch(cells);
    return cells;
}

// Praises the chain that has just settled, by the row with the highest MatchRound it reached. With
// rows for 3, 5 and 8 rounds, a chain of 6 takes the row for 5 and a chain of 2 takes none.
// Between equal rows the first wins.
void ZEraseMapController::WaitForInput() {
    Ref<Config::M3PraiseConfig::Row> kept;
    const int32_t rounds = _eraseFlow ? _eraseFlow->autoEraseRound() : 0;
    for (const auto& row : Config::Table<Config::M3PraiseConfig>::Rows()) {
        if (!row || row->MatchRound <= 0 || row->MatchRound > rounds)
            continue;
        if (!kept || row->MatchRound > kept->MatchRound)
            kept = row;
    }
    if (kept && !kept->AniRes.empty()) {
        Send(GameEvents::PromptShowImage::Create(kept->AniRes, Action()));
        Send(GameEvents::PlaySound::Create("word_" + kept->AniRes, 1.0f, Action(), false));
    }
    // Sent whether or not there was praise.
    Send<GameEvents::EraseWaitForInput>();
}

void ZEraseMapController::EraseEnd(EraseEndType type) {
    // One end per start of the flow: a coin page waiting for its dialog is not ended again by its clock.
    if (_endReported || _state == State::ENDED)
        return;
    _endReported = true;
    if (_eraseRuntime->goal().IsCoinGoal()) {
        // A coin page does not end yet: the result is kept before the dialog opens, and
        // OnAddTimeClosed deals with it if the player declines more time.
        _pendingEnd = type;
        _endPending = true;
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        const auto dialog =
            dialogs ? dialogs->PushDialog(ZGameGoldLevelAddTimeDialog::dialogName).As<ZGameGoldLevelAddTimeDialog>()
                    : nullptr;
        if (dialog)
            dialog->Init(_eraseRuntime, {this, [this](bool continuePlay) { OnAddTimeClosed(continuePlay); }});
        return;
    }
    DealEndGame(type);
}

// On a continue nothing ends here, but _endReported stays set, so further ends are ignored until
// Restart clears it.
void ZEraseMapController::OnAddTimeClosed(bool continuePlay) {
    if (!_endPending)
        return;
    _endPending = false;
    if (!continuePlay)
        DealEndGame(_pendingEnd);
}

// A banner that closes after the next page has started finds the state no longer ENDED and does
// not turn a second page.
void ZEraseMapController::OnNextPageClosed() {
    if (_state == State::ENDED && _eraseRuntime->HasNextPage())
        NextPage();
}

// Has three outcomes: a win with pages left opens the banner that leads to the next page, a loss
// on any page finishes the level as failed, and a win on the last page finishes it as won.
// Intermediate wins are recorded but send no EraseGameFinish.
void ZEraseMapController::DealEndGame(EraseEndType type) {
    const bool success = type == EraseEndType::SUCCESS;
    if (success)
        _eraseRuntime->RecordWin();
    _eraseRuntime->End();
    _state = State::ENDED;
    if (success && _eraseRuntime->HasNextPage()) {
        Send<GameEvents::GameMatchWaitForInput>();
        const Handle<ZUIManager> dialogs = ZUIManager::Instance();
        const Handle<ZGameDialogBase> banner = dialogs ? dialogs->PushDialog(ZM3NextPageDialog::dialogName) : nullptr;
        if (banner)
            banner->ClosedEvent.AddListener({this, [this] { OnNextPageClosed(); }});
    } else if (!success) {
        Send<GameEvents::GameMatchWaitForInput>();
        FinishGame(false);
    } else {
        ShowLevelSuccess(Action(this, [this] { FinishGame(true); }));
    }
}

void ZEraseMapController::Update(float dt) {
    // Updated before the state check, so pieces still falling when the level ends can come to
    // rest.
    if (_dropDriver)
        _dropDriver->Update(dt);
    if (_state == State::ENDED || !_eraseFlow)
        return;
    // The clock runs only in RUNNING, so it stands still before the first operation and during a
    // pause.
    if (_eraseRuntime->mode() == ZMapMode::TIME && _state == State::RUNNING)
        _eraseFlow->DecreaseTime(dt);
    // Idle time grows only while the board is still and the flow waits for input, so long chains
    // do not bring a hint closer.
    if (IsInHintState() && isWaitingForInput())
        _noOperationTime += dt;
    // An armed booster holds the hint back while idle time goes on counting, so a hint can follow
    // as soon as the booster is put away. The reset repeats the hint after each further hintTime.
    if (!_boosterButtonPressed && IsInHintState() && _noOperationTime > hintTime) {
        _noOperationTime = 0;
        HintErase();
    }
}

// Ticks in every state, paused and ended included; EndGame therefore stops the timeline itself.
void ZEraseMapController::FixedUpdate() {
    if (_eraseFlow)
        _eraseFlow->timeline().Tick();
}

bool ZEraseMapController::canOperate() const {
    if (!_eraseFlow || !_inputEnabled || (_eraseMapBoard && _eraseMapBoard->isMoving()))
        return false;
    const int segments = _eraseFlow->timeline().AllSegmentCount();
    // One segment may be active during a move; from two on, moves wait unless the flow allows
    // them.
    if (!_eraseFlow->operatableWhileSegmentsNotEmpty() && segments >= 2) {
        Log::Warning(fmt::format("Operation check {0}", segments));
        return false;
    }
    if (_eraseRuntime->IsLevelEnded())
        return false;
    // Blocks moves once all goals are met, even before the end is reported. The empty check
    // matters because all_of is true for an empty list, which would lock a page without targets.
    const auto& targets = _eraseRuntime->goal().targets();
    const bool allDone =
        !targets.empty() && std::all_of(targets.begin(), targets.end(), [](const auto& t) { return t.isFinished(); });
    return !allDone;
}

bool ZEraseMapController::isWaitingForInput() const {
    return _eraseFlow && _eraseFlow->isWaitingForInput();
}

const Ref<ZEraseRuntimeData>& ZEraseMapController::eraseRuntime() const {
    return _eraseRuntime;
}

const Ref<ZEraseFlow>& ZEraseMapController::eraseFlow() const {
    return _eraseFlow;
}

const Ref<ZEraseMap>& ZEraseMapController::eraseMap() const {
    // The result is a reference, so an empty static stands in when the page index is out of range,
    // as before Init has filled the maps. Callers must test for null.
    static const Ref<ZEraseMap> none;
    if (_currentPage < 0 || static_cast<size_t>(_currentPage) >= _eraseMaps.size())
        return none;
    return _eraseMaps[static_cast<size_t>(_currentPage)];
}

const std::vector<Ref<ZEraseMap>>& ZEraseMapController::eraseMaps() const {
    return _eraseMaps;
}

bool ZEraseMapController::isEditor() const {
    return _isEditor;
}

ZEraseMapController::State ZEraseMapController::state() const {
    return _state;
}

int32_t ZEraseMapController::currentPage() const {
    return _currentPage;
}

bool ZEraseMapController::boosterButtonPressed() const {
    return _boosterButtonPressed;
}

const std::string& ZEraseMapController::boosterId() const {
    return _boosterId;
}

int32_t ZEraseMapController::itemIndex() const {
    return _itemIndex;
}

float ZEraseMapController::noOperationTime() const {
    return _noOperationTime;
}

// Null when the session runs without a view and after Release.
const Handle<ZEraseMapBoard>& ZEraseMapController::eraseMapBoard() const {
    return _eraseMapBoard;
}

const Ref<ZEraseDropDriver>& ZEraseMapController::dropDriver() const {
    return _dropDriver;
}

// True while a coin page's end waits for the add-time dialog's answer.
bool ZEraseMapController::isEndPending() const {
    return _endPending;
}
