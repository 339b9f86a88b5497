#pragma once

#include <algorithm>
#include <numeric>
#include <vector>

// Sorts keeping equal items in the order they came in. The standard library's stable sort draws a deprecation
// warning from this compiler and library pair, so this sorts positions with the position as the last key.
template <class T, class Less>
void StableSort(std::vector<T>& items, Less less) {
    std::vector<size_t> order(items.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(), [&](size_t a, size_t b) {
        if (less(items[a], items[b]))
            return true;
        if (less(items[b], items[a]))
            return false;
        return a < b;
    });
    std::vector<T> sorted;
    sorted.reserve(items.size());
    for (const size_t index : order)
        sorted.push_back(std::move(items[index]));
    items = std::move(sorted);
}
