#pragma once

#include "events/Match3.h"
#include "platform/base/Geometry.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// A cell of a match-3 board: x counts columns from the left, y rows from the bottom.
class ZCoordinate {
public:
    ZCoordinate() = default;
    ZCoordinate(int32_t x, int32_t y);

    static const ZCoordinate zero;
    // What lookups answer when they find nothing.
    static const ZCoordinate invalid;

    bool IsInBox(int32_t w, int32_t h) const;
    // Edge neighbours only: a diagonal neighbour or the cell itself is not connected.
    bool IsConnect(const ZCoordinate& co) const;
    // The centre of the cell in board units.
    Vec2 ToMapPosition() const;
    std::string ToString() const;
    int32_t GetHashCode() const;

    // The signs of the offset from co1 to co2 as direction flags; NONE for the same cell.
    static ZDirection MakeDirection(const ZCoordinate& co1, const ZCoordinate& co2);

    friend bool operator==(const ZCoordinate& a, const ZCoordinate& b) = default;

    int32_t x = 0;
    int32_t y = 0;
};

// Cell arithmetic. Inline, as the rules step between cells in every walk over a board; the results are made by copy,
// without a call to the constructor.

// The neighbour in one of the eight directions; the cell itself for any other flags.
inline ZCoordinate operator+(const ZCoordinate& co, ZDirection dir) {
    ZCoordinate moved = co;
    switch (dir) {
    case ZDirection::LEFT: --moved.x; break;
    case ZDirection::RIGHT: ++moved.x; break;
    case ZDirection::TOP: ++moved.y; break;
    case ZDirection::BOTTOM: --moved.y; break;
    case ZDirection::LEFT_TOP:
        --moved.x;
        ++moved.y;
        break;
    case ZDirection::RIGHT_TOP:
        ++moved.x;
        ++moved.y;
        break;
    case ZDirection::LEFT_BOTTOM:
        --moved.x;
        --moved.y;
        break;
    case ZDirection::RIGHT_BOTTOM:
        ++moved.x;
        --moved.y;
        break;
    default: break;
    }
    return moved;
}

inline ZCoordinate operator+(const ZCoordinate& co1, const ZCoordinate& co2) {
    ZCoordinate sum = co1;
    sum.x += co2.x;
    sum.y += co2.y;
    return sum;
}

inline ZCoordinate operator-(const ZCoordinate& l, const ZCoordinate& r) {
    ZCoordinate difference = l;
    difference.x -= r.x;
    difference.y -= r.y;
    return difference;
}

inline ZCoordinate operator*(const ZCoordinate& co1, int32_t s) {
    ZCoordinate product = co1;
    product.x *= s;
    product.y *= s;
    return product;
}

template <>
struct std::hash<ZCoordinate> {
    size_t operator()(const ZCoordinate& co) const { return static_cast<uint32_t>(co.GetHashCode()); }
};

// Direction flags combine: the low nibble is horizontal, the high nibble vertical.
inline bool HasDirection(ZDirection set, ZDirection flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}
inline ZDirection operator|(ZDirection a, ZDirection b) {
    return static_cast<ZDirection>(static_cast<int>(a) | static_cast<int>(b));
}

// A fixed-size grid of values; positions off the grid read as the fill value and ignore writes.
template <class T>
class ZMapUtil {
public:
    ZMapUtil() = default;
    ZMapUtil(int32_t w, int32_t h, T initValue)
        : _cells(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), initValue),
          _width(std::max(w, 0)),
          _height(std::max(h, 0)),
          _initValue(initValue) {}

    int32_t width() const { return _width; }
    int32_t height() const { return _height; }
    // The fill value given at construction stays what off-grid positions read.
    void Clear(T v) { std::fill(_cells.begin(), _cells.end(), v); }
    bool IsInMap(int32_t x, int32_t y) const { return x >= 0 && x < _width && y >= 0 && y < _height; }
    T Get(int32_t x, int32_t y) const { return At(x, y); }
    // The same without a copy, for hot loops over grids of shared pieces.
    const T& At(int32_t x, int32_t y) const { return IsInMap(x, y) ? _cells[Index(x, y)] : _initValue; }
    void Set(int32_t x, int32_t y, T v) {
        if (IsInMap(x, y))
            _cells[Index(x, y)] = v;
    }

private:
    size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(_height) + static_cast<size_t>(y);
    }

    std::vector<T> _cells;
    int32_t _width = 0;
    int32_t _height = 0;
    T _initValue{};
};
