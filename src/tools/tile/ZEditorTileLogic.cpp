/*
 * Starts a level from a layout sent by the tile editor and returns to the editor when that level
 * ends. A start event switches the application to Match3 in LevelEditor mode, and the loading
 * dialog's callback then builds the HUD and the board and gives the board its layout. While the
 * level runs, goal and fail events become popup requests. The end event sets the state back first,
 * closes the windows still open and takes the board down in a second loading callback. The
 * handlers read the application state to tell a running level from one that has been left.
 */
#include "tools/tile/ZEditorTileLogic.h"

#include "app/context/ApplicationContext.h"
#include "app/inject/GameContexts.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/Framework.h"
#include "events/Home.h"
#include "events/Tile.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/content/Assets.h"
#include "platform/render/Camera.h"
#include "playerdata/ZUserData.h"
#include "tile/M3GameManager.h"
#include "tile/ZTileManager.h"
#include "tile/ZViewDialogGame.h"
#include "ui/audio/ZAudioManager.h"
#include "ui/dialogs/ZFUIManager.h"
#include "ui/dialogs/ZUIManager.h"
#include "ui/popup/PopupManager.h"
#include "ui/popup/ShowPopupData.h"

#include <fmt/format.h>
#include <vector>

using namespace GameEvents::Tile;

namespace {

// The HUD's goal panel fits a board camera of this height.
constexpr float goalPanelHeightAtUnitCamera = 8.1732f;

// Falls back to 0 without user data, so FinishM3Level can still be sent.
int32_t PlayerLevel() {
    const Ref<ZUserData> player = ZGameRuntime::UserData();
    return player ? player->GetLevel() : 0;
}

bool LevelRuns() {
    return ApplicationContext::Instance().State() == GameState::Match3;
}

// The windows of a test level that are still up when it ends, as when "返回" is pressed over its win or fail window,
// go with its board; in this mode the queue holds only the test level's windows.
void CloseLevelWindows() {
    const Handle<KTGameRoot> root = FindComponent<KTGameRoot>();
    if (!root || !root->GetContext() || !root->GetContext()->Injection().IsBound<PopupManagerModel>())
        return;
    // The queue is copied, so a Close that takes its window out of popupQueue cannot upset the
    // loop. Windows already closing are skipped.
    const std::vector<Handle<PopupView>> open = root->GetContext()->Injection().Get<PopupManagerModel>()->popupQueue;
    for (const Handle<PopupView>& view : open)
        if (view && !view->isClosing())
            view->Close();
}

} // namespace

void ZEditorTileLogic::registerEvents() {
    ZLogicBase::registerEvents();
    const Handle<ZGameEventComponent> events = GetEventComp();
    events->Listen<EditorTileStartGame>({this, [this](EditorTileStartGame* event) { OnStartGame(event); }});
    events->Listen<TilePrepare>({this, [this](TilePrepare* event) { OnTilePrepare(event); }});
    events->Listen<TilePlayLevel>({this, [this](TilePlayLevel* event) { OnTilePlayLevel(event); }});
    events->Listen<TileEndGame>({this, [this]() { OnTileEndGame(); }});
    events->Listen<GameEvents::Tile::OnGoalCountChange>({this, [this]() { OnGoalCountChange(); }});
    events->Listen<OnEventGameFail>({this, [this]() { OnGameFail(); }});
    events->Listen<OnEventTileSuceess>({this, [this]() { RequestPopup(PopupType::Tile_Win); }});
    // A win window closed because the level was left opens no reward window over the editor.
    events->Listen<GameEvents::Tile::OnCloseWinView>({this, [this]() {
                                                          // OnTileEndGame changes the state before it closes
                                                          // the windows, so this test fails for a win window
                                                          // closed on the way out.
                                                          if (LevelRuns())
                                                              RequestPopup(PopupType::Tile_Reward, false);
                                                      }});
}

void ZEditorTileLogic::EndUnFinishedErase() {}

void ZEditorTileLogic::OnStartGame(EditorTileStartGame* event) {
    ApplicationContext& application = ApplicationContext::Instance();
    // A second start while a level is running is ignored; otherwise the board would be loaded
    // again underneath it.
    if (!event || application.State() == GameState::Match3)
        return;
    application.SetState(GameState::Match3);
    application.Mode = GameMode::LevelEditor;
    auto loading = GameEvents::ShowLoadingDialogEvent::Create();
    // The event's fields are captured by value, so the callback does not depend on the event
    // object still existing when it runs.
    loading->callback = Action(this, [this, layout = event->layout, levelId = event->levelId,
                                      difficulty = event->difficulty]() { EnterLevel(layout, levelId, difficulty); });
    GetEventComp()->Send(std::move(loading));
}

void ZEditorTileLogic::EnterLevel(Ref<M3LevelLayout> layout, int levelId, int difficulty) {
    // Cleared first, so that a request that brings no texture leaves the board with none rather
    // than the previous level's.
    _roomTexture = nullptr;
    GetEventComp()->Send(GameEvents::GetRoomTexture::Create(
        true, Callback<void(Ref<Texture>)>(this, [this](Ref<Texture> texture) { _roomTexture = texture; })));
    if (const Handle<ZUIManager> engineDialogs = ZUIManager::Instance())
        engineDialogs->ClearDialogs();
    const Handle<ZFUIManager> dialogs = ZFUIManager::Instance();
    if (dialogs)
        dialogs->ClearDialogs();
    // Unloading comes after both dialog stacks are cleared and before the new HUD and board are
    // loaded, so it cannot drop what they are about to use.
    if (Assets* assets = ExistingService<Assets>())
        assets->UnloadUnused();
    _gameDialog = dialogs ? dialogs->PushDialog("Game_Dialog").As<ZViewDialogGame>() : nullptr;
    // Read right after the request above, so the board gets a texture here if the callback has
    // already delivered one, and null otherwise.
    M3GameManager::bg() = _roomTexture;
    const Handle<ZTileManager> tiles = ZTileManager::Instance();
    const Handle<M3GameManager> board = tiles ? tiles->LoadMapBoard() : nullptr;
    if (!board) {
        Log::Error("the tile board could not be loaded for the play test");
        return;
    }
    board->gameDialog = _gameDialog;
    board->SetLevelLayout(layout);
    board->levelId = levelId;
    board->editorDifficulty = difficulty;
    StartRoutine(FixTargetPanelNextFrame());
}

Routine ZEditorTileLogic::FixTargetPanelNextFrame() {
    // Everything is looked up and tested again after the wait, because the level may have been
    // left during that frame.
    co_await NextFrame();
    const Handle<ZTileManager> tiles = ZTileManager::Instance();
    const Handle<M3GameManager> board =
        tiles && tiles->board ? tiles->board->GetComponent<M3GameManager>() : Handle<M3GameManager>();
    if (!_gameDialog || !board || !board->m_GameCamera)
        co_return;
    // The orthographic size is half the camera's height, hence the doubling. A size of 6 gives
    // 8.1732 / 12, about 0.68.
    _gameDialog->FixTargetPanel(goalPanelHeightAtUnitCamera / (2 * board->m_GameCamera->orthographicSize));
}

void ZEditorTileLogic::OnTilePrepare(TilePrepare* event) {
    // Passed on only outside Match3, so a prepare event during a running level does not start
    // another.
    if (event && ApplicationContext::Instance().State() != GameState::Match3)
        GetEventComp()->Send(TilePlayLevel::Create(event->levelId));
}

void ZEditorTileLogic::OnTilePlayLevel(TilePlayLevel* event) {
    if (!event)
        return;
    GetEventComp()->Send(TileStartGame::Create(event->levelId, false));
    // Releases the pause held under the game origin. ZAudioLogic then works out the pause afresh,
    // which also lifts the one OnGameFail set directly on the audio manager, unless an ad still
    // holds the music.
    GetEventComp()->Send(GameEvents::PauseMusic::Create(false, WhereSwitchMusic::game));
}

void ZEditorTileLogic::OnGoalCountChange() {
    const Handle<M3GameManager> board = M3GameManager::Instance();
    // Runs on each change of the goal count, but only a count of exactly 0 wins.
    if (!board || board->GoalCount() != 0)
        return;
    // The win window is opened by this class's own listener for the event, not from here.
    GetEventComp()->Send<OnEventTileSuceess>();
    GetEventComp()->Send(GameEvents::FinishM3Level::Create(PlayerLevel()));
}

void ZEditorTileLogic::OnGameFail() {
    // Goes straight to the manager without recording an origin in ZAudioLogic, so the next
    // PauseMusic event replaces it.
    if (const Handle<ZAudioManager> audio = ZAudioManager::Instance())
        audio->MusicPause(true);
    RequestPopup(PopupType::Tile_Failed, false);
}

void ZEditorTileLogic::OnTileEndGame() {
    // Must precede CloseLevelWindows: closing the win window can raise OnCloseWinView, and with
    // the state still at Match3 that would request the reward window.
    if (ApplicationContext::IsLevelEditorMode())
        ApplicationContext::Instance().SetState(GameState::Editor);
    CloseLevelWindows();
    auto loading = GameEvents::ShowLoadingDialogEvent::Create();
    loading->callback = Action(this, [this]() {
        if (const Handle<ZTileManager> tiles = ZTileManager::Instance())
            tiles->UnLoadMapBoard();
        // The level's HUD lives on the toolkit stack; it goes with the board, or it would stay over the editor.
        if (const Handle<ZFUIManager> dialogs = ZFUIManager::Instance())
            dialogs->ClearDialogs();
        _gameDialog = nullptr;
        GetEventComp()->Send<GameEvents::HideLoadingDialogEvent>();
        GetEventComp()->Send<GameEvents::GameToEditor>();
    });
    GetEventComp()->Send(std::move(loading));
}

void ZEditorTileLogic::RequestPopup(PopupType type, std::any context) {
    // Without a signal the request is dropped with a warning, and the level goes on without that
    // window.
    if (!showPopupSignal) {
        Log::Warning(fmt::format("No popup queue to open {0}", EnumName(type)));
        return;
    }
    showPopupSignal->Dispatch(MakeRef<ShowPopupData>(type, std::move(context), PopupPriorityType::Critical,
                                                     PopupAction::Tail, false, GameState::All));
}
