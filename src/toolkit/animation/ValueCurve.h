#pragma once

#include <vector>

template <class T>
class Description;

// A value over time through keys, eased between each pair (flat at every key), held flat before the first and
// after the last.
class ValueCurve {
public:
    struct Key {
        static void Describe(Description<Key>& type);

        float time;
        float value;
    };

    // Designed as a list of keys in time order.
    static void Describe(Description<ValueCurve>& type);

    ValueCurve() = default;
    explicit ValueCurve(std::vector<Key> keys);
    static ValueCurve EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd);

    float Evaluate(float time) const;
    bool IsEmpty() const;

    std::vector<Key> keys;
};
