#pragma once

#include <functional>
#include <optional>
#include <vector>

// An element that orders itself: Compare is negative when this element must come out before `other`.
class IMinHeapElement {
public:
    virtual ~IMinHeapElement() = default;
    virtual int Compare(const IMinHeapElement& other) const = 0;
};

// A min-heap over a list; T is a pointer-like holder of an IMinHeapElement (such as a Ref). Equal elements never swap.
template <class T>
class ZMinHeap {
public:
    void Push(T t) {
        _list.push_back(std::move(t));
        size_t index = _list.size() - 1;
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (Compare(index, parent) >= 0)
                break;
            std::swap(_list[index], _list[parent]);
            index = parent;
        }
    }

    // The smallest element, or an empty T.
    T Pop() {
        if (_list.empty())
            return T();
        T first = std::move(_list.front());
        _list.front() = std::move(_list.back());
        _list.pop_back();
        size_t index = 0;
        for (;;) {
            const size_t left = 2 * index + 1;
            const size_t right = left + 1;
            size_t pick = index;
            if (left < _list.size() && Compare(left, pick) < 0)
                pick = left;
            if (right < _list.size() && Compare(right, pick) < 0)
                pick = right;
            if (pick == index)
                break;
            std::swap(_list[index], _list[pick]);
            index = pick;
        }
        return first;
    }

    T GetMin() const { return _list.empty() ? T() : _list.front(); }
    // In storage order, not sorted.
    void Traverse(const std::function<void(const T&)>& action) const {
        for (const T& element : _list)
            action(element);
    }
    int Count() const { return static_cast<int>(_list.size()); }

private:
    int Compare(size_t a, size_t b) const { return _list[a]->Compare(*_list[b]); }

    std::vector<T> _list;
};
