#include "store/StoreWindows.h"

#include "analytics/ZSorvellLogic.h"
#include "core/time/ZTimeUtils.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Visuals.h"
#include "schema/tables/Store.h"
#include "store/SlotType.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "uibindings/ChrishtmasSale.h"
#include "uibindings/Shop.h"
#include "uibindings/VIP.h"

#include <fmt/format.h>

REGISTER_COMPONENT(AdShopView);
REGISTER_COMPONENT(ShopExtendView);
REGISTER_COMPONENT(VIPRewardView);
REGISTER_COMPONENT(ChristmasSaleView);
REGISTER_COMPONENT(VIPView);

void AdShopView::OnCreated() {
    ClosingWindowView::OnCreated();
    Shop::UI_ShopMain* root = Root<Shop::UI_ShopMain>();
    Wire(root ? root->m_buttonClose.Get() : nullptr);
}

void ShopExtendView::OnCreated() {
    ClosingWindowView::OnCreated();
    Shop::UI_Shopexpanded* root = Root<Shop::UI_Shopexpanded>();
    Wire(root ? root->m_buttonClose.Get() : nullptr);
}

void VIPRewardView::OnCreated() {
    ClosingWindowView::OnCreated();
    Wire(nullptr);
}

void ChristmasSaleView::OnCreated() {
    ClosingWindowView::OnCreated();
    ChrishtmasSale::UI_ChrishtmasMain* root = Root<ChrishtmasSale::UI_ChrishtmasMain>();
    Wire(root ? root->m_Close.Get() : nullptr);
}

// VIPView

void VIPView::OnCreated() {
    ClosingWindowView::OnCreated();
    node = Root<VIP::UI_VIPmain>();
    Wire(node ? node->m_Close.Get() : nullptr);
}

// VIPMediator

void VIPMediator::OnPopupShown(Handle<PopupView> source) {
    ClosingMediatorOf<PopupType::VIP>::OnPopupShown(source);
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { ShowTimeLeft(); });
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(offeredProductId);
    ZSorvellLogic::PURCHASE_EXPOSURE(SlotName(SlotType::Vip), std::to_string(offeredProductId),
                                     product ? fmt::format("{}", product->PurchaseDollar) : std::string());
}

void VIPMediator::ShowTimeLeft() {
    VIP::UI_VIPmain* node = GetView().As<VIPView>()->node.Get();
    if (!node)
        return;
    const ZDealCardData& cards = *ZStoreSections::Current().dealCard;
    const bool member = cards.IsCardValid(ZDealCardData::vipCard);
    node->m_ctrl_time->SetSelectedIndex(member ? 1 : 0);
    node->m_time->SetText(
        ZTimeUtils::SecondFormat_Activity(member ? cards.GetCardValidTime(ZDealCardData::vipCard) : 0));
}
