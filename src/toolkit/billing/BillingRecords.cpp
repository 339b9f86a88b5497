/*
 * Fills the billing records and renders them as text. Constructors take their arguments by value
 * and move them into the fields without checking them. The text forms nest: an event's ToString
 * calls that of the records it holds, so the masking in TransactionProduct::ToString also covers
 * every event and result that contains a purchase. Code that formats ReceiptData or
 * ReceiptSignature directly bypasses that and has to call MaskedSecret itself.
 */
#include "toolkit/billing/BillingRecords.h"

#include <fmt/format.h>

namespace PlimsaTools::Billing {

namespace {

// A missing value and an empty string come out the same, so the text cannot tell them apart.
std::string Text(const std::optional<std::string>& value) {
    return value.value_or("");
}

// Gives the capitalized words; fmt would print a bool as "true" or "false".
const char* Flag(bool value) {
    return value ? "True" : "False";
}

} // namespace

std::string MaskedSecret(const std::optional<std::string>& secret) {
    // The presence test has to come first, because reading through an empty optional is undefined.
    // A missing secret gives an empty text and not a length of 0.
    if (!secret || secret->empty())
        return "";
    // The size counts bytes: "abcd" gives "<hidden, 4 characters>", while a two-byte UTF-8 letter
    // counts as 2.
    return fmt::format("<hidden, {} characters>", secret->size());
}

PurchaseRequest::PurchaseRequest(std::string productId, std::optional<std::string> extraData)
    : ProductId(std::move(productId)), ExtraData(std::move(extraData)) {}

StoreProductDetails::StoreProductDetails(std::string productId, std::string title, std::string description,
                                         std::string price, std::string priceCurrencyCode, std::string formattedPrice)
    : ProductId(std::move(productId)),
      Title(std::move(title)),
      Description(std::move(description)),
      Price(std::move(price)),
      PriceCurrencyCode(std::move(priceCurrencyCode)),
      FormattedPrice(std::move(formattedPrice)) {}

// For the id "gem" this gives the title "gem", the description "Fake description for gem", the
// price "5.00" and the formatted price "5.00 USD". The formatted text is built from the same two
// locals, so it cannot drift from them.
StoreProductDetails StoreProductDetails::CreateFakeProductDetails(const std::string& productId) {
    const std::string price = "5.00";
    const std::string currency = "USD";
    return StoreProductDetails(productId, productId, "Fake description for " + productId, price, currency,
                               price + " " + currency);
}

// Takes no id and repeats the amount in Price and FormattedPrice, so a new amount must be written
// in both places.
StoreProductDetails StoreProductDetails::CreateFakeSaleProductDetails() {
    return StoreProductDetails("vendor_package_sale", "vendor_package_sale", "Fake description for a sale product",
                               "2.00", "USD", "2.00 USD");
}

std::string StoreProductDetails::ToString() const {
    return fmt::format("[StoreProductDetails]\nProductId: {}\nTitle: {}\nDescription: {}\nPrice: {}\n"
                       "PriceCurrencyCode: {}\nFormattedPrice: {}\n",
                       ProductId, Title, Description, Price, PriceCurrencyCode, FormattedPrice);
}

// All five parameters have the same type, so swapped arguments compile without complaint. Note
// that the signature comes before the receipt data, and that attachedData ends up in ExtraInfo.
TransactionProduct::TransactionProduct(std::optional<std::string> productId, std::optional<std::string> transactionId,
                                       std::optional<std::string> receiptSignature,
                                       std::optional<std::string> receiptData, std::optional<std::string> attachedData)
    : ProductId(std::move(productId)),
      TransactionId(std::move(transactionId)),
      ReceiptSignature(std::move(receiptSignature)),
      ReceiptData(std::move(receiptData)),
      ExtraInfo(std::move(attachedData)) {}

std::string TransactionProduct::ToString() const {
    // Only the receipt and its signature are masked; the ids and the attached data appear as they
    // are. The receipt is printed before the signature, the reverse of the constructor's order.
    return fmt::format("\n[TransactionProduct]\nProductId = {}\nTransactionId = {}\nReceipt = {}\n"
                       "ReceiptSignature = {}\nAttachedData = {}\n",
                       Text(ProductId), Text(TransactionId), MaskedSecret(ReceiptData), MaskedSecret(ReceiptSignature),
                       Text(ExtraInfo));
}

InitializationCompleteEventArgs::InitializationCompleteEventArgs(bool isInitializedSuccessfully,
                                                                 std::string initializationErrorMessage)
    : IsInitializedSuccessfully(isInitializedSuccessfully),
      InitializationErrorMessage(std::move(initializationErrorMessage)) {}

std::string InitializationCompleteEventArgs::ToString() const {
    return fmt::format("\n[InitializationCompleteEventArgs]\nIsInitializedSuccessfully: {}\n"
                       "initializationErrorMessage: {}\n",
                       Flag(IsInitializedSuccessfully), InitializationErrorMessage);
}

// The flag, the lists and the message are stored independently: a failed update may still carry
// lists, and a successful one may carry a message.
ProductListUpdatedEventArgs::ProductListUpdatedEventArgs(
    bool isUpdatedSuccessfully, std::optional<std::vector<TransactionProduct>> userOwnedProducts,
    std::optional<std::vector<StoreProductDetails>> storeProductDetailList, std::string errorMessage)
    : IsUpdatedSuccessfully(isUpdatedSuccessfully),
      UserOwnedProducts(std::move(userOwnedProducts)),
      StoreProductDetailList(std::move(storeProductDetailList)),
      ErrorMessage(std::move(errorMessage)) {}

std::string ProductListUpdatedEventArgs::ToString() const {
    std::string text = fmt::format("\n[ProductListUpdatedEventArgs]\nIsUpdatedSuccessfully: {}\nErrorMessage: {}\n"
                                   "UserOwnedProducts: \n",
                                   Flag(IsUpdatedSuccessfully), ErrorMessage);
    // An absent list and an empty one print the same line. The presence test guards the call to
    // empty() behind it.
    if (!UserOwnedProducts || UserOwnedProducts->empty())
        text += "***** No owned products. *****\n";
    else
        for (const TransactionProduct& product : *UserOwnedProducts)
            text += product.ToString();
    text += "StoreProductDetailList: \n";
    // Follows the same rule as the owned products. Each product's text ends with a line break, so
    // the loop adds no separator.
    if (!StoreProductDetailList || StoreProductDetailList->empty())
        text += "***** Store listing is empty. *****\n";
    else
        for (const StoreProductDetails& product : *StoreProductDetailList)
            text += product.ToString();
    return text;
}

PurchaseProgressEventArgs::PurchaseProgressEventArgs(PurchaseProgressStateType progressState,
                                                     TransactionProduct transactionProduct, std::string errorMessage)
    : ProgressState(progressState),
      TransactionProduct_(std::move(transactionProduct)),
      ErrorMessage(std::move(errorMessage)) {}

std::string PurchaseProgressEventArgs::ToString() const {
    // There is no line break between the second placeholder and "ErrorMessage" because the
    // product's text already ends with one.
    return fmt::format("\n[PurchaseProgressEventArgs]\nProgressState = {}\n{}ErrorMessage = {}\n",
                       EnumName(ProgressState), TransactionProduct_.ToString(), ErrorMessage);
}

// The default for data with nothing to show. FacebookPrePurchaseData does not override it, so its
// request id does not appear in the text of a PrePurchaseCompletedEventArgs.
std::string AbstructPrePurchaseData::ToString() const {
    return "";
}

// Built during static initialization, so a static initializer in another source file may run
// earlier and still find a null pointer here.
const std::shared_ptr<AbstructPrePurchaseData> EmptyPrePurchaseData::EmptyData =
    std::make_shared<EmptyPrePurchaseData>();

FacebookPrePurchaseData::FacebookPrePurchaseData(std::string itemUrlFormat, std::string requestId)
    : ItemUrlFormat(std::move(itemUrlFormat)), RequestId(std::move(requestId)) {}

PrePurchaseCompletedEventArgs::PrePurchaseCompletedEventArgs(std::shared_ptr<AbstructPrePurchaseData> prePurchaseData)
    : PrePurchaseData(std::move(prePurchaseData)) {}

std::string PrePurchaseCompletedEventArgs::ToString() const {
    // Null data is allowed and adds nothing, which gives the same text as data whose ToString is
    // empty: the heading followed by an empty line.
    return "[PrePurchaseCompletedEventArgs]\n" + (PrePurchaseData ? PrePurchaseData->ToString() : "") + "\n";
}

VerificationResult::VerificationResult(TransactionProduct verifiedProduct, PurchaseProgressStateType verificationState,
                                       std::string error)
    : VerifiedProduct(std::move(verifiedProduct)), VerificationState(verificationState), Error(std::move(error)) {}

std::string VerificationResult::ToString() const {
    // The verified product's text brings its own line breaks and has its secrets masked already.
    return fmt::format("\n[VerificationResult]\n{}VerificationState: {}\nError: {}\n", VerifiedProduct.ToString(),
                       EnumName(VerificationState), Error);
}

} // namespace PlimsaTools::Billing
