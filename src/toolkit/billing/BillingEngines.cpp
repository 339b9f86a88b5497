/*
 * Turns the device store's listings and purchase results into the two events that billing engines
 * answer with. UpdateProductsList queries the store and builds a StoreController over the products
 * it gets; purchases then run through that controller, which reports back to the engine that made
 * it. A listing therefore has to come before a purchase. A successful purchase stays open until
 * ConsumeProduct finishes it with the store. The editor and disabled engines implement the same
 * interface without touching a store.
 */
#include "toolkit/billing/BillingEngines.h"

#include "platform/base/Json.h"
#include "platform/base/Log.h"
#include "platform/base/Service.h"
#include "platform/sdk/Store.h"

#include <algorithm>
#include <map>
#include <stdexcept>

namespace PlimsaTools::Billing {

namespace {

// A JSON object read as texts; values that are not texts keep their JSON form, as a lenient reader gives them.
std::map<std::string, std::string> ReadTextMap(const std::string& text) {
    // Malformed text throws from parse, and valid JSON that is not an object throws just below.
    // Both reach the callers as std::exception, so one catch covers them.
    const Json json = Json::parse(text);
    if (!json.is_object())
        throw std::invalid_argument("the receipt part is not a JSON object");
    std::map<std::string, std::string> values;
    // A text loses its quotes and anything else is dumped: {"a":"x","b":5} gives x for a and 5 for
    // b. A nested object stays JSON text, which can go through ReadTextMap again.
    for (const auto& [key, value] : json.items())
        values[key] = value.is_string() ? value.get<std::string>() : value.dump();
    return values;
}

// Only logs. An unreadable receipt must not stop a conversion, so the engines go on and return a
// product that still has its ids.
void LogReceiptFailure(const std::exception& failure) {
    Log::Error("failed extracting receipt data");
    Log::Error(failure.what());
}

} // namespace

// The store may be null, in which case TheStore falls back to the service. The listener is a plain
// pointer that is used without a check, so it must be valid whenever a purchase is started or
// answered.
StoreController::StoreController(std::vector<StoreItem> products, Store* store, BaseIAPBillingEngine* listener)
    : products(std::move(products)), store(store), listener(listener) {}

std::vector<StoreItem>& StoreController::All() {
    return products;
}

// An exact, case-sensitive search; null means no such product. The result points into the products
// vector, so it must not be kept across a change to that vector or beyond the controller's life.
StoreItem* StoreController::WithStoreSpecificID(const std::string& storeSpecificId) {
    for (StoreItem& product : products)
        if (product.storeSpecificId == storeSpecificId)
            return &product;
    return nullptr;
}

// With no store given, the service is looked up on each call and nothing is cached.
Store& StoreController::TheStore() const {
    return store ? *store : Service<Store>();
}

void StoreController::InitiatePurchase(const std::string& productId, const std::optional<std::string>& payload) {
    (void)payload; // The device's store takes no payload.
    StoreItem* product = WithStoreSpecificID(productId);
    // An unknown id never reaches the device's store. A throwaway item that carries just the id is
    // reported instead, so the failure still names the product that was asked for.
    if (!product) {
        StoreItem unknown;
        unknown.id = unknown.storeSpecificId = productId;
        listener->OnPurchaseFailed(unknown, PurchaseFailureReason::ProductUnavailable);
        return;
    }
    // Captures the id and not the pointer found above, and searches again when the answer comes:
    // All hands out the vector for changing, so the old pointer could be stale by then. If the
    // product is gone, the answer is dropped.
    TheStore().Purchase(productId, {this, [this, productId](PurchaseResult result) {
                                        StoreItem* bought = WithStoreSpecificID(productId);
                                        if (!bought)
                                            return;
                                        switch (result.outcome) {
                                        case PurchaseOutcome::Purchased:
                                            // Fill the item before ProcessPurchase, which reads
                                            // the transaction id and converts the receipt. The
                                            // stored id is also what ConfirmPendingPurchase later
                                            // sends to the store. The result that ProcessPurchase
                                            // returns is not used here.
                                            bought->hasReceipt = true;
                                            bought->transactionID = result.orderId;
                                            bought->receipt = result.receipt;
                                            listener->ProcessPurchase(*bought);
                                            break;
                                        // The store's two unsuccessful outcomes become
                                        // UserCancelled and Unknown, which ConvertFailureReason
                                        // then turns into PurchaseCanceled and PurchaseError.
                                        case PurchaseOutcome::Cancelled:
                                            listener->OnPurchaseFailed(*bought, PurchaseFailureReason::UserCancelled);
                                            break;
                                        case PurchaseOutcome::Failed:
                                            listener->OnPurchaseFailed(*bought, PurchaseFailureReason::Unknown);
                                            break;
                                        }
                                    }});
}

// Finishes by the transaction id stored in the item, so the item must already have been filled by
// the purchase that is meant.
void StoreController::ConfirmPendingPurchase(const StoreItem& product) {
    TheStore().FinishPurchase(product.transactionID);
}

BaseIAPBillingEngine::BaseIAPBillingEngine(Store* store) : store(store) {}

// Reports success at once without contacting the store, whose first query comes with
// UpdateProductsList. An empty callback is allowed.
void BaseIAPBillingEngine::Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) {
    if (initCompleteCallback)
        initCompleteCallback(InitializationCompleteEventArgs(true, ""));
}

void BaseIAPBillingEngine::Uninitialize() {}

void BaseIAPBillingEngine::UpdateProductsList(std::vector<std::string> productIds) {
    Store& device = store ? *store : Service<Store>();
    // Must be read before productIds is moved into the query, since a moved-from vector has no
    // specified content.
    const bool askedForAny = !productIds.empty();
    device.QueryProducts(std::move(productIds),
                         {this, [this, askedForAny](std::vector<StoreProduct> known) {
                              // An empty answer is a failure only if something was asked for.
                              // Three ids and no products give NoProductsAvailable; no ids and no
                              // products give a successful, empty listing.
                              if (askedForAny && known.empty()) {
                                  OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
                                  return;
                              }
                              std::vector<StoreItem> items;
                              for (const StoreProduct& product : known) {
                                  StoreItem item;
                                  item.id = item.storeSpecificId = product.id;
                                  item.localizedPriceString = product.price;
                                  item.localizedTitle = product.title;
                                  item.isoCurrencyCode = product.currency;
                                  // The price comes in millionths of a currency unit: 1990000 /
                                  // 1e6 is 1.99, written as the text 1.99. Dividing by a double
                                  // keeps the fraction.
                                  item.localizedPrice = Json(product.priceMicros / 1e6).dump();
                                  items.push_back(item);
                              }
                              // Passes on store as it was given, possibly null, rather than the
                              // resolved device, so the controller does its own lookup.
                              OnInitialized(std::make_shared<StoreController>(items, store, this));
                          }});
}

// Replaces the previous controller and announces the listing. The controller and the owned ids are
// stored before the event goes out, because a listener may consume an owned product during the
// event, and ConsumeProduct needs the controller for that.
void BaseIAPBillingEngine::OnInitialized(std::shared_ptr<StoreController> controller) {
    _storeController = std::move(controller);
    std::vector<TransactionProduct> owned;
    std::vector<StoreProductDetails> listing;
    // The ids describe one listing only, so those of the previous listing are dropped first.
    _transactionIdsReportedAsOwned.clear();
    for (const StoreItem& product : _storeController->All()) {
        if (product.hasReceipt) {
            // A product with a receipt is reported as owned. Remembering its transaction id lets
            // ProcessPurchase keep quiet if the same transaction turns up again.
            owned.push_back(StoreProductToTransactionProduct(product));
            _transactionIdsReportedAsOwned.push_back(product.transactionID);
        }
        listing.emplace_back(product.id, product.localizedTitle, product.localizedDescription, product.localizedPrice,
                             product.isoCurrencyCode, product.localizedPriceString);
    }
    ProductListUpdatedEvent.Dispatch(ProductListUpdatedEventArgs(true, owned, listing, ""));
}

// Both lists are nullopt rather than empty, so that a failed query can be told from a successful
// listing with nothing in it.
void BaseIAPBillingEngine::OnInitializeFailed(InitializationFailureReason error) {
    ProductListUpdatedEvent.Dispatch(ProductListUpdatedEventArgs(false, std::nullopt, std::nullopt, EnumName(error)));
}

void BaseIAPBillingEngine::PurchaseProduct(PurchaseRequest purchaseRequest,
                                           std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) {
    (void)prePurchaseData;
    if (!_storeController) {
        // The store has not been started by a listing yet: one failure instead of a purchase that never answers.
        StoreItem unknown;
        unknown.id = unknown.storeSpecificId = purchaseRequest.ProductId;
        OnPurchaseFailed(unknown, PurchaseFailureReason::PurchasingUnavailable);
        return;
    }
    _storeController->InitiatePurchase(purchaseRequest.ProductId, purchaseRequest.ExtraData);
}

// Announces a purchase unless its transaction already went out as owned with the listing;
// otherwise the same transaction would be verified and consumed twice.
PurchaseProcessingResult BaseIAPBillingEngine::ProcessPurchase(const StoreItem& product) {
    const bool reportedAsOwned = std::find(_transactionIdsReportedAsOwned.begin(), _transactionIdsReportedAsOwned.end(),
                                           product.transactionID) != _transactionIdsReportedAsOwned.end();
    if (!reportedAsOwned)
        PurchaseProgressEvent.Dispatch(PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseSuccessful,
                                                                 StoreProductToTransactionProduct(product), ""));
    // Pending in either case: the purchase is closed by ConsumeProduct, after the receipt has been
    // verified, and not here.
    return PurchaseProcessingResult::Pending;
}

// The item goes through the same receipt conversion as a success. If it has no readable receipt,
// the conversion logs that and the failure event still goes out.
void BaseIAPBillingEngine::OnPurchaseFailed(const StoreItem& product, PurchaseFailureReason failureReason) {
    PurchaseProgressEvent.Dispatch(PurchaseProgressEventArgs(
        ConvertFailureReason(failureReason), StoreProductToTransactionProduct(product), EnumName(failureReason)));
}

// Folds eight reasons into three states: PaymentDeclined, for example, becomes PurchaseError, like
// anything without a case of its own. The exact reason survives only as the error text that
// OnPurchaseFailed adds.
PurchaseProgressStateType BaseIAPBillingEngine::ConvertFailureReason(PurchaseFailureReason reason) {
    switch (reason) {
    case PurchaseFailureReason::SignatureInvalid: return PurchaseProgressStateType::VerificationError;
    case PurchaseFailureReason::UserCancelled: return PurchaseProgressStateType::PurchaseCanceled;
    default: return PurchaseProgressStateType::PurchaseError;
    }
}

// Finds the item by product id, with a missing id searched as an empty text. The transaction
// finished is the one stored in the controller's item; the transaction id inside the argument is
// not consulted.
void BaseIAPBillingEngine::ConsumeProduct(TransactionProduct transactionProduct) {
    StoreItem* product =
        _storeController ? _storeController->WithStoreSpecificID(transactionProduct.ProductId.value_or("")) : nullptr;
    if (!product) {
        // Nothing to confirm: say so once rather than claiming a consumption.
        PurchaseProgressEvent.Dispatch(PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseConsumeError,
                                                                 transactionProduct, "ProductUnavailable"));
        return;
    }
    // The success event follows directly on the request to finish; no answer from the store is
    // awaited.
    _storeController->ConfirmPendingPurchase(*product);
    PurchaseProgressEvent.Dispatch(
        PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseConsumeSuccess, transactionProduct, ""));
}

void BaseIAPBillingEngine::RestorePurchasedProducts() {
    throw std::logic_error("RestorePurchasedProducts is not implemented");
}

std::shared_ptr<GoogleIAPBillingEngine> GoogleIAPBillingEngine::Create() {
    return std::make_shared<GoogleIAPBillingEngine>();
}

// Unwraps the receipt in three layers: the receipt object, the JSON text under Payload, and the
// purchase data under json. Fields are set as they are read, so a failure halfway keeps what was
// already found; without a signature, ReceiptData is still set and ReceiptSignature stays empty.
TransactionProduct GoogleIAPBillingEngine::StoreProductToTransactionProduct(const StoreItem& product) {
    TransactionProduct converted(product.storeSpecificId, product.transactionID, std::nullopt, std::nullopt,
                                 std::nullopt);
    try {
        const auto receipt = ReadTextMap(product.receipt);
        const auto payload = ReadTextMap(receipt.at(PAYLOAD_KEY));
        converted.ReceiptData = payload.at(JSON_KEY);
        converted.ReceiptSignature = payload.at(SIGNATURE_KEY);
        const auto purchaseData = ReadTextMap(*converted.ReceiptData);
        // Looked up with find rather than at, because a missing developer payload is normal here
        // and must not count as a broken receipt.
        if (const auto found = purchaseData.find(DEVELOPER_PAYLOAD_KEY); found != purchaseData.end())
            converted.ExtraInfo = found->second;
    } catch (const std::exception& failure) {
        LogReceiptFailure(failure);
    }
    return converted;
}

// Has no separate signature to read, so the transaction id is passed a second time, in the place
// where the editor engine puts its receipt signature.
TransactionProduct IosIAPBillingEngine::StoreProductToTransactionProduct(const StoreItem& product) {
    TransactionProduct converted(product.storeSpecificId, product.transactionID, product.transactionID, std::nullopt,
                                 std::nullopt);
    try {
        const auto receipt = ReadTextMap(product.receipt);
        const auto payload = ReadTextMap(receipt.at(PAYLOAD_KEY));
        // Here at makes the developer payload mandatory: without it the lookup throws before
        // ReceiptData is read.
        converted.ExtraInfo = payload.at(DEVELOPER_PAYLOAD_KEY);
        converted.ReceiptData = payload.at(RECEIPT_DATA_KEY);
    } catch (const std::exception& failure) {
        LogReceiptFailure(failure);
        // After a failure both fields hold a text instead of nullopt. An ExtraInfo that was read
        // before the failure is kept: with a developer payload but no receipt data, only
        // ReceiptData ends up blank.
        converted.ReceiptData = "";
        if (!converted.ExtraInfo)
            converted.ExtraInfo = "";
    }
    return converted;
}

std::shared_ptr<EditorBillingEngine> EditorBillingEngine::Create() {
    return std::make_shared<EditorBillingEngine>();
}

void EditorBillingEngine::Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) {
    if (initCompleteCallback)
        initCompleteCallback(InitializationCompleteEventArgs(true, ""));
}

void EditorBillingEngine::Uninitialize() {}

// Answers inside the call with one made-up entry per id, in the order given and with duplicates
// repeated. No owned products are reported.
void EditorBillingEngine::UpdateProductsList(std::vector<std::string> productIds) {
    std::vector<StoreProductDetails> listing;
    for (const std::string& id : productIds)
        listing.push_back(StoreProductDetails::CreateFakeProductDetails(id));
    ProductListUpdatedEvent.Dispatch(ProductListUpdatedEventArgs(true, std::nullopt, listing, ""));
}

// Succeeds inside the call, so listeners hear the result before this returns. ExtraData comes back
// as the product's last field, which lets a caller's payload be followed through the whole flow.
void EditorBillingEngine::PurchaseProduct(PurchaseRequest purchaseRequest,
                                          std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) {
    (void)prePurchaseData;
    PurchaseProgressEvent.Dispatch(
        PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseSuccessful,
                                  TransactionProduct(purchaseRequest.ProductId, "Editor", "EditorReceiptSignature",
                                                     "EditorReceiptData", purchaseRequest.ExtraData),
                                  ""));
}

void EditorBillingEngine::ConsumeProduct(TransactionProduct transactionProduct) {
    PurchaseProgressEvent.Dispatch(
        PurchaseProgressEventArgs(PurchaseProgressStateType::PurchaseConsumeSuccess, transactionProduct, ""));
}

// Does nothing, where the store engines throw.
void EditorBillingEngine::RestorePurchasedProducts() {}

DisabledBillingEngine::DisabledBillingEngine() {
    Log::Warning("BillingEngine service is disabled");
}

void DisabledBillingEngine::Initialize(Callback<void(InitializationCompleteEventArgs)> initCompleteCallback) {
    if (initCompleteCallback)
        initCompleteCallback(InitializationCompleteEventArgs(true, ""));
}

void DisabledBillingEngine::Uninitialize() {}

// Reports success with an empty listing, so BillingManager finds no available products and turns
// purchases down before they get to this engine.
void DisabledBillingEngine::UpdateProductsList(std::vector<std::string> productIds) {
    (void)productIds;
    ProductListUpdatedEvent.Dispatch(
        ProductListUpdatedEventArgs(true, std::nullopt, std::vector<StoreProductDetails>{}, ""));
}

// Sends no event at all, so a direct caller must not wait for an answer.
void DisabledBillingEngine::PurchaseProduct(PurchaseRequest purchaseRequest,
                                            std::shared_ptr<AbstructPrePurchaseData> prePurchaseData) {
    (void)purchaseRequest;
    (void)prePurchaseData;
}

void DisabledBillingEngine::ConsumeProduct(TransactionProduct transactionProduct) {
    (void)transactionProduct;
}

void DisabledBillingEngine::RestorePurchasedProducts() {}

} // namespace PlimsaTools::Billing
