/*
 * Answers bounds, adjacency, position and direction questions from a cell's column and row alone;
 * no method here changes a coordinate.
 */
#include "match3/rules/board/ZCoordinate.h"

#include "match3/rules/ZEraseDefine.h"

#include <fmt/format.h>

const ZCoordinate ZCoordinate::zero{0, 0};
const ZCoordinate ZCoordinate::invalid{-1, -1};

ZCoordinate::ZCoordinate(int32_t x, int32_t y) : x(x), y(y) {}

// A zero or negative size contains no cell.
bool ZCoordinate::IsInBox(int32_t w, int32_t h) const {
    return x >= 0 && x < w && y >= 0 && y < h;
}

bool ZCoordinate::IsConnect(const ZCoordinate& co) const {
    if (x == co.x)
        return std::abs(y - co.y) == 1;
    if (y == co.y)
        return std::abs(x - co.x) == 1;
    return false;
}

Vec2 ZCoordinate::ToMapPosition() const {
    const float cell = static_cast<float>(ZEraseDefine::CELL_SIZE);
    // The half shifts from the cell's corner to its centre: column 2 lies 2.5 cells along.
    return {(static_cast<float>(x) + 0.5f) * cell, (static_cast<float>(y) + 0.5f) * cell};
}

std::string ZCoordinate::ToString() const {
    return fmt::format("<{0},{1}>", x, y);
}

int32_t ZCoordinate::GetHashCode() const {
    // <3,5> gives 3 * 1024 + 5 = 3077. A y outside 0 to 1023 overlaps x's bits, so different cells
    // may share a hash.
    return static_cast<int32_t>(static_cast<uint32_t>(y) | (static_cast<uint32_t>(x) << 10));
}

ZDirection ZCoordinate::MakeDirection(const ZCoordinate& co1, const ZCoordinate& co2) {
    const ZCoordinate d = co2 - co1;
    ZDirection dir = ZDirection::NONE;
    if (d.y < 0)
        dir = ZDirection::BOTTOM;
    else if (d.y > 0)
        dir = ZDirection::TOP;
    // Added to the vertical flag: <2,2> to <5,1> gives BOTTOM with RIGHT.
    if (d.x < 0)
        dir = dir | ZDirection::LEFT;
    else if (d.x > 0)
        dir = dir | ZDirection::RIGHT;
    return dir;
}
