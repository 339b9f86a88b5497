#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Object.h"
#include "platform/base/Signal.h"
#include "toolkit/billing/BillingRecords.h"

#include <any>
#include <memory>
#include <string>
#include <vector>

namespace PlimsaTools::Billing {

// A store front that the billing manager drives. Engines answer through their two events.
class IBillingEngine : public Object {
public:
    Signal<const ProductListUpdatedEventArgs&> ProductListUpdatedEvent;
    Signal<const PurchaseProgressEventArgs&> PurchaseProgressEvent;

    virtual void Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) = 0;
    virtual void Uninitialize() = 0;
    virtual void UpdateProductsList(std::vector<std::string> productIds) = 0;
    virtual void PurchaseProduct(PurchaseRequest purchaseRequest,
                                 std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) = 0;
    virtual void ConsumeProduct(TransactionProduct transactionProduct) = 0;
    virtual void RestorePurchasedProducts() = 0;
};

// Decides whether a purchase's receipt is genuine; every answer is one result per product.
class IVerifier : public Object {
public:
    virtual void Verify(TransactionProduct transactionProduct,
                        Callback<void(VerificationResult)> verificationCallback) = 0;
    virtual void VerifyMultiple(std::vector<TransactionProduct> transactionProducts,
                                Callback<void(std::vector<VerificationResult>)> verificationCallback) = 0;
};

// A step of its own before a purchase, such as asking a social network.
class IPrePurchaseHandler : public Object {
public:
    virtual void StartPrePurchaseFlow(Callback<void(PrePurchaseCompletedEventArgs)> callback,
                                      std::vector<std::any> args) = 0;
};

} // namespace PlimsaTools::Billing
