#pragma once

#include "platform/base/Signal.h"

#include <algorithm>
#include <fmt/format.h>
#include <list>
#include <mutex>
#include <string>
#include <unordered_map>
#include <unordered_set>

// A signal whose listeners may be added and removed from any thread; it is raised on the thread of its owner. A
// subscription from another thread waits for a dispatch under way to end, and a listener may subscribe from within one.
// A callback's count is not shared between threads, so another thread hands its listener over rather than keep a copy.
template <class... Args>
class SharedSignal {
public:
    using Listener = typename Signal<Args...>::Listener;

    void AddListener(Listener listener) {
        const std::lock_guard lock(mutex);
        signal.AddListener(std::move(listener));
    }
    void RemoveListener(const Listener& listener) {
        const std::lock_guard lock(mutex);
        signal.RemoveListener(listener);
    }
    bool HasListeners() const {
        const std::lock_guard lock(mutex);
        return signal.HasListeners();
    }
    void Dispatch(Args... args) const {
        const std::lock_guard lock(mutex);
        signal.Dispatch(args...);
    }

private:
    mutable std::recursive_mutex mutex;
    Signal<Args...> signal;
};

// A cache of at most MaxCacheEntries entries that evicts the least recently used one, and says so.
template <class K, class V>
class MemoryCache {
public:
    explicit MemoryCache(int maxCacheEntries) : MaxCacheEntries(maxCacheEntries) {}

    void Cache(const K& key, V item) {
        if (const auto found = _cacheTable.find(key); found != _cacheTable.end())
            _evacuationQueue.erase(found->second.place);
        _evacuationQueue.push_back(key);
        _cacheTable.insert_or_assign(key, Entry{std::move(item), std::prev(_evacuationQueue.end())});
        Evict();
    }

    // A hit makes the entry the most recently used.
    bool TryGet(const K& key, V& item) {
        const auto found = _cacheTable.find(key);
        if (found == _cacheTable.end())
            return false;
        _evacuationQueue.splice(_evacuationQueue.end(), _evacuationQueue, found->second.place);
        item = found->second.value;
        return true;
    }

    bool IsCached(const K& key) const { return _cacheTable.contains(key); }

    // Neither of these raises EntryRemovedFromCache.
    void Uncache(const K& key) {
        if (const auto found = _cacheTable.find(key); found != _cacheTable.end()) {
            _evacuationQueue.erase(found->second.place);
            _cacheTable.erase(found);
        }
    }
    void Clear() {
        _cacheTable.clear();
        _evacuationQueue.clear();
    }

    int EntryCount() const { return static_cast<int>(_cacheTable.size()); }

    // Raised with the key and value of each evicted entry; subscribing is safe from any thread.
    SharedSignal<K, V> EntryRemovedFromCache;
    const int MaxCacheEntries;

private:
    struct Entry {
        V value;
        typename std::list<K>::iterator place;
    };

    void Evict() {
        while (static_cast<int>(_evacuationQueue.size()) > std::max(MaxCacheEntries, 0)) {
            const K key = _evacuationQueue.front();
            _evacuationQueue.pop_front();
            const auto found = _cacheTable.find(key);
            V value = std::move(found->second.value);
            _cacheTable.erase(found);
            EntryRemovedFromCache.Dispatch(key, value);
        }
    }

    // Least recently used first.
    std::list<K> _evacuationQueue;
    std::unordered_map<K, Entry> _cacheTable;
};

// A key and a value; its text form is "key: value".
template <class K, class V>
class KVPair {
public:
    KVPair(K key, V value) : Key(std::move(key)), Value(std::move(value)) {}

    std::string ToString() const { return fmt::format("{}: {}", Key, Value); }

    K Key;
    V Value;
};

// A set of elements held by ordinary reference.
template <class T>
class WeakHashSet {
public:
    // False when the element was there already.
    bool Add(T item) { return set.insert(std::move(item)).second; }
    void Clear() { set.clear(); }
    bool Contains(const T& item) const { return set.contains(item); }

private:
    std::unordered_set<T> set;
};
