#pragma once
// Where a board of N boxes a side keeps its lines and boxes, and the checks that hold what a
// match message names to that board before anything is indexed with it. Each check gives the
// reason it failed, or an empty text.
#include <cstdint>
#include <string>

#include "match/MatchMessages.h"

namespace MatchBoardShape {

// Horizontal (x, y) for x < N, y <= N; vertical (x, y) for x <= N, y < N.
[[nodiscard]] bool LineInside(int32_t boxCount, bool horizontal, int32_t x, int32_t y);
[[nodiscard]] bool BoxInside(int32_t boxCount, int32_t x, int32_t y);

// Both grids rectangular and of one board of some size (either may be empty when both are).
[[nodiscard]] std::string CheckGrids(const LineDataGrid& horizontal, const LineDataGrid& vertical);
// A box grid rectangular and square.
[[nodiscard]] std::string CheckBoxes(const BoxDataGrid& boxes);
// The grids of exactly this board: horizontal [N][N + 1], vertical [N + 1][N].
[[nodiscard]] std::string CheckGridsFor(int32_t boxCount, const LineDataGrid& horizontal,
                                        const LineDataGrid& vertical);
// A box grid of at most this board whose every box names a box of the board.
[[nodiscard]] std::string CheckBoxesFor(int32_t boxCount, const BoxDataGrid& boxes);

}  // namespace MatchBoardShape
