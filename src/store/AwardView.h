#pragma once

#include "platform/base/Ref.h"
#include "store/SlotType.h"
#include "ui/popup/PopupView.h"

#include <utility>
#include <vector>

namespace Common {
struct Item;
}
namespace Shop {
class UI_ShopAward;
}

// What the award window grants and shows, and in whose name.
using AwardContext = std::pair<std::vector<Ref<Common::Item>>, SlotType>;

// The award window: it grants what it shows, once per request, and a tap anywhere closes it.
class AwardView : public FPopupView {
public:
    static constexpr int itemsInOneRow = 5;
    static constexpr const char* sound = "m_shop_purchase";

    // Grants each item in the slot's name and lists them; a second showing of the same request grants nothing.
    void ShowAward(const AwardContext& award);
    // The theme picture of an item.
    static std::string ItemIcon(int itemId);

    Handle<Shop::UI_ShopAward> node;
    Signal<> clicked;

protected:
    void OnCreated() override;

private:
    void FillRows(const std::vector<Ref<Common::Item>>& items);

    Ref<ShowPopupData> _grantedRequest;
};

// Shows the award from the window's context and, when the window closes, sends OnAwardWindowClosed.
class AwardMediator : public BasePopupMediator {
public:
    PopupType GetPopupType() const override;
    Handle<PopupView> MediatedBasePopupView() const override;

    void OnRegister() override;

protected:
    void OnPopupShown(Handle<PopupView> source) override;

private:
    void OnClosed();
};
