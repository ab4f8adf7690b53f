#include "board/HintBoard.h"

namespace detail {

void HintBoard::Resize(int32_t perRow, int32_t perColumn) {
    if (perRow == dotsPerRow && perColumn == dotsPerColumn) return;
    dotsPerRow = perRow;
    dotsPerColumn = perColumn;
    const int32_t boxesPerColumn = perColumn - 1;
    const auto boxIndex = [boxesPerColumn](int32_t x, int32_t y) { return x * boxesPerColumn + y; };
    const int32_t horizontalCount = (perRow - 1) * perColumn;
    const auto verticalIndex = [&](int32_t x, int32_t y) { return horizontalCount + x * (perColumn - 1) + y; };

    lines.clear();
    lineBoxes.clear();
    // Each line's boxes in the order the box test looks at them.
    for (int32_t x = 0; x < perRow - 1; ++x) {
        for (int32_t y = 0; y < perColumn; ++y) {
            lines.emplace_back(true, x, y);
            lineBoxes.push_back({y < perColumn - 1 ? boxIndex(x, y) : NoBox, y > 0 ? boxIndex(x, y - 1) : NoBox});
        }
    }
    for (int32_t x = 0; x < perRow; ++x) {
        for (int32_t y = 0; y < perColumn - 1; ++y) {
            lines.emplace_back(false, x, y);
            lineBoxes.push_back({x > 0 ? boxIndex(x - 1, y) : NoBox, x < perRow - 1 ? boxIndex(x, y) : NoBox});
        }
    }
    boxSides.assign(static_cast<size_t>((perRow - 1) * boxesPerColumn), {});
    for (int32_t x = 0; x < perRow - 1; ++x) {
        for (int32_t y = 0; y < boxesPerColumn; ++y) {
            const int32_t bottom = x * perColumn + y;
            boxSides[static_cast<size_t>(boxIndex(x, y))] = {bottom, bottom + 1, verticalIndex(x, y),
                                                             verticalIndex(x + 1, y)};
        }
    }
    free.assign(lines.size(), 0);
    degree.assign(boxSides.size(), 0);
    scratchOpen.assign(lines.size(), 0);
    scratchDegree.assign(boxSides.size(), 0);
    scratchStack.reserve(boxSides.size());
}

void HintBoard::Load(const LineDataGrid& horizontal, const LineDataGrid& vertical) {
    size_t line = 0;
    for (const auto& column : horizontal) {
        for (const auto& cell : column) free[line++] = cell.is_connected ? 0 : 1;
    }
    for (const auto& column : vertical) {
        for (const auto& cell : column) free[line++] = cell.is_connected ? 0 : 1;
    }
    freeCount = 0;
    for (uint8_t f : free) freeCount += f;
    for (size_t box = 0; box < boxSides.size(); ++box) {
        uint8_t drawn = 0;
        for (int32_t side : boxSides[box]) drawn += free[static_cast<size_t>(side)] ^ 1;
        degree[box] = drawn;
    }
}

int HintBoard::ClosingCount(int line) const {
    int count = 0;
    for (int32_t box : lineBoxes[static_cast<size_t>(line)]) {
        if (box != NoBox && degree[static_cast<size_t>(box)] == 3) ++count;
    }
    return count;
}

bool HintBoard::GivesAway(int line) const {
    for (int32_t box : lineBoxes[static_cast<size_t>(line)]) {
        if (box != NoBox && degree[static_cast<size_t>(box)] == 2) return true;
    }
    return false;
}

int HintBoard::TakeOnScratch(int line) {
    scratchOpen[static_cast<size_t>(line)] = 0;
    int completed = 0;
    for (int32_t box : lineBoxes[static_cast<size_t>(line)]) {
        if (box == NoBox) continue;
        uint8_t& drawn = scratchDegree[static_cast<size_t>(box)];
        ++drawn;
        if (drawn == 4) {
            ++completed;
        } else if (drawn == 3) {
            scratchStack.push_back(box);
        }
    }
    return completed;
}

int HintBoard::GiveAwayCount(int line) {
    scratchOpen = free;
    scratchDegree = degree;
    scratchStack.clear();
    // The candidate itself closes nothing here (no box has three sides), so only the boxes it
    // opens up for the opponent are followed.
    (void)TakeOnScratch(line);
    int taken = 0;
    // The set of boxes an opponent can end up taking does not depend on the order in which the
    // three-sided boxes are closed, so following them depth-first counts the same boxes as
    // rescanning every line after each find.
    while (!scratchStack.empty()) {
        const int32_t box = scratchStack.back();
        scratchStack.pop_back();
        if (scratchDegree[static_cast<size_t>(box)] != 3) continue;  // closed from its other side meanwhile
        for (int32_t side : boxSides[static_cast<size_t>(box)]) {
            if (scratchOpen[static_cast<size_t>(side)] != 0) {
                taken += TakeOnScratch(side);
                break;
            }
        }
    }
    return taken;
}

}  // namespace detail
