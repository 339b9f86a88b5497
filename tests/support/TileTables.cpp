/*
 * Builds config rows in memory and puts them into service through ServeRows, and installs test
 * doubles for analytics and adverts. Each call that serves a table replaces its rows, so a later
 * call discards what an earlier one served. The functions that install a double return a reference
 * to it, through which the test reads the recorded events or changes readiness afterwards.
 */
#include "support/TileTables.h"

#include "schema/tables/Levels.h"

void ServeLevelGroups(const std::vector<GroupRow>& groups) {
    ServeRows<Config::LevelGroupConfig>(static_cast<int>(groups.size()), [&](auto& row, int i) {
        row.Id = groups[i].id;
        row.GroupType = groups[i].types;
        row.GroupLevel = {groups[i].first, groups[i].last};
    });
}

void ServeLevelCounts(int counts, int group, std::vector<int32_t> gotoGroups, int limit) {
    // Row i gets count i + 1, so `counts` = 3 gives 1, 2 and 3, all with the same group and jumps.
    ServeRows<Config::LevelCountConfig>(counts, [&](auto& row, int i) {
        row.LevelCount = i + 1;
        row.Level_group = group;
        row.GotoGroup = gotoGroups;
    });
    ServeRows<Config::LevelGlobalConfig>(1, [&](auto& row, int) {
        row.Id = 1;
        row.Max_Level_Limit = limit;
        row.LevelDiff_Lowest = 1;
    });
}

#include "platform/base/Service.h"
#include "platform/scene/SceneObject.h"
#include "store/ZAdsManager.h"
#include "tables/ZStrategyConfig.h"

#include <nlohmann/json.hpp>

std::vector<Json> RecordedTileAnalytics::Named(const std::string& name) const {
    std::vector<Json> found;
    for (const auto& [eventName, properties] : events)
        if (eventName == name)
            found.push_back(properties);
    return found;
}

std::vector<std::string> RecordedTileAnalytics::Names() const {
    std::vector<std::string> names;
    for (const auto& event : events)
        names.push_back(event.first);
    return names;
}

RecordedTileAnalytics& RecordTileAnalytics() {
    return ProvideService<Analytics>(std::make_unique<RecordedTileAnalytics>());
}

ReadyAdverts& ProvideAdverts(bool ready) {
    ReadyAdverts& adverts = ProvideService<Adverts>(std::make_unique<ReadyAdverts>());
    adverts.ready = ready;
    return adverts;
}

// The adverts go into service before the manager component is created.
ReadyAdverts& ProvideAdvertManager(bool ready) {
    ReadyAdverts& adverts = ProvideAdverts(ready);
    SceneObject::Create("ads")->AddComponent<ZAdsManager>();
    return adverts;
}

void ServeAdvertStrategy(int perDay, const std::function<void(Config::AdsItemConfig::Row&)>& fill) {
    ServeRows<Config::AdsItemConfig>(1, [&](auto& row, int) {
        row.Id = 1;
        row.AdMax = perDay;
        // `fill` is empty by default, and calling an empty std::function throws. It runs last, so
        // it can also override the id and the daily cap.
        if (fill)
            fill(row);
    });
    ServeRows<Config::AdsCountryConfig>(1, [](auto& row, int) {
        row.platform = 1;
        // All these columns name strategy 1, so the choice among them makes no difference.
        row.NromalID = row.Pay24 = row.Pay48 = row.Pay72 = row.Pay96 = row.Pay96more = row.NoPay96more = 1;
    });
    // Comes after both tables are served, so that the calculation works with the new rows.
    ZStrategyConfig::CalculateConfigByCountryAndPayTime();
}
