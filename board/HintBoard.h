#pragma once
// The hint engine's working form of a board: lines and boxes as small integers, each line's
// boxes and each box's sides worked out once per board size, and per request which lines are
// free and how many sides of each box are drawn.
//
// Lines are numbered in walk order: the horizontal lines first, then the vertical ones, x in
// the outer loop and y in the inner one, both ascending. So "first in walk order" is "lowest
// number" everywhere below.
#include <array>
#include <cstdint>
#include <vector>

#include "board/LineData.h"
#include "board/LineModel.h"

namespace detail {

class HintBoard {
public:
    // Sizes the tables for a board of `dotsPerRow` x `dotsPerColumn` dots (both at least 2);
    // does nothing when the size is unchanged.
    void Resize(int32_t dotsPerRow, int32_t dotsPerColumn);

    // Reads which lines are drawn; the grids have the shape of the board (checked by the caller).
    void Load(const LineDataGrid& horizontal, const LineDataGrid& vertical);

    [[nodiscard]] int LineCount() const { return static_cast<int>(lineBoxes.size()); }
    [[nodiscard]] int FreeCount() const { return freeCount; }
    [[nodiscard]] bool IsFree(int line) const { return free[static_cast<size_t>(line)] != 0; }
    [[nodiscard]] const LineModel& Line(int line) const { return lines[static_cast<size_t>(line)]; }

    // Boxes that drawing the free line closes now (0 to 2).
    [[nodiscard]] int ClosingCount(int line) const;
    // Whether drawing the free line lets the opponent close a box, on a board where no line
    // closes one now (no box has three sides drawn).
    [[nodiscard]] bool GivesAway(int line) const;
    // On such a board: how many boxes the opponent takes in a row after the free line is
    // drawn, drawing every line that closes a box until none does.
    [[nodiscard]] int GiveAwayCount(int line);

private:
    static constexpr int32_t NoBox = -1;

    // Draws `line` on the scratch board; returns the boxes it completes and stacks the boxes
    // it leaves with one side open.
    int TakeOnScratch(int line);

    int32_t dotsPerRow = 0;
    int32_t dotsPerColumn = 0;
    std::vector<LineModel> lines;                   // by number
    std::vector<std::array<int32_t, 2>> lineBoxes;  // the boxes beside each line, NoBox where none
    std::vector<std::array<int32_t, 4>> boxSides;   // the four lines of each box

    std::vector<uint8_t> free;     // by line
    std::vector<uint8_t> degree;   // drawn sides, by box
    int freeCount = 0;

    std::vector<uint8_t> scratchOpen;
    std::vector<uint8_t> scratchDegree;
    std::vector<int32_t> scratchStack;
};

}  // namespace detail
