/*
 * Reads gems, boosters, sale figures and shop order out of store rows, without changing the rows
 * or keeping any state. An ExtraPercent below 0 counts as 0 in both sale figures, so the
 * percentage is then 0.
 */
#include "store/IapStoreExtend.h"

#include "tables/Table.h"
#include "tables/ZStrategyConfig.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

int IapStoreExtend::GetGem(const Config::IapStoreConfig::Row& entry) {
    int gems = 0;
    // Several gem rewards in one row add up; null entries are skipped.
    for (const Ref<Common::Item>& item : entry.Reward)
        if (item && item->ItemId == gemItem)
            gems += item->Num;
    return gems;
}

void IapStoreExtend::ForAllBoosters(const Config::IapStoreConfig::Row& entry,
                                    Callback<void(std::string, int32_t)> callback) {
    if (!callback)
        return;
    for (const Ref<Common::Item>& item : entry.Reward)
        if (item && item->ItemId == boosterItem)
            callback(std::to_string(boosterItem), item->Num);
}

std::vector<Ref<Config::IapStoreConfig::Row>> IapStoreExtend::MainShopRows(size_t count) {
    std::vector<Ref<Config::IapStoreConfig::Row>> rows;
    for (const Ref<Config::IapStoreConfig::Row>& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row && row->Order > 0)
            rows.push_back(row);
    // By order, rows of equal order in table order.
    for (size_t i = 1; i < rows.size(); ++i)
        for (size_t j = i; j > 0 && rows[j - 1]->Order > rows[j]->Order; --j)
            std::swap(rows[j - 1], rows[j]);
    // Cut only after sorting, so the rows kept are those with the lowest Order.
    if (rows.size() > count)
        rows.resize(count);
    return rows;
}

std::string IapTableEntryExtension::GetPlatformIdentifier(const Config::IapStoreConfig::Row& entry) {
    return entry.ProductIdentifierAndroid;
}

Ref<Config::IapStoreConfig::Row> IapTableEntryExtension::GetIapEntryByIdentifier(const std::string& productId) {
    return ConfigEx::GetIapEntryByIdentifier(productId);
}

std::string IapStoreExtend::GetPriceBeforeSale(const Config::IapStoreConfig::Row& entry) {
    const int extra = std::max(0, entry.ExtraPercent);
    // A price of 4.99 with 50 percent extra gives 7.485, which the last line rounds up to "$7.50".
    const double full = static_cast<double>(entry.PurchaseDollar) * (100 + extra) / 100;
    // Rounded up to a tenth; the slack keeps a price that is a whole tenth but for the float's error where it is.
    constexpr double slack = 1e-4;
    return fmt::format("${:.2f}", std::ceil(full * 10 - slack) / 10);
}

int IapStoreExtend::GetSalePercent(const Config::IapStoreConfig::Row& entry) {
    const int extra = std::max(0, entry.ExtraPercent);
    // Integer division rounds down: 50 extra gives 5000 / 150 = 33, and 100 extra gives 50. The
    // divisor is at least 100.
    return extra * 100 / (100 + extra);
}
