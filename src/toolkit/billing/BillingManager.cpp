/*
 * Drives one billing engine through listing, purchase, verification and consumption, and passes
 * its events on to the game. Initialize connects the engine and the verifier; UpdateProductList
 * then fetches the products that PurchaseProduct checks requests against. A successful purchase
 * goes to the verifier, and its result decides whether the product is consumed. Products reported
 * as owned by a listing join the same path at the verification step. Engines and verifiers may
 * answer inside the call, so state is set before they are called.
 */
#include "toolkit/billing/BillingManager.h"

#include "core/logs/ZLogger.h"
#include "core/toolkit/PlimsaBehaviour.h"
#include "platform/base/Time.h"

#include <algorithm>
#include <fmt/format.h>
#include <stdexcept>

namespace PlimsaTools::Billing {

namespace {

// The four-iterator form of std::equal also compares lengths, so Gold equals GOLD but not Gold1.
// The casts are needed because tolower is undefined for negative char values.
bool EqualsIgnoringCase(const std::string& a, const std::string& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace

// PurchaseSuccessful is the one state with a follow-up step. Other states from the engine are just
// forwarded; a further step is added by another entry in this map.
BillingManager::BillingManager() {
    _purchaseProgressActionsByState[PurchaseProgressStateType::PurchaseSuccessful] =
        &BillingManager::OnPurchaseSuccessful;
}

std::shared_ptr<BillingManager> BillingManager::Create() {
    return std::make_shared<BillingManager>();
}

const std::optional<std::vector<StoreProductDetails>>& BillingManager::AvailableProducts() const {
    return _availableProducts;
}

bool BillingManager::IsBillingInitialized() const {
    return _isBillingInitialized;
}

std::shared_ptr<IVerifier> BillingManager::Verifier() const {
    return _verifier;
}

// Replaces the verifier for later results. OnPurchaseSuccessful calls it without a null check, so
// the value must not be null while purchases can still arrive.
void BillingManager::Verifier(std::shared_ptr<IVerifier> value) {
    _verifier = std::move(value);
}

// Both checks come before any member changes, so a throw leaves the manager as it was. The
// pre-purchase handler and the callback may be empty.
void BillingManager::Initialize(std::shared_ptr<IVerifier> verifier,
                                Callback<void(InitializationCompleteEventArgs)> initCompleteCallback,
                                std::shared_ptr<IBillingEngine> billingEngine,
                                std::shared_ptr<IPrePurchaseHandler> purchaseHandler, float initTimeoutSecs) {
    if (!verifier)
        throw std::invalid_argument(std::string(ValidVerifierErrorMsg) + " (Parameter 'verifier')");
    if (!billingEngine)
        throw std::invalid_argument("Value cannot be null. (Parameter 'billingEngine')");
    Logger::CustomFormat("Initializing billing manager", LogLevel::Info);
    _initCompleteCallback = std::move(initCompleteCallback);
    BillingEngine = std::move(billingEngine);
    // Listeners, verifier and handler are in place before the engine is started, because an engine
    // can answer from within its own Initialize.
    BillingEngine->ProductListUpdatedEvent.AddListener(
        {this, [this](const ProductListUpdatedEventArgs& args) { BillingEngineOnProductListUpdatedEvent(args); }});
    BillingEngine->PurchaseProgressEvent.AddListener(
        {this, [this](const PurchaseProgressEventArgs& args) { BillingEngineOnPurchaseProgressEvent(args); }});
    Verifier(std::move(verifier));
    PrePurchaseHandler = std::move(purchaseHandler);
    BillingEngine->Initialize(
        {this, [this](InitializationCompleteEventArgs args) { OnInitComplete(args.IsInitializedSuccessfully); }});
    // Started last: if the engine has already answered, _isInitComplete is set and the routine
    // ends without reporting anything.
    PDMonoHelper::HelperGameObject().StartPlimsaCoroutine(StartInitializationTimeout(initTimeoutSecs));
}

// Waits frame by frame until the engine answers or the time is up. Started at 100 with a limit of
// 10 seconds, it gives up at 110. Unscaled time keeps the limit real even when the game's time is
// slowed or paused.
Routine BillingManager::StartInitializationTimeout(float initTimeoutSecs) {
    const Lifetime alive = GetLifetime();
    const double deadline = Time::UnscaledNow() + initTimeoutSecs;
    // The lifetime is tested first, because the manager can be destroyed between two frames and
    // _isInitComplete may then no longer be read. The same order applies to the check after the
    // loop.
    while (alive.IsAlive() && Time::UnscaledNow() < deadline && !_isInitComplete)
        co_await EndOfFrame{};
    if (!alive.IsAlive() || _isInitComplete)
        co_return;
    OnInitComplete(false, fmt::format(fmt::runtime(InitTimeoutMsgFormat), initTimeoutSecs));
}

// Reached from both the engine's answer and the timeout. The flags are set before the callback
// runs, so the callback can call UpdateProductList straight away.
void BillingManager::OnInitComplete(bool isSuccessful, std::string errorMsg) {
    _isBillingInitialized = isSuccessful;
    _isInitComplete = true;
    Logger::CustomFormat("Billing manager initialization complete: is successful: {0} \n{1}", LogLevel::Info,
                         {isSuccessful ? "True" : "False", errorMsg});
    // Exchange empties the stored callback before it is called, so whichever of answer and timeout
    // comes first reports, and a second arrival finds nothing to call.
    if (Callback<void(InitializationCompleteEventArgs)> callback = std::exchange(_initCompleteCallback, {}))
        callback(InitializationCompleteEventArgs(isSuccessful, errorMsg));
}

// The non-consumable ids are replaced on each call and stored before the engine is asked, since
// its answer may come inside the call and is filtered by them. Leaving them out means that no
// owned product is exempt.
void BillingManager::UpdateProductList(std::vector<std::string> productIds,
                                       std::optional<std::vector<std::string>> nonconsumableProductIds) {
    _nonconsumableProductIds = nonconsumableProductIds.value_or(std::vector<std::string>{});
    // Also guards a call before any Initialize, which has no engine yet.
    if (_isBillingInitialized && BillingEngine) {
        Logger::CustomFormat("Updating product list...", LogLevel::Info);
        BillingEngine->UpdateProductsList(std::move(productIds));
        return;
    }
    // Takes the same path as an engine's answer, so the stored products are cleared and listeners
    // still get one event, with the error.
    HandleProductListUpdatedEvent(
        ProductListUpdatedEventArgs(false, std::nullopt, std::nullopt, BillingInitializationErrorMsg));
}

void BillingManager::BillingEngineOnProductListUpdatedEvent(const ProductListUpdatedEventArgs& eventArgs) {
    HandleProductListUpdatedEvent(eventArgs);
}

void BillingManager::HandleProductListUpdatedEvent(const ProductListUpdatedEventArgs& eventArgs) {
    // Overwrites the earlier list even on failure: a nullopt list makes later purchases fail until
    // a new listing succeeds.
    _availableProducts = eventArgs.StoreProductDetailList;
    std::vector<TransactionProduct> toVerify;
    // Owned products that are non-consumable are left out, because a product that passes
    // verification is consumed. With A and B owned and B listed as non-consumable, only A is
    // verified.
    if (eventArgs.UserOwnedProducts)
        for (const TransactionProduct& owned : *eventArgs.UserOwnedProducts)
            if (std::find(_nonconsumableProductIds.begin(), _nonconsumableProductIds.end(),
                          owned.ProductId.value_or("")) == _nonconsumableProductIds.end())
                toVerify.push_back(owned);
    // Without a verifier (nothing was initialized) there is nobody to ask.
    if (_verifier)
        _verifier->VerifyMultiple(std::move(toVerify), {this, [this](std::vector<VerificationResult> results) {
                                                            for (const VerificationResult& result : results)
                                                                HandleVerificationResult(result);
                                                        }});
    // Sent after verification was requested, so with a verifier that answers at once, listeners
    // see the progress events of owned products before the list itself.
    ProductListUpdatedEvent.Dispatch(eventArgs);
}

// Checks run from general to specific and the first that fails supplies the message, so a missing
// initialization is reported rather than an empty list. Ids are compared without regard to case.
BillingManager::PurchaseValidation BillingManager::ValidatePurchaseRequest(const std::string& productId) const {
    if (!_isBillingInitialized)
        return {false, BillingInitializationErrorMsg};
    if (!_availableProducts || _availableProducts->empty())
        return {false, NoAvailableProductsErrorMsg};
    for (const StoreProductDetails& product : *_availableProducts)
        if (EqualsIgnoringCase(product.ProductId, productId))
            return {true, ""};
    return {false, ProductNotAvailableErrorMsg};
}

void BillingManager::PurchaseProduct(PurchaseRequest purchaseRequest) {
    const PurchaseValidation validation = ValidatePurchaseRequest(purchaseRequest.ProductId);
    if (!validation.IsValid) {
        Logger::CustomFormat("Failed purchase request: product " + purchaseRequest.ProductId +
                                 ", error: " + validation.Error,
                             LogLevel::Info);
        // A refused request is reported as a PurchaseError event and does not throw. The product
        // carries the requested id and ExtraData, so listeners can match it to their request.
        ProductProgressUpdatedEvent.Dispatch(PurchaseProgressEventArgs(
            PurchaseProgressStateType::PurchaseError,
            TransactionProduct(purchaseRequest.ProductId, "", "", "", purchaseRequest.ExtraData), validation.Error));
        return;
    }
    // Without a handler the purchase starts at once with the shared empty data, so engines are
    // still given an object rather than null.
    if (!PrePurchaseHandler) {
        InternalPurchaseProduct(purchaseRequest, EmptyPrePurchaseData::EmptyData);
        return;
    }
    Logger::CustomFormat("Starting pre purchasing product " + purchaseRequest.ProductId, LogLevel::Info);
    // The request is captured by value because the flow may answer long after this call has
    // returned.
    PrePurchaseHandler->StartPrePurchaseFlow({this,
                                              [this, purchaseRequest](PrePurchaseCompletedEventArgs args) {
                                                  InternalPurchaseProduct(purchaseRequest, args.PrePurchaseData);
                                              }},
                                             {});
}

void BillingManager::InternalPurchaseProduct(const PurchaseRequest& purchaseRequest,
                                             std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) {
    Logger::CustomFormat("Purchasing product " + purchaseRequest.ProductId, LogLevel::Info);
    // PurchaseStart goes out before the engine is called. An engine such as the editor's reports
    // success inside PurchaseProduct, and the two events would otherwise arrive in the wrong
    // order.
    ProductProgressUpdatedEvent.Dispatch(
        PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseStart,
                                  TransactionProduct(purchaseRequest.ProductId, std::nullopt, std::nullopt,
                                                     std::nullopt, purchaseRequest.ExtraData)));
    BillingEngine->PurchaseProduct(purchaseRequest, std::move(prePurchaseData));
}

void BillingManager::BillingEngineOnPurchaseProgressEvent(const PurchaseProgressEventArgs& eventArgs) {
    // Listeners hear the engine's event first and the follow-up second, so PurchaseSuccessful
    // means paid but not yet verified.
    ProductProgressUpdatedEvent.Dispatch(eventArgs);
    if (const auto handler = _purchaseProgressActionsByState.find(eventArgs.ProgressState);
        handler != _purchaseProgressActionsByState.end())
        (this->*handler->second)(eventArgs);
}

void BillingManager::OnPurchaseSuccessful(const PurchaseProgressEventArgs& eventArgs) {
    Logger::CustomFormat("Purchase successful, verifying: {0}", LogLevel::Info, {eventArgs.ToString()});
    _verifier->Verify(eventArgs.TransactionProduct_,
                      {this, [this](VerificationResult result) { HandleVerificationResult(result); }});
}

// Shared by single purchases and owned products. The result is announced before the product is
// consumed, so listeners can grant it before the consume event arrives. Only VerificationError
// holds consumption back; such a purchase stays unfinished at the store.
void BillingManager::HandleVerificationResult(const VerificationResult& verificationResult) {
    Logger::CustomFormat("Handling verification result: {0}", LogLevel::Info, {verificationResult.ToString()});
    ProductProgressUpdatedEvent.Dispatch(PurchaseProgressEventArgs(
        verificationResult.VerificationState, verificationResult.VerifiedProduct, verificationResult.Error));
    if (verificationResult.VerificationState != PurchaseProgressStateType::VerificationError)
        ConsumeProduct(verificationResult.VerifiedProduct);
}

void BillingManager::ConsumeProduct(TransactionProduct transactionProduct) {
    Logger::CustomFormat("Consuming product: {0}", LogLevel::Info, {transactionProduct.ToString()});
    BillingEngine->ConsumeProduct(std::move(transactionProduct));
}

// Does nothing before Initialize. Afterwards the effect depends on the engine: the store engines
// throw std::logic_error, which passes through to the caller.
void BillingManager::RestorePurchasedProducts() {
    if (BillingEngine)
        BillingEngine->RestorePurchasedProducts();
}

// Removes the listeners first, so nothing that the engine reports while shutting down reaches
// them. Whoever wants events afterwards has to subscribe again.
void BillingManager::Uninitialize() {
    ProductListUpdatedEvent.RemoveAllListeners();
    ProductProgressUpdatedEvent.RemoveAllListeners();
    if (BillingEngine)
        BillingEngine->Uninitialize();
}

} // namespace PlimsaTools::Billing
