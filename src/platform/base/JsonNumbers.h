#pragma once

#include "platform/base/Json.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <type_traits>

// A number from a document that came from outside, as the type asks for it: nothing when it is no number or one that
// the type cannot hold (a fraction for a whole number, or a value out of range), where a plain get<>() would be
// undefined. A whole number may be written as 2.0.
template <class Number>
std::optional<Number> NumberOf(const Json& value) {
    static_assert(std::is_arithmetic_v<Number> && !std::is_same_v<Number, bool>);
    if (!value.is_number())
        return std::nullopt;
    if constexpr (std::is_floating_point_v<Number>) {
        const double number = value.get<double>();
        if (std::isfinite(number) && std::fabs(number) > static_cast<double>(std::numeric_limits<Number>::max()))
            return std::nullopt;
        return static_cast<Number>(number);
    } else if (value.is_number_float()) {
        const double number = value.get<double>();
        // Both bounds are exact in a double: the lowest value and the power of two just above the highest.
        const double lowest = static_cast<double>(std::numeric_limits<Number>::lowest());
        constexpr Number half = std::numeric_limits<Number>::max() / 2;
        const double above = 2.0 * (static_cast<double>(half) + 1);
        if (number != std::trunc(number) || number < lowest || number >= above)
            return std::nullopt;
        return static_cast<Number>(number);
    } else if (value.is_number_unsigned()) {
        const auto number = value.get<uint64_t>();
        if (number > static_cast<uint64_t>(std::numeric_limits<Number>::max()))
            return std::nullopt;
        return static_cast<Number>(number);
    } else {
        const auto number = value.get<int64_t>();
        if constexpr (std::is_unsigned_v<Number>) {
            if (number < 0 || static_cast<uint64_t>(number) > std::numeric_limits<Number>::max())
                return std::nullopt;
        } else if (number < std::numeric_limits<Number>::lowest() || number > std::numeric_limits<Number>::max()) {
            return std::nullopt;
        }
        return static_cast<Number>(number);
    }
}
