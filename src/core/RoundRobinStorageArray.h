#pragma once

#include <algorithm>
#include <stdexcept>
#include <vector>

// A fixed number of slots that new values fill in turn, overwriting the oldest once all are full.
template <class T>
class RoundRobinStorageArray {
public:
    // At least one slot.
    explicit RoundRobinStorageArray(int size) : _storage(static_cast<size_t>(std::max(size, 1))) {}

    void Store(T value) {
        _storage[static_cast<size_t>(_nextStorageIndex)] = std::move(value);
        _nextStorageIndex = (_nextStorageIndex + 1) % StorageSize();
        if (_itemCount < StorageSize())
            ++_itemCount;
    }

    // By storage position, not counted from the oldest value. Throws std::out_of_range past the stored values.
    const T& operator[](int index) const {
        if (index < 0 || index >= _itemCount)
            throw std::out_of_range("no value is stored at this position");
        return _storage[static_cast<size_t>(index)];
    }

    int StorageSize() const { return static_cast<int>(_storage.size()); }
    int StoredItemCount() const { return _itemCount; }
    // Forgets the values; the slots keep their contents until overwritten.
    void Clear() { _nextStorageIndex = _itemCount = 0; }

private:
    std::vector<T> _storage;
    int _nextStorageIndex = 0;
    int _itemCount = 0;
};
