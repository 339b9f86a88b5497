#include "platform/base/NamedEnum.h"

#include <sstream>

EnumTable::EnumTable(std::string_view declaration) {
    std::string packed(declaration);
    std::erase(packed, ' ');
    std::istringstream items(packed);
    int next = 0;
    for (std::string item; std::getline(items, item, ',');) {
        const size_t equals = item.find('=');
        const int value = equals == std::string::npos ? next : std::stoi(item.substr(equals + 1), nullptr, 0);
        entries.push_back({item.substr(0, equals), value});
        next = value + 1;
    }
}

std::string EnumTable::NameOf(int value) const {
    for (const Entry& entry : entries)
        if (entry.value == value)
            return entry.name;
    return std::to_string(value);
}

std::optional<int> EnumTable::ValueOf(std::string_view name) const {
    for (const Entry& entry : entries)
        if (entry.name == name)
            return entry.value;
    return std::nullopt;
}

const std::vector<EnumTable::Entry>& EnumTable::Entries() const {
    return entries;
}
