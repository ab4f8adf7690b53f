#pragma once
// The hint engine's algorithm read literally: every request lists the free lines as new
// objects, keeps its maps as insertion-ordered lists, and for each candidate runs thirty sweeps
// over all free lines, restarting a sweep after every find and looking each side up in the list
// of assumed lines. It is slow on purpose; tests and the benchmark compare the game's engine
// against it.
#include <vector>

#include "board/LineData.h"
#include "board/LineModel.h"

struct LiteralHint {
    LineModel line;
    // Set when the line was drawn at random among several safe lines: all of them.
    std::vector<LineModel> randomAmong;
};

class LiteralHintProcessor {
public:
    void SetData(LineDataGrid horizontal, LineDataGrid vertical);
    [[nodiscard]] LiteralHint GetHint();

private:
    using CountMap = std::vector<std::pair<LineModel, int>>;  // keeps insertion order

    [[nodiscard]] bool IsDrawn(bool horizontal, int x, int y, const std::vector<LineModel>& assumed) const;
    [[nodiscard]] std::pair<bool, int> ClosingCount(const LineModel& line, const std::vector<LineModel>& assumed) const;
    [[nodiscard]] std::pair<std::vector<LineModel>, CountMap> GiveAwayAnalysis(std::vector<LineModel> freeLines) const;

    LineDataGrid horizontal_lines;
    LineDataGrid vertical_lines;
};
