#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/Store.h"
#include "store/SlotType.h"
#include "ui/popup/PopupView.h"

#include <any>
#include <string>
#include <vector>

namespace Shop {
class UI_ShopMain2;
}

// The gem shop: the main shop's store rows with their gems and prices. Buying one starts a store purchase; the window
// closes once a purchase is verified.
class ShopView : public FPopupView {
public:
    static constexpr size_t shownRows = 6;

    void ShowRows(const std::vector<Ref<Config::IapStoreConfig::Row>>& rows);

    Handle<Shop::UI_ShopMain2> node;
    Signal<int> buyClicked;
    Signal<> closeClicked;

protected:
    void OnCreated() override;
};

class ShopMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    // The text of what the shop was opened for: a slot's name, or empty.
    static std::string OpeningReason(const std::any& context);
    void Buy(int id);
    void Refresh();
    void OnClosed();

    // `IsOpenSpecialInterstital` that asks for an interstitial after a shop left without a purchase.
    static constexpr int32_t specialInterstitialOn = 1;

    SlotType _slot = SlotType::Shop;
    bool _bought = false;
};
