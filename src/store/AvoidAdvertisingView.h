#pragma once

#include "store/OfferView.h"

namespace AvoidAdvertising {
class UI_AvoidAdvertisingPanel;
}

// The advert-free offer for a player who never paid: a store product that keeps interstitial adverts away for a
// while, with its gems, its sale price beside the price before the sale, and the time its showing period has left.
class AvoidAdvertisingView : public OfferView {
public:
    Handle<AvoidAdvertising::UI_AvoidAdvertisingPanel> node;

protected:
    void OnCreated() override;
};

class AvoidAdvertisingMediator : public OfferMediator {
public:
    PopupType GetPopupType() const override;

protected:
    SlotType Slot() const override;
    int OfferedProduct() const override;
    void Fill() override;
    std::pair<bool, int> Period() const override;
    TextField* TimeLeftText() const override;
    // Its own product keeps interstitials away.
    void OnPurchaseVerified(int configId) override;
};
