/*
 * Keeps key and value pairs in one vector and finds a key by scanning it. IndexOf answers a
 * missing key with the size, which is what makes find return end() and at throw std::out_of_range.
 * Entries are added through emplace, which appends only a new key, so keys stay unique as long as
 * no caller changes one through an iterator.
 */
#pragma once

#include <algorithm>
#include <initializer_list>
#include <stdexcept>
#include <utility>
#include <vector>

// A small map that keeps its entries in order of insertion. Lookups are linear, and adding or erasing an entry
// invalidates references to the others.
template <class Key, class Value>
class OrderedMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> initial) {
        // A repeated key keeps its first place but takes its last value: {a, 1}, {b, 2}, {a, 3}
        // gives a = 3, then b = 2.
        for (const auto& [key, value] : initial)
            (*this)[key] = value;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    iterator find(const Key& key) { return begin() + IndexOf(key); }
    const_iterator find(const Key& key) const { return begin() + IndexOf(key); }
    bool contains(const Key& key) const { return IndexOf(key) < size(); }
    Value& at(const Key& key) { return entries.at(IndexOf(key)).second; }
    const Value& at(const Key& key) const { return entries.at(IndexOf(key)).second; }
    Value ValueOr(const Key& key, Value fallback = {}) const { return contains(key) ? at(key) : fallback; }

    // A missing key is added with an empty Value, so even a read through this can grow the map and
    // invalidate references.
    Value& operator[](const Key& key) { return emplace(key, Value{}).first->second; }
    // Leaves an existing entry as it is.
    std::pair<iterator, bool> emplace(const Key& key, Value value) {
        if (const auto found = find(key); found != end())
            return {found, false};
        entries.emplace_back(key, std::move(value));
        return {end() - 1, true};
    }

    size_t erase(const Key& key) {
        const auto found = find(key);
        if (found == end())
            return 0;
        entries.erase(found);
        return 1;
    }
    // Returns the position after the erased entry, from which a loop that erases must go on.
    iterator erase(const_iterator position) { return entries.erase(position); }
    void clear() { entries.clear(); }

    // Order counts: the same entries inserted in another order compare unequal.
    bool operator==(const OrderedMap& other) const = default;

private:
    size_t IndexOf(const Key& key) const {
        return std::find_if(begin(), end(), [&](const value_type& entry) { return entry.first == key; }) - begin();
    }

    std::vector<value_type> entries;
};
