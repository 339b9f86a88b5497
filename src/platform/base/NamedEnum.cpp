/*
 * Turns the text of an enumeration's declaration into a table of names and numbers, and searches
 * it both ways. The constructor parses the text once; lookups then scan the entries in order of
 * declaration, so the first match wins when two names share a value. ReadNumber needs no table and
 * serves text that matches no name.
 */
#include "platform/base/NamedEnum.h"

#include <cctype>
#include <charconv>
#include <sstream>

EnumTable::EnumTable(std::string_view declaration) {
    std::string packed(declaration);
    // Names are compared whole, so the space after a comma would otherwise become part of the next
    // name.
    std::erase(packed, ' ');
    std::istringstream items(packed);
    int next = 0;
    for (std::string item; std::getline(items, item, ',');) {
        const size_t equals = item.find('=');
        // An item without a number takes the one after its predecessor's: Sun, Rain = 5, Snow
        // gives 0, 5 and 6. Base 0 makes stoi read 0x10 as 16.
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

std::optional<int> EnumTable::ValueOfIgnoringCase(std::string_view name) const {
    const auto same = [](std::string_view a, std::string_view b) {
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
                   return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
               });
    };
    for (const Entry& entry : entries)
        if (same(entry.name, name))
            return entry.value;
    return std::nullopt;
}

std::optional<int> EnumTable::ReadNumber(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    // from_chars accepts a minus sign but neither a plus sign nor leading space.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end check refuses "12a", where from_chars stops after 12; a number too large for int
    // sets the error.
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
