#pragma once

#include "platform/base/Ref.h"

#include <cstdint>
#include <utility>
#include <vector>

// A generator that gives the same numbers on every device for the same seed: the fractional part of a scaled sine.
class ZConsistentRandom {
public:
    explicit ZConsistentRandom(int32_t seed);

    // From 0 up to but excluding 1; each call moves the seed on by one.
    double Random();
    // From min to max, both included.
    int32_t Range(int32_t min, int32_t max);
    int32_t seed() const;

private:
    int32_t _seed;
};

// The one random source of the board rules, shared by every board for the life of the program. It is seeded once
// from the millisecond of the local time; the bot and tests reseed it to replay a run.
class ZEraseRandom {
public:
    static int32_t Range(int32_t min, int32_t max);
    static double Random();
    // Reseeds the shared generator.
    static void Reseed(int32_t seed);

    // For i from the last index down to 0, swaps entry i with entry Range(0, i): one draw per entry.
    template <class T>
    static std::vector<T>& ArrayShuffle(std::vector<T>& array) {
        for (int32_t i = static_cast<int32_t>(array.size()) - 1; i >= 0; --i) {
            const int32_t j = Range(0, i);
            std::swap(array[static_cast<size_t>(i)], array[static_cast<size_t>(j)]);
        }
        return array;
    }

    template <class T>
    static T RandomElement(const std::vector<T>& array) {
        return array.at(static_cast<size_t>(Range(0, static_cast<int32_t>(array.size()) - 1)));
    }

    // Draws an entry by weight; all-zero weights give the last entry.
    template <class T>
    static T RandomElementByWeight(const std::vector<T>& list, const std::vector<int32_t>& weight) {
        int32_t total = 0;
        for (int32_t w : weight)
            total += w;
        float r = static_cast<float>(Random() * total);
        for (size_t i = 0; i < list.size() && i < weight.size(); ++i) {
            if (r < static_cast<float>(weight[i]))
                return list[i];
            r -= static_cast<float>(weight[i]);
        }
        return list.back();
    }

private:
    static ZConsistentRandom& Shared();
};
