#pragma once

#include "schema/records/Common.h"

#include <cstdint>

// Counts, over every board of this thread, the cells whose object is a piece that leaves the board once it rests there
// (a collection piece or a diamond), for which the look after every drop step searches. While none stands anywhere,
// that look finds nothing. The count may run high, never low: a cell let go with such a piece in it still counts, and a
// piece of more than one cell that turns into or out of one leaves the count unknown for the rest of the run.
namespace ZBoardCensus {

inline thread_local int64_t leavingPieces = 0;
inline thread_local bool unknown = false;

inline bool Leaves(Common::ZElementGroup group) {
    return group == Common::ZElementGroup::COLLECTION || group == Common::ZElementGroup::DIAMOND;
}

inline bool NoneLeaving() {
    return leavingPieces == 0 && !unknown;
}

} // namespace ZBoardCensus
