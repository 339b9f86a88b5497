/*
 * Draws numbers from a 64-bit Mersenne Twister and maps them to ranges with its own arithmetic, as
 * the standard distributions may differ between libraries. Each draw goes through Bits, so the
 * sequence depends on the seed and on the order of calls. The functions in Random forward to the
 * one RandomSource held as a service.
 */
#include "platform/base/Random.h"

#include "platform/base/Service.h"

#include <cmath>

RandomSource::RandomSource() {
    std::random_device device;
    std::seed_seq seeds{device(), device(), device(), device()};
    engine.seed(seeds);
}

RandomSource::RandomSource(uint64_t seed) : engine(seed) {}

int RandomSource::Range(int low, int high) {
    // Avoids a remainder by zero, and leaves the engine where it was.
    if (low == high)
        return low;
    // The span can exceed int, so it is taken in 64 bits. A negative span counts down: Range(5, 2)
    // has span -3 and steps 0 to 2, giving 5, 4 or 3.
    const int64_t span = static_cast<int64_t>(high) - low;
    const auto steps = static_cast<int64_t>(Bits() % static_cast<uint64_t>(std::abs(span)));
    return static_cast<int>(span > 0 ? low + steps : low - steps);
}

float RandomSource::Range(float low, float high) {
    return std::lerp(low, high, Value());
}

float RandomSource::Value() {
    // A float holds every integer of 24 bits exactly, so the largest draw divides to exactly 1.
    constexpr uint64_t largest = (1 << 24) - 1;
    return static_cast<float>(Bits() & largest) / largest;
}

uint64_t RandomSource::Bits() {
    return engine();
}

int Random::Range(int low, int high) {
    return Service<RandomSource>().Range(low, high);
}

float Random::Range(float low, float high) {
    return Service<RandomSource>().Range(low, high);
}

float Random::Value() {
    return Service<RandomSource>().Value();
}

uint64_t Random::Bits() {
    return Service<RandomSource>().Bits();
}

void Random::Seed(uint64_t seed) {
    Service<RandomSource>() = RandomSource(seed);
}
