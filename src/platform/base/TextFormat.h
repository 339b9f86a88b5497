#pragma once

#include "platform/base/Culture.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>

// Thrown for a format that cannot be applied: a stray brace, a missing argument, an unknown specifier.
class FormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One argument of a composite format: a number, a truth value or a text.
class FormatValue {
public:
    template <std::signed_integral T>
    FormatValue(T value) : value(static_cast<int64_t>(value)) {}
    template <std::unsigned_integral T>
        requires(!std::same_as<T, bool>)
    FormatValue(T value) : value(static_cast<uint64_t>(value)) {}
    FormatValue(bool value) : value(value) {}
    FormatValue(float value) : value(value) {}
    FormatValue(double value) : value(value) {}
    FormatValue(std::string value) : value(std::move(value)) {}
    FormatValue(std::string_view value) : value(std::string(value)) {}
    FormatValue(const char* value) : value(std::string(value)) {}

    // The value written with one format specifier ("D2", "F0", "#,##0", or empty for the plain form).
    std::string Format(std::string_view specifier, const Culture& culture) const;

private:
    std::variant<int64_t, uint64_t, bool, float, double, std::string> value;
};

// Numbers with a standard specifier (D, F, N, E, G, P, R, X, each with an optional precision) or a custom pattern
// of 0, #, the separators, %, quoted literals and up to three sections for positive, negative and zero values.
// Halves round away from zero.
std::string FormatNumber(int64_t number, std::string_view specifier, const Culture& culture = Culture::Current());
std::string FormatNumber(uint64_t number, std::string_view specifier, const Culture& culture = Culture::Current());
std::string FormatNumber(double number, std::string_view specifier, const Culture& culture = Culture::Current());
// Prints as few digits as a 32-bit float needs.
std::string FormatNumber(float number, std::string_view specifier, const Culture& culture = Culture::Current());

// A composite format: "{0}", "{1:00}", "{0,-8}", "{2:F2}"; "{{" and "}}" stand for single braces.
std::string FormatComposite(const Culture& culture, std::string_view composite,
                            std::initializer_list<FormatValue> args);
// The same with arguments known only at run time.
std::string FormatComposite(const Culture& culture, std::string_view composite, std::span<const FormatValue> args);

// The same in the current language.
template <class... Args>
std::string FormatText(std::string_view composite, const Args&... args) {
    return FormatComposite(Culture::Current(), composite, {FormatValue(args)...});
}

// The same with the invariant rules.
template <class... Args>
std::string FormatInvariant(std::string_view composite, const Args&... args) {
    return FormatComposite(Culture::Invariant(), composite, {FormatValue(args)...});
}
