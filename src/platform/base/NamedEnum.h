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
    // Letters A to Z match either case.
    std::optional<int> ValueOfIgnoringCase(std::string_view name) const;
    const std::vector<Entry>& Entries() const;

    // A whole decimal number with an optional sign and white space around it.
    static std::optional<int> ReadNumber(std::string_view text);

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

// Also reads the number of a value, declared or not, as in "5" or "-1".
template <NamedEnum T>
std::optional<T> ParseEnumText(std::string_view text, bool ignoreCase = false) {
    const EnumTable& table = EnumTableOf<T>();
    std::optional<int> value = ignoreCase ? table.ValueOfIgnoringCase(text) : table.ValueOf(text);
    if (!value)
        value = EnumTable::ReadNumber(text);
    return value ? std::optional(static_cast<T>(*value)) : std::nullopt;
}

template <NamedEnum T>
std::vector<T> EnumValues() {
    std::vector<T> values;
    for (const EnumTable::Entry& entry : EnumTableOf<T>().Entries())
        values.push_back(static_cast<T>(entry.value));
    return values;
}
