#include "store/AvoidAdvertisingView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "core/time/ZTimeUtils.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/IapStoreExtend.h"
#include "store/SlotType.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/AvoidAdvertising.h"

#include <fmt/format.h>

REGISTER_COMPONENT(AvoidAdvertisingView);

namespace {

constexpr int secondsPerDay = 86400;
constexpr int tipsAboutRewardedAdverts = 1;
const std::string slotName = "AvoidAdvertising";

Ref<Common::AvoidAdvertising> Offer() {
    const Ref<Config::GameConfig::Row> settings = Config::Table<Config::GameConfig>::FindBy_Id(1);
    return settings ? settings->Advertising : nullptr;
}

} // namespace

// AvoidAdvertisingView

void AvoidAdvertisingView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<AvoidAdvertising::UI_AvoidAdvertisingPanel>() : nullptr;
    if (!node)
        return;
    SetOnClick(node->m_buy.Get(), {this, [this] { buyClicked.Dispatch(); }});
    SetOnClick(node->m_close.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

// AvoidAdvertisingMediator

Handle<PopupView> AvoidAdvertisingMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void AvoidAdvertisingMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<AvoidAdvertisingView> view = GetView().As<AvoidAdvertisingView>();
    view->buyClicked.AddListener({this, &AvoidAdvertisingMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &AvoidAdvertisingMediator::OnClosed});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>(
        {this, [this](GameEvents::IAP_PurchaseVerified* event) {
             OnPurchaseVerified(event ? ZIAP::Instance().GetConfigIDByProduct(event->productId) : 0);
         }});
}

void AvoidAdvertisingMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    _open = true;
    const Ref<Common::AvoidAdvertising> offer = Offer();
    _productId = offer ? offer->iapConfigId : 0;
    Fill();
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { ShowTimeLeft(); });
    if (const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        ZSorvellLogic::PURCHASE_EXPOSURE(slotName, std::to_string(_productId),
                                         fmt::format("{}", product->PurchaseDollar));
}

void AvoidAdvertisingMediator::Fill() {
    AvoidAdvertising::UI_AvoidAdvertisingPanel* node = GetView().As<AvoidAdvertisingView>()->node.Get();
    if (!node)
        return;
    const Ref<Common::AvoidAdvertising> offer = Offer();
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId);
    node->m_title->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TITLE"));
    node->m_txt->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TEXT"));
    const int64_t days = offer ? offer->removeAdTime / secondsPerDay : 0;
    node->m_numD->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_DAYS", static_cast<int32_t>(days)));
    node->m_numD->SetVisible(days > 0);
    node->m_tips->SetSelectedIndex(tipsAboutRewardedAdverts);
    node->m_tipsText->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TIPS"));
    const int gems = product ? IapStoreExtend::GetGem(*product) : 0;
    node->m_num->SetText("x" + std::to_string(gems));
    node->m_gem->SetVisible(gems > 0);
    node->m_num->SetVisible(gems > 0);
    const int percent = product ? IapStoreExtend::GetSalePercent(*product) : 0;
    node->m_discount->SetVisible(percent > 0);
    node->m_discount->m_num->SetText(fmt::format("-{}%", percent));
    node->m_discount->m_txt->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_OFF"));
    node->m_buy->SetVisible(product != nullptr);
    node->m_buy->m_price->SetText(product ? ZIAP::Instance().GetLocalizedPriceById(_productId) : "");
    node->m_buy->m_price_0->SetText(product ? IapStoreExtend::GetPriceBeforeSale(*product) : "");
}

void AvoidAdvertisingMediator::ShowTimeLeft() {
    AvoidAdvertising::UI_AvoidAdvertisingPanel* node = GetView().As<AvoidAdvertisingView>()->node.Get();
    if (!node)
        return;
    const auto [shown, secondsLeft] = ZStoreSections::Current().activityExtra->CheckShowAvoidAdsIcon();
    node->m_time->SetText(ZTimeUtils::SecondFormat_Activity(shown ? secondsLeft : 0));
}

void AvoidAdvertisingMediator::Buy() {
    if (!_open || !Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        return;
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(_productId, SlotType::AvoidAdvertising, 0));
}

void AvoidAdvertisingMediator::OnPurchaseVerified(int configId) {
    if (!_open)
        return;
    const Ref<Common::AvoidAdvertising> offer = Offer();
    if (offer && configId == _productId) {
        Data::AdsData& ads = *ZStoreSections::Current().ads->_data;
        ads.interstitialTimestamp = ZTimeUtils::StableServerTime() + offer->removeAdTime;
        ZStoreSections::Current().ads->NotifyDataChange();
        TAUtil::Track("no_ads_purchase_success", Json::object());
    }
    MediatedBasePopupView()->Close();
}

void AvoidAdvertisingMediator::OnClosed() {
    _countDown = {};
    _open = false;
}

PopupType AvoidAdvertisingMediator::GetPopupType() const {
    return PopupType::AvoidAdvertising;
}
