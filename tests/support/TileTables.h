#pragma once

#include "platform/base/Ref.h"
#include "tables/Table.h"

#include <string>
#include <utility>
#include <vector>

// Puts rows of one config table into service for a test, replacing the table's rows.
template <class T, class Fill>
void ServeRows(int count, Fill fill) {
    auto table = MakeRef<T>();
    for (int i = 0; i < count; ++i) {
        auto row = MakeRef<typename T::Row>();
        fill(*row, i);
        table->rows.push_back(row);
    }
    Config::Table<T>(table).Init(false);
}

// Level groups for a test: id, reasons, first and last level.
struct GroupSpec {
    int id;
    std::string types;
    int first;
    int last;
};

void ServeLevelGroups(const std::vector<GroupSpec>& groups);
// Counts 1..`counts` in `group`, each jumping to `gotoGroups`; `limit` is the level limit.
void ServeLevelCounts(int counts, int group, std::vector<int32_t> gotoGroups, int limit);
