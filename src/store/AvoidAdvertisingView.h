#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

namespace AvoidAdvertising {
class UI_AvoidAdvertisingPanel;
}

// The advert-free offer for a player who never paid: a store product that keeps interstitial adverts away for a
// while, with its gems, its sale price beside the price before the sale, and the time its showing period has left.
class AvoidAdvertisingView : public FPopupView {
public:
    Handle<AvoidAdvertising::UI_AvoidAdvertisingPanel> node;
    Signal<> buyClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class AvoidAdvertisingMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Fill();
    void ShowTimeLeft();
    void Buy();
    // Any verified purchase closes the offer; its own product first keeps interstitials away.
    void OnPurchaseVerified(int configId);
    void OnClosed();

    int _productId = 0;
    bool _open = false;
    TimerHandle _countDown;
};
