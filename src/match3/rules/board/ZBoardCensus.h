#pragma once

#include "schema/records/Common.h"

#include <array>
#include <cstdint>

// Counts, over every board of this thread, the cells whose object is a piece that leaves the board once it rests there
// (a collection piece or a diamond), for which the look after every drop step searches, and those whose object is an
// energy bomb, for which every plain piece erased searches. While none stands anywhere, those looks find nothing. The
// counts may run high, never low: a cell let go with such a piece in it still counts, and a piece of more than one cell
// that turns into or out of one leaves the counts unknown for the rest of the run.
namespace ZBoardCensus {

inline thread_local int64_t leavingPieces = 0;
inline thread_local int64_t energyBombs = 0;
inline thread_local bool unknown = false;

inline bool Leaves(Common::ZElementGroup group) {
    return group == Common::ZElementGroup::COLLECTION || group == Common::ZElementGroup::DIAMOND;
}

// Whether a cell's object of this family is counted.
inline bool Counted(Common::ZElementGroup group) {
    return Leaves(group) || group == Common::ZElementGroup::ENERGY_BOMB;
}

// Counts a cell's object of this family in (by 1) or out (by -1).
inline void Count(Common::ZElementGroup group, int64_t by) {
    if (Leaves(group))
        leavingPieces += by;
    else if (group == Common::ZElementGroup::ENERGY_BOMB)
        energyBombs += by;
}

inline bool NoneLeaving() {
    return leavingPieces == 0 && !unknown;
}

inline bool NoEnergyBombs() {
    return energyBombs == 0 && !unknown;
}

// Counts, over every board of this thread and by position, the cells in which no piece stands (no centre element from
// layer 1 down to the object layer), for which the drop step looks. A position with none on any board, as most are on
// most beats of a fall (whose pieces stand in the cells they fall to), gives the drop step nothing to move. Columns and
// rows from the last counted one on share its count. Each row also keeps, as bits, the columns whose count there is
// not 0, so that the drop step goes from one such cell to the next.
inline constexpr int32_t countedColumns = 32;
inline constexpr int32_t countedRows = 32;
inline thread_local std::array<std::array<int64_t, countedColumns>, countedRows> emptyCells{};
inline thread_local std::array<uint32_t, countedRows> emptyColumnsOfRow{};

// Written out rather than through std::clamp, which the game's code calls rather than inlines, as the drop step asks
// at nearly every cell it visits.
inline int32_t CountedColumn(int32_t x) {
    return x < 0 ? 0 : x < countedColumns ? x : countedColumns - 1;
}

inline int32_t CountedRow(int32_t y) {
    return y < 0 ? 0 : y < countedRows ? y : countedRows - 1;
}

// Counts a cell at (x, y) emptied (by 1) or filled (by -1).
inline void CountEmptyCell(int32_t x, int32_t y, int64_t by) {
    const auto column = static_cast<size_t>(CountedColumn(x));
    const auto row = static_cast<size_t>(CountedRow(y));
    int64_t& count = emptyCells[row][column];
    count += by;
    const uint32_t bit = 1u << column;
    emptyColumnsOfRow[row] = count != 0 ? emptyColumnsOfRow[row] | bit : emptyColumnsOfRow[row] & ~bit;
}

// The first column from x on (x itself included) of row y at which a cell may lack a piece on some board, or -1 where
// there is none; from the last counted column on, x itself while that column's count is not 0.
inline int32_t NextEmptyColumn(int32_t x, int32_t y) {
    const int32_t from = CountedColumn(x);
    const uint32_t later = emptyColumnsOfRow[static_cast<size_t>(CountedRow(y))] & (~0u << from);
    if (later == 0)
        return -1;
    const int32_t next = __builtin_ctz(later);
    return next > from ? next : x;
}

} // namespace ZBoardCensus
