/*
 * Provides two array heaps that share one layout, in which position i has its parent at i / 2.
 * ZPriorityQueue swaps elements along the path and locks around its work, while PriorityQueue
 * moves a gap along the path and writes the element once at the end. Both add at the end and
 * climb, and both take from the front, put the last element there and let it sink. The order holds
 * only while the comparer's answers for queued elements stay the same; after a change,
 * ZPriorityQueue can be put right with remake.
 */
#pragma once

#include <algorithm>
#include <functional>
#include <mutex>
#include <stdexcept>
#include <vector>

// Two heaps ordered by a comparer that answers negative, zero or positive. Position 0 has the one child 1; every later
// position i has the children 2i and 2i + 1.

template <class T>
using Comparer = std::function<int(const T& left, const T& right)>;

// Needs only operator< of T: 2 against 5 gives -1, 5 against 2 gives 1, and two values of which
// neither is less count as equal.
template <class T>
int DefaultCompare(const T& left, const T& right) {
    return left < right ? -1 : right < left ? 1 : 0;
}

// Smallest first, safe from several threads: every operation holds one re-entrant lock.
template <class T>
class ZPriorityQueue {
public:
    explicit ZPriorityQueue(Comparer<T> comparer) : m_comparer(std::move(comparer)) {}

    // An empty element is ignored.
    void push(T t) {
        const std::scoped_lock lock(m_mutex);
        // For a T that has no comparison with nullptr, such as int, the test is compiled out and
        // every value is queued, 0 included.
        if constexpr (requires { t == nullptr; })
            if (t == nullptr)
                return;
        size_t n = m_data.size();
        m_data.push_back(std::move(t));
        // Climbs while the parent is larger; equal elements stay put. Pushing 1 onto [2, 3] swaps
        // it with 3 and then with 2, giving [1, 2, 3].
        while (n > 0) {
            const size_t p = n / 2;
            if (m_comparer(m_data[p], m_data[n]) <= 0)
                break;
            std::swap(m_data[p], m_data[n]);
            n = p;
        }
    }

    // The lowest element, or an empty T.
    T pop() {
        const std::scoped_lock lock(m_mutex);
        if (m_data.empty())
            return T();
        T first = std::move(m_data.front());
        const size_t last = m_data.size() - 1;
        if (last > 0)
            m_data.front() = std::move(m_data[last]);
        // The slot at `last` has been moved from but is still in the list, so children count only
        // below `last`. Popping [1, 2, 5, 3] puts 3 in front, swaps it with 2, stops at 5 and
        // leaves [2, 3, 5].
        size_t k = 0;
        for (;;) {
            size_t candidate = k == 0 ? 1 : 2 * k;
            if (k != 0 && candidate + 1 < last && m_comparer(m_data[candidate + 1], m_data[candidate]) < 0)
                ++candidate;
            if (candidate >= last || m_comparer(m_data[k], m_data[candidate]) <= 0)
                break;
            std::swap(m_data[k], m_data[candidate]);
            k = candidate;
        }
        m_data.pop_back();
        return first;
    }

    // Returns a copy, because a reference would be used after the lock is released.
    T top() const {
        const std::scoped_lock lock(m_mutex);
        return m_data.empty() ? T() : m_data.front();
    }

    // In priority order.
    std::vector<T> toArray() {
        std::vector<T> all;
        forEach([&](const T& t) { all.push_back(t); });
        return all;
    }

    void clear() {
        const std::scoped_lock lock(m_mutex);
        m_data.clear();
    }

    // Searches the whole list with operator==, not the comparer, so an element of the same
    // priority is no match unless it is also equal.
    bool isExist(const T& t) const {
        const std::scoped_lock lock(m_mutex);
        return std::find(m_data.begin(), m_data.end(), t) != m_data.end();
    }

    // Takes out the first equal element and rebuilds the heap.
    void remove(const T& t) {
        const std::scoped_lock lock(m_mutex);
        const auto found = std::find(m_data.begin(), m_data.end(), t);
        if (found == m_data.end())
            return;
        m_data.erase(found);
        remake();
    }

    // Pushes the elements again one by one into an emptied list, which also restores the order
    // after priorities of queued elements have changed.
    void remake() {
        const std::scoped_lock lock(m_mutex);
        std::vector<T> old = std::exchange(m_data, {});
        for (T& t : old)
            push(std::move(t));
    }

    bool empty() const {
        const std::scoped_lock lock(m_mutex);
        return m_data.empty();
    }
    int size() const {
        const std::scoped_lock lock(m_mutex);
        return static_cast<int>(m_data.size());
    }

    // Visits every element in priority order; the queue keeps them all.
    void forEach(const std::function<void(const T&)>& action) {
        if (!action)
            return;
        const std::scoped_lock lock(m_mutex);
        std::vector<T> popped;
        // The action runs under the lock, and the queue holds only what is still to be visited. An
        // element that the action pushes is visited in the same run.
        while (!m_data.empty()) {
            popped.push_back(pop());
            action(popped.back());
        }
        for (T& t : popped)
            push(std::move(t));
    }

private:
    // Re-entrant because the methods nest: remove holds it while remake and then push take it
    // again.
    mutable std::recursive_mutex m_mutex;
    std::vector<T> m_data;
    Comparer<T> m_comparer;
};

// Largest first, over an array that doubles when full. Main thread only.
template <class T>
class PriorityQueue {
public:
    // At least one slot is needed, as doubling a length of 0 would never make room.
    explicit PriorityQueue(int capacity = defaultCapacity, Comparer<T> comparer = DefaultCompare<T>)
        : comparer(std::move(comparer)), heap(static_cast<size_t>(std::max(capacity, 1))) {}
    explicit PriorityQueue(Comparer<T> comparer) : PriorityQueue(defaultCapacity, std::move(comparer)) {}

    void Push(T v) {
        if (static_cast<size_t>(count) == heap.size())
            heap.resize(2 * static_cast<size_t>(count));
        size_t i = static_cast<size_t>(count++);
        // Smaller parents move down into the gap until `v` fits. Pushing 8 onto [9, 7, 5] moves 7
        // to position 3 and writes 8 at position 1: [9, 8, 5, 7].
        while (i > 0 && comparer(v, heap[i / 2]) > 0) {
            heap[i] = std::move(heap[i / 2]);
            i /= 2;
        }
        heap[i] = std::move(v);
    }

    // Throws std::logic_error when empty.
    T Pop() {
        // Throws before `count` changes, so a failed Pop on an empty queue leaves it as it was.
        T top = Top();
        const auto remaining = static_cast<size_t>(--count);
        T moving = std::move(heap[remaining]);
        // Slots past `count` stay in the array, so this one is reset to let go of what it held.
        heap[remaining] = T();
        if (remaining > 0) {
            size_t k = 0;
            for (;;) {
                size_t candidate = k == 0 ? 1 : 2 * k;
                if (k != 0 && candidate + 1 < remaining && comparer(heap[candidate + 1], heap[candidate]) > 0)
                    ++candidate;
                // The larger child rises until `moving` is no smaller. Popping [9, 8, 5, 7] lifts
                // 8 to the front and puts 7 in its place: [8, 7, 5].
                if (candidate >= remaining || comparer(moving, heap[candidate]) >= 0)
                    break;
                heap[k] = std::move(heap[candidate]);
                k = candidate;
            }
            heap[k] = std::move(moving);
        }
        return top;
    }

    // The reference goes to the front slot, which a later Push, Pop or Clear may overwrite or
    // relocate.
    const T& Top() const {
        if (count == 0)
            throw std::logic_error("优先队列为空");
        return heap.front();
    }

    // Resets the slots but keeps the array's length, so Capacity is unchanged.
    void Clear() {
        std::fill(heap.begin(), heap.end(), T());
        count = 0;
    }

    int Count() const { return count; }
    int Capacity() const { return static_cast<int>(heap.size()); }

private:
    static constexpr int defaultCapacity = 16;

    Comparer<T> comparer;
    std::vector<T> heap;
    int count = 0;
};
