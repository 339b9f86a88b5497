#pragma once

#include "platform/base/Signal.h"
#include "schema/records/Common.h"
#include "schema/tables/Gifts.h"
#include "tile/windows/TilePopupMediator.h"

#include <optional>
#include <vector>

class Animator;
class Graph;
class SceneObject;
namespace Match3 {
class UI_Match3BalloonAward;
class UI_Match3BonusGift;
class UI_Match3LuckyDraw;
class UI_Match3MysteryGift;
class UI_cardcell;
} // namespace Match3

class ZUserData;

// Draws of the bonus-gift pools. In every pool the last entry is never drawn (in pools 1 to 4 it carries the pool's
// weight); a pool of one entry always gives it and an empty pool gives nothing.
namespace TileGiftDraw {
using Pool = std::vector<Ref<Common::Item>>;
// The entry at a uniform index from 0 to count - 2.
std::optional<Common::Item> FromPool(const Pool& pool);
// The weight of pools 1 to 4: the last entry's `ItemId`; 0 for an empty pool.
int32_t Weight(const Pool& pool);
// The pool (1 to 4) that a roll from 0 to 99 picks: up to w1 pool 1, up to w1 + w2 pool 2, up to w1 + w2 + w3 pool 3,
// else pool 4.
int32_t PickPool(int32_t roll, int32_t w1, int32_t w2, int32_t w3);
} // namespace TileGiftDraw

// The card gift: four face-down cards; the one picked after an advert shows its prize, the others show decoys.
class TileCardGiftView : public FPopupView {
public:
    void Initialized();
    void InitView();
    int32_t InitColor();
    void SetCardBgEffect(int32_t ran);
    void InitCardEffect(Match3::UI_cardcell* cell);
    Match3::UI_cardcell* Card(int32_t index) const;
    // Destroys every effect made for the window.
    void ClearEffects();

    Handle<Match3::UI_Match3LuckyDraw> _node;
    Signal<> btnCloseClicked;
    Signal<> ClickCard0;
    Signal<> ClickCard1;
    Signal<> ClickCard2;
    Signal<> ClickCard3;
    // The glow, the press on a card's back and the turn of its face, in the cards' colour.
    Handle<SceneObject> effect;
    Handle<SceneObject> effectClick;
    Handle<SceneObject> effectClick2;
    std::vector<Handle<SceneObject>> effectList;

protected:
    void OnCreated() override;

private:
    // The glow of the cards' colour.
    std::string _glow;
};

class TileCardGiftMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    // The decoys of the other cards: one entry of each other pool in pool order, then two swaps among entries 1 and
    // 2 and a uniform partner; entry 0 is the prize itself.
    static std::vector<Common::Item> Decoys(const Common::Item& reward, int32_t groupCount,
                                            const std::vector<const TileGiftDraw::Pool*>& pools);

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClose();
    void callback();
    void OnclickCard0();
    void OnclickCard1();
    void OnclickCard2();
    void OnclickCard3();
    void OnClickCard(Match3::UI_cardcell* cell, int32_t index);
    bool CanClickItem();
    // The press burst on the card's back, and the burst on its face as it turns up.
    void InitClickEffect(Match3::UI_cardcell* cell);
    void InitClickEffect2(Match3::UI_cardcell* cell);
    // One entry of the bonus-gift row's pool 1 to 4, or none.
    std::optional<Common::Item> AddReward1();
    std::optional<Common::Item> AddReward2();
    std::optional<Common::Item> AddReward3();
    std::optional<Common::Item> AddReward4();
    void AfterCardClick(int32_t index);
    void OnAdvertFailed();
    void Draw(int32_t index);
    void ShowReward(const std::vector<Common::Item>& rewards, int32_t index);
    void TurnCards(std::optional<Common::Item> reward);

    Handle<TileCardGiftView> view;
    Ref<ZUserData> _userData;
    Ref<Config::BonusGiftConfig::Row> _row;
    int32_t groupCount = 0;
    bool canClick = true;
};

// The bonus gift: a box opened by an advert that gives one prize of pool A and one of pool B.
class TileBonusGiftView : public FPopupView {
public:
    void Initialize();
    void InitView();
    void ShowReward(const std::vector<Common::Item>& rewards);

    Handle<Match3::UI_Match3BonusGift> node;
    Signal<> btnGiveUpClicked;
    Signal<> btnOpenGiftClicked;
    Signal<> continueClicked;

protected:
    void OnCreated() override;

private:
    std::vector<Common::Item> _shown;
    // The gift trail's animator, when the trail has one.
    Handle<Animator> _animator;
};

class TileBonusGiftMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnBtnGiveUpClicked();
    void callBack();
    void OnBtnOpenGiftClicked();
    void OnAdvertWatched();
    void OnContinueClicked();
    void GoOn();

    Handle<TileBonusGiftView> view;
    Ref<ZUserData> _userData;
    bool _continued = false;
};

// The announcement of the mystery gift that this level carries; it flies into the goal panel by itself.
class TileMysteryGiftView : public FPopupView {
public:
    void InitView();

    Handle<Match3::UI_Match3MysteryGift> node;
    Signal<> btnAdClicked;
    Signal<> btnClicked;
    Signal<> btnContinueClicked;

protected:
    void OnCreated() override;
    void OnShowAnimComplete() override;
    // The window closes while its gift flies to the goal panel's gift and takes its size there.
    void DoCloseAnimation() override;
    void OnCloseAnimComplete() override;
    void OnViewDestroyed() override;

private:
    void FlyToGoalPanel();
};

class TileMysteryGiftMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    Handle<TileMysteryGiftView> view;
};

// The balloon's award, claimed free or after an advert and handed to the award window.
class TileBalloonAwardView : public FPopupView {
public:
    void Initialize(int32_t claimKind);
    void InitView();
    void InitAdButton();
    void ShowMysteryComp();
    // The effect "prefabs/effects/fx/" + `path`, made under `parent`.
    Handle<SceneObject> GetEffect1(const std::string& path, SceneObject* parent);
    // Shows `effect` in `holder`.
    void SetEffect(const Handle<SceneObject>& effect, Graph* holder);

    Handle<Match3::UI_Match3BalloonAward> node;
    Signal<> btnAdClicked;
    Signal<> btnFreeClicked;
    Signal<> btnCloseClicked;
    int32_t ty = 0;
    bool vip = false;
    std::optional<Common::Item> award;

protected:
    void OnCreated() override;

private:
    void ShowTimeLeft();
    void ShowAwardPicture();
};

class TileBalloonAwardMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnCloseBtnClicked();
    void OnBtnAdClicked();
    void OnBtnFreeClicked();
    void Claim(const std::string& rewardType);

    Handle<TileBalloonAwardView> view;
    bool _paying = false;
};
