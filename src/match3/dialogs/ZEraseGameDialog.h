#pragma once

#include "match3/dialogs/M3DialogKit.h"
#include "match3/session/IEraseHud.h"
#include "platform/base/Scheduler.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tween.h"
#include "schema/tables/Store.h"
#include "ui/dialogs/ZGameDialogBase.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

class Animation;
class Canvas;
class RectTransform;
class UiImage;
class UiText;
class ZEraseRuntimeData;
class ZIntroMask;
class ZM3BoosterBtn;
class ZM3BoosterGuidPage;
struct BoosterHightlightCfg;

// The classic in-level HUD: the level, the moves or time left (counting up after a bought continue), the goals with
// what is left of them, the coin counter and multiplier of coin levels, the energy gauge and its unlock, and the
// in-level booster bar with its mask and guide page. It opens the level's target display and the in-level settings,
// and pauses the session while another dialog covers it.
class ZEraseGameDialog : public ZGameDialogBase, public IEraseHud {
public:
    static void Describe(Description<ZEraseGameDialog>& type);

    // The session contract
    void Init(ZEraseMapController& controller) override;
    void SetVisible(bool visible) override;
    void UpdateNewLevel() override;
    void AppearWithTargetDisplay(Action callback) override;
    void FinishBooster(const std::string& boosterId, bool success) override;
    Rect BoardScreenArea() const override;
    void UpdateEnergy() override;
    void EnergyPrepare() override;
    void EnergyEnd() override;
    Vec3 GetEnergyPosition() const override;
    float energyPrepareTime() const override;
    Vec3 GetLimitLabelPosition(bool timeMode) const override;
    void PlayTargetCollect(ZLvTarget target) override;
    void PlayCollectAnim(SceneObject& transform) override;
    int32_t GetTargetIndex(ZLvTarget target) const override;
    bool IsTargetDisplayFinished(ZLvTarget target) const override;
    void IncreaseTargetDisplay(ZLvTarget target) override;
    Vec3 GetTargetPosition(ZLvTarget target) const override;
    Vec2 GetTargetSize(ZLvTarget target) const override;

    // Covered and uncovered by other dialogs
    void OnLoseTop() override;
    void OnBecomeTop() override;
    // The back key presses the settings button, the board's back button. While the mask is up over the HUD, with a
    // booster waiting for its cell or its choices open, it does what a tap on the mask does: it puts the booster down.
    void OnBackKey() override;

    // Moves or time
    void MoveChanged();
    void AddMoveOrTime();
    void SetMoveText(int32_t value);

    // Goals
    void InitTarget();
    // A spreading blocker grew: one more piece of that goal to collect.
    void IncreaseTargetNeedDisplay(ZLvTarget target);

    // Energy and the coin multiplier
    void CheckUnlockEnergy(bool init);
    void GoldMultiply(int32_t multiply);

    // The booster bar, for its buttons
    void InitBooster();
    Handle<ZM3BoosterBtn> GetBoosterBtnById(const std::string& id) const;
    void SetBoosterMask();
    void SetExpandMask();
    void SetMaskDisable();
    void SetOtherBoosterMask(const std::string& id, bool enable);
    void SetBoosterGuidPage(const Ref<Config::BoosterConfig::Row>& entry, bool enable);
    void OnMask();
    void OnSetting();

    ZEraseMapController* controller() const;
    const Ref<ZEraseRuntimeData>& runtime() const;
    int32_t LevelId() const;
    const std::string& boosterId() const;
    void SetBoosterId(std::string id);
    int32_t from() const;
    const std::vector<Handle<ZM3BoosterBtn>>& boosterButtons() const;

    // Bound in the template
    Handle<SceneObject> left;
    Handle<UiText> levelLabel;
    Handle<SceneObject> moveFlag;
    Handle<SceneObject> timeFlag;
    Handle<RectTransform> mapArea;
    Handle<UiText> limitLabelMove;
    Handle<UiText> limitLabelTime;
    Handle<SceneObject> fxMove;
    Handle<SceneObject> targetGrid;
    std::vector<M3Target> targetsRealTime;
    Handle<SceneObject> coinTarget;
    Handle<UiText> coinText;
    std::vector<Handle<SceneObject>> goldMuls;
    Handle<SceneObject> energyRoot;
    Handle<SceneObject> energyLocked;
    Handle<Animation> eneryAni;
    Handle<UiImage> energy;
    Handle<SceneObject> boosterGrid;
    Handle<ZM3BoosterBtn> boosterTemplate;
    Handle<ZIntroMask> mask;
    Handle<RectTransform> maskArea;
    Handle<ZM3BoosterGuidPage> guidPage;
    Handle<UiText> energyValue;
    Handle<SceneObject> energyPrepareEffect;
    Handle<Animation> energyAnim;
    std::vector<BoosterHightlightCfg> introHighlights;
    float ENERGY_PREPARE_TIME = 0.4f;
    int32_t coinLevelDisplayNum = 0;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnViewDestroyed() override;

private:
    Routine UpdateMove(int32_t fromValue);
    // Moves or time left as the counter shows them: whole moves, or seconds rounded up.
    int32_t ShownMoveOrTime() const;
    // The slot of the first goal of that kind, or none.
    M3Target* FindSlot(ZLvTarget target);
    const M3Target* FindSlot(ZLvTarget target) const;
    int32_t SlotIndex(ZLvTarget target) const;
    void ShowSlotCount(M3Target& slot);
    Handle<Canvas> DialogCanvas();
    // Puts the canvas back on the sorting layer it had before a booster lowered it under the board.
    void RestoreCanvasLayer();
    // Where a point of the HUD's canvas shows in the world of the board, and how long a length of the canvas is there:
    // the canvas lays out in screen pixels, the board is seen through its camera.
    Vec3 BoardWorld(Vec3 canvasPoint) const;
    Vec2 BoardWorldSize(SceneObject& object) const;
    // Shrinks the side columns on a screen squarer than they are laid out for, and widens the board's area between
    // them by as much; part of bringing the HUD's layout up to date with the screen before the board is fitted.
    void FitColumnsToScreen() const;

    Handle<ZEraseMapController> _controller;
    Ref<ZEraseRuntimeData> _runtime;
    std::vector<Handle<ZM3BoosterBtn>> boosterBtnList;
    Handle<Canvas> canvas;
    // The canvas's sorting layer while no booster waits for its cell; the canvas holds the windows of home too.
    std::optional<SortingLayer> _layerBeforeMask;
    int32_t _from = -1;
    // Goal kinds whose finish sound has played; kept over the level's pages, so each kind sounds once.
    std::map<ZLvTarget, bool> targetSoundPlayed;
    std::string _boosterId;
    RoutineHandle _countUp;
    bool _boostersBuilt = false;
    // The width that the side columns take from the board's area at their full size, in canvas units.
    float _columnsWidth = 0;
};

// A dialog with no behaviour of its own.
class ZGameMainDialog : public ZGameDialogBase {
public:
    static void Describe(Description<ZGameMainDialog>& type);
};
