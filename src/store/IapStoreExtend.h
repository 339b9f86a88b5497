#pragma once

#include "platform/base/Callback.h"
#include "platform/base/Ref.h"
#include "schema/tables/Store.h"

#include <cstdint>
#include <string>
#include <vector>

// What a store row holds.
class IapStoreExtend {
public:
    static constexpr int gemItem = 2;
    static constexpr int boosterItem = 11;

    // The gems among the row's rewards.
    static int GetGem(const Config::IapStoreConfig::Row& entry);
    // Each booster reward in list order, as ("11", count).
    static void ForAllBoosters(const Config::IapStoreConfig::Row& entry, Callback<void(std::string, int32_t)> callback);
    // The price before the row's sale share (`ExtraPercent` more goods for the price), rounded up to a tenth of a
    // dollar, as "$" and two decimals.
    static std::string GetPriceBeforeSale(const Config::IapStoreConfig::Row& entry);
    // The part of that price that the sale takes off, in whole percent.
    static int GetSalePercent(const Config::IapStoreConfig::Row& entry);
    // The main shop's rows: those with an Order above 0, in ascending Order, at most `count`.
    static std::vector<Ref<Config::IapStoreConfig::Row>> MainShopRows(size_t count);
};

// Store rows by the store's product id.
class IapTableEntryExtension {
public:
    static std::string GetPlatformIdentifier(const Config::IapStoreConfig::Row& entry);
    static Ref<Config::IapStoreConfig::Row> GetIapEntryByIdentifier(const std::string& productId);
};
