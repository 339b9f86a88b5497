#pragma once

#include "platform/base/Scheduler.h"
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

// The shop and offer windows whose sales the tables keep shut: each shows its package and only closes.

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

// The holiday sale's two bundles.
class ChristmasSaleView : public ClosingWindowView {
protected:
    void OnCreated() override;
};

class ChristmasSaleMediator : public ClosingMediatorOf<PopupType::ChristmasSale> {};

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
