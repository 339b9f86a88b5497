#pragma once

#include "platform/base/NamedEnum.h"
#include "toolkit/billing/BillingInterfaces.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class Store;

namespace PlimsaTools::Billing {

NAMED_ENUM(InitializationFailureReason, PurchasingUnavailable, NoProductsAvailable, AppNotKnown);
NAMED_ENUM(PurchaseFailureReason, PurchasingUnavailable, ExistingPurchasePending, ProductUnavailable, SignatureInvalid,
           UserCancelled, PaymentDeclined, DuplicateTransaction, Unknown);
NAMED_ENUM(PurchaseProcessingResult, Complete, Pending);

// One product of the store's collection, as the store describes it.
struct StoreItem {
    // The definition's id, as the game names the product.
    std::string id;
    std::string storeSpecificId;
    std::string localizedPriceString;
    std::string localizedTitle;
    std::string localizedDescription;
    std::string isoCurrencyCode;
    // The localized price as a decimal number, in its default text form.
    std::string localizedPrice;
    bool hasReceipt = false;
    std::string transactionID;
    // JSON text: an object whose "Payload" member is a string holding the store's own receipt JSON.
    std::string receipt;
};

class BaseIAPBillingEngine;

// The store once it is initialized: its products and the purchases under way. Purchases go through the device's
// store (the sdk Store service unless another is given).
class StoreController : public Object {
public:
    StoreController(std::vector<StoreItem> products, Store* store, BaseIAPBillingEngine* listener);

    std::vector<StoreItem>& All();
    StoreItem* WithStoreSpecificID(const std::string& storeSpecificId);
    void InitiatePurchase(const std::string& productId, const std::optional<std::string>& payload);
    void ConfirmPendingPurchase(const StoreItem& product);

private:
    Store& TheStore() const;

    std::vector<StoreItem> products;
    Store* store;
    BaseIAPBillingEngine* listener;
};

// Purchases through the store; also the store's listener. The two store kinds differ only in their receipts.
class BaseIAPBillingEngine : public IBillingEngine {
public:
    // Null: the sdk Store service.
    explicit BaseIAPBillingEngine(Store* store = nullptr);

    virtual void OnInitializeFailed(InitializationFailureReason error);
    virtual PurchaseProcessingResult ProcessPurchase(const StoreItem& product);
    virtual void OnPurchaseFailed(const StoreItem& product, PurchaseFailureReason failureReason);
    virtual void OnInitialized(std::shared_ptr<StoreController> controller);

    void Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) override;
    void Uninitialize() override;
    void UpdateProductsList(std::vector<std::string> productIds) override;
    void PurchaseProduct(PurchaseRequest purchaseRequest,
                         std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) override;
    void ConsumeProduct(TransactionProduct transactionProduct) override;
    // Not supported: throws std::logic_error.
    void RestorePurchasedProducts() override;

    virtual TransactionProduct StoreProductToTransactionProduct(const StoreItem& product) = 0;

    static PurchaseProgressStateType ConvertFailureReason(PurchaseFailureReason reason);

protected:
    std::shared_ptr<StoreController> _storeController;
    std::vector<std::string> _transactionIdsReportedAsOwned;

private:
    Store* store;
};

class GoogleIAPBillingEngine : public BaseIAPBillingEngine {
public:
    static constexpr const char* PAYLOAD_KEY = "Payload";
    static constexpr const char* JSON_KEY = "json";
    static constexpr const char* SIGNATURE_KEY = "signature";
    static constexpr const char* DEVELOPER_PAYLOAD_KEY = "developerPayload";

    using BaseIAPBillingEngine::BaseIAPBillingEngine;
    static std::shared_ptr<GoogleIAPBillingEngine> Create();

    TransactionProduct StoreProductToTransactionProduct(const StoreItem& product) override;
};

class IosIAPBillingEngine : public BaseIAPBillingEngine {
public:
    static constexpr const char* PAYLOAD_KEY = "Payload";
    static constexpr const char* DEVELOPER_PAYLOAD_KEY = "developerPayload";
    static constexpr const char* RECEIPT_DATA_KEY = "receiptData";

    using BaseIAPBillingEngine::BaseIAPBillingEngine;

    TransactionProduct StoreProductToTransactionProduct(const StoreItem& product) override;
};

// A store that lists every product asked for and lets every purchase succeed.
class EditorBillingEngine : public IBillingEngine {
public:
    static std::shared_ptr<EditorBillingEngine> Create();

    void Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) override;
    void Uninitialize() override;
    void UpdateProductsList(std::vector<std::string> productIds) override;
    void PurchaseProduct(PurchaseRequest purchaseRequest,
                         std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) override;
    void ConsumeProduct(TransactionProduct transactionProduct) override;
    void RestorePurchasedProducts() override;
};

// Lists nothing and ignores purchases.
class DisabledBillingEngine : public IBillingEngine {
public:
    DisabledBillingEngine();

    void Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) override;
    void Uninitialize() override;
    void UpdateProductsList(std::vector<std::string> productIds) override;
    void PurchaseProduct(PurchaseRequest purchaseRequest,
                         std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) override;
    void ConsumeProduct(TransactionProduct transactionProduct) override;
    void RestorePurchasedProducts() override;
};

} // namespace PlimsaTools::Billing
