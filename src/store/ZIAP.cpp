/*
 * Carries a purchase from the buy request to a granted, finished order. BuyProduct asks for
 * unfinished orders first, and BuyOrResume then takes one up or starts a new purchase. Store
 * answers and orders reported at start-up meet in ProcessPaid, which sends an order not yet
 * consumed to the receipt check. A valid verdict leads to Execute, where a listener of
 * IAP_PurchaseVerified does the granting and answers through a callback. FinishPurchase is called
 * only for an order that was granted, found granted before or judged invalid; an order interrupted
 * earlier stays unfinished.
 */
#include "store/ZIAP.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/ZEventManager.h"
#include "events/Analytics.h"
#include "events/Store.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "playerdata/ZUserData.h"
#include "store/ZDesktopStoreSheets.h"
#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"
#include "ui/windows/ZMainWaitingDialog.h"

#include <fmt/format.h>

#include <algorithm>
#include <utility>

namespace {

// Does nothing when there is no event manager, so callers need no check of their own.
template <class T>
void Send(EventPtr<T> event) {
    if (const Handle<ZEventManager> events = ZEventManager::Instance())
        events->Send(std::move(event));
}

} // namespace

ZIAPCommonField::ZIAPCommonField(std::string userId, std::string gameId, std::string version, std::string buildEnv,
                                 std::string buildNo, std::string googlePublicKey)
    : userId(std::move(userId)),
      gameId(std::move(gameId)),
      version(std::move(version)),
      buildEnv(std::move(buildEnv)),
      buildNo(std::move(buildNo)),
      googlePublicKey(std::move(googlePublicKey)) {}

ZIAP& ZIAP::Instance() {
    return Service<ZIAP>();
}

void ZIAP::Init(ZIAPCommonField commonField, std::vector<std::string> products) {
    // The flag is set before the query goes out, so a second call made while the store is still
    // answering returns here too.
    if (std::exchange(_initStarted, true))
        return;
    _commonField = std::move(commonField);
    ZDesktopStoreSheets::Install();
    Service<Store>().QueryProducts(std::move(products), {this, &ZIAP::OnProducts});
}

void ZIAP::OnProducts(std::vector<StoreProduct> products) {
    // The key can be read from the product being moved: std::move is only a cast, and the
    // assignment that empties the product runs last.
    for (StoreProduct& product : products)
        _products[product.id] = std::move(product);
    // Set after the products are stored and before the event, so a listener that asks for
    // IsInitialized or a price finds both ready.
    _initialized = true;
    Send(GameEvents::IAP_InitSuccess::Create());
    // Asked for only now, so that an order resumed from here finds its product data in _products
    // when Execute runs.
    Service<Store>().UnfinishedPurchases({this, &ZIAP::ResumeAll});
}

void ZIAP::ResumeAll(std::vector<PurchaseResult> unfinished) {
    for (PurchaseResult& order : unfinished)
        ResumePurchase(std::move(order));
}

void ZIAP::BuyProduct(Ref<Config::IapStoreConfig::Row> entry) {
    // Both refusals come before _purchasing is set and the spinner is shown, so they leave nothing
    // to undo. The id sent here is empty because there may be no row to read it from.
    if (!entry || entry->ProductIdentifierAndroid.empty()) {
        Send(GameEvents::IAP_PurchaseFailed::Create("", PurchaseFailureReason::ProductUnavailable));
        return;
    }
    // One purchase at a time: _purchasing stays set until EndWait, so a second request meanwhile
    // is refused and leaves the first one untouched.
    if (!_purchasing.empty()) {
        Send(GameEvents::IAP_PurchaseFailed::Create(entry->ProductIdentifierAndroid,
                                                    PurchaseFailureReason::ExistingPurchasePending));
        return;
    }
    // EndWait hides the spinner only while this is non-empty, so it has to be set before any
    // answer can arrive.
    _purchasing = entry->ProductIdentifierAndroid;
    Send(GameEvents::ZGB_SendIapStepBi::Create("start", entry->ProductIdentifierAndroid, ""));
    // The spinner stays until the store answers.
    if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
        waiting->ShowWaiting();
    // Copied for the callback, which may run after this call has returned and the row is no longer
    // held.
    const std::string productId = entry->ProductIdentifierAndroid;
    Service<Store>().UnfinishedPurchases({this, [this, productId](std::vector<PurchaseResult> unfinished) {
                                              BuyOrResume(productId, std::move(unfinished));
                                          }});
}

// An order already under check does not count as waiting, since its verdict is on the way. With
// orders A1 under check and A2 idle, both for this product, the search passes over A1 and takes up
// A2.
void ZIAP::BuyOrResume(const std::string& productId, std::vector<PurchaseResult> unfinished) {
    const auto waiting = std::ranges::find_if(unfinished, [&](const PurchaseResult& order) {
        return order.productId == productId && std::ranges::find(_checking, order.orderId) == _checking.end();
    });
    if (waiting == unfinished.end()) {
        // The wait goes on here: the spinner and _purchasing are cleared by ProcessPurchase once
        // the store answers.
        Service<Store>().Purchase(productId, {this, &ZIAP::ProcessPurchase});
        return;
    }
    // The player paid for it before and never got it: that payment is taken up instead of a second one.
    Log::Info("IAP >> taking up the unfinished order " + waiting->orderId);
    // No purchase was started at the store, so no answer will come to end the wait; it has to end
    // here.
    EndWait();
    if (!IsPaymentLost(*waiting))
        ProcessPaid(std::move(*waiting), true);
}

void ZIAP::EndWait() {
    // An answer for a purchase started here ends its wait; a transaction that the store reports again on its own
    // had none.
    if (!_purchasing.empty())
        if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
            waiting->HideWaiting();
    // Cleared after the test above, which needs the old value to tell a purchase started here from
    // an unprompted report.
    _purchasing.clear();
}

bool ZIAP::IsPaymentLost(const PurchaseResult& result) const {
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    if (!runtime || !runtime->IsTestPayLost)
        return false;
    Log::Info("IAP >> payment lost on purpose: " + result.productId);
    return true;
}

void ZIAP::ProcessPurchase(PurchaseResult result) {
    // Runs first and for every outcome, cancelled and failed included; otherwise the spinner would
    // stay and the next BuyProduct would be refused.
    EndWait();
    // A payment dropped here is not finished at the store, so a paid order can be taken up again
    // later.
    if (IsPaymentLost(result))
        return;
    switch (result.outcome) {
    case PurchaseOutcome::Cancelled:
        Send(GameEvents::IAP_PurchaseFailed::Create(result.productId, PurchaseFailureReason::UserCancelled));
        return;
    case PurchaseOutcome::Failed:
        Send(GameEvents::IAP_PurchaseFailed::Create(result.productId, PurchaseFailureReason::Unknown));
        return;
    case PurchaseOutcome::Purchased: break;
    }
    ProcessPaid(std::move(result), false);
}

// Does not call EndWait, because an order resumed in the background must not end the wait of a
// purchase in progress. Orders that are not paid, or are under check already, are passed over.
void ZIAP::ResumePurchase(PurchaseResult result) {
    if (result.outcome != PurchaseOutcome::Purchased || std::ranges::find(_checking, result.orderId) != _checking.end())
        return;
    if (!IsPaymentLost(result))
        ProcessPaid(std::move(result), true);
}

void ZIAP::ProcessPaid(PurchaseResult result, bool resumed) {
    Send(GameEvents::ZGB_SendIapStepBi::Create(resumed ? "purchase_resume" : "purchase_back", result.productId,
                                               result.orderId));
    // Says only that the store reported a payment; the goods follow after the receipt check.
    Send(GameEvents::IAP_Purchase_Success::Create(result.productId));
    if (IsConsumed(result.orderId)) {
        // Granted before: the store only did not hear of it.
        Log::Info("IAP >> transaction executed before: " + result.orderId);
        Send(GameEvents::ZGB_SendIapStepBi::Create("duplicated", result.productId, result.orderId));
        Service<Store>().FinishPurchase(result.orderId);
        return;
    }
    CheckReceipt(result);
}

void ZIAP::CheckReceipt(const PurchaseResult& result) {
    Send(GameEvents::ZGB_SendIapStepBi::Create("verify_request", result.productId, result.orderId));
    // Listed before the request goes out, so that even an immediate verdict finds the entry to
    // erase.
    _checking.push_back(result.orderId);
    // The callback holds its own copy of the result, because the reference may be gone when the
    // verdict arrives.
    Service<Store>().CheckReceipt(result,
                                  {this, [this, result](ReceiptCheck check) { OnReceiptChecked(result, check); }});
}

void ZIAP::OnReceiptChecked(const PurchaseResult& result, const ReceiptCheck& check) {
    // Taken off for every verdict; after an undecided one the order could not be taken up again if
    // it stayed listed.
    std::erase(_checking, result.orderId);
    Send(GameEvents::ZGB_SendIapStepBi::Create("verify_result", result.productId, result.orderId));
    switch (check.verdict) {
    case ReceiptVerdict::Valid:
        std::erase(_failedChecks, result.orderId);
        Send(GameEvents::ZGB_SendIapStepBi::Create("consume_valid", result.productId, result.orderId));
        // Taken up twice while the check was under way, it is granted by the first answer only.
        if (IsConsumed(result.orderId)) {
            Send(GameEvents::ZGB_SendIapStepBi::Create("duplicated", result.productId, result.orderId));
            Service<Store>().FinishPurchase(result.orderId);
            return;
        }
        // The order is not finished here: Execute does that once the goods are granted.
        Execute(result);
        return;
    case ReceiptVerdict::Invalid:
        // A forged receipt is consumed, so that the store stops offering it, and grants nothing.
        Log::Info("IAP >> receipt of " + result.orderId + " is not genuine: " + check.answer);
        Send(GameEvents::ZGB_SendIapStepBi::Create("consume_invalid", result.productId, result.orderId));
        Service<Store>().FinishPurchase(result.orderId);
        Send(GameEvents::IAP_PurchaseVerifyFail::Create(result.orderId, result.productId, check.answer));
        return;
    case ReceiptVerdict::Unknown:
        // The order stays unfinished at the store, to be taken up again.
        Send(GameEvents::ZGB_SendIapStepBi::Create("verify_unknown", result.productId, result.orderId));
        // An order may be checked many times without a decision; it is listed once, so the list
        // does not grow with each try.
        if (std::ranges::find(_failedChecks, result.orderId) == _failedChecks.end())
            _failedChecks.push_back(result.orderId);
        Send(GameEvents::IAP_PurchaseVerifyPending::Create(result.orderId, result.productId, check.answer));
        return;
    }
}

// Execute fills this list in the user data, and it is what keeps an order from being granted
// twice. The user data must exist before any order is handled.
bool ZIAP::IsConsumed(const std::string& transactionId) const {
    const std::vector<std::string>& consumed = ZGameRuntime::UserData()->ConsumedTransactions();
    return std::ranges::find(consumed, transactionId) != consumed.end();
}

bool ZIAP::IsCheckFailed(const std::string& transactionId) const {
    return std::ranges::find(_failedChecks, transactionId) != _failedChecks.end();
}

void ZIAP::Execute(const PurchaseResult& result) {
    // Works on a copy, so that the receipt of one order does not end up in _products. A product
    // the store did not list still goes out with its id and receipt, the rest at defaults.
    auto product = MakeRef<StoreProduct>();
    if (const auto found = _products.find(result.productId); found != _products.end())
        *product = found->second;
    product->id = result.productId;
    product->receipt = result.receipt;
    const std::string orderId = result.orderId;
    const std::string productId = result.productId;
    // Read before the event goes out, since the grant itself may change the gems.
    const float gemBefore = static_cast<float>(ZGameRuntime::UserData()->GetGems());
    Send(GameEvents::IAP_PurchaseVerified::Create(product, result.productId, orderId,
                                                  {this, [this, result, orderId, productId, gemBefore](bool executed) {
                                                       // Not granted: the order is neither recorded nor
                                                       // finished, so it can be taken up again.
                                                       if (!executed)
                                                           return;
                                                       Send(GameEvents::ZGB_SendIapStepBi::Create("executed", productId,
                                                                                                  orderId));
                                                       LogIap(result, gemBefore);
                                                       // Recorded before the store is told. If finishing
                                                       // does not go through, IsConsumed recognises the
                                                       // order when it is reported again, and it is
                                                       // finished without a second grant.
                                                       if (!IsConsumed(orderId))
                                                           ZGameRuntime::UserData()->AddTransaction(orderId);
                                                       Service<Store>().FinishPurchase(orderId);
                                                   }}));
}

void ZIAP::LogIap(const PurchaseResult& result, float gemBefore) {
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(result.productId);
    // A product without a store row is still reported, at a price of 0.
    const float dollar = entry ? entry->PurchaseDollar : 0;
    const std::string slot = ZGameRuntime::UserData()->CurrentBuySlot();
    Send(GameEvents::ZGB_LogPurchase::Create(dollar, result.productId, result.orderId, slot, result.test));
    Send(GameEvents::ZGB_SendIapBi::Create(result.productId, slot, gemBefore, result.test));
}

// Matches any identifier in the store table, whether or not it is being bought, and works before
// the store has sent its products.
int ZIAP::GetConfigIDByProduct(const std::string& product) const {
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(product);
    return entry ? entry->Id : -1;
}

std::string ZIAP::GetLocalizedPriceById(int id, std::string price) const {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    if (!entry)
        return "";
    // The store's text wins, then the caller's price, then the row's dollars with two decimals.
    // For a row at 5 dollars with neither text, the result is "$5.00". An empty store text counts
    // as none.
    if (const auto found = _products.find(entry->ProductIdentifierAndroid);
        found != _products.end() && !found->second.price.empty())
        return found->second.price;
    if (!price.empty())
        return price;
    return fmt::format("${:.2f}", entry->PurchaseDollar);
}

bool ZIAP::IsInitialized() const {
    return _initialized;
}
