#pragma once

#include "schema/records/Common.h"

#include <algorithm>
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

// Counts, over every board of this thread and by column, the cells in which no piece stands (no centre element from
// layer 1 down to the object layer), for which the drop step looks. A column with none on any board, as most columns
// are on most beats of a fall (whose pieces stand in the cells they fall to), gives the drop step nothing to move.
// Columns from the last counted one on share its count.
inline constexpr int32_t countedColumns = 32;
inline thread_local std::array<int64_t, countedColumns> emptyCells{};

inline int64_t& EmptyCellsOfColumn(int32_t x) {
    return emptyCells[static_cast<size_t>(std::clamp(x, 0, countedColumns - 1))];
}

} // namespace ZBoardCensus
