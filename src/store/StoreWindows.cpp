/*
 * Builds the closing windows of the shop, the holiday sale and the VIP membership, and drives the
 * two that do more than close. In the sale, a tap travels from the view's signal to the mediator,
 * which sends a buy event; the verified purchase comes back as another event, is written to the
 * player's record, and the bundles are filled again. The VIP window reports its offer once on
 * opening and then redraws the time left every second. Views find their root node in OnCreated,
 * before a mediator fills them, and cope with a root that is missing.
 */
#include "store/StoreWindows.h"

#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "core/time/ZTimeUtils.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controller.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "schema/records/Common.h"
#include "schema/tables/Store.h"
#include "store/AwardView.h"
#include "store/IapStoreExtend.h"
#include "store/SlotType.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "uibindings/ChrishtmasSale.h"
#include "uibindings/Shop.h"
#include "uibindings/VIP.h"

#include <fmt/format.h>

#include <string>
#include <type_traits>
#include <vector>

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
    // There is no close button to hand over here, unlike in the other windows.
    Wire(nullptr);
}

// ChristmasSaleView

namespace {

// The player's record of the holiday bundles bought: the left bundle's row in the low byte, the right one's above it.
constexpr int32_t leftBundleBits = 0xFF;
// Worked through: the left bundle adds 106 and the right one 107 << 8 = 27392, so a player with
// both has 27498. Masking that with 0xFF gives 106 again, and shifting it right by 8 gives 107. A
// product id above 255 would not fit the left bundle's byte.
constexpr int rightBundleShift = 8;

// An item's picture in the sale: its own holiday picture where it has one, else its usual one.
std::string SaleIcon(int32_t itemId) {
    const Ref<Config::ItemConfig::Row> item = Config::Table<Config::ItemConfig>::FindBy_Id(itemId);
    return item && !item->ChristmasIcon.empty() ? item->ChristmasIcon : AwardView::ItemIcon(itemId);
}

// Fills one bundle from its store row: the first reward's picture and count, the further rewards in the entries
// that the bundle has room for, the saving and the price. False for a row the store lacks.
template <class Entry>
bool FillBundle(ChrishtmasSale::UI_ButtonCommodity& bundle, int32_t productId, const std::vector<Entry*>& further) {
    // Nothing on the bundle is touched until the row and its first reward are known to exist, so a
    // false result leaves the old contents in place and the caller has to hide the bundle.
    const Ref<Config::IapStoreConfig::Row> row = Config::Table<Config::IapStoreConfig>::FindBy_Id(productId);
    if (!row || row->Reward.empty() || !row->Reward.front())
        return false;
    const Common::Item& first = *row->Reward.front();
    bundle.m_BG->SetUrl(SaleIcon(first.ItemId));
    bundle.m_Num->SetText("x" + std::to_string(first.Num));
    for (size_t n = 0; n < further.size(); ++n) {
        // Reward 0 is already on the bundle itself, so entry n shows reward n + 1. With two
        // rewards and three entries, entry 0 shows Reward[1] and entries 1 and 2 are hidden. A
        // null reward in the list hides its entry too, and rewards beyond the last entry are not
        // drawn.
        const Ref<Common::Item> reward = n + 1 < row->Reward.size() ? row->Reward[n + 1] : nullptr;
        Entry* entry = further[n];
        if (!entry)
            continue;
        entry->SetVisible(reward != nullptr);
        if (!reward)
            continue;
        // The two entry types name their children differently, so the choice must be made at
        // compile time: an ordinary if would need both sets of names to exist in each type.
        if constexpr (std::is_same_v<Entry, ChrishtmasSale::UI_prop2>) {
            entry->m_icon2->SetUrl(SaleIcon(reward->ItemId));
            entry->m_propnum2->SetText("x" + std::to_string(reward->Num));
        } else {
            entry->m_icon3->SetUrl(SaleIcon(reward->ItemId));
            entry->m_propnum3->SetText("x" + std::to_string(reward->Num));
        }
    }
    // Page 1 is picked for a real saving and page 0 for none. The text is written in both cases,
    // so at zero it reads "-0%" and the page alone marks that there is no sale.
    const int percent = IapStoreExtend::GetSalePercent(*row);
    bundle.m_ctrl_sell->SetSelectedIndex(percent > 0 ? 1 : 0);
    bundle.m_discount->SetText(fmt::format("-{}%", percent));
    const std::string price = ZIAP::Instance().GetLocalizedPriceById(productId);
    bundle.m_price->SetText(price);
    bundle.m_priceshadow->SetText(price);
    return true;
}

} // namespace

void ChristmasSaleView::OnCreated() {
    ClosingWindowView::OnCreated();
    node = Root<ChrishtmasSale::UI_ChrishtmasMain>();
    // Wire is called even without a root, and only the bundle buttons below depend on the node
    // being there.
    Wire(node ? node->m_Close.Get() : nullptr);
    if (!node)
        return;
    // The view knows nothing of the store: it passes on the row id, and the mediator decides
    // whether a purchase may start.
    SetOnClick(node->m_commodity.Get(), {this, [this] { buyClicked.Dispatch(leftProductId); }});
    SetOnClick(node->m_commodity2.Get(), {this, [this] { buyClicked.Dispatch(rightProductId); }});
}

void ChristmasSaleView::Fill() {
    if (!node)
        return;
    ChrishtmasSale::UI_ButtonCommodity& left = *node->m_commodity;
    ChrishtmasSale::UI_ButtonCommodity& right = *node->m_commodity2;
    // The page has to match the entries passed to FillBundle below: page 0 goes with the two left
    // entries, page 1 with the three right ones.
    left.m_ctrl_prop->SetSelectedIndex(0);
    right.m_ctrl_prop->SetSelectedIndex(1);
    const bool leftShown = FillBundle(left, leftProductId, std::vector{left.m_leftprop.Get(), left.m_leftprop2.Get()});
    const bool rightShown =
        FillBundle(right, rightProductId,
                   std::vector{right.m_rightprop.Get(), right.m_rightprop2.Get(), right.m_rightprop3.Get()});
    // A bundle is hidden both when its row can't be shown and when it has been bought, which is
    // why filling again after a purchase is enough to take it off sale.
    left.SetVisible(leftShown && !ChristmasSaleMediator::IsBought(leftProductId));
    right.SetVisible(rightShown && !ChristmasSaleMediator::IsBought(rightProductId));
}

// ChristmasSaleMediator

void ChristmasSaleMediator::OnRegister() {
    ClosingMediatorOf<PopupType::ChristmasSale>::OnRegister();
    const Handle<ChristmasSaleView> view = GetView().As<ChristmasSaleView>();
    view->buyClicked.AddListener({this, &ChristmasSaleMediator::Buy});
    view->RegisterOnClose({this, [this] { _open = false; }});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>(
        {this, [this](GameEvents::IAP_PurchaseVerified* event) {
             // The event carries the store's product identifier, while the record and the view
             // work with row ids, so it is translated before anything is compared.
             if (_open && event)
                 OnPurchaseVerified(ZIAP::Instance().GetConfigIDByProduct(event->productId));
         }});
}

bool ChristmasSaleMediator::IsBought(int32_t productId) {
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    // Without user data the record counts as 0, so neither bundle is taken as bought.
    const int32_t record = userData ? userData->ChristmasBuyBum() : 0;
    if (productId == ChristmasSaleView::leftProductId)
        return (record & leftBundleBits) == ChristmasSaleView::leftProductId;
    return productId == ChristmasSaleView::rightProductId &&
           (record >> rightBundleShift) == ChristmasSaleView::rightProductId;
}

void ChristmasSaleMediator::OnPopupShown(Handle<PopupView> source) {
    ClosingMediatorOf<PopupType::ChristmasSale>::OnPopupShown(source);
    _open = true;
    GetView().As<ChristmasSaleView>()->Fill();
}

// Starts a purchase without waiting for it; the outcome arrives later through the
// IAP_PurchaseVerified listener. The checks repeat what Fill already hides, so a tap that still
// gets through for a bought or unknown bundle sends nothing.
void ChristmasSaleMediator::Buy(int32_t productId) {
    if (!_open || IsBought(productId) || !Config::Table<Config::IapStoreConfig>::FindBy_Id(productId))
        return;
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(productId, SlotType::ChristmasPackage, 0));
}

void ChristmasSaleMediator::OnPurchaseVerified(int32_t productId) {
    // Verified purchases of other products reach this listener as well, and must neither be
    // tracked as a sale nor change the record.
    if (productId != ChristmasSaleView::leftProductId && productId != ChristmasSaleView::rightProductId)
        return;
    TAUtil::Track("christmas_sale_purchase_success", {{"commodity_id", productId}});
    // The id is added, not set, so that the other bundle's half survives. That makes the IsBought
    // check essential: adding 106 twice would leave 212 in the low byte, and the left bundle would
    // look unbought again.
    if (const Ref<ZUserData> userData = ZGameRuntime::UserData(); userData && !IsBought(productId))
        userData->ChristmasBuyBum(userData->ChristmasBuyBum() + (productId == ChristmasSaleView::leftProductId
                                                                     ? productId
                                                                     : productId << rightBundleShift));
    GetView().As<ChristmasSaleView>()->Fill();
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
    // Drawn once right away, so the window doesn't wait for the first tick of the timer.
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { ShowTimeLeft(); });
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(offeredProductId);
    // If the store has no such row, the exposure is still reported, with an empty price.
    ZSorvellLogic::PURCHASE_EXPOSURE(SlotName(SlotType::Vip), std::to_string(offeredProductId),
                                     product ? fmt::format("{}", product->PurchaseDollar) : std::string());
}

void VIPMediator::ShowTimeLeft() {
    VIP::UI_VIPmain* node = GetView().As<VIPView>()->node.Get();
    if (!node)
        return;
    const ZDealCardData& cards = *ZStoreSections::Current().dealCard;
    // Membership is read again on each tick, so a card that runs out while the window is up
    // switches it to page 0 and a time of zero.
    const bool member = cards.IsCardValid(ZDealCardData::vipCard);
    node->m_ctrl_time->SetSelectedIndex(member ? 1 : 0);
    node->m_time->SetText(
        ZTimeUtils::SecondFormat_Activity(member ? cards.GetCardValidTime(ZDealCardData::vipCard) : 0));
}
