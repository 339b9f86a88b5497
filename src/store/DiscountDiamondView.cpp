/*
 * Runs one showing of the discounted gem offer, from its opening to the purchase, advert or
 * timeout that ends it. The showing is known by its request, kept in _open until the window
 * closes; _asking holds the same request while an advert is pending. Buying only sends a request
 * to the store, and the window closes on a verified purchase, while a completed advert closes the
 * window and asks for the award window. A one-second timer closes the window once _endsAt is
 * reached, unless an advert is pending.
 */
#include "store/DiscountDiamondView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "core/ZEventManager.h"
#include "core/time/ZTimeUtils.h"
#include "events/PlayerData.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/AwardView.h"
#include "store/IapStoreExtend.h"
#include "store/ZAdsManager.h"
#include "store/ZIAP.h"
#include "store/ZPopups.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/Main.h"

#include <fmt/format.h>

#include <algorithm>

REGISTER_COMPONENT(DiscountDiamondView);

namespace {

const std::string slotName = "DiscountDiamond";

Ref<Config::IapStoreConfig::Row> Product() {
    return Config::Table<Config::IapStoreConfig>::FindBy_Id(DiscountDiamondView::productId);
}

// Gives 0 when the config row is missing, which hides the advert button and leaves its exposure
// unreported.
int32_t AdvertGems() {
    const Ref<Config::GameConfig::Row> config = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return config ? config->DiscountDiamondAdGems : 0;
}

std::string Price(const Config::IapStoreConfig::Row& product) {
    return fmt::format("{}", product.PurchaseDollar);
}

} // namespace

// DiscountDiamondView

void DiscountDiamondView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<Main::UI_DiscountDiamond>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_buy.Get(), {this, [this] { buyClicked.Dispatch(); }});
    SetOnClick(node->m_adBtn.Get(), {this, [this] { watchClicked.Dispatch(); }});
    SetOnClick(node->m_CloseButton.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

// DiscountDiamondMediator

Handle<PopupView> DiscountDiamondMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void DiscountDiamondMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<DiscountDiamondView> view = GetView().As<DiscountDiamondView>();
    view->buyClicked.AddListener({this, &DiscountDiamondMediator::Buy});
    view->watchClicked.AddListener({this, &DiscountDiamondMediator::Watch});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &DiscountDiamondMediator::OnClosed});
    // The store grants the pack itself; the sale window only steps aside.
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, [this] {
                                                                 if (_open)
                                                                     MediatedBasePopupView()->Close();
                                                             }});
}

void DiscountDiamondMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    // The request object serves as this showing's identity: the callbacks in Watch compare against
    // it, so an answer meant for an earlier showing is told apart.
    _open = source ? source->PopupData : nullptr;
    // An advert left pending by an earlier showing must not block Buy and Watch in this one.
    _asking = nullptr;
    const int64_t now = ZTimeUtils::GetLocalStableTime();
    int32_t showSeconds = 0;
    // This showing starts the cool-down before the next one.
    if (const Ref<ZDiscountDiamondData> offer = ZStoreSections::Current().discountDiamond) {
        offer->_data->lastPopTime = static_cast<int32_t>(now);
        offer->NotifyDataChange();
        showSeconds = offer->showSeconds;
    }
    // The end is fixed once per showing. Without offer data showSeconds stays 0, so the window
    // shows no time left and the first tick closes it.
    _endsAt = now + showSeconds;

    const Ref<Config::IapStoreConfig::Row> product = Product();
    if (auto* node = GetView().As<DiscountDiamondView>()->node.Get()) {
        node->m_ctrltitle->SetText(LocalizationUtil::Translate("TID_DISCOUNTDIAMOND_TITLE"));
        const int32_t adGems = AdvertGems();
        // The advert's share on the gem panel; the purchase's tag tells how many gems buying gives beyond it.
        node->m_compDiamond->m_projection->SetText(std::to_string(adGems));
        node->m_compDiamond->m_diamondNum->SetText(std::to_string(adGems));
        const int gems = product ? IapStoreExtend::GetGem(*product) : 0;
        node->m_buy->m_buy->SetText(product ? ZIAP::Instance().GetLocalizedPriceById(product->Id) : "");
        node->m_buy->m_addDiamond->m_add->SetText(LocalizationUtil::Translate("TID_DISCOUNTDIAMOND_TXT"));
        // With 100 gems in the pack and 20 for the advert the tag reads 80; it is hidden when the
        // pack gives no more than the advert.
        node->m_buy->m_addDiamond->m_AddDiamondNum->SetText(std::to_string(gems - adGems));
        node->m_buy->m_addDiamond->SetVisible(gems > adGems);
        node->m_buy->SetVisible(product != nullptr);
        node->m_adBtn->SetTitle(LocalizationUtil::Translate("TID_DAILYGIFT_PLAYADTIPS"));
        node->m_adBtn->SetVisible(adGems > 0);
    }
    if (product)
        ZSorvellLogic::PURCHASE_EXPOSURE(slotName, std::to_string(DiscountDiamondView::productId), Price(*product));
    if (AdvertGems() > 0)
        TAUtil::TrackAdsBtn(slotName);
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { Tick(); });
}

// The time left is worked out from _endsAt on every call rather than counted down, so a late or
// skipped tick causes no drift. Past the end it stays at 0.
int64_t DiscountDiamondMediator::ShowTimeLeft() {
    const int64_t left = std::max<int64_t>(0, _endsAt - ZTimeUtils::GetLocalStableTime());
    if (const auto* node = GetView().As<DiscountDiamondView>()->node.Get())
        node->m_TimeNum->SetText(
            LocalizationUtil::Translate("TID_DISCOUNT_DIAMOND_ENDS", {TimeUtil::FormatNormal(left)}));
    return left;
}

// ShowTimeLeft stands first in the test so that the text is rewritten on every tick, even while a
// pending advert keeps the window open.
void DiscountDiamondMediator::Tick() {
    // The sale runs out unless an advert for it is on the way.
    if (ShowTimeLeft() <= 0 && !_asking && _open)
        MediatedBasePopupView()->Close();
}

// Does nothing while an advert is pending or when the store row is missing. The window stays open
// after the request, until a purchase is verified.
void DiscountDiamondMediator::Buy() {
    if (!_open || _asking || !Product())
        return;
    GetEventComp().Send(
        GameEvents::IAP_BuyProduct::Create(DiscountDiamondView::productId, SlotType::DiscountDiamond, 0));
}

void DiscountDiamondMediator::Watch() {
    if (!_open || _asking)
        return;
    TAUtil::TrackAdsBtnClick(slotName);
    const Ref<ShowPopupData> request = _asking = _open;
    ZAdsManager::ShowRewardVideo(SlotType::DiscountDiamond,
                                 {this,
                                  [this, request] {
                                      // Gems are due only while the same showing is open and still
                                      // waiting; a repeated answer finds _asking empty and stops
                                      // here.
                                      if (_asking != request || _open != request)
                                          return;
                                      _asking = nullptr;
                                      auto gems = MakeRef<Common::Item>();
                                      gems->ItemId = IapStoreExtend::gemItem;
                                      gems->Num = AdvertGems();
                                      MediatedBasePopupView()->Close();
                                      // The award window grants the gems as it shows them.
                                      ZPopups::ShowAtHead(PopupType::Award,
                                                          AwardContext({gems}, SlotType::DiscountDiamond));
                                  }},
                                 {this, [this, request] {
                                      if (_asking != request)
                                          return;
                                      // Frees the window for another try, and lets the next tick
                                      // close it if the time ran out meanwhile.
                                      _asking = nullptr;
                                  }});
}

// Emptying _open turns off Buy, Watch and the close in Tick until the next showing. _asking is
// left as it is; an advert that completes now fails the _open test and grants nothing.
void DiscountDiamondMediator::OnClosed() {
    _countDown = {};
    _open = nullptr;
}

PopupType DiscountDiamondMediator::GetPopupType() const {
    return PopupType::Discount_Diamond;
}
