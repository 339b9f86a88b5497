/*
 * Checks the bounds of a request, then draws from the platform's generator; the shorter integer
 * overloads go through the one with two bounds.
 */
#include "core/utils/ZRandom.h"

#include "platform/base/Random.h"

#include <cstdint>
#include <limits>
#include <stdexcept>

int ZRandom::NextRandom() {
    return NextRandom(0, std::numeric_limits<int>::max());
}

int ZRandom::NextRandom(int max) {
    if (max < 0)
        throw std::invalid_argument("'maxValue' must be greater than zero.");
    return NextRandom(0, max);
}

int ZRandom::NextRandom(int min, int max) {
    if (min > max)
        throw std::invalid_argument("'minValue' cannot be greater than maxValue.");
    return Random::Range(min, max);
}

double ZRandom::NextDouble() {
    constexpr int mantissaBits = 53;
    // A double holds 53 bits exactly, so the largest result is 1 - 2^-53 and rounding never
    // reaches 1.
    constexpr double unit = 1.0 / static_cast<double>(uint64_t{1} << mantissaBits);
    return static_cast<double>(Random::Bits() >> (64 - mantissaBits)) * unit;
}
