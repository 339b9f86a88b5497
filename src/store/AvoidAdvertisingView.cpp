/*
 * Supplies the advert-free offer's own parts to the shared offer window: which product it sells,
 * its texts and numbers, its showing period and what the purchase brings. The product and the
 * length of the advert-free time come from the settings table, the gems and the sale from the
 * store table. Once a purchase of this product is verified, the end of the advert-free time is
 * written to the adverts data and announced. A missing table row leaves parts of the window hidden
 * or at 0.
 */
#include "store/AvoidAdvertisingView.h"

#include "analytics/TAUtil.h"
#include "core/time/ZTimeUtils.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Game.h"
#include "schema/tables/Store.h"
#include "store/IapStoreExtend.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/AvoidAdvertising.h"

#include <fmt/format.h>

REGISTER_COMPONENT(AvoidAdvertisingView);

namespace {

constexpr int secondsPerDay = 86400;
constexpr int tipsAboutRewardedAdverts = 1;

// Gives null when settings row 1 is missing or holds no advert-free offer, so every caller has to
// check the result.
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
    BindBuy(node->m_buy.Get());
    BindClose(node->m_close.Get());
}

// AvoidAdvertisingMediator

SlotType AvoidAdvertisingMediator::Slot() const {
    return SlotType::AvoidAdvertising;
}

// Product 0 stands for having no offer configured.
int AvoidAdvertisingMediator::OfferedProduct() const {
    const Ref<Common::AvoidAdvertising> offer = Offer();
    return offer ? offer->iapConfigId : 0;
}

// Writes the whole window from the tables. It looks the product up by _productId, which must
// therefore be set before this runs.
void AvoidAdvertisingMediator::Fill() {
    AvoidAdvertising::UI_AvoidAdvertisingPanel* node = GetView().As<AvoidAdvertisingView>()->node.Get();
    if (!node)
        return;
    const Ref<Common::AvoidAdvertising> offer = Offer();
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId);
    node->m_title->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TITLE"));
    node->m_txt->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TEXT"));
    // Whole days only, with the rest dropped: 604800 seconds give 7, while 43200 give 0 and the
    // day label is hidden.
    const int64_t days = offer ? offer->removeAdTime / secondsPerDay : 0;
    node->m_numD->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_DAYS", static_cast<int32_t>(days)));
    node->m_numD->SetVisible(days > 0);
    node->m_tips->SetSelectedIndex(tipsAboutRewardedAdverts);
    node->m_tipsText->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_TIPS"));
    const int gems = product ? IapStoreExtend::GetGem(*product) : 0;
    node->m_num->SetText("x" + std::to_string(gems));
    // The gem picture and its number are hidden together, so a product without gems does not show
    // "x0".
    node->m_gem->SetVisible(gems > 0);
    node->m_num->SetVisible(gems > 0);
    const int percent = product ? IapStoreExtend::GetSalePercent(*product) : 0;
    // Hides the whole sale badge when there is no discount. The texts set below it are then
    // written but not seen.
    node->m_discount->SetVisible(percent > 0);
    node->m_discount->m_num->SetText(fmt::format("-{}%", percent));
    node->m_discount->m_txt->SetText(LocalizationUtil::Translate("TID_AVOID_ADS_OFF"));
    ShowPrice(*node->m_buy, *node->m_buy->m_price, *node->m_buy->m_price_0);
}

std::pair<bool, int> AvoidAdvertisingMediator::Period() const {
    return ZStoreSections::Current().activityExtra->CheckShowAvoidAdsIcon();
}

TextField* AvoidAdvertisingMediator::TimeLeftText() const {
    AvoidAdvertising::UI_AvoidAdvertisingPanel* node = GetView().As<AvoidAdvertisingView>()->node.Get();
    return node ? node->m_time.Get() : nullptr;
}

// Reacts only to the product on offer here; a verified purchase with another id changes nothing.
void AvoidAdvertisingMediator::OnPurchaseVerified(int configId) {
    const Ref<Common::AvoidAdvertising> offer = Offer();
    if (!offer || configId != _productId)
        return;
    Data::AdsData& ads = *ZStoreSections::Current().ads->_data;
    // The stored value is a moment, not a duration. With a server time of 1000000 and a
    // removeAdTime of 259200 it becomes 1259200. Server time keeps the end independent of the
    // device's clock.
    ads.interstitialTimestamp = ZTimeUtils::StableServerTime() + offer->removeAdTime;
    // Comes after the write, so that whoever is told about the change reads the new end time.
    ZStoreSections::Current().ads->NotifyDataChange();
    TAUtil::Track("no_ads_purchase_success", Json::object());
}

PopupType AvoidAdvertisingMediator::GetPopupType() const {
    return PopupType::AvoidAdvertising;
}
