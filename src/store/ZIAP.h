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

// The store module: it starts purchases at the app store, turns the store's reports into the purchase events and
// makes sure that a transaction is executed once. A service.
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

    // The store row of the purchase in progress, or -1.
    int GetConfigIDByProduct(const std::string& product) const;
    // The store's price text, else "$" and the dollar price; empty for an id without a row.
    std::string GetLocalizedPriceById(int id, std::string price = "") const;

private:
    void OnProducts(std::vector<StoreProduct> products);
    // Executes a verified purchase: grants through the purchase event and remembers the transaction once granted.
    void Execute(const PurchaseResult& result);
    // Reports an executed purchase: its price and where it was bought, and the gems the player held before it.
    void LogIap(const PurchaseResult& result, float gemBefore);

    ZIAPCommonField _commonField;
    std::map<std::string, StoreProduct> _products;
    std::string _purchasing;
    bool _initStarted = false;
    bool _initialized = false;
};
