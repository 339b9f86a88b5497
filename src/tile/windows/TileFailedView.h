#pragma once

#include "platform/base/Signal.h"
#include "tile/windows/TilePopupMediator.h"

#include <utility>
#include <vector>

namespace Match3 {
class UI_Match3Exit;
class UI_Match3Failed;
class UI_Match3GiftExit;
class UI_Match3Replay;
} // namespace Match3

class Container;
class List;

// Out of seats: revive for gems, for an advert or, the first time at level 2, for free; or give the level up, after
// a warning of what a gift, a streak or a stage collection would lose.
class TileFailedView : public FPopupView {
public:
    void Initialize(int32_t costDiamonds);
    void InitBubble(bool isStageRewardOpen, bool isMysteryGiftOpen);
    void RenderListItem(int32_t index, Container& item);
    void InitAdButton();
    void InitView();
    void ShowMysteryComp();
    // Whether the free revive of level 2 is on offer.
    bool IsFreeRevive() const;

    Handle<Match3::UI_Match3Failed> node;
    Signal<> btnCloseClicked;
    Signal<> btnAdClicked;
    Signal<> btnContinueClicked;
    // (icon kind, stage) of each bubble icon: 0 win streak, 1 stage reward, 2 mystery gift.
    std::vector<std::pair<int32_t, int32_t>> Items;
    // The bubble's row of icons, one per entry of `Items`.
    Handle<List> bubbleList;

protected:
    void OnCreated() override;
    void DoShowAnimation() override;
    void DoCloseAnimation() override;

private:
    bool frist = false;
};

class TileFailedMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClosebtnClicked();
    void OnbtnAdClicked();
    void OnbtnContinueClicked();
    void Resurrect();

    Handle<TileFailedView> view;
    int32_t _costDiamonds = 0;
    bool firstClick = true;
    bool bubbleIsShown = false;
    bool useGem = false;
    // A paid revive is being asked for; a second press waits for its answer.
    bool _paying = false;
};

// After giving up: try again (refilling energy for gems when there is none) or go home.
class TileReplayView : public FPopupView {
public:
    void InitView();

    Handle<Match3::UI_Match3Replay> node;
    Signal<> btnCloseClicked;
    Signal<> btnReplayClicked;
    Signal<int32_t> btnReplayForDiamondClicked;
    int32_t refillEnergyPrice = 0;
    bool retry = false;

protected:
    void OnCreated() override;
    void OnViewStarted() override;
    void OnShowAnimComplete() override;
    void OnCloseAnimComplete() override;
};

class TileReplayMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;

private:
    void OnCloseBtnClicked();
    void OnbtnReplayClicked();
    void OnbtnReplayForDiamondClicked(int32_t costDiamonds);

    Handle<TileReplayView> view;
    bool _paying = false;
};

// Leaving a level before its end.
class TileEndGameView : public FPopupView {
public:
    void InitView();

    Handle<Match3::UI_Match3Exit> node;
    Signal<> btnExitClicked;
    Signal<> btnContinueClicked;

protected:
    void OnCreated() override;
};

class TileEndGameMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

private:
    void OnExit();
    void OnContinue();

    Handle<TileEndGameView> view;
};

// Leaving a level that carries a mystery gift gives the gift up; this says so before the confirmation.
class TileEndGameWithMysteryGiftView : public FPopupView {
public:
    void InitView();

    Handle<Match3::UI_Match3GiftExit> panel;
    Signal<> btnCloseClicked;
    Signal<> btnContinueClicked;

protected:
    void OnCreated() override;
};

class TileEndGameWithMysteryGiftMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;

private:
    void OnClose();
    void OnContinue();

    Handle<TileEndGameWithMysteryGiftView> view;
};
