#pragma once

#include "platform/base/Ref.h"
#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/PopupView.h"

namespace DailyTrading {
class UI_DailyTradingPanel;
}

// The daily deal for a paying player: one store product with up to three rewards, its sale price beside the price
// before the sale, and the time its showing period has left. Each purchase moves the deal on to its next product.
class DailyTradingView : public FPopupView {
public:
    // The reward counts go into the product's children "num1", "num2" and so on, in reward order.
    static constexpr const char* rewardCountName = "num{0}";

    Handle<DailyTrading::UI_DailyTradingPanel> node;
    Signal<> buyClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class DailyTradingMediator : public BasePopupMediator {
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
    void OnPurchaseVerified();
    void OnClosed();

    int _productId = 0;
    bool _open = false;
    TimerHandle _countDown;
};
