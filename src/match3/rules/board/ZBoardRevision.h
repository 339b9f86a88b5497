#pragma once

#include <array>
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

// Counts, apart, the pieces that became another kind in place: what a cell holding one would work its states out to
// changes without the cell's knowing.
inline thread_local uint64_t kindsChanged = 1;

inline void KindChanged() {
    ++kindsChanged;
}

// Keeps, apart, the last positions at which a cell's pieces or frozen state, or a piece's kind or its matching or
// falling mark, changed, on any board of this thread, and counts them all: a search that keeps what it read of each
// cell can read again only the cells named since it last looked, as long as no more than `keptPositions` came in
// between and the layout (which cells stand where) stands still. A position on another board only costs a read.
inline constexpr uint64_t keptPositions = 256;

struct Position {
    int32_t x = 0;
    int32_t y = 0;
};

inline thread_local std::array<Position, keptPositions> positionsChanged{};
inline thread_local uint64_t positionsNamed = 0;

inline void PositionChanged(int32_t x, int32_t y) {
    positionsChanged[positionsNamed % keptPositions] = {x, y};
    ++positionsNamed;
}

} // namespace ZBoardRevision
