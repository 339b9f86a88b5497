/*
 * Turns timed keys into a smooth value for a given moment: the constructor sorts the keys by time,
 * and Evaluate relies on that order to find the pair around the moment and ease between them.
 */
#include "toolkit/animation/ValueCurve.h"

#include "platform/base/StableSort.h"
#include "platform/scene/Description.h"

#include <algorithm>

ValueCurve::ValueCurve(std::vector<Key> keys) : keys(std::move(keys)) {
    StableSort(this->keys, [](const Key& a, const Key& b) { return a.time < b.time; });
}

ValueCurve ValueCurve::EaseInOut(float timeStart, float valueStart, float timeEnd, float valueEnd) {
    return ValueCurve({{timeStart, valueStart}, {timeEnd, valueEnd}});
}

float ValueCurve::Evaluate(float time) const {
    if (keys.empty())
        return 0;
    if (time <= keys.front().time)
        return keys.front().value;
    if (time >= keys.back().time)
        return keys.back().value;
    // The two end checks leave a time strictly inside the keys, so a later key and one before it
    // both exist. With keys (0, 0) and (2, 10), time 0.5 gives t 0.25, eased 0.15625 and value
    // 1.5625.
    const auto after =
        std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Key& key) { return t < key.time; });
    const Key& high = *after;
    const Key& low = *std::prev(after);
    const float span = high.time - low.time;
    if (span <= 0)
        return high.value;
    const float t = (time - low.time) / span;
    const float eased = t * t * (3 - 2 * t);
    return low.value + (high.value - low.value) * eased;
}

bool ValueCurve::IsEmpty() const {
    return keys.empty();
}

void ValueCurve::Key::Describe(Description<Key>& type) {
    type.Field("time", &Key::time).Field("value", &Key::value);
}

void ValueCurve::Describe(Description<ValueCurve>& type) {
    type.Field("keys", &ValueCurve::keys);
}
