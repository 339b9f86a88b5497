#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

// Declares an enumeration whose names are known at run time. Values, where given, are plain numbers.
//
//     NAMED_ENUM(Weather, Sun, Rain = 5, Snow);
#define NAMED_ENUM(Name, ...)                                                                                          \
    enum class Name { __VA_ARGS__ };                                                                                   \
    [[maybe_unused]] constexpr const char* EnumDeclaration(Name) {                                                     \
        return #__VA_ARGS__;                                                                                           \
    }                                                                                                                  \
    static_assert(true)

// The same inside a class.
#define NESTED_NAMED_ENUM(Name, ...)                                                                                   \
    enum class Name { __VA_ARGS__ };                                                                                   \
    [[maybe_unused]] friend constexpr const char* EnumDeclaration(Name) {                                              \
        return #__VA_ARGS__;                                                                                           \
    }                                                                                                                  \
    static_assert(true)

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires(T value) { EnumDeclaration(value); };

// The names and numbers of one enumeration, in order of declaration.
class EnumTable {
public:
    struct Entry {
        std::string name;
        int value;
    };

    explicit EnumTable(std::string_view declaration);

    // A value without a name gives its number.
    std::string NameOf(int value) const;
    std::optional<int> ValueOf(std::string_view name) const;
    const std::vector<Entry>& Entries() const;

private:
    std::vector<Entry> entries;
};

template <NamedEnum T>
const EnumTable& EnumTableOf() {
    static const EnumTable table(EnumDeclaration(T{}));
    return table;
}

template <NamedEnum T>
std::string EnumName(T value) {
    return EnumTableOf<T>().NameOf(static_cast<int>(value));
}

template <NamedEnum T>
std::optional<T> ParseEnum(std::string_view name) {
    const std::optional<int> value = EnumTableOf<T>().ValueOf(name);
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
}

template <NamedEnum T>
std::vector<T> EnumValues() {
    std::vector<T> values;
    for (const EnumTable::Entry& entry : EnumTableOf<T>().Entries())
        values.push_back(static_cast<T>(entry.value));
    return values;
}
