#include "support/TileTables.h"

#include "schema/tables/Levels.h"

void ServeLevelGroups(const std::vector<GroupSpec>& groups) {
    ServeRows<Config::LevelGroupConfig>(static_cast<int>(groups.size()), [&](auto& row, int i) {
        row.Id = groups[i].id;
        row.GroupType = groups[i].types;
        row.GroupLevel = {groups[i].first, groups[i].last};
    });
}

void ServeLevelCounts(int counts, int group, std::vector<int32_t> gotoGroups, int limit) {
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
