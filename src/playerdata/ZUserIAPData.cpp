/*
 * Keeps one player's purchase record, reached through the user data facade and changed in place.
 * Products are entries of a plain list, looked up by id; InitProduct and BuyProduct add an entry
 * when there is none, while the getters answer 0 or false for an unknown id. The methods that
 * change something call Announce last, when the record is complete.
 */
#include "playerdata/ZUserIAPData.h"

#include "analytics/TAUtil.h"
#include "core/time/ServerTimeTranslator.h"
#include "playerdata/ZUserData.h"
#include "schema/tables/Store.h"
#include "tables/Table.h"

#include <nlohmann/json.hpp>

#include <algorithm>

namespace {

constexpr std::string_view timeFormat = "yyyy-MM-dd HH:mm:ss";

} // namespace

ZUserIAPData::ZUserIAPData(ZUserData* userData) : _userData(userData) {}

// The user data must be loaded first: the document and its purchases section are dereferenced
// directly.
Data::UserIAPData& ZUserIAPData::data() const {
    return *_userData->GetData()->iapData;
}

std::vector<Ref<Data::UserIAPData::ProductData>>& ZUserIAPData::products() const {
    return data().products;
}

Ref<Data::UserIAPData::ProductData> ZUserIAPData::Find(int id) const {
    for (const auto& product : products())
        if (product->id == id)
            return product;
    return nullptr;
}

void ZUserIAPData::InitProduct(int id, int time) {
    if (Find(id))
        return;
    auto product = MakeRef<Data::UserIAPData::ProductData>();
    product->id = id;
    product->activeIime = time;
    products().push_back(product);
    Announce();
}

int ZUserIAPData::GetProductBuyCount(int id) const {
    const auto product = Find(id);
    return product ? product->purchaseCount : 0;
}

int ZUserIAPData::GetProductActiveTime(int id) const {
    const auto product = Find(id);
    return product ? product->activeIime : 0;
}

void ZUserIAPData::BuyProduct(int id) {
    Data::UserIAPData& record = data();
    const int64_t now = ServerTimeTranslator::Instance().ServerUnixTimestampSecond();
    // The first payment is told by the total, so this has to run before the price is added: with a
    // total of 0 and a price of 5 the time and level are stored, and the next purchase finds 5 and
    // leaves them.
    if (record.totalPayAmount <= 0) {
        record.firstPayTimestamp = now;
        record.firstPayLevel = _userData->GetLevel();
    }
    // The id must belong to a store row, since the price comes from it.
    const Ref<Config::IapStoreConfig::Row> row = Config::Table<Config::IapStoreConfig>::FindBy_Id(id);
    record.lastPayTimestamp = now;
    record.totalPayAmount += row->PurchaseDollar;
    // Sent after the total is raised, so the reported sum includes this purchase.
    TAUtil::UserSet({{"first_pay_time", DateTimeEx::ToTimeString(record.firstPayTimestamp, timeFormat)},
                     {"last_pay_time", DateTimeEx::ToTimeString(record.lastPayTimestamp, timeFormat)},
                     {"first_pay_level", record.firstPayLevel},
                     {"total_pay_amount", record.totalPayAmount}});
    if (const auto product = Find(id)) {
        ++product->purchaseCount;
    } else {
        auto added = MakeRef<Data::UserIAPData::ProductData>();
        added->id = id;
        added->purchaseCount = 1;
        products().push_back(added);
    }
    Announce();
}

bool ZUserIAPData::IsProductTriggered(int id) const {
    const auto product = Find(id);
    return product && product->triggered;
}

void ZUserIAPData::TriggerProduct(int id) {
    const auto product = Find(id);
    // A product needs a record before it can trigger. The flag is set once, and repeated calls
    // announce nothing.
    if (!product || product->triggered)
        return;
    product->triggered = true;
    Announce();
}

bool ZUserIAPData::IsPaidUser() const {
    return std::ranges::any_of(products(), [](const auto& product) { return product->purchaseCount > 0; });
}

void ZUserIAPData::Announce() {
    _userData->NotifyDataChange(_userData->GetData()->iapData);
}
