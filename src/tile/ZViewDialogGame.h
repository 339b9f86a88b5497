#pragma once

#include "match3/session/IEraseHud.h"
#include "platform/base/Geometry.h"
#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "ui/dialogs/ZViewDialog.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class ZEraseMapController;
class ZEraseRuntimeData;

namespace Match3 {
class UI_GameDialog;
}

// The in-level HUD "Game_Dialog": level number, the goal left, the booster button with its free and buy variants,
// the settings group, the balloon gift and the tutorial anchors; it tells the board where the goal panel and the
// bar sit on screen.
class ZViewDialogGame : public ZViewDialogOf<Match3::UI_GameDialog>, public IEraseHud {
public:
    static void Describe(Description<ZViewDialogGame>& type);

    // Anchor points, in screen pixels from the bottom left.
    // Scales the goal panel so that its height is `scale` times the root's height.
    void FixTargetPanel(float scale);
    // Places the goal panel over the board of the running level; nothing without one.
    void PlaceGoalPanel();
    Vec2 CollectBannerScreenPoint();
    Vec2 GoalSlotScreenPoint();
    Rect mapArea();

    void InitView();
    // Runs at the start and again at every replay.
    void Init();
    void Refresh();
    // The free boosters changed: the booster button shows the new count.
    void OnEventBagChanged();
    void InitGoalNum();
    void OnBtnUseProp();
    void OnBtnUseFreeProp();
    // `et` 0 for a use, 1 for a gain of `addCount`.
    void PlayEffect(int et, int addCount);
    void PlayFreeEffect(int et, int addCount);
    void DisposableCD();
    // The goal panel, the settings and the board's decorations in the player's tile skin.
    void InitUIForSkin();

    // What the classic match-3 level controller calls on its HUD; this HUD shows no moves, targets or energy, so most
    // calls do nothing and the flights end on the HUD itself.
    // Keeps the controller and its runtime data, whose goals the target queries read.
    void Init(ZEraseMapController& controller) override;
    void SetVisible(bool visible) override;
    void UpdateNewLevel() override;
    void AppearWithTargetDisplay(Action action) override;
    void EnergyPrepare() override;
    void EnergyEnd() override;
    void PlayTargetCollect(ZLvTarget target) override;
    void FinishBooster(const std::string& boosterId, bool flag) override;
    void MoveChanged();
    void InitTarget();
    void UpdateEnergy() override;
    Rect BoardScreenArea() const override;
    Vec3 GetEnergyPosition() const override;
    float energyPrepareTime() const override;
    Vec3 GetLimitLabelPosition(bool timeMode) const override;
    Vec3 GetTargetPosition(ZLvTarget target) const override;
    Vec2 GetTargetSize(ZLvTarget target) const override;
    // The last goal of the classic level whose target is `target`; −1 when none, and without a classic level.
    int32_t GetTargetIndex(ZLvTarget target) const override;
    bool IsTargetDisplayFinished(ZLvTarget target) const override;
    void IncreaseTargetDisplay(ZLvTarget target) override;
    void PlayCollectAnim(SceneObject& tr) override;

    std::vector<std::string> backIntroSteps{"intro_level_2_1", "intro_level_2_2"};
    std::vector<std::string> lightIntroSteps{"intro_level_4_2"};
    float ENERGY_PREPARE_TIME = 0.4f;
    std::string windowOpenSound;
    int32_t balloonType = 1;
    bool setExpansion = false;

    // Set on the dialog template; nothing reads them.
    Handle<SceneObject> coinTarget;
    Handle<SceneObject> energyRoot;
    Handle<SceneObject> limitLabelMove;
    Handle<SceneObject> limitLabelTime;
    Handle<SceneObject> award;

protected:
    void OnViewStarted() override;

private:
    float _goalPanelScale = 0;
    bool _followsScreen = false;
    // The guides' markers stay on the HUD's own parts, so a replay finds them in place.
    bool _introAnchorsAdded = false;
    void AddListener();
    void PanelDecorate();
    // Marks the bar, the booster and their anchors for the first levels' guides.
    void AddIntroAnchors();
    void ToggleSettings();
    void OpenExit();
    void ShowEffect(const std::string& path);
    void ShowBalloon(int ty);
    void HideBalloon();
    // Seconds left of the balloon on show.
    int64_t BalloonSecondsLeft() const;

    // The running balloon countdown.
    TimerHandle cd;
    // The classic level controller that drives this HUD, and its runtime data; none in a tile level.
    ZEraseMapController* _controller = nullptr;
    Ref<ZEraseRuntimeData> _runtime;
};
