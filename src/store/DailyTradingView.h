#pragma once

#include "store/OfferView.h"

namespace DailyTrading {
class UI_DailyTradingPanel;
}

// The daily deal for a paying player: one store product with up to three rewards, its sale price beside the price
// before the sale, and the time its showing period has left. Each purchase moves the deal on to its next product.
class DailyTradingView : public OfferView {
public:
    // The reward counts go into the product's children "num1", "num2" and so on, in reward order.
    static constexpr const char* rewardCountName = "num{0}";

    Handle<DailyTrading::UI_DailyTradingPanel> node;

protected:
    void OnCreated() override;
};

class DailyTradingMediator : public OfferMediator {
public:
    PopupType GetPopupType() const override;

protected:
    SlotType Slot() const override;
    int OfferedProduct() const override;
    void Fill() override;
    std::pair<bool, int> Period() const override;
    TextField* TimeLeftText() const override;
    void OnPurchaseVerified(int configId) override;
};
