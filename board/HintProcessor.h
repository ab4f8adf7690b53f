#pragma once
// The hint and bot line chooser. Its preference: a line that closes boxes (the most boxes
// first); otherwise a line after which the opponent can close nothing, chosen at random;
// otherwise the line that hands the opponent the fewest boxes. Among equals the first line in
// walk order wins (horizontal lines before vertical ones, x then y ascending).
//
// The online match hands it the grids of a hint purchase; games on the phone copy their own
// grids in before every hint.
#include <cstdint>
#include <vector>

#include "board/BoolGrid.h"
#include "board/HintBoard.h"
#include "board/LineData.h"
#include "board/LineModel.h"

class HintProcessor {
public:
    HintProcessor() = default;

    // Takes grids as the server sent them. Grids whose shape is not that of a board (a
    // horizontal array per x but the last, a vertical one per x, every inner array as long as
    // the board is tall, or one shorter for vertical lines) are refused with a log line and
    // leave the engine without grids.
    [[nodiscard]] bool SetData(LineDataGrid horizontal, LineDataGrid vertical);
    // Copies the rules' own grids; every cell gets owner 1 and the drawn flag.
    void SetOfflineData(const BoolGrid& horizontal, const BoolGrid& vertical);
    // Drops the grids.
    void SetEmpty();

    // The best line for the seat to move. NoLine() when no line is free, and (with a log line)
    // when no grids were set.
    [[nodiscard]] LineModel GetHint();

    // The answer when there is nothing to draw: vertical (-1, -1).
    [[nodiscard]] static LineModel NoLine() { return LineModel(false, -1, -1); }

    [[nodiscard]] bool HasData() const { return hasData; }
    [[nodiscard]] const LineDataGrid& HorizontalLines() const { return horizontal_lines; }
    [[nodiscard]] const LineDataGrid& VerticalLines() const { return vertical_lines; }

private:
    LineDataGrid horizontal_lines;
    LineDataGrid vertical_lines;
    bool hasData = false;

    detail::HintBoard board;
    std::vector<LineModel> safeLines;  // kept between calls so a hint allocates nothing
};
