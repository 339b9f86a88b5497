#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"
#include "ui/popup/ShowPopupData.h"

#include <any>

class M3LevelLayout;
class ShowPopupSignal;
class Texture;
class ZViewDialogGame;

namespace GameEvents::Tile {
class EditorTileStartGame;
class TilePlayLevel;
class TilePrepare;
} // namespace GameEvents::Tile

// Plays the tile editor's layout as a real level on the game's own board and HUD, with its win, fail and reward
// windows, and brings the editor back when the level ends. Nothing of the player's progress is spent or recorded.
class ZEditorTileLogic : public ZLogicBase {
public:
    void registerEvents() override;
    // A hook for scripts.
    void EndUnFinishedErase();

    // Where the level's windows are requested; set by the runtime from the game context.
    Ref<ShowPopupSignal> showPopupSignal;

private:
    void OnStartGame(GameEvents::Tile::EditorTileStartGame* event);
    void EnterLevel(Ref<M3LevelLayout> layout, int levelId, int difficulty);
    void OnTilePrepare(GameEvents::Tile::TilePrepare* event);
    void OnTilePlayLevel(GameEvents::Tile::TilePlayLevel* event);
    void OnTileEndGame();
    void OnGoalCountChange();
    void OnGameFail();
    void RequestPopup(PopupType type, std::any context = {});
    Routine FixTargetPanelNextFrame();

    Handle<ZViewDialogGame> _gameDialog;
    Ref<Texture> _roomTexture;
};
