/*
 * Turns the game's start, action and end events into the life of one classic board session. A
 * start clears the dialogs, ends the previous session and builds the runtime data; StartSession
 * then pushes the HUD, creates the controller, publishes it on ZEraseManager and starts it.
 * Frames, fixed steps and gestures are forwarded to the controller while it exists. Ending
 * releases the controller but keeps _runtime, which a later teardown still reads to tell a
 * challenge from a normal level.
 */
#include "match3/session/ZEraseLogic.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/performance/Memory.h"
#include "events/Framework.h"
#include "events/Match3.h"
#include "events/Tile.h"
#include "match3/rules/ZPatternHelper.h"
#include "match3/rules/flow/ZEraseRuntimeData.h"
#include "match3/rules/timeline/ZErasePool.h"
#include "match3/session/IEraseHud.h"
#include "match3/session/ZEraseManager.h"
#include "match3/session/ZEraseMapController.h"
#include "match3/view/ZEraseElementPool.h"
#include "platform/base/Log.h"
#include "platform/base/Time.h"
#include "platform/tween/Tweens.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Game.h"
#include "tables/Table.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/localization/ZLocalizationManager.h"

#include <fmt/format.h>

#include <stdexcept>

namespace {

// Windows can stand on either of two separate stacks, so both are emptied; a manager that does not
// exist is skipped.
void ClearDialogStacks() {
    if (const Handle<ZUIManager> dialogs = ZUIManager::Instance())
        dialogs->ClearDialogs();
    if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
        dialogs->ClearDialogs();
}

} // namespace

void ZEraseLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<GameEvents::EraseStartGame>(
        {this, [this](GameEvents::EraseStartGame* event) { OnStartGame(event); }});
    events->Listen<GameEvents::EraseStartChallenge>(
        {this, [this](GameEvents::EraseStartChallenge* event) { OnStartChallenge(event); }});
    events->Listen<GameEvents::EraseEndGame>({this, [this]() { OnEndGame(); }});
    events->Listen<GameEvents::EraseSetActionAllowed>(
        {this, [this](GameEvents::EraseSetActionAllowed* event) { eraseActionMask = event->mask; }});
    // The answer is whether a controller exists, so it stays true for a level that has ended but
    // has not been torn down yet.
    events->Listen<GameEvents::IsInGame>({this, [this](GameEvents::IsInGame* event) {
                                              if (event->callback)
                                                  event->callback(_eraseController != nullptr);
                                          }});
    events->Listen<GameEvents::EraseAction>({this, [this](GameEvents::EraseAction* event) { OnAction(event); }});
    events->Listen<GameEvents::EraseIncreaseMove>(
        {this, [this](GameEvents::EraseIncreaseMove* event) { OnIncreaseMove(event); }});
}

void ZEraseLogic::OnFrame() {
    if (_eraseController)
        _eraseController->Update(Time::Delta());
}

void ZEraseLogic::OnFixedStep() {
    if (_eraseController)
        _eraseController->FixedUpdate();
}

// Gives null when there is no dialog manager, when the push fails or when the pushed dialog does
// not implement IEraseHud. The session then runs without a HUD.
IEraseHud* ZEraseLogic::PushHud() {
    const Handle<ZUIManager> dialogs = ZUIManager::Instance();
    if (!dialogs)
        return nullptr;
    const Handle<ZGameDialogBase> dialog = dialogs->PushDialog(hudDialog);
    return dialog ? dynamic_cast<IEraseHud*>(dialog.Get()) : nullptr;
}

void ZEraseLogic::StartSession(bool isEditor) {
    // The last board's pieces, effects and windows are gone by now; what they held goes back before the next is built.
    MemoryCleaner::Clean();
    _gameDialog = PushHud();
    _eraseController = MakeRef<ZEraseMapController>(_runtime, _gameDialog.Get(), isEditor);
    // The controller is published before Start because the manager's skin lookups read the extra
    // map data through it. Views built earlier would get the default pictures.
    if (const Handle<ZEraseManager> manager = ZEraseManager::Instance())
        manager->SetEraseController(_eraseController);
    _eraseController->Start();
    // Start returns normally even when the board failed to load, so the result is checked here and
    // turned into an exception that OnStartGame handles.
    if (!_eraseController->IsBuilt())
        throw std::runtime_error("the board view cannot be loaded");
}

void ZEraseLogic::OnStartGame(GameEvents::EraseStartGame* event) {
    if (!event)
        return;
    ClearDialogStacks();
    // The old session must end before _runtime is replaced, since the teardown reads the old
    // runtime's game mode to decide whether the challenge flag is cleared.
    EndUnFinishedErase();
    // Pages are checked where they are loaded; one that slips through ends the start here, rather than leaving the
    // HUD over a level without a board.
    try {
        _runtime = MakeRef<ZEraseRuntimeData>(event->levelId, event->mapDatas, event->usedItems, event->extraData,
                                              ZGameMode::NORMAL);
        const auto settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
        // On this one level the score starts one point below the energy maximum: with a maximum of
        // 100 it starts at 99.
        if (settings && event->levelId == settings->M3EnergyOpenLevel)
            _runtime->IncreaseScore(settings->M3MaxEnergy - 1);
        StartSession(event->isEditor);
    } catch (const std::exception& fault) {
        AbandonStart(event->levelId, event->isEditor, fault.what());
    }
}

// Reached from the catch in OnStartGame, so the session may be at any stage: no new runtime, a HUD
// without a controller, or a controller without a board.
void ZEraseLogic::AbandonStart(int32_t levelId, bool isEditor, const std::string& reason) {
    Log::Error(fmt::format("the classic level {0} cannot be built: {1}", levelId, reason));
    ZGameEventComponent& events = *GetEventComp();
    // Ending the game tears down what was built of the session and the windows over it.
    events.Send<GameEvents::EraseEndGame>();
    // An ordinary end keeps the runtime; here it is dropped so that runtime() does not hand out a
    // level that never started. It goes after the end event, whose teardown still reads it.
    _runtime = nullptr;
    // Sent after the teardown, because OnEndGame itself sends CloseTip and kills running tweens.
    events.Send(GameEvents::PromptShowTip::Create(LocalizationUtil::Translate("TID_CODE_LEVEL_UNAVAILABLE")));
    // The editor keeps its own screen; a player goes back home.
    if (!isEditor)
        events.Send(GameEvents::GameToHome::Create(false, false, Action(), Action(), ToHomeType::None));
}

void ZEraseLogic::OnStartChallenge(GameEvents::EraseStartChallenge* event) {
    if (!event)
        return;
    ClearDialogStacks();
    EndUnFinishedErase();
    // Set after EndUnFinishedErase, which clears the flag when the previous session was a
    // challenge too; the other order would lose it between two challenges.
    if (const Handle<ZEraseManager> manager = ZEraseManager::Instance())
        manager->SetIsInChallengeM3(true);
    _runtime = MakeRef<ZEraseRuntimeData>(event->stageId, event->mapDatas, event->usedItems, event->extraData,
                                          ZGameMode::CHALLENGE);
    // The runtime is created with the stage id in the level's place; the player's own level then
    // replaces it. Without user data the stage id stays.
    if (const Ref<ZUserData> player = ZGameRuntime::UserData())
        _runtime->SetLevelId(player->GetLevel());
    _runtime->SetStageLevelIndex(event->index);
    StartSession(false);
}

// Also runs when no session exists, as after a failed start, so each step here must cope with
// nothing to tear down.
void ZEraseLogic::OnEndGame() {
    ClearDialogStacks();
    // The mask outlives a session, so a narrowing left by the tutorial would otherwise block
    // gestures in the next level.
    eraseActionMask = static_cast<uint32_t>(ZEraseActionType::ALL);
    EndUnFinishedErase();
    // The shared pools are emptied after the controller has been released and its board destroyed.
    ZErasePool::Instance().Clear();
    if (const Handle<ZEraseElementPool> views = ZEraseElementPool::Instance())
        views->Clear();
    GetEventComp()->Send<GameEvents::CloseTip>();
    Tweens::KillAllBut({"prompt_fly_res"});
}

// Called before each start and at the end of a game. A second call finds no controller and sends
// no second EraseExitGame, but still resets the manager and the pattern helper.
void ZEraseLogic::EndUnFinishedErase() {
    if (_eraseController) {
        // The event goes out before the release, while the board and the published controller
        // still exist for its listeners.
        GetEventComp()->Send(GameEvents::EraseExitGame::Create(_eraseController->eraseRuntime()));
        _eraseController->Release();
        _eraseController = nullptr;
        _gameDialog = nullptr;
    }
    if (const Handle<ZEraseManager> manager = ZEraseManager::Instance()) {
        manager->SetEraseController(nullptr);
        // _runtime still describes the session being ended here, even if its controller was never
        // created. A normal level leaves the flag alone.
        if (_runtime && _runtime->gameMode() == ZGameMode::CHALLENGE)
            manager->SetIsInChallengeM3(false);
    }
    ZPatternHelper::Reset();
}

void ZEraseLogic::OnAction(GameEvents::EraseAction* event) {
    if (!event || !_eraseController)
        return;
    // Each action type is tested as a bit: a mask holding only the TAP bit lets a tap through and
    // refuses a drag.
    if ((static_cast<uint32_t>(event->eventType) & eraseActionMask) == 0) {
        Log::Warning(fmt::format("{0} is blocked by action mask!", EnumName(event->eventType)));
        return;
    }
    // An action may come without a cell, as a shuffle needs none; it then carries the invalid
    // coordinate.
    const ZCoordinate co = event->coordinate ? *event->coordinate : ZCoordinate::invalid;
    switch (event->eventType) {
    case ZEraseActionType::TAP: {
        std::string boosterId;
        // The id is filled in even when the tap is refused, so the HUD hears of failure as well as
        // success. An empty id means that no booster was chosen.
        const bool ok = _eraseController->BoosterTapElement(co, boosterId);
        if (ok)
            GetEventComp()->Send(GameEvents::UseBoosterItemDone::Create(true, boosterId));
        if (!boosterId.empty() && _gameDialog)
            _gameDialog->FinishBooster(boosterId, ok);
        break;
    }
    case ZEraseActionType::DOUBLE_TAP: _eraseController->DoubleTapElement(co); break;
    case ZEraseActionType::DRAG: _eraseController->DragElement(co, event->direction); break;
    default: break;
    }
}

void ZEraseLogic::OnIncreaseMove(GameEvents::EraseIncreaseMove* event) {
    // Nothing to resume once the session is gone.
    if (!event || !_eraseController || !_runtime)
        return;
    // The same number means seconds or moves by the page's mode: 5 adds 5.0 seconds on a page that
    // is not a move page, and 5 moves otherwise.
    if (_runtime->mode() != ZMapMode::MOVE)
        _runtime->AddTime(static_cast<float>(event->move));
    else
        _runtime->AddMove(event->move);
    // The restart follows the top-up, so the flow resumes with the new moves or time already in
    // the runtime.
    _eraseController->Restart(event->booster, event->boosterBeside);
}

const Ref<ZEraseMapController>& ZEraseLogic::eraseController() const {
    return _eraseController;
}

// Still holds the last session's data after that session has ended, until the next start replaces
// it or an abandoned start clears it. Test eraseController() to know whether a session is running.
const Ref<ZEraseRuntimeData>& ZEraseLogic::runtime() const {
    return _runtime;
}
