/*
 * Produces repeatable pseudo-random numbers from a seed that grows by one per draw, and keeps one
 * shared generator that the static functions draw from. Because the state is a single seed, an
 * extra draw anywhere shifts all later results.
 */
#include "match3/rules/board/ZEraseRandom.h"

#include "platform/base/Clock.h"
#include "platform/base/Service.h"

#include <cmath>

namespace {

// The shared generator, seeded from the clock when first asked for.
struct SharedEraseRandom {
    SharedEraseRandom() : random(SeedFromClock()) {}

    static int32_t SeedFromClock() {
        const int64_t utc = Service<Clock>().UtcMilliseconds();
        // The zone offset is in seconds, hence the factor 1000.
        const int64_t local = utc + static_cast<int64_t>(Service<Clock>().ZoneOffset(utc / 1000)) * 1000;
        // Adding 1000 keeps the result in 0 to 999 for negative times: -1 gives 999.
        return static_cast<int32_t>(((local % 1000) + 1000) % 1000);
    }

    ZConsistentRandom random;
};

} // namespace

ZConsistentRandom::ZConsistentRandom(int32_t seed) : _seed(seed) {}

double ZConsistentRandom::Random() {
    const double x = std::sin(static_cast<double>(_seed)) * 10000.0;
    ++_seed;
    return std::abs(x - std::trunc(x));
}

int32_t ZConsistentRandom::Range(int32_t min, int32_t max) {
    // With seed 1, Range(1, 3) draws about 0.7098, times 3 is 2.13, so it returns 3.
    const double span = static_cast<double>(max) - static_cast<double>(min) + 1.0;
    return min + static_cast<int32_t>(std::trunc(Random() * span));
}

int32_t ZConsistentRandom::seed() const {
    return _seed;
}

ZConsistentRandom& ZEraseRandom::Shared() {
    return Service<SharedEraseRandom>().random;
}

int32_t ZEraseRandom::Range(int32_t min, int32_t max) {
    return Shared().Range(min, max);
}

double ZEraseRandom::Random() {
    return Shared().Random();
}

void ZEraseRandom::Reseed(int32_t seed) {
    Shared() = ZConsistentRandom(seed);
}
