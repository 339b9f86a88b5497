#pragma once

#include "platform/base/Ref.h"
#include "schema/records/Purchase.h"

#include <vector>

class ZUserData;

// The purchases section: per store product when a limited offer became active, how often it was bought and whether
// its one-time trigger fired; for the player, the first and last payment and the total paid in US dollars. It reads
// the section through the facade at every use.
class ZUserIAPData {
public:
    explicit ZUserIAPData(ZUserData* userData);

    Data::UserIAPData& data() const;
    std::vector<Ref<Data::UserIAPData::ProductData>>& products() const;

    // Registers a product once; an existing record keeps its time.
    void InitProduct(int id, int time);
    int GetProductBuyCount(int id) const;
    int GetProductActiveTime(int id) const;
    // Records one purchase of a store row.
    void BuyProduct(int id);
    bool IsProductTriggered(int id) const;
    void TriggerProduct(int id);
    bool IsPaidUser() const;

private:
    Ref<Data::UserIAPData::ProductData> Find(int id) const;
    void Announce();

    ZUserData* _userData;
};
