/*
 * Declares a purchase front twice over: as an abstract interface that callers hold and as the one
 * class here that implements it. The engine, the verifier and the optional pre-purchase handler
 * arrive through Initialize and not through the constructor, so an instance exists before it has
 * anything to work with. Requests go in through the virtual methods, and results come back through
 * the two signals and the initialization callback, not as return values. Listing, flags and
 * callbacks are kept per instance.
 */
#pragma once

#include "platform/base/Routine.h"
#include "toolkit/billing/BillingInterfaces.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlimsaTools::Billing {

class IBillingManager : public Object {
public:
    // The optional tells "no listing" from "a listing with nothing in it", so test it before
    // dereferencing. It is a reference, so copy the list if it has to outlast a change in the
    // manager.
    virtual const std::optional<std::vector<StoreProductDetails>>& AvailableProducts() const = 0;
    virtual bool IsBillingInitialized() const = 0;
    virtual std::shared_ptr<IVerifier> Verifier() const = 0;
    virtual void Verifier(std::shared_ptr<IVerifier> value) = 0;

    // Both signals are members of the interface, so a subscriber needs no knowledge of the
    // implementing class. Handlers get the arguments by reference and must copy what they want to
    // keep.
    Signal<const ProductListUpdatedEventArgs&> ProductListUpdatedEvent;
    Signal<const PurchaseProgressEventArgs&> ProductProgressUpdatedEvent;

    // Default arguments follow the static type of the call: through this interface the time-out is
    // the 5 written here, through BillingManager it is DefaultInitTimeoutSecs. Change both
    // together, or the same object will wait differently depending on the pointer used.
    virtual void Initialize(std::shared_ptr<IVerifier> verifier,
                            Callback<void(InitializationCompleteEventArgs)> initCompleteCallback,
                            std::shared_ptr<IBillingEngine> billingEngine,
                            std::shared_ptr<IPrePurchaseHandler> purchaseHandler = nullptr,
                            float initTimeoutSecs = 5) = 0;
    virtual void Uninitialize() = 0;
    virtual void UpdateProductList(std::vector<std::string> productIds,
                                   std::optional<std::vector<std::string>> nonconsumableProductIds) = 0;
    virtual void PurchaseProduct(PurchaseRequest purchaseRequest) = 0;
    virtual void RestorePurchasedProducts() = 0;
};

// A store-purchase front: initializes an engine under a time-out, keeps its listing, checks purchase requests,
// has every paid purchase verified and consumes what was verified or rejected. Every step is reported through
// ProductProgressUpdatedEvent.
class BillingManager : public IBillingManager {
public:
    static constexpr float DefaultInitTimeoutSecs = 5;
    // With {0} replaced by 5 this reads "Initialization timeout after 5 Seconds".
    static constexpr const char* InitTimeoutMsgFormat = "Initialization timeout after {0} Seconds";
    static constexpr const char* BillingInitializationErrorMsg = "Billing was not initialized successfully";
    static constexpr const char* ValidVerifierErrorMsg = "Please pass a valid verifier";
    static constexpr const char* NoAvailableProductsErrorMsg =
        "There is no available products to purchase or UpdateProductList was not called";
    static constexpr const char* ProductNotAvailableErrorMsg = "The requested product is not available";

    BillingManager();
    // For scripts, which cannot construct.
    static std::shared_ptr<BillingManager> Create();

    const std::optional<std::vector<StoreProductDetails>>& AvailableProducts() const override;
    bool IsBillingInitialized() const override;
    std::shared_ptr<IVerifier> Verifier() const override;
    void Verifier(std::shared_ptr<IVerifier> value) override;

    // Throws std::invalid_argument without a verifier.
    void Initialize(std::shared_ptr<IVerifier> verifier,
                    Callback<void(InitializationCompleteEventArgs)> initCompleteCallback,
                    std::shared_ptr<IBillingEngine> billingEngine,
                    std::shared_ptr<IPrePurchaseHandler> purchaseHandler = nullptr,
                    float initTimeoutSecs = DefaultInitTimeoutSecs) override;
    void Uninitialize() override;
    void UpdateProductList(std::vector<std::string> productIds,
                           std::optional<std::vector<std::string>> nonconsumableProductIds) override;
    void PurchaseProduct(PurchaseRequest purchaseRequest) override;
    void RestorePurchasedProducts() override;
    virtual void ConsumeProduct(TransactionProduct transactionProduct);

    // The result of checking a purchase request.
    struct PurchaseValidation {
        // Has no initial value, so a PurchaseValidation must be created with both members given.
        bool IsValid;
        std::string Error;
    };

private:
    Routine StartInitializationTimeout(float initTimeoutSecs);
    void OnInitComplete(bool isSuccessful, std::string errorMsg = "");
    void BillingEngineOnProductListUpdatedEvent(const ProductListUpdatedEventArgs& eventArgs);
    void BillingEngineOnPurchaseProgressEvent(const PurchaseProgressEventArgs& eventArgs);
    void HandleProductListUpdatedEvent(const ProductListUpdatedEventArgs& eventArgs);
    // Const and returning its verdict, so a check changes no member, and the caller decides how to
    // report the error. It sees only the product id, so ExtraData plays no part in the verdict.
    PurchaseValidation ValidatePurchaseRequest(const std::string& productId) const;
    void InternalPurchaseProduct(const PurchaseRequest& purchaseRequest,
                                 std::shared_ptr<AbstructPrePurchaseData> prePurchaseData);
    void OnPurchaseSuccessful(const PurchaseProgressEventArgs& eventArgs);
    void HandleVerificationResult(const VerificationResult& verificationResult);

    // Shared ownership: the manager keeps the engine alive for as long as it holds this pointer,
    // which is empty until assigned.
    std::shared_ptr<IBillingEngine> BillingEngine;
    std::shared_ptr<IPrePurchaseHandler> PrePurchaseHandler;
    std::shared_ptr<IVerifier> _verifier;
    bool _isBillingInitialized = false;
    // Starts without a value, which is what AvailableProducts can hand out before any listing has
    // been stored.
    std::optional<std::vector<StoreProductDetails>> _availableProducts;
    // The values are member function pointers and need an object to run on, as in
    // (this->*action)(eventArgs). Look states up with find: operator[] would insert a null pointer
    // for an unlisted state, and calling that is undefined.
    std::map<PurchaseProgressStateType, void (BillingManager::*)(const PurchaseProgressEventArgs&)>
        _purchaseProgressActionsByState;
    // Not optional, unlike the UpdateProductList argument, so once stored here an absent list and
    // an empty one can no longer be told apart.
    std::vector<std::string> _nonconsumableProductIds;
    Callback<void(InitializationCompleteEventArgs)> _initCompleteCallback;
    bool _isInitComplete = false;
};

} // namespace PlimsaTools::Billing
