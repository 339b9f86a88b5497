/*
 * Tries longer and longer decimal forms of a float until one reads back as the same value.
 */
#include "platform/base/Json.h"

#include <charconv>
#include <cmath>
#include <limits>

double DecimalDouble(float value) {
    const auto widened = static_cast<double>(value);
    // Whole numbers, infinities and NaN need no search.
    if (!std::isfinite(value) || std::trunc(value) == value)
        return widened;
    char text[32];
    // Nine significant digits identify any float, so the widened value after the loop is only a
    // fallback.
    for (int digits = 1; digits <= std::numeric_limits<float>::max_digits10; ++digits) {
        const std::to_chars_result written =
            std::to_chars(text, text + sizeof text, value, std::chars_format::general, digits);
        double number = widened;
        if (written.ec != std::errc() || std::from_chars(text, written.ptr, number).ec != std::errc())
            return widened;
        if (static_cast<float>(number) == value)
            return number;
    }
    return widened;
}
