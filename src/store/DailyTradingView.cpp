#include "store/DailyTradingView.h"

#include "analytics/TAUtil.h"
#include "analytics/ZSorvellLogic.h"
#include "core/time/ZTimeUtils.h"
#include "events/Store.h"
#include "platform/scene/Description.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/records/Common.h"
#include "schema/tables/Store.h"
#include "store/IapStoreExtend.h"
#include "store/SlotType.h"
#include "store/ZIAP.h"
#include "store/ZStoreSections.h"
#include "tables/Table.h"
#include "ui/localization/ZLocalizationManager.h"
#include "uibindings/DailyTrading.h"

#include <fmt/format.h>

REGISTER_COMPONENT(DailyTradingView);

namespace {

const std::string slotName = "DailyTrading";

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
    SetOnClick(node->m_buy.Get(), {this, [this] { buyClicked.Dispatch(); }});
    // The product's card buys it too, as it is a button.
    SetOnClick(node->m_left.Get(), {this, [this] { buyClicked.Dispatch(); }});
    SetOnClick(node->m_buttonClose.Get(), {this, [this] { closeClicked.Dispatch(); }});
}

// DailyTradingMediator

Handle<PopupView> DailyTradingMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void DailyTradingMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<DailyTradingView> view = GetView().As<DailyTradingView>();
    view->buyClicked.AddListener({this, &DailyTradingMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &DailyTradingMediator::OnClosed});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>({this, &DailyTradingMediator::OnPurchaseVerified});
}

void DailyTradingMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    _open = true;
    _productId = ZStoreSections::Current().activityExtra->DailyTradingProductId();
    Fill();
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { ShowTimeLeft(); });
    if (const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        ZSorvellLogic::PURCHASE_EXPOSURE(slotName, std::to_string(_productId),
                                         fmt::format("{}", product->PurchaseDollar));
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
    const int percent = product ? IapStoreExtend::GetSalePercent(*product) : 0;
    deal.m_extraDiamon->SetVisible(percent > 0);
    deal.m_extraDiamon->m_txt->SetText(LocalizationUtil::Translate("TID_DAILY_TRADING_OFF", percent));
    // Counts by name, in reward order, as far as the product's card has places for them.
    const std::vector<Ref<Common::Item>> rewards = product ? product->Reward : std::vector<Ref<Common::Item>>();
    for (size_t n = 1;; ++n) {
        TextField* count = dynamic_cast<TextField*>(deal.GetChild(fmt::format(DailyTradingView::rewardCountName, n)));
        if (!count)
            break;
        const Ref<Common::Item> reward = n <= rewards.size() ? rewards[n - 1] : nullptr;
        count->SetText(reward ? CountText(*reward) : "");
    }
    node->m_buy->SetVisible(product != nullptr);
    node->m_buy->m_price->SetText(product ? ZIAP::Instance().GetLocalizedPriceById(_productId) : "");
    node->m_buy->m_priceX->SetText(product ? IapStoreExtend::GetPriceBeforeSale(*product) : "");
}

void DailyTradingMediator::ShowTimeLeft() {
    DailyTrading::UI_DailyTradingPanel* node = GetView().As<DailyTradingView>()->node.Get();
    if (!node)
        return;
    const auto [shown, secondsLeft] = ZStoreSections::Current().activityExtra->CheckShowDailyTradingIcon();
    node->m_leftTime->SetText(ZTimeUtils::SecondFormat_Activity(shown ? secondsLeft : 0));
}

void DailyTradingMediator::Buy() {
    if (!_open || !Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        return;
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(_productId, SlotType::DailyTrading, 0));
}

void DailyTradingMediator::OnPurchaseVerified() {
    if (!_open)
        return;
    const ZActivityExtraData& deal = *ZStoreSections::Current().activityExtra;
    TAUtil::Track("daily_sale_purchase_success", {{"open_times", deal.DaylyTradingIconShowTime()},
                                                  {"purchase_times", deal._data->dailyTradingBuyTimes}});
    MediatedBasePopupView()->Close();
}

void DailyTradingMediator::OnClosed() {
    _countDown = {};
    _open = false;
}

PopupType DailyTradingMediator::GetPopupType() const {
    return PopupType::DailyTrading;
}
