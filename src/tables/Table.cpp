/*
 * Wraps each table present in a bundle in a temporary Table of its type to merge it.
 */
#include "tables/Table.h"

Config::ITable::~ITable() = default;

void Config::ITable::AfterInit() {}

void Config::Init(const TableConfigs& bundle) {
    bundle.ForEachTable([](const auto& table) {
        if (table)
            Table<typename std::remove_cvref_t<decltype(table)>::element_type>(table).Init(true);
    });
}
