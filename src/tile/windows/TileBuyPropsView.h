#pragma once

#include "platform/base/Signal.h"
#include "schema/tables/Store.h"
#include "tile/windows/TilePopupMediator.h"

#include <string>

namespace Match3 {
class UI_Match3Prop;
}
class SceneObject;

// Selling the level's booster: a store product at most once per cool-down, otherwise the booster for gems or for an
// advert. Closing the store offer brings up the gem offer.
class TileBuyPropsView : public FPopupView {
public:
    void InitView();
    void CreateEffect();

    Handle<Match3::UI_Match3Prop> node;
    Signal<> CloseButtonClicked;
    Signal<> AdButtonClicked;
    Signal<> BuyButtonClicked;
    Signal<> DiamBuyButtonClicked;
    // Open the gem offer after this window has closed.
    bool OnGiftExit = false;
    // Where the gem offer is asked for; set by the mediator.
    Ref<ShowPopupSignal> popupRequests;
    // The glow round the boosters on offer, made once.
    Handle<SceneObject> _effectObj;

protected:
    void OnCreated() override;
    void OnCloseAnimComplete() override;
};

class TileBuyPropsMediator : public TilePopupMediator {
public:
    PopupType GetPopupType() const override;
    void Inject(Injector& inject) override;
    void OnRegister() override;
    void OnRemove() override;

    // The store product's id in the store table.
    static constexpr int32_t productId = 8;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClose();
    void OnAdClicked();
    void OnContinueClicked();
    void OnBuyClicked();
    void OnBuySuccess(int32_t count);
    void OnPurchaseFinished();

    Handle<TileBuyPropsView> view;
    std::string _booster;
    // The booster's row, taken when the window shows.
    Ref<Config::BoosterConfig::Row> _config;
    int32_t _costDiamonds = 0;
    int32_t _count = 0;
    int64_t _lastClickBuyTime = 0;
    // The store's answer is listened to once for the window's life, however often the product is asked for.
    bool _listeningForPurchase = false;
    bool _paying = false;
};
