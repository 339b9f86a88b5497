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
    if (std::exchange(_initStarted, true))
        return;
    _commonField = std::move(commonField);
    ZDesktopStoreSheets::Install();
    Service<Store>().QueryProducts(std::move(products), {this, &ZIAP::OnProducts});
}

void ZIAP::OnProducts(std::vector<StoreProduct> products) {
    for (StoreProduct& product : products)
        _products[product.id] = std::move(product);
    _initialized = true;
    Send(GameEvents::IAP_InitSuccess::Create());
}

void ZIAP::BuyProduct(Ref<Config::IapStoreConfig::Row> entry) {
    if (!entry || entry->ProductIdentifierAndroid.empty()) {
        Send(GameEvents::IAP_PurchaseFailed::Create("", PurchaseFailureReason::ProductUnavailable));
        return;
    }
    if (!_purchasing.empty()) {
        Send(GameEvents::IAP_PurchaseFailed::Create(entry->ProductIdentifierAndroid,
                                                    PurchaseFailureReason::ExistingPurchasePending));
        return;
    }
    _purchasing = entry->ProductIdentifierAndroid;
    Send(GameEvents::ZGB_SendIapStepBi::Create("start", entry->ProductIdentifierAndroid, ""));
    // The spinner stays until the store answers.
    if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
        waiting->ShowWaiting();
    Service<Store>().Purchase(entry->ProductIdentifierAndroid, {this, &ZIAP::ProcessPurchase});
}

void ZIAP::ProcessPurchase(PurchaseResult result) {
    // An answer for a purchase started here ends its wait; a transaction that the store reports again on its own
    // had none.
    if (!_purchasing.empty())
        if (const Handle<ZMainWaitingDialog> waiting = ZMainWaitingDialog::Instance())
            waiting->HideWaiting();
    _purchasing.clear();
    const Handle<ZGameRuntime> runtime = ZGameRuntime::Instance();
    if (runtime && runtime->IsTestPayLost) {
        Log::Info("IAP >> payment lost on purpose: " + result.productId);
        return;
    }
    switch (result.outcome) {
    case PurchaseOutcome::Cancelled:
        Send(GameEvents::IAP_PurchaseFailed::Create(result.productId, PurchaseFailureReason::UserCancelled));
        return;
    case PurchaseOutcome::Failed:
        Send(GameEvents::IAP_PurchaseFailed::Create(result.productId, PurchaseFailureReason::Unknown));
        return;
    case PurchaseOutcome::Purchased: break;
    }
    Send(GameEvents::ZGB_SendIapStepBi::Create("purchase_back", result.productId, result.orderId));
    Send(GameEvents::IAP_Purchase_Success::Create(result.productId));
    const std::vector<std::string>& consumed = ZGameRuntime::UserData()->ConsumedTransactions();
    if (std::ranges::find(consumed, result.orderId) != consumed.end()) {
        // Granted before: the store only did not hear of it.
        Log::Info("IAP >> transaction executed before: " + result.orderId);
        Send(GameEvents::ZGB_SendIapStepBi::Create("duplicated", result.productId, result.orderId));
        Service<Store>().FinishPurchase(result.orderId);
        return;
    }
    Execute(result);
}

void ZIAP::Execute(const PurchaseResult& result) {
    auto product = MakeRef<StoreProduct>();
    if (const auto found = _products.find(result.productId); found != _products.end())
        *product = found->second;
    product->id = result.productId;
    product->receipt = result.receipt;
    const std::string orderId = result.orderId;
    const std::string productId = result.productId;
    const float gemBefore = static_cast<float>(ZGameRuntime::UserData()->GetGems());
    Send(GameEvents::IAP_PurchaseVerified::Create(
        product, result.productId, orderId,
        {this, [this, result, orderId, productId, gemBefore](bool executed) {
             if (!executed)
                 return;
             Send(GameEvents::ZGB_SendIapStepBi::Create("executed", productId, orderId));
             LogIap(result, gemBefore);
             const Ref<ZUserData> userData = ZGameRuntime::UserData();
             const std::vector<std::string>& consumed = userData->ConsumedTransactions();
             if (std::ranges::find(consumed, orderId) == consumed.end())
                 userData->AddTransaction(orderId);
             Service<Store>().FinishPurchase(orderId);
         }}));
}

void ZIAP::LogIap(const PurchaseResult& result, float gemBefore) {
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(result.productId);
    const float dollar = entry ? entry->PurchaseDollar : 0;
    const std::string slot = ZGameRuntime::UserData()->CurrentBuySlot();
    Send(GameEvents::ZGB_LogPurchase::Create(dollar, result.productId, result.orderId, slot, result.test));
    Send(GameEvents::ZGB_SendIapBi::Create(result.productId, slot, gemBefore, result.test));
}

int ZIAP::GetConfigIDByProduct(const std::string& product) const {
    const Ref<Config::IapStoreConfig::Row> entry = ConfigEx::GetIapEntryByIdentifier(product);
    return entry ? entry->Id : -1;
}

std::string ZIAP::GetLocalizedPriceById(int id, std::string price) const {
    const Ref<Config::IapStoreConfig::Row> entry = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    if (!entry)
        return "";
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
