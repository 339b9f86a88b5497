/*
 * Drives a window that sells one product for a limited period, leaving the product, the period and
 * the layout to the subclass. OnRegister wires the view's signals, the close callback and the
 * store events; each showing then picks the product, fills the window and starts a one-second
 * timer. _open and _buying decide how Tick, Buy and the verified purchase act, and OnClosed resets
 * both.
 */
#include "store/OfferView.h"

#include "analytics/ZSorvellLogic.h"
#include "core/time/ZTimeUtils.h"
#include "events/Store.h"
#include "platform/widgets/Controls.h"
#include "platform/widgets/Visuals.h"
#include "schema/tables/Store.h"
#include "store/IapStoreExtend.h"
#include "store/ZIAP.h"
#include "tables/Table.h"

#include <fmt/format.h>

// OfferView

void OfferView::BindBuy(Widget* control) {
    SetOnClick(control, {this, [this] { buyClicked.Dispatch(); }});
}

void OfferView::BindClose(Widget* control) {
    SetOnClick(control, {this, [this] { closeClicked.Dispatch(); }});
}

// OfferMediator

Handle<PopupView> OfferMediator::MediatedBasePopupView() const {
    return GetView().As<PopupView>();
}

void OfferMediator::OnRegister() {
    BasePopupMediator::OnRegister();
    const Handle<OfferView> view = GetView().As<OfferView>();
    view->buyClicked.AddListener({this, &OfferMediator::Buy});
    view->closeClicked.AddListener({this, [this] { MediatedBasePopupView()->Close(); }});
    view->RegisterOnClose({this, &OfferMediator::OnClosed});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerified>(
        {this, [this](GameEvents::IAP_PurchaseVerified* event) {
             // A purchase can be verified while this window is closed; it is then neither reported
             // nor acted on here.
             if (!_open)
                 return;
             // The subclass is told before Close, while the window's state still stands; a null
             // event gives store row 0.
             OnPurchaseVerified(event ? ZIAP::Instance().GetConfigIDByProduct(event->productId) : 0);
             MediatedBasePopupView()->Close();
         }});
    GetEventComp().Listen<GameEvents::IAP_PurchaseFailed>({this, [this] { _buying = false; }});
    GetEventComp().Listen<GameEvents::IAP_PurchaseVerifyFail>({this, [this] { _buying = false; }});
}

void OfferMediator::OnPopupShown(Handle<PopupView> source) {
    BasePopupMediator::OnPopupShown(source);
    _open = true;
    // Fill and ShowPrice read _productId, so it is set first.
    _productId = OfferedProduct();
    Fill();
    ShowTimeLeft();
    _countDown = GetView()->Repeat(1.0f, [this] { Tick(); });
    if (const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        ZSorvellLogic::PURCHASE_EXPOSURE(SlotName(Slot()), std::to_string(_productId),
                                         fmt::format("{}", product->PurchaseDollar));
}

void OfferMediator::ShowPrice(Button& buy, TextField& price, TextField& priceBefore) const {
    const Ref<Config::IapStoreConfig::Row> product = Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId);
    buy.SetVisible(product != nullptr);
    price.SetText(product ? ZIAP::Instance().GetLocalizedPriceById(_productId) : "");
    priceBefore.SetText(product ? IapStoreExtend::GetPriceBeforeSale(*product) : "");
}

bool OfferMediator::ShowTimeLeft() {
    const auto [shown, secondsLeft] = Period();
    if (TextField* text = TimeLeftText())
        text->SetText(shown ? ZTimeUtils::SecondFormat_Activity(secondsLeft) : "");
    return shown;
}

void OfferMediator::Tick() {
    // The offer is over, as its home-screen icon is; a purchase on its way still gets its answer here.
    if (!ShowTimeLeft() && _open && !_buying)
        MediatedBasePopupView()->Close();
}

void OfferMediator::Buy() {
    if (!_open || !Config::Table<Config::IapStoreConfig>::FindBy_Id(_productId))
        return;
    // Set before the request goes out, so that a refusal arriving within Send still clears it.
    // While set, it makes Tick keep the window open past the end of the period.
    _buying = true;
    GetEventComp().Send(GameEvents::IAP_BuyProduct::Create(_productId, Slot(), 0));
}

// Clearing _buying matters: left set, it would keep the next showing open after its period had
// ended.
void OfferMediator::OnClosed() {
    _countDown = {};
    _open = false;
    _buying = false;
}
