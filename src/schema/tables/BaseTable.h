#pragma once

#include "platform/base/Json.h"
#include "schema/serializer/Message.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

namespace Config {

// A config table: the names of the columns that a server copy supplies (field 1) and the rows (field 2).
// Neither base adds anything to the wire.
class BaseTable : public Message {};

// A row of a config table, with its columns readable by name and by field number. Both lookups answer from a
// snapshot that the row takes of all its columns on the first lookup of that kind: a column set on the row later,
// by the server merge among others, is still seen with its old value through them.
class BaseRow : public Message {
public:
    // The value of the column of that name, letter case ignored, or null when the row has no such column.
    Json GetObjectByName(std::string_view key) const;
    // The value as a T: `def` when the row has no such column, nothing when the value is of another kind.
    template <class T>
    std::optional<T> GetObjectByName(std::string_view key, T def) const;
    // The text of the column of that name: "" for a column that the row lacks, nothing for one that holds no text.
    std::optional<std::string> GetStringByName(std::string_view key) const;

    // The value of the column with that field number, with the column's name in `name`; null and "" when the row
    // has no such column.
    Json GetObjectByTag(int32_t tag, std::string& name) const;
    template <class T>
    std::optional<T> GetObjectByTag(int32_t tag, std::string& name, T def) const;

private:
    struct Column {
        std::string name;
        Json value;
    };
    // Keys are the lower-case column names.
    using NameIndex = std::unordered_map<std::string, Json>;
    using TagIndex = std::unordered_map<int32_t, Column>;

    const NameIndex& ObjByNameDict() const;
    const TagIndex& ObjByTagDict() const;

    template <class T>
    static std::optional<T> As(const Json& value);

    // Shared, so that a copy of the row shares the snapshot that it was copied with.
    mutable std::shared_ptr<const NameIndex> byName;
    mutable std::shared_ptr<const TagIndex> byTag;
};

template <class T>
std::optional<T> BaseRow::As(const Json& value) {
    if constexpr (std::is_same_v<T, Json>) {
        return value;
    } else if constexpr (std::is_same_v<T, bool>) {
        if (value.is_boolean())
            return value.get<bool>();
    } else if constexpr (std::is_floating_point_v<T>) {
        if (value.is_number_float())
            return value.get<T>();
    } else if constexpr (std::is_integral_v<T>) {
        if (value.is_number_integer())
            return value.get<T>();
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (value.is_string())
            return value.get<std::string>();
    } else {
        static_assert(!sizeof(T), "a column value is read as Json, a number, a flag or text");
    }
    return std::nullopt;
}

template <class T>
std::optional<T> BaseRow::GetObjectByName(std::string_view key, T def) const {
    const Json value = GetObjectByName(key);
    if (value.is_null())
        return def;
    return As<T>(value);
}

template <class T>
std::optional<T> BaseRow::GetObjectByTag(int32_t tag, std::string& name, T def) const {
    name.clear();
    const Json value = GetObjectByTag(tag, name);
    if (value.is_null())
        return def;
    return As<T>(value);
}

} // namespace Config
