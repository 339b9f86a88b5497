#pragma once

#include "platform/base/Geometry.h"
#include "ui/dialogs/ZViewDialog.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Match3 {
class UI_GameDialog;
}

// The in-level HUD "Game_Dialog": level number, the goal left, the booster button with its free and buy variants,
// the settings group, the balloon gift and the tutorial anchors; it tells the board where the goal panel and the
// bar sit on screen.
class ZViewDialogGame : public ZViewDialogOf<Match3::UI_GameDialog> {
public:
    static void Describe(Description<ZViewDialogGame>& type);

    // Anchor points, in screen pixels from the bottom left.
    // Scales the goal panel so that its height is `scale` times the root's height.
    void FixTargetPanel(float scale);
    Vec2 CollectBannerScreenPoint();
    Vec2 GoalSlotScreenPoint();
    Rect mapArea();

    void InitView();
    // Runs at the start and again at every replay.
    void Init();
    void Refresh();
    void InitGoalNum();
    void OnBtnUseProp();
    void OnBtnUseFreeProp();
    // `et` 0 for a use, 1 for a gain of `addCount`.
    void PlayEffect(int et, int addCount);
    void PlayFreeEffect(int et, int addCount);
    void DisposableCD();

    std::vector<std::string> backIntroSteps{"intro_level_2_1", "intro_level_2_2"};
    std::vector<std::string> lightIntroSteps{"intro_level_4_2"};
    float ENERGY_PREPARE_TIME = 0.4f;
    std::string windowOpenSound;
    int32_t balloonType = 1;
    bool setExpansion = false;

protected:
    void OnViewStarted() override;

private:
    void AddListener();
    void PanelDecorate();
    void InitUIForSkin();
    void ToggleSettings();
    void OpenExit();
    void ShowEffect(const std::string& name);
};
