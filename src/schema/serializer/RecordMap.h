#pragma once

#include <cstddef>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

// The map of a record field: entries keep their order of insertion, which the wire shows, and keys are hashed, since
// a late-game save holds maps of thousands of entries. Adding or erasing an entry invalidates references to others.
template <class Key, class Value>
class RecordMap {
public:
    using key_type = Key;
    using mapped_type = Value;
    using value_type = std::pair<Key, Value>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }
    size_t size() const { return entries.size(); }
    bool empty() const { return entries.empty(); }

    iterator find(const Key& key) { return begin() + IndexOf(key); }
    const_iterator find(const Key& key) const { return begin() + IndexOf(key); }
    bool contains(const Key& key) const { return index.contains(key); }
    Value& at(const Key& key) { return entries.at(IndexOf(key)).second; }
    const Value& at(const Key& key) const { return entries.at(IndexOf(key)).second; }
    Value ValueOr(const Key& key, Value fallback = {}) const { return contains(key) ? at(key) : fallback; }

    // A new key goes to the end; an existing one keeps its place.
    Value& operator[](const Key& key) { return emplace(key, Value{}).first->second; }
    // Leaves an existing entry as it is.
    std::pair<iterator, bool> emplace(const Key& key, Value value) {
        const auto [found, added] = index.emplace(key, entries.size());
        if (!added)
            return {begin() + found->second, false};
        entries.emplace_back(key, std::move(value));
        return {end() - 1, true};
    }

    size_t erase(const Key& key) {
        const auto found = index.find(key);
        if (found == index.end())
            return 0;
        const size_t position = found->second;
        index.erase(found);
        entries.erase(entries.begin() + position);
        for (size_t i = position; i < entries.size(); ++i)
            index[entries[i].first] = i;
        return 1;
    }
    void clear() {
        entries.clear();
        index.clear();
    }

    bool operator==(const RecordMap& other) const { return entries == other.entries; }

private:
    size_t IndexOf(const Key& key) const {
        const auto found = index.find(key);
        return found == index.end() ? entries.size() : found->second;
    }

    std::vector<value_type> entries;
    std::unordered_map<Key, size_t> index;
};
