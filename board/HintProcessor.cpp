#include "board/HintProcessor.h"

#include <string>

#include "engine/Random.h"
#include "framework/extensions/GameExtensionsShuffle.h"
#include "framework/core/GlobalLogger.h"

namespace {

// The dots per row and per column that the grids describe, or {0, 0} when they are not the
// grids of a board.
std::pair<int32_t, int32_t> BoardShape(const LineDataGrid& horizontal, const LineDataGrid& vertical) {
    const size_t perRow = vertical.size();
    if (perRow < 2 || horizontal.size() != perRow - 1) return {0, 0};
    const size_t perColumn = horizontal.front().size();
    if (perColumn < 2) return {0, 0};
    for (const auto& column : horizontal) {
        if (column.size() != perColumn) return {0, 0};
    }
    for (const auto& column : vertical) {
        if (column.size() != perColumn - 1) return {0, 0};
    }
    // The shapes come from a message; a board far beyond any real one is refused as well.
    constexpr size_t MaxDots = 1024;
    if (perRow > MaxDots || perColumn > MaxDots) return {0, 0};
    return {static_cast<int32_t>(perRow), static_cast<int32_t>(perColumn)};
}

void FillFrom(LineDataGrid& target, const BoolGrid& source) {
    target.resize(static_cast<size_t>(source.Width()));
    for (int32_t x = 0; x < source.Width(); ++x) {
        auto& column = target[static_cast<size_t>(x)];
        column.resize(static_cast<size_t>(source.Height()));
        for (int32_t y = 0; y < source.Height(); ++y) {
            column[static_cast<size_t>(y)] = LineData{1, source.Get(x, y)};
        }
    }
}

}  // namespace

bool HintProcessor::SetData(LineDataGrid horizontal, LineDataGrid vertical) {
    const auto [perRow, perColumn] = BoardShape(horizontal, vertical);
    if (perRow == 0) {
        GlobalLogger::LogWarning("HintProcessor :: SetData refused grids that are not a board (" +
                                 std::to_string(horizontal.size()) + " horizontal, " +
                                 std::to_string(vertical.size()) + " vertical columns)");
        SetEmpty();
        return false;
    }
    horizontal_lines = std::move(horizontal);
    vertical_lines = std::move(vertical);
    board.Resize(perRow, perColumn);
    hasData = true;
    return true;
}

void HintProcessor::SetOfflineData(const BoolGrid& horizontal, const BoolGrid& vertical) {
    FillFrom(horizontal_lines, horizontal);
    FillFrom(vertical_lines, vertical);
    const auto [perRow, perColumn] = BoardShape(horizontal_lines, vertical_lines);
    hasData = perRow != 0;
    if (hasData) board.Resize(perRow, perColumn);
}

void HintProcessor::SetEmpty() {
    horizontal_lines.clear();
    vertical_lines.clear();
    hasData = false;
}

LineModel HintProcessor::GetHint() {
    if (!hasData) {
        GlobalLogger::LogWarning("HintProcessor :: GetHint without grids");
        return NoLine();
    }
    board.Load(horizontal_lines, vertical_lines);
    if (board.FreeCount() == 0) return NoLine();
    const int lineCount = board.LineCount();

    // Take boxes when a line closes any: the most boxes, then the first in walk order.
    int best = -1;
    int bestCount = 0;
    for (int line = 0; line < lineCount; ++line) {
        if (!board.IsFree(line)) continue;
        const int count = board.ClosingCount(line);
        if (count > bestCount) {
            best = line;
            bestCount = count;
        }
    }
    if (best >= 0) return board.Line(best);

    // Otherwise a line that hands the opponent nothing, any of them with equal chance.
    safeLines.clear();
    for (int line = 0; line < lineCount; ++line) {
        if (board.IsFree(line) && !board.GivesAway(line)) safeLines.push_back(board.Line(line));
    }
    if (safeLines.size() == 1) return safeLines.front();
    if (safeLines.size() > 1) return GameExtensions::ShuffleList(safeLines, Random::Shared()).front();

    // Otherwise the line that hands over the fewest boxes.
    int fewest = 0;
    for (int line = 0; line < lineCount; ++line) {
        if (!board.IsFree(line)) continue;
        const int count = board.GiveAwayCount(line);
        if (best < 0 || count < fewest) {
            best = line;
            fewest = count;
        }
    }
    return board.Line(best);
}
