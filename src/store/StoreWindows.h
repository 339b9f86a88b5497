#pragma once

#include <cstdint>

#include "platform/base/Scheduler.h"
#include "platform/base/Signal.h"
#include "ui/popup/ClosingWindow.h"

namespace Shop {
class UI_ShopMain;
class UI_Shopexpanded;
} // namespace Shop
namespace VIP {
class UI_VIPaward;
class UI_VIPmain;
} // namespace VIP
namespace ChrishtmasSale {
class UI_ChrishtmasMain;
}

// Shop and offer windows built on the closing window: those whose sales the tables keep shut show their package and
// only close; the holiday sale sells its bundles and the VIP window counts the membership down.

// The advert shop's offers.
class AdShopView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class AdShopMediator : public ClosingMediatorOf<PopupType::AdShop> {};

// The extended shop's column of offers.
class ShopExtendView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class ShopExtendMediator : public ClosingMediatorOf<PopupType::ShopExtend> {};

// The days a VIP purchase added; a tap closes it.
class VIPRewardView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class VIPRewardMediator : public ClosingMediatorOf<PopupType::VIPReward> {};

// The holiday sale's two bundles, each with its rewards and price; a tap on a bundle buys it.
class ChristmasSaleView : public ClosingWindowView {
public:
    // The store rows of the left and the right bundle.
    static constexpr int32_t leftProductId = 106;
    static constexpr int32_t rightProductId = 107;

    Signal<int32_t> buyClicked;
    Handle<ChrishtmasSale::UI_ChrishtmasMain> node;

    // Shows each bundle that the store sells and the player has not bought, with its rewards and price.
    void Fill();

protected:
    void OnCreated() override;
};

// Buys a bundle through the store and keeps the player's record of the bundles bought.
class ChristmasSaleMediator : public ClosingMediatorOf<PopupType::ChristmasSale> {
public:
    void OnRegister() override;

    // Whether the player's record holds that bundle: the left one in its low byte, the right one above it.
    static bool IsBought(int32_t productId);

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void Buy(int32_t productId);
    void OnPurchaseVerified(int32_t productId);

    bool _open = false;
};

// The VIP membership: what it brings, and the time left of the one the player holds.
class VIPView : public ClosingWindowView {
public:
    Handle<VIP::UI_VIPmain> node;

protected:
    void OnCreated() override;
};

class VIPMediator : public ClosingMediatorOf<PopupType::VIP> {
public:
    // The store row of the first week's membership, which the window's opening reports as the offer shown.
    static constexpr int32_t offeredProductId = 10001;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void ShowTimeLeft();

    TimerHandle _countDown;
};
