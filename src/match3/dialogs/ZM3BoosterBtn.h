#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/Store.h"
#include "ui/views/ZViewBase.h"

#include <cstdint>
#include <string>
#include <vector>

class Animation;
class UiButton;
class UiImage;
class UiText;
class ZEraseGameDialog;
class ZEraseMapController;

// Binds tutorial steps to a booster button of the HUD: 0 the button itself, 1 its first sub-option, any other value
// its second.
struct BoosterHightlightCfg {
    static void Describe(Description<BoosterHightlightCfg>& type);

    std::string boosterName;
    int32_t type = 0;
    std::vector<std::string> introSteps;
};

// One in-level booster of the HUD's bar: its stock or locked look, buying it when the stock is empty, the panel of
// sub-options of boosters that have them, and arming it on the session so that the next board tap applies it.
class ZM3BoosterBtn : public ZComponentBase {
public:
    static void Describe(Description<ZM3BoosterBtn>& type);

    // The seconds that the blocking clips take.
    static constexpr float UNLOCK_TIME = 1.9f;
    static constexpr float OPEN_TIME = 0.33f;
    static constexpr float CLOSE_TIME = 0.283f;

    // A null entry leaves the button untouched.
    void Init(ZEraseGameDialog* dialog, const Ref<Config::BoosterConfig::Row>& entry, bool isEditor);
    void UpdateBooster(bool targetDisplayDialogClosed);
    void InitExpand();

    // Presses
    void OnClick();
    void OnExpandButtonClick(int32_t index);

    // Use
    void BuyBooster(const std::string& boosterId);
    void StartBooster(int32_t itemIndex);
    void FinishBooster();
    void EnableExpandButtons();
    void DisableExpandButtons();
    void Pause(bool disableInput);
    void Resume();
    void SetMask(bool enable);
    void SetUsing(bool isUsing);
    void DoAnimation(float duration);
    bool UseSubItem(int32_t index);
    Handle<SceneObject> GetSubBooster(int32_t index) const;

    const std::string& boosterId() const;
    bool isArmed() const;
    bool isAnimationPlaying() const;

    Handle<UiButton> button;
    Handle<UiImage> icon;
    Handle<SceneObject> locked;
    Handle<SceneObject> buy;
    Handle<UiText> num;
    Handle<SceneObject> choose;
    Handle<SceneObject> expand;
    Handle<SceneObject> mask;
    std::vector<Handle<SceneObject>> expandChooses;
    std::vector<Handle<UiImage>> subs;
    std::vector<Handle<Animation>> expandAnis;
    Handle<Animation> ani;

protected:
    void OnCreated() override;
    void OnStarted() override;

private:
    void PlayClip(const std::string& clip);
    ZEraseMapController* Controller() const;
    Ref<Config::BoosterConfig::Row> Row() const;

    Ref<Config::BoosterConfig::Row> _entry;
    std::string _origin;
    Handle<ZEraseGameDialog> _dialog;
    bool _isEditor = false;
    bool _boosterButtonPressed = false;
    bool _isAnimationPlaying = false;
    std::string _boosterId;
};

// The HUD's explanation of the armed booster.
class ZM3BoosterGuidPage : public ZComponentBase {
public:
    static void Describe(Description<ZM3BoosterGuidPage>& type);

    // Nothing for a null row.
    void Init(const Ref<Config::BoosterConfig::Row>& row);

    Handle<UiText> boosterName;
    Handle<UiText> boosterDesc;
    Handle<UiImage> icon;
};
