/*
 * Shows the daily deal window and gives the shared offer flow its particulars. The view finds its
 * panel and turns taps into the signals that OfferMediator listens to; the mediator answers that
 * class's hooks with the product, the period and the place for the time left. OfferMediator stores
 * the offered product id before it calls Fill, and Fill relies on it. An id without a store row
 * leaves the counts and prices empty and hides the buy button.
 */
#include "store/DailyTradingView.h"

#include "analytics/TAUtil.h"
#include "core/time/ZTimeUtils.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Store.h"
#include "store/IapStoreExtend.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/DailyTrading.h"

#include <fmt/format.h>

REGISTER_COMPONENT(DailyTradingView);

namespace {

// A reward with a Num shows it, so 3 gives "x3"; one whose Num is 0 shows its Time as a duration
// instead.
std::string CountText(const Common::Item& reward) {
    return reward.Num != 0 ? "x" + std::to_string(reward.Num) : ZTimeUtils::SecondFormat_Activity(reward.Time);
}

} // namespace

// DailyTradingView

void DailyTradingView::OnCreated() {
    FPopupView::OnCreated();
    node = uiNode ? uiNode->As<DailyTrading::UI_DailyTradingPanel>() : nullptr;
    if (!node)
        return;
    BindBuy(node->m_buy.Get());
    // The product's card buys it too, as it is a button.
    BindBuy(node->m_left.Get());
    BindClose(node->m_buttonClose.Get());
}

// DailyTradingMediator

SlotType DailyTradingMediator::Slot() const {
    return SlotType::DailyTrading;
}

int DailyTradingMediator::OfferedProduct() const {
    return ZStoreSections::Current().activityExtra->DailyTradingProductId();
}

void DailyTradingMediator::Fill() {
    DailyTrading::UI_DailyTradingPanel* node = GetView().As<DailyTradingView>()->node.Get();
    if (!node)
        return;
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId);
    node->m_title->SetText(LocalizationUtil::Translate("TID_DAILY_TRADING_TITLE"));
    DailyTrading::UI_Item& deal = *node->m_left;
    deal.m_showExtra->SetSelectedIndex(0);
    deal.m_extraDiamon->m_showExtra->SetSelectedIndex(0);
    // An ExtraPercent of 50 gives 33 here, since 50 * 100 / 150 rounds down; a result of 0 hides
    // the tag.
    const int percent = product ? IapStoreExtend::GetSalePercent(*product) : 0;
    deal.m_extraDiamon->SetVisible(percent > 0);
    deal.m_extraDiamon->m_txt->SetText(LocalizationUtil::Translate("TID_DAILY_TRADING_OFF", percent));
    // Counts by name, in reward order, as far as the product's card has places for them.
    const std::vector<Ref<Common::Item>> rewards = product ? product->Reward : std::vector<Ref<Common::Item>>();
    // The card, not the reward list, ends the loop: with two rewards and places num1 to num3, num3
    // is emptied and num4 is not found. The names must run without a gap, or later places are not
    // reached.
    for (size_t n = 1;; ++n) {
        TextField* count = dynamic_cast<TextField*>(deal.GetChild(fmt::format(DailyTradingView::rewardCountName, n)));
        if (!count)
            break;
        const Ref<Common::Item> reward = n <= rewards.size() ? rewards[n - 1] : nullptr;
        count->SetText(reward ? CountText(*reward) : "");
    }
    ShowPrice(*node->m_buy, *node->m_buy->m_price, *node->m_buy->m_priceX);
}

std::pair<bool, int> DailyTradingMediator::Period() const {
    return ZStoreSections::Current().activityExtra->CheckShowDailyTradingIcon();
}

TextField* DailyTradingMediator::TimeLeftText() const {
    DailyTrading::UI_DailyTradingPanel* node = GetView().As<DailyTradingView>()->node.Get();
    return node ? node->m_leftTime.Get() : nullptr;
}

// Runs while the window is still open, as OfferMediator closes it only after this returns.
void DailyTradingMediator::OnPurchaseVerified(int) {
    const ZActivityExtraData& deal = *ZStoreSections::Current().activityExtra;
    TAUtil::Track("daily_sale_purchase_success", {{"open_times", deal.DaylyTradingIconShowTime()},
                                                  {"purchase_times", deal._data->dailyTradingBuyTimes}});
}

PopupType DailyTradingMediator::GetPopupType() const {
    return PopupType::DailyTrading;
}
