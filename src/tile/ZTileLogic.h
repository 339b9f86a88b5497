#pragma once

#include "app/runtime/ZLogicBase.h"
#include "platform/base/Ref.h"
#include "platform/base/Routine.h"

#include "ui/popup/ShowPopupData.h"

#include <any>
#include <cstdint>
#include <vector>

class ShowPopupSignal;
class Texture;
class ZViewDialogGame;

// What the reward window reads when it opens: a copy of the reward step's values, which outlives the event object.
struct TileRewardContext {
    bool hasMysteryGift = false;
    int32_t coinMutiple = 1;
};

namespace GameEvents::Tile {
class AfterBonusGIft;
class ShowGameRewardView;
class TileEndGame;
class TilePlayLevel;
class TilePrepare;
class TileStartGame;
} // namespace GameEvents::Tile

// The rules of one tile level between the play button and the way home: the energy gate and cost, the win and fail
// reactions, the order of the result windows with the gift rotation between them, and the return home.
class ZTileGameLogic : public ZLogicBase {
public:
    void registerEvents() override;

    // The gift rotation of `RandomRate`: as many 1s, 2s and 3s as its first three numbers say, shuffled.
    static std::vector<int32_t> getRandomList(const std::vector<int32_t>& randomRate);

    // Whether unlimited energy was active when the current level was requested.
    bool isUnlimitEnergy() const;

    // Where the level's windows are requested; set by the runtime from the game context.
    Ref<ShowPopupSignal> showPopupSignal;

private:
    void OnTilePrepare(GameEvents::Tile::TilePrepare* event);
    void OnTilePlayLevel(GameEvents::Tile::TilePlayLevel* event);
    void OnGoalCountChange();
    void OnTileSuccess();
    void OnGameFail();
    void OnCloseWinView();
    void OnAfterBonusGift(GameEvents::Tile::AfterBonusGIft* event);
    void OnShowGameRewardView(GameEvents::Tile::ShowGameRewardView* event);
    void OnReplayCurrLevel();
    void OnTileEndGame(GameEvents::Tile::TileEndGame* event);
    void GoHome();
    void RequestPopup(PopupType type, std::any context = {});
    Routine SpendEnergyLater(int32_t amount);

    bool _isUnlimitEnergy = false;
    bool _attemptWon = false;
    bool _leaving = false;
};

// Entering and leaving the level scene: the application state, the loading screen, the dialog stacks, the HUD and
// the board, and the level's start and end analytics.
class ZTileLogic : public ZLogicBase {
public:
    void registerEvents() override;

    // Kept for scripts.
    void EndUnFinishedErase();

    Handle<ZViewDialogGame> gameDialog() const;
    int64_t startPlayTime = 0;

private:
    void OnTileStartGame(GameEvents::Tile::TileStartGame* event);
    void OnReplayCurrLevel();
    void OnTileEndGame(GameEvents::Tile::TileEndGame* event);
    void EnterLevelScene();
    Routine FixTargetPanelNextFrame();
    // "end_level" of an attempt that ends now, `remaining` tiles still to clear.
    void TrackEndLevel(bool success, bool exitManually, int32_t remaining);
    // The BI collector's "level_end" of the visit.
    void ReportLevelEnd(bool success);
    // The way home when the level scene cannot be set up.
    void AbandonLevel();
    // Puts the replay listener in front of the board's, so that an attempt is reported before the board rebuilds.
    void ListenForReplay();
    // Chooses the level to build (the same one again for a replay) and hands its layout and difficulty to the board.
    void ChooseLevel(bool retry);

    Handle<ZViewDialogGame> _gameDialog;
    Ref<Texture> _roomSnapshot;
    ZGameEventComponent::ListenerHandle _replayListener;
    // The visit has ended; a second end is not reported again.
    bool _ended = false;
};
