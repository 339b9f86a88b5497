/*
 * Reads the columns of a row through the field list in its message info and files them in two
 * tables, one keyed by lower-case name and one by field number. The public lookups share these
 * tables, which are built on first use and kept for later calls.
 */
#include "schema/tables/BaseTable.h"

#include <nlohmann/json.hpp>

#include <cctype>

namespace {

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

} // namespace

const Config::BaseRow::NameIndex& Config::BaseRow::ObjByNameDict() const {
    if (!byName) {
        auto index = std::make_shared<NameIndex>();
        // emplace keeps an existing key, so of two columns whose names differ only in letter case
        // the one listed first answers.
        for (const FieldInfo& field : Info().fields)
            index->emplace(Lower(field.name), field.get(*this));
        byName = std::move(index);
    }
    return *byName;
}

const Config::BaseRow::TagIndex& Config::BaseRow::ObjByTagDict() const {
    if (!byTag) {
        auto index = std::make_shared<TagIndex>();
        for (const FieldInfo& field : Info().fields)
            index->emplace(field.number, Column{std::string(field.name), field.get(*this)});
        byTag = std::move(index);
    }
    return *byTag;
}

Json Config::BaseRow::GetObjectByName(std::string_view key) const {
    const NameIndex& index = ObjByNameDict();
    const auto found = index.find(Lower(key));
    return found == index.end() ? Json() : found->second;
}

std::optional<std::string> Config::BaseRow::GetStringByName(std::string_view key) const {
    return GetObjectByName<std::string>(key, "");
}

Json Config::BaseRow::GetObjectByTag(int32_t tag, std::string& name) const {
    const TagIndex& index = ObjByTagDict();
    const auto found = index.find(tag);
    if (found == index.end()) {
        // Clears what an earlier lookup may have left in the caller's string.
        name.clear();
        return Json();
    }
    name = found->second.name;
    return found->second.value;
}
