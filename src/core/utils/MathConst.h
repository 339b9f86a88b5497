/*
 * Holds nothing but static compile-time constants, so they can be used in constant expressions,
 * and no MathConst object is needed to read them.
 */
#pragma once

#include <cstdint>
#include <limits>

// Numeric limits and constants under the names the game's scripts use.
struct MathConst {
    static constexpr int32_t MaxInt = std::numeric_limits<int32_t>::max();
    // One further from zero than MaxInt (-2147483648 against 2147483647), so negating it overflows
    // an int32_t. MinLong has the same property for int64_t.
    static constexpr int32_t MinInt = std::numeric_limits<int32_t>::min();
    static constexpr int64_t MaxLong = std::numeric_limits<int64_t>::max();
    static constexpr int64_t MinLong = std::numeric_limits<int64_t>::min();
    static constexpr int16_t MaxShort = std::numeric_limits<int16_t>::max();
    static constexpr int16_t MinShort = std::numeric_limits<int16_t>::min();
    static constexpr char16_t MaxChar = std::numeric_limits<char16_t>::max();
    static constexpr char16_t MinChar = 0;
    static constexpr uint8_t MaxByte = std::numeric_limits<uint8_t>::max();
    static constexpr uint8_t MinByte = 0;
    static constexpr uint32_t MaxUInt = std::numeric_limits<uint32_t>::max();
    static constexpr uint32_t MinUInt = 0;
    static constexpr uint64_t MaxULong = std::numeric_limits<uint64_t>::max();
    static constexpr uint64_t MinULong = 0;
    static constexpr uint16_t MaxUShort = std::numeric_limits<uint16_t>::max();
    static constexpr uint16_t MinUShort = 0;
    static constexpr float MaxFloat = std::numeric_limits<float>::max();
    // Taken from lowest() because min() of a floating type is its smallest positive normal number,
    // about 1.18e-38 here; this is -MaxFloat. MinDouble follows the same rule.
    static constexpr float MinFloat = std::numeric_limits<float>::lowest();
    static constexpr double MaxDouble = std::numeric_limits<double>::max();
    static constexpr double MinDouble = std::numeric_limits<double>::lowest();
    // The limits of a 96-bit decimal with scale 0: 2^96 - 1.
    static constexpr long double MaxDecimal = 79'228'162'514'264'337'593'543'950'335.0L;
    // Symmetric with MaxDecimal, since a decimal stores its sign apart from its magnitude, unlike
    // the two's complement integers above.
    static constexpr long double MinDecimal = -MaxDecimal;
    static constexpr double E = 2.718281828459045;
    static constexpr double PI = 3.141592653589793;
    // The same value as PI, not twice it: a full turn is 2 * PI2.
    static constexpr double PI2 = PI;
    // Pi rounded to single precision.
    static constexpr double PI1 = static_cast<float>(PI);
    static constexpr int maxRoundingDigits = 15;
    static constexpr double doubleRoundLimit = 1e16;
};
