#pragma once

#include <cstdint>

// Counts the changes made to boards, their cells and their pieces on this thread. A search that reads a board and
// changes nothing can tell from it that its last answer still holds. Every change to what cells hold, their blocks
// and drop delays, and the pieces' state values (but their search marks), kinds and queued moves counts.
namespace ZBoardRevision {

inline thread_local uint64_t current = 1;

inline void Changed() {
    ++current;
}

// Counts, apart, the changes to which positions have cells and which cells let pieces fall through them: the few
// changes that the drop states follow from.
inline thread_local uint64_t layout = 1;

inline void LayoutChanged() {
    ++layout;
}

// Counts, apart, the pieces that began to fall (their FALLING value set from 0) and the moves queued for the view: a
// search that keeps the falling pieces itself can tell from them whether it has seen each of those happen.
inline thread_local uint64_t fallsBegun = 0;
inline thread_local uint64_t movesQueued = 0;

inline void FallBegun() {
    ++fallsBegun;
}

inline void MoveQueued() {
    ++movesQueued;
}

} // namespace ZBoardRevision
