#pragma once

#include "schema/tables/Story.h"

#include <array>
#include <string>
#include <string_view>

// The language columns of the text table, in field order, and the font family and whether the number rules are the
// device's own for each.
struct LanguageColumn {
    std::string_view name;
    std::string Config::StringConfig::Row::* cell;
};

inline constexpr std::array<LanguageColumn, 15> kLanguageColumns{{
    {"En", &Config::StringConfig::Row::En},
    {"Chs", &Config::StringConfig::Row::Chs},
    {"Ch", &Config::StringConfig::Row::Ch},
    {"Fr", &Config::StringConfig::Row::Fr},
    {"Kr", &Config::StringConfig::Row::Kr},
    {"De", &Config::StringConfig::Row::De},
    {"Jp", &Config::StringConfig::Row::Jp},
    {"Es", &Config::StringConfig::Row::Es},
    {"Ru", &Config::StringConfig::Row::Ru},
    {"Th", &Config::StringConfig::Row::Th},
    {"Pt", &Config::StringConfig::Row::Pt},
    {"Du", &Config::StringConfig::Row::Du},
    {"In", &Config::StringConfig::Row::In},
    {"It", &Config::StringConfig::Row::It},
    {"Tr", &Config::StringConfig::Row::Tr},
}};

// The column of a language code in any letter case, or none.
const LanguageColumn* FindLanguageColumn(std::string_view code);
