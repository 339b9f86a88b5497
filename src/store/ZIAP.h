#pragma once

#include "platform/base/Object.h"
#include "platform/base/Ref.h"
#include "platform/sdk/Store.h"
#include "schema/tables/Store.h"

#include <map>
#include <string>
#include <vector>

// The fields every purchase carries to the store and the receipt check.
struct ZIAPCommonField {
    ZIAPCommonField() = default;
    ZIAPCommonField(std::string userId, std::string gameId, std::string version, std::string buildEnv,
                    std::string buildNo, std::string googlePublicKey);

    std::string userId;
    std::string gameId;
    std::string version;
    std::string buildEnv;
    std::string buildNo;
    std::string googlePublicKey;
};

// The store module: it starts purchases at the app store, turns the store's reports into the purchase events, has
// each paid receipt checked by the store's server before its goods are granted, and makes sure that a transaction is
// executed once. An order that was paid for and never finished, in this run or an earlier one, is taken up again when
// the store is ready and when its product is bought again. A service.
class ZIAP : public Object {
public:
    static ZIAP& Instance();

    // Once per run: asks the store for the products, then sends IAP_InitSuccess.
    void Init(ZIAPCommonField commonField, std::vector<std::string> products);
    bool IsInitialized() const;
    // Starts a purchase of a store row; the store answers through ProcessPurchase.
    void BuyProduct(Ref<Config::IapStoreConfig::Row> entry);
    // The store's answer to a purchase. Skipped while the runtime simulates lost payments.
    void ProcessPurchase(PurchaseResult result);
    // Takes up a paid order that was never finished, as the store's answer to a purchase.
    void ResumePurchase(PurchaseResult result);

    // The store row of the purchase in progress, or -1.
    int GetConfigIDByProduct(const std::string& product) const;
    // The store's price text, else "$" and the dollar price; empty for an id without a row.
    std::string GetLocalizedPriceById(int id, std::string price = "") const;

    // Whether the last check of a transaction's receipt in this run was undecided.
    bool IsCheckFailed(const std::string& transactionId) const;

private:
    void OnProducts(std::vector<StoreProduct> products);
    void ResumeAll(std::vector<PurchaseResult> unfinished);
    // Buys at the store unless a paid order of the product is waiting among `unfinished`, which is taken up instead.
    void BuyOrResume(const std::string& productId, std::vector<PurchaseResult> unfinished);
    // The part of a purchase after the store's answer, the first time or taken up again.
    void ProcessPaid(PurchaseResult result, bool resumed);
    void CheckReceipt(const PurchaseResult& result);
    void OnReceiptChecked(const PurchaseResult& result, const ReceiptCheck& check);
    // Hides the spinner of a purchase started here.
    void EndWait();
    // True, and logged, while the runtime simulates lost payments.
    bool IsPaymentLost(const PurchaseResult& result) const;
    bool IsConsumed(const std::string& transactionId) const;
    // Executes a verified purchase: grants through the purchase event and remembers the transaction once granted.
    void Execute(const PurchaseResult& result);
    // Reports an executed purchase: its price and where it was bought, and the gems the player held before it.
    void LogIap(const PurchaseResult& result, float gemBefore);

    ZIAPCommonField _commonField;
    std::map<std::string, StoreProduct> _products;
    std::string _purchasing;
    // Transactions whose receipt is being checked, which are not taken up again meanwhile.
    std::vector<std::string> _checking;
    // Transactions whose check was undecided in this run; a later valid answer takes them off.
    std::vector<std::string> _failedChecks;
    bool _initStarted = false;
    bool _initialized = false;
};
