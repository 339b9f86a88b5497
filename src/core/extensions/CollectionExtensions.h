#pragma once

#include "core/toolkit/ArgumentValidator.h"
#include "platform/base/Random.h"
#include "platform/base/Service.h"
#include "platform/base/TypeName.h"

#include <iterator>
#include <list>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A sequence that had to hold something was empty.
class OperationCanceledError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Operations on any sequence. Lookups that can miss give the default; other misuse throws.
namespace CollectionExtensions {

// The shuffle's own generator, seeded from the clock.
struct ShuffleRandom {
    RandomSource generator;
};

template <class Range, class Item>
int GetIndexOf(const Range& col, const Item& item) {
    int index = 0;
    for (const auto& element : col) {
        if (element == item)
            return index;
        ++index;
    }
    return -1;
}

template <class Range, class Item>
bool Contains(const Range& col, const Item& item) {
    return GetIndexOf(col, item) >= 0;
}

template <class Range, class Predicate>
int IndexOf(const Range& collection, Predicate predicate) {
    int index = 0;
    for (const auto& element : collection) {
        if (predicate(element))
            return index;
        ++index;
    }
    return -1;
}

template <class Range>
int GetMaxValue(const Range& source) {
    auto element = std::begin(source);
    if (element == std::end(source))
        throw OperationCanceledError("No Elements in " + TypeName(typeid(Range)));
    int largest = *element;
    for (++element; element != std::end(source); ++element)
        largest = std::max(largest, static_cast<int>(*element));
    return largest;
}

template <class Range>
float GetAverage(const Range& source) {
    double sum = 0;
    int64_t count = 0;
    for (const float value : source) {
        sum += value;
        ++count;
    }
    if (count == 0)
        throw OperationCanceledError("No elements in " + TypeName(typeid(Range)));
    return static_cast<float>(sum) / static_cast<float>(count);
}

template <class Map, class Key>
std::optional<typename Map::mapped_type> GetValueOrNull(const Map& dic, const Key& key) {
    if (const auto found = dic.find(key); found != dic.end())
        return found->second;
    return std::nullopt;
}

template <class Map, class Key>
typename Map::mapped_type GetValueOrDefault(const Map& dic, const Key& key) {
    if (const auto found = dic.find(key); found != dic.end())
        return found->second;
    return typename Map::mapped_type{};
}

template <class Range>
auto GetFirstOrDefault(const Range& col) {
    using Element = std::decay_t<decltype(*std::begin(col))>;
    return std::begin(col) == std::end(col) ? Element{} : *std::begin(col);
}

template <class Range>
auto GetElementAt(const Range& source, int index) {
    if (index < 0)
        throw std::out_of_range("index");
    int at = 0;
    for (const auto& element : source)
        if (at++ == index)
            return element;
    throw std::out_of_range("index");
}

template <class Range>
int GetLength(const Range& source) {
    int count = 0;
    for ([[maybe_unused]] const auto& element : source)
        ++count;
    return count;
}

template <class Range>
bool IsNullOrEmpty(const Range* enumeration) {
    return !enumeration || std::begin(*enumeration) == std::end(*enumeration);
}

template <class Collection, class Range>
void AddRange(Collection& source, const Range& range) {
    for (const auto& element : range)
        source.push_back(element);
}

template <class Range>
auto CreateArray(const Range& src) {
    using Element = std::decay_t<decltype(*std::begin(src))>;
    std::vector<Element> array;
    array.reserve(static_cast<size_t>(GetLength(src)));
    for (const auto& element : src)
        array.push_back(element);
    return array;
}

template <class Range>
auto CreateList(const Range& source) {
    return CreateArray(source);
}

template <class T>
std::vector<T> CreateSequence(const T& element, int count) {
    if (count < 0)
        throw std::out_of_range("count");
    return std::vector<T>(static_cast<size_t>(count), element);
}

template <class Range, class Action>
void ForEach(const Range& enumeration, Action action) {
    if constexpr (std::is_invocable_v<Action, int, decltype(*std::begin(enumeration))>) {
        int index = 0;
        for (const auto& element : enumeration)
            action(index++, element);
    } else {
        for (const auto& element : enumeration)
            action(element);
    }
}

// The last `n` elements in their order; nothing for no source.
template <class Range>
auto TakeLast(const Range* source, int n) {
    using Element = std::decay_t<decltype(*std::begin(*source))>;
    std::optional<std::list<Element>> kept;
    if (!source)
        return kept;
    if (n < 0)
        throw std::out_of_range("n must be 0 or greater");
    kept.emplace();
    for (const auto& element : *source) {
        kept->push_back(element);
        if (static_cast<int>(kept->size()) > n)
            kept->pop_front();
    }
    return kept;
}

// Each element goes to a random free slot, the next free one on a collision; the orders are not equally likely.
template <class Range>
auto RandomShuffle(const Range& source) {
    using Element = std::decay_t<decltype(*std::begin(source))>;
    const int n = GetLength(source);
    std::vector<int> taken(static_cast<size_t>(n), -1);
    std::vector<Element> result(static_cast<size_t>(n));
    RandomSource& random = Service<ShuffleRandom>().generator;
    int i = 0;
    for (auto element = std::begin(source); i < n && element != std::end(source); ++element, ++i) {
        int p = random.Range(0, n);
        while (taken[static_cast<size_t>(p)] != -1)
            p = (p + 1) % n;
        result[static_cast<size_t>(p)] = *element;
        taken[static_cast<size_t>(p)] = p;
    }
    return result;
}

} // namespace CollectionExtensions

// The head and tail of a list; out of range gives the default and changes nothing.
namespace ListExtensions {

template <class T>
T GetFirst(const std::vector<T>& list) {
    return list.empty() ? T{} : list.front();
}

template <class T>
T GetLast(const std::vector<T>& list) {
    return list.empty() ? T{} : list.back();
}

template <class T>
T PeekAt(const std::vector<T>& list, int index) {
    return index < 0 || index >= static_cast<int>(list.size()) ? T{} : list[static_cast<size_t>(index)];
}

template <class T>
T PeekFirst(const std::vector<T>& list) {
    return PeekAt(list, 0);
}

template <class T>
T PopAt(std::vector<T>& list, int index) {
    if (index < 0 || index >= static_cast<int>(list.size()))
        return T{};
    T item = std::move(list[static_cast<size_t>(index)]);
    list.erase(list.begin() + index);
    return item;
}

template <class T>
T PopFirst(std::vector<T>& list) {
    return PopAt(list, 0);
}

template <class T>
T PopLast(std::vector<T>& list) {
    return PopAt(list, static_cast<int>(list.size()) - 1);
}

template <class T>
T GetRandom(const std::vector<T>& list) {
    return list.empty() ? T{} : list[static_cast<size_t>(Random::Range(0, static_cast<int>(list.size())))];
}

template <class T>
T PopRandom(std::vector<T>& list) {
    return list.empty() ? T{} : PopAt(list, Random::Range(0, static_cast<int>(list.size())));
}

} // namespace ListExtensions
