#pragma once

#include <stdexcept>
#include <string>
#include <unordered_map>
#include <utility>

namespace Backend {

// Adding a key or a value that a two-way map already holds.
class DuplicateKeyError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// Looking up a key that a two-way map does not hold.
class MissingKeyError : public std::out_of_range {
public:
    using std::out_of_range::out_of_range;
};

// A two-way map that only grows: each pair can be looked up from either side.
template <class T1, class T2>
class Map {
public:
    // A read-only view of one direction.
    template <class Key, class Value>
    class Indexer {
    public:
        explicit Indexer(const std::unordered_map<Key, Value>& dictionary) : _dictionary(dictionary) {}

        // Fails for a key that the map does not hold.
        const Value& operator[](const Key& key) const {
            const auto found = _dictionary.find(key);
            if (found == _dictionary.end())
                throw MissingKeyError("The map holds no such key");
            return found->second;
        }
        bool Contains(const Key& key) const { return _dictionary.contains(key); }

    private:
        const std::unordered_map<Key, Value>& _dictionary;
    };

    Map() : Forward(_forward), Reverse(_reverse) {}
    Map(const Map&) = delete;
    Map& operator=(const Map&) = delete;

    // Adds the forward pair, then the reverse one; either already held fails. A value held already fails only after
    // the forward pair is stored.
    void Add(const T1& t1, const T2& t2) {
        if (!_forward.emplace(t1, t2).second)
            throw DuplicateKeyError("The map already holds that key");
        if (!_reverse.emplace(t2, t1).second)
            throw DuplicateKeyError("The map already holds that value");
    }

private:
    std::unordered_map<T1, T2> _forward;
    std::unordered_map<T2, T1> _reverse;

public:
    const Indexer<T1, T2> Forward;
    const Indexer<T2, T1> Reverse;
};

} // namespace Backend
