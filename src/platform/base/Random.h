#pragma once

#include <cstdint>
#include <random>

// A source of random numbers that gives the same values for the same seed with every standard library.
class RandomSource {
public:
    // Seeded from the system.
    RandomSource();
    explicit RandomSource(uint64_t seed);

    // From `low` up to but excluding `high`; `low` when they are equal.
    int Range(int low, int high);
    // From `low` to `high`, both included.
    float Range(float low, float high);
    // From 0 to 1, both included.
    float Value();
    uint64_t Bits();

private:
    std::mt19937_64 engine;
};

// The shared source, which is a service.
namespace Random {

int Range(int low, int high);
float Range(float low, float high);
float Value();
uint64_t Bits();
void Seed(uint64_t seed);

} // namespace Random
