#pragma once

#include <cstddef>
#include <utility>
#include <vector>

// An element that orders itself: Compare is negative when this element must come out before `other`.
class IMinHeapElement {
public:
    virtual ~IMinHeapElement() = default;
    virtual int Compare(const IMinHeapElement& other) const = 0;
};

// A min-heap over a list; T is a pointer-like holder of an IMinHeapElement (such as a Ref or a plain pointer). Equal
// elements never swap.
template <class T>
class ZMinHeap {
public:
    void Push(T t) { Push(std::move(t), ByCompare); }

    // The smallest element, or an empty T.
    T Pop() { return Pop(ByCompare); }

    // Push and Pop by another order: `before(a, b)` is true when a must come out before b. An order that gives the
    // same answers as the elements' Compare gives the same heap, move for move.
    template <class Before>
    void Push(T t, Before before) {
        _list.push_back(std::move(t));
        size_t index = _list.size() - 1;
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!before(_list[index], _list[parent]))
                break;
            Exchange(index, parent);
            index = parent;
        }
    }

    template <class Before>
    T Pop(Before before) {
        if (_list.empty())
            return T();
        T first = std::move(_list.front());
        _list.front() = std::move(_list.back());
        _list.pop_back();
        const size_t count = _list.size();
        size_t index = 0;
        for (;;) {
            const size_t left = 2 * index + 1;
            const size_t right = left + 1;
            size_t pick = index;
            if (left < count && before(_list[left], _list[pick]))
                pick = left;
            if (right < count && before(_list[right], _list[pick]))
                pick = right;
            if (pick == index)
                break;
            Exchange(index, pick);
            index = pick;
        }
        return first;
    }

    // The smallest element, or an empty one.
    const T& GetMin() const {
        static const T none{};
        return _list.empty() ? none : _list.front();
    }
    // In storage order, not sorted.
    template <class Action>
    void Traverse(Action action) const {
        for (size_t i = 0; i < _list.size(); ++i)
            action(_list[i]);
    }
    int Count() const { return static_cast<int>(_list.size()); }
    void Clear() { _list.clear(); }

private:
    static bool ByCompare(const T& a, const T& b) { return a->Compare(*b) < 0; }

    // Written out: the standard library's swap is a call of its own in code built for script hooks.
    void Exchange(size_t a, size_t b) {
        T held = std::move(_list[a]);
        _list[a] = std::move(_list[b]);
        _list[b] = std::move(held);
    }

    std::vector<T> _list;
};
