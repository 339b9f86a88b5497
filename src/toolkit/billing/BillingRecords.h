/*
 * Defines the values that billing code passes around: requests, store listings, purchases, event
 * arguments and verification outcomes. Purchases are embedded by value, so copying an event or a
 * result copies its receipt strings too, and the copy does not depend on the original. One state
 * enum serves both progress events and verification results, so an outcome can be forwarded as
 * progress without translation. None of the structs has a default constructor, so each is created
 * with its main values.
 */
#pragma once

#include "platform/base/NamedEnum.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace PlimsaTools::Billing {

// The verifiers use three of these: VerificationError when receipt data or signature is missing,
// VerificationFailed when the signature check says no, and VerificationSuccess. EnumName puts the
// state into the text forms, so renaming a value changes the log output.
NAMED_ENUM(PurchaseProgressStateType, InitiatePurchase, PurchaseAuth, PurchaseStart, PurchaseSuccessful,
           PurchaseCanceled, PurchaseError, VerificationSuccess, VerificationError, VerificationFailed,
           PurchaseConsumeSuccess, PurchaseConsumeError);

struct PurchaseRequest {
    // There is no default for extraData, so a caller without a payload has to pass std::nullopt.
    PurchaseRequest(std::string productId, std::optional<std::string> extraData);

    std::string ProductId;
    // Goes to the store as the purchase's developer payload.
    std::optional<std::string> ExtraData;
};

// One product of the store listing.
struct StoreProductDetails {
    StoreProductDetails(std::string productId, std::string title, std::string description, std::string price,
                        std::string priceCurrencyCode, std::string formattedPrice);

    static StoreProductDetails CreateFakeProductDetails(const std::string& productId);
    static StoreProductDetails CreateFakeSaleProductDetails();
    std::string ToString() const;

    std::string ProductId;
    std::string Title;
    std::string Description;
    // The numeric price as text.
    std::string Price;
    // A code such as "USD", kept apart from the amount so that Price holds no currency.
    std::string PriceCurrencyCode;
    // The store's localized price text.
    std::string FormattedPrice;
};

// One purchase. Receipt and signature are secrets: the text form never shows them.
struct TransactionProduct {
    TransactionProduct(std::optional<std::string> productId, std::optional<std::string> transactionId,
                       std::optional<std::string> receiptSignature, std::optional<std::string> receiptData,
                       std::optional<std::string> attachedData);

    std::string ToString() const;

    // This and the other fields may be absent, so test them or use value_or before reading. The
    // signature check treats an absent receipt or signature like an empty one.
    std::optional<std::string> ProductId;
    std::optional<std::string> TransactionId;
    std::optional<std::string> ReceiptSignature;
    std::optional<std::string> ReceiptData;
    // The developer payload.
    std::optional<std::string> ExtraInfo;
};

struct InitializationCompleteEventArgs {
    // Explicit, so a plain bool cannot turn into event arguments unnoticed.
    explicit InitializationCompleteEventArgs(bool isInitializedSuccessfully,
                                             std::string initializationErrorMessage = "");
    std::string ToString() const;

    bool IsInitializedSuccessfully;
    std::string InitializationErrorMessage;
};

struct ProductListUpdatedEventArgs {
    ProductListUpdatedEventArgs(bool isUpdatedSuccessfully,
                                std::optional<std::vector<TransactionProduct>> userOwnedProducts,
                                std::optional<std::vector<StoreProductDetails>> storeProductDetailList,
                                std::string errorMessage = "");
    std::string ToString() const;

    bool IsUpdatedSuccessfully;
    // May be absent as well as empty, so check for a value before iterating; the same goes for
    // StoreProductDetailList.
    std::optional<std::vector<TransactionProduct>> UserOwnedProducts;
    std::optional<std::vector<StoreProductDetails>> StoreProductDetailList;
    std::string ErrorMessage;
};

struct PurchaseProgressEventArgs {
    PurchaseProgressEventArgs(PurchaseProgressStateType progressState, TransactionProduct transactionProduct,
                              std::string errorMessage = "");
    std::string ToString() const;

    PurchaseProgressStateType ProgressState;
    // The trailing underscore keeps the member from taking the name of its own type within this
    // struct.
    TransactionProduct TransactionProduct_;
    std::string ErrorMessage;
};

class AbstructPrePurchaseData {
public:
    // Virtual, so that derived data can be deleted through a pointer to this base.
    virtual ~AbstructPrePurchaseData() = default;
    virtual std::string ToString() const;
};

class EmptyPrePurchaseData : public AbstructPrePurchaseData {
public:
    // One shared instance that can be passed where there is no data, sparing the receiver a null
    // pointer. The pointer is const but the object behind it is not, so state added to this class
    // would be shared by all users.
    static const std::shared_ptr<AbstructPrePurchaseData> EmptyData;
};

class FacebookPrePurchaseData : public AbstructPrePurchaseData {
public:
    FacebookPrePurchaseData(std::string itemUrlFormat, std::string requestId);

    std::string ItemUrlFormat;
    std::string RequestId;
};

struct PrePurchaseCompletedEventArgs {
    explicit PrePurchaseCompletedEventArgs(std::shared_ptr<AbstructPrePurchaseData> prePurchaseData);
    std::string ToString() const;

    // May be null; ToString allows for that, and other readers have to as well.
    std::shared_ptr<AbstructPrePurchaseData> PrePurchaseData;
};

// The outcome of checking one purchase's receipt.
struct VerificationResult {
    VerificationResult(TransactionProduct verifiedProduct, PurchaseProgressStateType verificationState,
                       std::string error = "");
    std::string ToString() const;

    TransactionProduct VerifiedProduct;
    // The type admits every progress state, not just the verification ones, so a switch over it
    // needs a branch for the rest.
    PurchaseProgressStateType VerificationState;
    std::string Error;
};

// How a secret shows in a log line: its length only.
std::string MaskedSecret(const std::optional<std::string>& secret);

} // namespace PlimsaTools::Billing
