/*
 * Picks the advert settings for the player and finds store rows by product identifier.
 * AdsStrategyConfig computes the choice once and then serves it from a single static Strategy,
 * which CalculateConfigByCountryAndPayTime overwrites whenever it is called. The calculation first
 * settles on a country row, then takes one of that row's item ids by payment timing, and last
 * looks up the advert row with that id.
 */
#include "tables/ZStrategyConfig.h"

#include "app/runtime/ZGameRuntime.h"
#include "core/time/ServerTimeTranslator.h"
#include "platform/base/Log.h"
#include "playerdata/ZUserData.h"
#include "playerdata/ZUserIAPData.h"
#include "tables/Table.h"

#include <fmt/format.h>

namespace {

constexpr int64_t day = 86400;
// One second less than four days (4 * 86400 - 1). As it is compared with ">", an unpaid account
// changes over at exactly 345600 seconds.
constexpr int64_t unpaidLimit = 345599;

struct Strategy {
    Ref<Config::AdsItemConfig::Row> current;
    bool computed = false;
};

Strategy& Current() {
    static Strategy strategy;
    return strategy;
}

// The advert row of a paying player by the time from creation to the first payment.
int32_t PaidItemId(const Config::AdsCountryConfig::Row& row, int64_t sinceCreation) {
    // Each limit includes its last second: 86400 still gives Pay24, 86401 gives Pay48, and 345601
    // is the first to give Pay96more. A negative span gives Pay24.
    if (sinceCreation < day + 1)
        return row.Pay24;
    if (sinceCreation < 2 * day + 1)
        return row.Pay48;
    if (sinceCreation < 3 * day + 1)
        return row.Pay72;
    if (sinceCreation < 4 * day + 1)
        return row.Pay96;
    return row.Pay96more;
}

} // namespace

ZStrategyConfig::ZStrategyConfig() {}

Ref<Config::AdsItemConfig::Row> ZStrategyConfig::AdsStrategyConfig() {
    if (!Current().computed)
        CalculateConfigByCountryAndPayTime();
    return Current().current;
}

// Narrows by platform, then country, then advert group, and stops as soon as one row is left. Row
// 0 is the last resort.
Ref<Config::AdsCountryConfig::Row> ZStrategyConfig::ChooseCountryRow(const std::string& country, int32_t adGroup) {
    using Countries = Config::Table<Config::AdsCountryConfig>;
    std::vector<Ref<Config::AdsCountryConfig::Row>> candidates;
    for (const auto& row : Countries::Rows())
        if (row->platform == platform)
            candidates.push_back(row);
    // A sole row for the platform applies to every country, so neither country nor group is
    // compared.
    if (candidates.size() == 1)
        return candidates.front();
    if (candidates.empty())
        return Countries::FindBy_Id(0);
    std::erase_if(candidates, [&](const auto& row) { return row->Country != country; });
    if (candidates.size() == 1)
        return candidates.front();
    // The player's own group goes first and group 0 is the fallback: with rows for groups 0 and 2,
    // a player in group 5 gets the row for 0.
    for (const int32_t group : {adGroup, 0})
        for (const auto& row : candidates)
            if (row->userValue == group)
                return row;
    return Countries::FindBy_Id(0);
}

void ZStrategyConfig::CalculateConfigByCountryAndPayTime() {
    Strategy& strategy = Current();
    // Set before the lookups, so that the early return below also counts as an answer and the
    // blank row is served without computing again.
    strategy.computed = true;
    strategy.current = MakeRef<Config::AdsItemConfig::Row>();
    const Ref<ZUserData> userData = ZGameRuntime::UserData();
    const std::string country = userData->ServerCountry();
    const int32_t adGroup = userData->UserAdGroup();
    const Ref<Config::AdsCountryConfig::Row> row = ChooseCountryRow(country, adGroup);
    if (!row)
        return;
    const bool paid = userData->iapData && userData->iapData->IsPaidUser();
    const int64_t firstPay =
        userData->GetData() && userData->GetData()->iapData ? userData->GetData()->iapData->firstPayTimestamp : 0;
    const int64_t created = userData->userCreatTime();
    int32_t itemId = row->NromalID;
    if (paid)
        itemId = PaidItemId(*row, firstPay - created);
    else if (ServerTimeTranslator::Instance().ServerUnixTimestampSecond() - created > unpaidLimit)
        itemId = row->NoPay96more;
    Log::Info(fmt::format("ads strategy info :{} item id {}", row->Id, itemId));
    Log::Info(fmt::format("ads strategy info:\nadsCountryId:{}\nadsItemId:{}\ncountry:{}\nuserValue:{}\npay:{}\n"
                          "firstPayTime:{}\nplatform:{}\ncreatTime:{}",
                          row->Id, itemId, country, adGroup, paid, firstPay, platform, created));
    // An item id without an advert row keeps the blank row, so that the advert features always have settings.
    if (const Ref<Config::AdsItemConfig::Row> item = Config::Table<Config::AdsItemConfig>::FindBy_Id(itemId))
        strategy.current = item;
    else
        Log::Error(fmt::format("The advert strategy names the advert row {}, which does not exist", itemId));
}

Ref<Config::IapStoreConfig::Row> ConfigEx::GetIapEntryByIdentifier(const std::string& productId) {
    for (const auto& row : Config::Table<Config::IapStoreConfig>::Rows())
        if (row->ProductIdentifierAndroid == productId)
            return row;
    return nullptr;
}
