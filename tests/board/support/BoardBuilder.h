#pragma once
// Short spellings of lines and boards for the board tests.
#include <vector>

#include "board/GameController.h"
#include "board/LineData.h"
#include "board/LineModel.h"

inline LineModel H(int x, int y) { return LineModel(true, x, y); }
inline LineModel V(int x, int y) { return LineModel(false, x, y); }

// The line grids of a board of perRow x perColumn dots with the given lines drawn.
struct LineGrids {
    LineDataGrid horizontal;
    LineDataGrid vertical;
};

inline LineGrids MakeGrids(int perRow, int perColumn, const std::vector<LineModel>& drawn) {
    LineGrids grids{LineDataGrid(size_t(perRow - 1), std::vector<LineData>(size_t(perColumn))),
                    LineDataGrid(size_t(perRow), std::vector<LineData>(size_t(perColumn - 1)))};
    for (const auto& line : drawn) {
        auto& grid = line.horizontal ? grids.horizontal : grids.vertical;
        grid[size_t(line.x)][size_t(line.y)] = LineData{1, true};
    }
    return grids;
}

inline LineData& Cell(LineGrids& grids, const LineModel& line) {
    return (line.horizontal ? grids.horizontal : grids.vertical)[size_t(line.x)][size_t(line.y)];
}
inline bool IsDrawn(const LineGrids& grids, bool horizontal, int x, int y) {
    return (horizontal ? grids.horizontal : grids.vertical)[size_t(x)][size_t(y)].is_connected;
}
// How many sides of box (x, y) are drawn.
inline int SidesDrawn(const LineGrids& grids, int x, int y) {
    return int(IsDrawn(grids, true, x, y)) + IsDrawn(grids, true, x, y + 1) + IsDrawn(grids, false, x, y) +
           IsDrawn(grids, false, x + 1, y);
}

// Draws the lines on a game's grids, scoring nothing.
inline void DrawAll(GameController& game, const std::vector<LineModel>& lines) {
    for (const auto& line : lines) (void)game.TryAddLine(line);
}
