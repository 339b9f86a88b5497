#pragma once

#include "platform/base/Ref.h"
#include "schema/tables/Store.h"

#include <string>

// Chooses the advert settings row that applies to the player: by platform, country and advert group, and by how soon
// after creating the account the player first paid.
class ZStrategyConfig {
public:
    ZStrategyConfig();

    // The chosen row, computed on first use. A blank row when no country row applies; nothing when the chosen item
    // id has no advert row.
    static Ref<Config::AdsItemConfig::Row> AdsStrategyConfig();
    // Chooses anew; the player data calls it whenever the country or advert group is set.
    static void CalculateConfigByCountryAndPayTime();

    static constexpr int32_t platform = 1;

private:
    static Ref<Config::AdsCountryConfig::Row> ChooseCountryRow(const std::string& country, int32_t adGroup);
};

// Store rows by the store's product identifier.
class ConfigEx {
public:
    // The first store row with that product identifier on this platform, or nothing.
    static Ref<Config::IapStoreConfig::Row> GetIapEntryByIdentifier(const std::string& productId);
};
