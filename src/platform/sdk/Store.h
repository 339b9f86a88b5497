#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "platform/sdk/Answer.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct StoreProduct {
    std::string id;
    std::string title;
    // As the store shows it, with its currency; empty where the store has no local price.
    std::string price;
    int64_t priceMicros = 0;
    std::string currency;
    // The receipt of the purchase that is being executed; empty elsewhere.
    std::string receipt;
};

enum class PurchaseOutcome { Purchased, Cancelled, Failed };

// The store's server's verdict on a receipt: genuine, forged, or undecided (as when the server cannot be reached).
enum class ReceiptVerdict { Valid, Invalid, Unknown };

struct ReceiptCheck {
    ReceiptVerdict verdict = ReceiptVerdict::Unknown;
    // The server's answer, for the records.
    std::string answer;
};

struct PurchaseResult {
    PurchaseOutcome outcome = PurchaseOutcome::Failed;
    std::string productId;
    std::string orderId;
    // What the game server checks.
    std::string receipt;
    // Made by a store that charges nothing.
    bool test = false;
    std::string error;
};

// The app store. A service; on the desktop, TestStore.
class Store {
public:
    static std::unique_ptr<Store> MakeDefault();
    virtual ~Store() = default;

    // The products the store knows among `ids`, in that order.
    virtual void QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) = 0;
    virtual void Purchase(std::string productId, Callback<void(PurchaseResult)> done) = 0;
    // Tells the store that the goods of an order were granted, or that its receipt was forged, so that it does not
    // offer the order again.
    virtual void FinishPurchase(const std::string& orderId) = 0;
    // Asks the store's server whether the receipt of a purchase is genuine.
    virtual void CheckReceipt(PurchaseResult purchase, Callback<void(ReceiptCheck)> done) = 0;
    // The orders that were paid for and never finished, in this run or an earlier one, oldest first.
    virtual void UnfinishedPurchases(Callback<void(std::vector<PurchaseResult>)> done) = 0;
};

// The sheet a test purchase shows: it says that nothing is charged and offers to buy or cancel. The first choice
// answers the purchase; dropping the sheet without one cancels it.
class StoreSheet {
public:
    // Orders are named "test-<run>-<number>", or "test-<number>" without a run.
    StoreSheet(StoreProduct product, Answer<PurchaseResult> answer, int orderNumber, std::string run = "");

    const StoreProduct& Product() const { return product; }
    bool IsTestPurchase() const { return true; }
    static constexpr const char* notice = "Test purchase: nothing is charged.";

    void Buy();
    void Cancel();
    bool IsAnswered() const { return answer.IsGiven(); }

private:
    StoreProduct product;
    Answer<PurchaseResult> answer;
    int orderNumber;
    std::string run;
};

// Draws a store sheet and passes the player's choice on to it.
class StoreSheetPresenter {
public:
    virtual ~StoreSheetPresenter() = default;
    virtual void Present(Ref<StoreSheet> sheet) = 0;
};

// The desktop's store: every product exists, without a local price, costs nothing and is bought on a test sheet.
// One purchase at a time.
// Order ids carry the moment the store was made, so that a later run never repeats an order id that the player data
// remembers as executed. Paid orders stay unfinished in the settings until they are finished, so that a run that ends
// before the goods were granted offers them again to the next. It checks receipts itself: its own are genuine.
class TestStore : public Store {
public:
    TestStore();

    void QueryProducts(std::vector<std::string> ids, Callback<void(std::vector<StoreProduct>)> done) override;
    void Purchase(std::string productId, Callback<void(PurchaseResult)> done) override;
    void FinishPurchase(const std::string& orderId) override;
    void CheckReceipt(PurchaseResult purchase, Callback<void(ReceiptCheck)> done) override;
    void UnfinishedPurchases(Callback<void(std::vector<PurchaseResult>)> done) override;

    // The settings key of the unfinished orders.
    static constexpr const char* unfinishedKey = "test_store.unfinished";
    // The receipt that this store writes for an order.
    static std::string ReceiptOf(const std::string& orderId, const std::string& productId);

    // The UI sets this once it can draw sheets; until then purchases fail.
    void SetPresenter(std::shared_ptr<StoreSheetPresenter> value) { presenter = std::move(value); }
    bool HasPresenter() const { return presenter != nullptr; }
    const std::vector<std::string>& FinishedOrders() const { return finished; }

private:
    std::shared_ptr<StoreSheetPresenter> presenter;
    std::weak_ptr<StoreSheet> open;
    std::vector<std::string> finished;
    std::string run;
    int orders = 0;
};
