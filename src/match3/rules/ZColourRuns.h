#pragma once

#include <cstdint>

// The look that every pattern needs before it can be there: a row or column of three, or a square of four, of one
// colour through a cell. The pattern searches and the bot's listing ask it for every trial swap, so it reads colours
// by plain position and is inlined where it is used.
namespace ZColourRuns {

// Whether a row or column of three, or a square of four, of the colour at (x, y) runs through (x, y); colourAt(x, y)
// gives the colour by which the piece there could join a pattern, 0 where it cannot or off the board. A row or column
// runs through the cell when its like-coloured neighbours on two opposite sides number two or more; a square when a
// like-coloured neighbour stands on each of its two sides through the cell and the corner between them is of the
// colour too. Most cells have no like-coloured neighbour, so the look ends after four reads.
template <class ColourAt>
bool RunThrough(int32_t x, int32_t y, ColourAt colourAt) {
    const int32_t c = colourAt(x, y);
    if (c == 0)
        return false;
    // Like-coloured cells in a run from the cell, at most two.
    const auto run = [&](int32_t dx, int32_t dy) {
        if (colourAt(x + dx, y + dy) != c)
            return 0;
        return colourAt(x + 2 * dx, y + 2 * dy) == c ? 2 : 1;
    };
    const int32_t left = run(-1, 0);
    const int32_t right = run(1, 0);
    if (left + right >= 2)
        return true;
    const int32_t down = run(0, -1);
    const int32_t up = run(0, 1);
    if (down + up >= 2)
        return true;
    return (down != 0 && ((left != 0 && colourAt(x - 1, y - 1) == c) || (right != 0 && colourAt(x + 1, y - 1) == c))) ||
           (up != 0 && ((left != 0 && colourAt(x - 1, y + 1) == c) || (right != 0 && colourAt(x + 1, y + 1) == c)));
}

} // namespace ZColourRuns
