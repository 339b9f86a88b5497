/*
 * Lists the main shop's products and sends the player's choice to the store. ShopMediator takes
 * the rows from IapStoreExtend and hands them to the view, both at each showing and when the store
 * reports that it is initialised; the view passes back the id of the tapped product through
 * buyClicked. A verified purchase sets _bought and closes the shop, and OnClosed reads that mark
 * when it decides whether to ask for an interstitial.
 */
#include "store/ShopView.h"

#include "analytics/ZSorvellLogic.h"
#include "app/runtime/ZGameRuntime.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "playerdata/ZUserData.h"
#include "store/IapStoreExtend.h"
#include "store/ZAdsManager.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "tables/ZStrategyConfig.h"
#include "uibindings/Shop.h"

#include <array>

REGISTER_COMPONENT(ShopView);

namespace {

// The cards in display order, matched by index to the rows. A shownRows above six would leave null
// entries, which ShowRows skips.
std::array<Shop::UI_smalloptionMain2*, ShopView::shownRows> Items(Shop::UI_ShopMain2& node) {
    return {node.m_item1.Get(), node.m_item2.Get(), node.m_item3.Get(),
            node.m_item4.Get(), node.m_item5.Get(), node.m_item6.Get()};
}

} // namespace

void ShopView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Shop::UI_ShopMain2>() : nullptr;
    if (node)
        SetOnClick(node->m_buttonClose.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

void ShopView::ShowRows(const std::vector<Ref<Config::IapStoreConfig::Row>>& rows) {
    if (!node)
        return;
    node->m_ctr_dealCard->SetSelectedIndex(0);
    const auto items = Items(*node);
    for (size_t i = 0; i < items.size(); ++i) {
        Shop::UI_smalloptionMain2* item = items[i];
        if (!item)
            continue;
        // With four rows, the cards at index 4 and 5 are hidden; a later call with more rows shows
        // them again.
        const bool shown = i < rows.size();
        item->SetVisible(shown);
        if (!shown)
            continue;
        const Ref<Config::IapStoreConfig::Row> row = rows[i];
        item->m_ctrl_EraseNum->SetSelectedIndex(0);
        // Each product shows its own picture; one without keeps the card's gem.
        if (!row->IconRes.empty())
            item->m_icon->SetUrl(row->IconRes);
        item->m_num->SetText("x" + std::to_string(IapStoreExtend::GetGem(*row)));
        item->m_price->SetTitle(ZIAP::Instance().GetLocalizedPriceById(row->Id));
        // The click handler keeps the id by value, so it needs neither the row nor the loop index
        // later.
        const int id = row->Id;
        SetOnClick(item->m_price.Get(), {this, [this, id] { buyClicked.Dispatch(id); }});
    }
}

// ShopMediator

Handle<PopupView> ShopMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void ShopMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<ShopView> view = GetView().As<ShopView>();
    view->buyClicked.AddListener({this, &ShopMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, [this] {
                                                                 // Set before Close, because OnClosed reads it to
                                                                 // leave out the interstitial.
                                                                 _bought = true;
                                                                 MediatedBasePopupView()->Close();
                                                             }});
    MediatedBasePopupView()->RegisterOnClose({this, &ShopMediator::OnClosed});
    // Refreshing once the store is ready asks for the localized prices again.
    GetEventComp().Listen<GameEvents::IAP_InitSuccess>({this, &ShopMediator::Refresh});
    // The level is reported as 0 while the player's data is not there.
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    ZSorvellLogic::PURCHASE_EXPOSURE_SHOP(OpeningReason(MediatedBasePopupView()->Context),
                                          std::to_string(ZSorvellLogic::CurrentRoomId()),
                                          std::to_string(userData && userData->GetData() ? userData->GetLevel() : 0));
}

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so a context of
// another type, or an empty one, ends in an empty reason.
std::string ShopMediator::OpeningReason(const std::any& context) {
    if (const SlotType* slot = std::any_cast<SlotType>(&context))
        return SlotName(*slot);
    if (const std::string* name = std::any_cast<std::string>(&context))
        return *name;
    return {};
}

// A name that matches no slot falls back to Shop; a context of another type leaves _slot
// unchanged.
void ShopMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // The shop is opened for a slot, or for a slot's name (the not-enough prompts pass the spend's slot text).
    if (const SlotType* slot = std::any_cast<SlotType>(&source->Context))
        _slot = *slot;
    else if (const std::string* name = std::any_cast<std::string>(&source->Context))
        _slot = ParseEnum<SlotType>(*name).value_or(SlotType::Shop);
    Refresh();
}

// A strategy may ask for an interstitial when the player leaves the shop without buying, while the day has seen few.
void ShopMediator::OnClosed() {
    const Ref<Config::AdsItemConfig::Row> strategy = ZStrategyConfig::AdsStrategyConfig();
    const Ref<ZAdsData> ads = ZStoreSections::Current().ads;
    // The day's count must be below InterstitialCdControl: with a limit of 3, a count of 2 still
    // allows one and a count of 3 does not.
    if (_bought || !strategy || !ads || strategy->IsOpenSpecialInterstital != specialInterstitialOn ||
        ads->_data->currentDayInterstitialNumber >= strategy->InterstitialCdControl)
        return;
    ZAdsManager::ShowInterstitial(SlotType::Shop, {}, {});
}

void ShopMediator::Refresh() {
    GetView().As<ShopView>()->ShowRows(IapStoreExtend::MainShopRows(ShopView::shownRows));
}

void ShopMediator::Buy(int id) {
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(id, SlotType::Shop, 0));
}

auto ShopMediator::GetPopupType() const -> PopupType {
    return PopupType::Shop;
}
