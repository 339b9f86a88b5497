#pragma once

#include "platform/base/Signal.h"
#include "tile/windows/TilePopupMediator.h"

class TextField;

namespace Match3 {
class UI_Match3GetReward;
class UI_Match3RewardPanel;
class UI_Match3Win;
} // namespace Match3

class SceneObject;
class ZUserData;

// The banner of a won level. It closes on a tap or 2 s after its show animation, and then lets the level go on to
// the gift and reward windows.
class TileWinView : public FPopupView {
public:
    void Initialize();
    void InitView();

    Handle<Match3::UI_Match3Win> node;

protected:
    void OnCreated() override;
    void OnShowAnimComplete() override;
    void OnCloseAnimComplete() override;
};

class TileWinMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    Handle<TileWinView> view;
};

// The coins of a won level (and the mystery gift's prize), counted out after the win; a tap ends the level.
class TileRewardView : public FPopupView {
public:
    // Fills the panel for the amounts already granted and enables the closing tap.
    void Initialize(bool hasMysteryGift, Ref<Common::Item> mysteryReward, int32_t mutiple);
    void InitView();
    // The coin trail round the coins, or round the gift with a mystery gift; null when the effect is missing.
    Handle<SceneObject> CreateEffect(bool hasMysteryGift);
    // The coin trail round the VIP share, with the VIP badge.
    void AddVipEffect();

    Handle<Match3::UI_Match3RewardPanel> node;
    Signal<> btnClicked;
    Ref<ZUserData> _userData;
    // The counted deal card that pays the VIP extra.
    int32_t extraGoldCardId = 21;

protected:
    void OnCreated() override;

private:
    void EnableClose();
    // A VIP holding the extra-gold card spends one for the extra coins of its `TypeParam`, written into `text`.
    bool PayVipExtra(TextField* text);
};

class TileRewardMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    // The level's basic coins times the multiplier; 0 when the finished level has no reward row.
    static int32_t LevelCoins(int32_t level, int32_t mutiple);

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnbtnClicked();

    Handle<TileRewardView> view;
    bool hasMysteryGift = false;
    int32_t coinMutiple = 1;
    // The queue may show the window again after a window put in front of it; the level pays once.
    bool _granted = false;
};

// "You got": an item that a gift or a purchase brought, with its count. The tap closes it and runs the opener's step.
class TileGetRewardView : public FPopupView {
public:
    void InitView();
    void AddEffect();
    void CanTouchable(bool able);

    Handle<Match3::UI_Match3GetReward> node;
    Signal<> CloseButtonClicked;

protected:
    void OnCreated() override;
};

class TileGetRewardMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClose();

    Handle<TileGetRewardView> view;
    Action _callBack;
};
