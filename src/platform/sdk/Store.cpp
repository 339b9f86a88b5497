/*
 * Runs purchases through an on-screen sheet that charges nothing, and keeps paid orders in the
 * settings until they are finished. Purchase wraps the caller's callback so that a paid order is
 * stored first, then hands the answer to a sheet; Buy, Cancel or the loss of the sheet settles it.
 * FinishPurchase takes the order off the stored list and UnfinishedPurchases reads that list back.
 * Only product and order ids are stored, since ReceiptOf can rebuild the receipt from them.
 */
#include "platform/sdk/Store.h"

#include "platform/base/Json.h"
#include "platform/base/Service.h"
#include "platform/base/Time.h"
#include "platform/content/Settings.h"

#include <fmt/format.h>

#include <algorithm>

namespace {

std::vector<PurchaseResult> ReadUnfinished() {
    std::vector<PurchaseResult> orders;
    // With exceptions off, malformed text parses to a discarded value, which is not an array, so
    // it reads as no orders.
    const Json stored = Json::parse(Service<Settings>().GetString(TestStore::unfinishedKey, "[]"), nullptr, false);
    if (!stored.is_array())
        return orders;
    // The receipt is this store's own, so only what names the order is kept.
    for (const Json& order : stored) {
        const auto text = [&order](const char* key) {
            // An entry that is not an object yields end() here, so its texts are empty and it is
            // skipped below. Without an order id nothing could finish it; a missing product id
            // alone does not drop it.
            const auto found = order.is_object() ? order.find(key) : order.end();
            return found != order.end() && found->is_string() ? found->get<std::string>() : std::string();
        };
        const std::string orderId = text("orderId");
        const std::string productId = text("productId");
        if (!orderId.empty())
            orders.push_back({.outcome = PurchaseOutcome::Purchased,
                              .productId = productId,
                              .orderId = orderId,
                              .receipt = TestStore::ReceiptOf(orderId, productId),
                              .test = true});
    }
    return orders;
}

// Replaces the whole stored list, so callers read it, change it and write it back.
void WriteUnfinished(const std::vector<PurchaseResult>& orders) {
    Json stored = Json::array();
    for (const PurchaseResult& order : orders)
        stored.push_back({{"productId", order.productId}, {"orderId", order.orderId}});
    Service<Settings>().SetString(TestStore::unfinishedKey, stored.dump());
}

} // namespace

std::unique_ptr<Store> Store::MakeDefault() {
    return std::make_unique<TestStore>();
}

StoreSheet::StoreSheet(StoreProduct product, Answer<PurchaseResult> answer, int orderNumber, std::string run)
    : product(std::move(product)), answer(std::move(answer)), orderNumber(orderNumber), run(std::move(run)) {}

void StoreSheet::Buy() {
    // Order 3 of run "1700000000" becomes "test-1700000000-3"; with an empty run it is "test-3".
    // CheckReceipt relies on the "test-" prefix.
    const std::string orderId =
        run.empty() ? fmt::format("test-{}", orderNumber) : fmt::format("test-{}-{}", run, orderNumber);
    answer.Give({.outcome = PurchaseOutcome::Purchased,
                 .productId = product.id,
                 .orderId = orderId,
                 .receipt = TestStore::ReceiptOf(orderId, product.id),
                 .test = true});
}

void StoreSheet::Cancel() {
    answer.Give({.outcome = PurchaseOutcome::Cancelled, .productId = product.id, .test = true});
}

// The time of construction goes into the order ids, so that equal order numbers from two runs
// don't collide in the stored list, where FinishPurchase removes every order with the given id.
TestStore::TestStore() : run(std::to_string(Time::UtcSeconds())) {}

void TestStore::QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) {
    // Nothing is sold in a currency here, so no product has a local price: the game shows its own dollar prices, and
    // the sheet says that nothing is charged.
    std::vector<StoreProduct> products;
    for (std::string& id : ids)
        products.push_back({.id = id, .title = id});
    Answer<std::vector<StoreProduct>>(std::move(done), {}).GiveLater(std::move(products));
}

std::string TestStore::ReceiptOf(const std::string& orderId, const std::string& productId) {
    // Doubled braces are fmt's escape for literal ones. CheckReceipt compares this text exactly,
    // so a change of format makes receipts handed out earlier invalid.
    return fmt::format(R"({{"test":true,"orderId":"{}","productId":"{}"}})", orderId, productId);
}

void TestStore::Purchase(std::string productId, Callback<void(PurchaseResult)> done) {
    // The fallback, given when the sheet goes away without a choice.
    const PurchaseResult cancelled{.outcome = PurchaseOutcome::Cancelled, .productId = productId, .test = true};
    // A paid order is unfinished from the moment the sheet answers.
    Callback<void(PurchaseResult)> keep{Unowned, [done = std::move(done)](PurchaseResult result) {
                                            if (result.outcome == PurchaseOutcome::Purchased) {
                                                std::vector<PurchaseResult> orders = ReadUnfinished();
                                                orders.push_back(result);
                                                WriteUnfinished(orders);
                                            }
                                            // Called after the order is stored, because the caller
                                            // may finish the purchase right here, and
                                            // FinishPurchase must find it in the list to remove
                                            // it.
                                            done(std::move(result));
                                        }};
    Answer<PurchaseResult> answer(std::move(keep), cancelled);
    if (!presenter)
        return answer.GiveLater({.outcome = PurchaseOutcome::Failed,
                                 .productId = productId,
                                 .test = true,
                                 .error = "the store cannot be shown yet"});
    // A sheet that is answered but still held, as while it closes, does not block a new purchase.
    if (const auto sheet = open.lock(); sheet && !sheet->IsAnswered())
        return answer.GiveLater({.outcome = PurchaseOutcome::Failed,
                                 .productId = productId,
                                 .test = true,
                                 .error = "another purchase is open"});
    // Both refusals come before this point, so they use up no order number.
    auto sheet =
        MakeRef<StoreSheet>(StoreProduct{.id = productId, .title = productId}, std::move(answer), ++orders, run);
    // Set before Present, which takes over this reference; a purchase begun from within Present is
    // then refused as well.
    open = sheet;
    presenter->Present(std::move(sheet));
}

void TestStore::FinishPurchase(const std::string& orderId) {
    finished.push_back(orderId);
    std::vector<PurchaseResult> orders = ReadUnfinished();
    // The settings are written only if something was removed, so finishing an unknown or already
    // finished order leaves them alone.
    if (std::erase_if(orders, [&](const PurchaseResult& order) { return order.orderId == orderId; }) > 0)
        WriteUnfinished(orders);
}

void TestStore::CheckReceipt(PurchaseResult purchase, Callback<void(ReceiptCheck)> done) {
    // The receipt must match both ids: one made for another product under the same order id is
    // Invalid.
    const bool own =
        purchase.orderId.starts_with("test-") && purchase.receipt == ReceiptOf(purchase.orderId, purchase.productId);
    Answer<ReceiptCheck>(std::move(done), {})
        .GiveLater(own ? ReceiptCheck{ReceiptVerdict::Valid, "test receipt"}
                       : ReceiptCheck{ReceiptVerdict::Invalid, "not a receipt of this store"});
}

void TestStore::UnfinishedPurchases(Callback<void(std::vector<PurchaseResult>)> done) {
    // Given at once, not in the next frame: the callback runs before this call returns.
    Answer<std::vector<PurchaseResult>>(std::move(done), {}).Give(ReadUnfinished());
}
