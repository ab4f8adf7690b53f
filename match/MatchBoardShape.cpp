/*
 * Checks that line and box grids fit a square board and that coordinates lie on it. The grid
 * checks return an empty string for a fit and otherwise the first problem found, as text.
 * CheckGrids and CheckBoxes look at a grid's shape alone; the For variants run them first and then
 * compare with a known box count, relying on the columns being equal by then.
 */
#include "match/MatchBoardShape.h"

namespace {

// The grid's column count when every column has the same length, -1 otherwise.
template <typename Grid>
int64_t RowLength(const Grid& grid) {
    // Must come first, since front() on an empty grid is undefined.
    if (grid.empty()) return 0;
    const size_t length = grid.front().size();
    for (const auto& column : grid) {
        if (column.size() != length) return -1;
    }
    return static_cast<int64_t>(length);
}

std::string Size(const char* name, size_t outer, int64_t inner) {
    return std::string(name) + " is " + std::to_string(outer) + " by " + std::to_string(inner);
}

}  // namespace

namespace MatchBoardShape {

bool LineInside(int32_t boxCount, bool horizontal, int32_t x, int32_t y) {
    if (x < 0 || y < 0) return false;
    // Lines run one further across their own direction: with 4 boxes, horizontal (3, 4) is inside
    // and (4, 3) is not; for vertical lines it is the reverse.
    return horizontal ? (x < boxCount && y <= boxCount) : (x <= boxCount && y < boxCount);
}

bool BoxInside(int32_t boxCount, int32_t x, int32_t y) { return x >= 0 && y >= 0 && x < boxCount && y < boxCount; }

std::string CheckGrids(const LineDataGrid& horizontal, const LineDataGrid& vertical) {
    const int64_t h = RowLength(horizontal);
    const int64_t v = RowLength(vertical);
    if (h < 0) return "horizontal_lines has columns of different lengths";
    if (v < 0) return "vertical_lines has columns of different lengths";
    // Two empty grids pass here, but CheckGridsFor still refuses them for a board with boxes.
    if (horizontal.empty() && vertical.empty()) return {};
    // A board of N boxes: horizontal N by N + 1, vertical N + 1 by N.
    const auto n = static_cast<int64_t>(horizontal.size());
    // For 4 boxes: horizontal 4 by 5, vertical 5 by 4.
    if (n == 0 || h != n + 1 || static_cast<int64_t>(vertical.size()) != n + 1 || v != n) {
        return Size("horizontal_lines", horizontal.size(), h) + " and " + Size("vertical_lines", vertical.size(), v) +
               ": not one square board";
    }
    return {};
}

std::string CheckBoxes(const BoxDataGrid& boxes) {
    const int64_t length = RowLength(boxes);
    if (length < 0) return "boxes has columns of different lengths";
    if (length != static_cast<int64_t>(boxes.size())) return Size("boxes", boxes.size(), length) + ": not square";
    return {};
}

std::string CheckGridsFor(int32_t boxCount, const LineDataGrid& horizontal, const LineDataGrid& vertical) {
    if (auto why = CheckGrids(horizontal, vertical); !why.empty()) return why;
    // Comparing one dimension is enough, as CheckGrids has tied the other three to it.
    if (static_cast<int64_t>(horizontal.size()) != boxCount) {
        return Size("horizontal_lines", horizontal.size(), RowLength(horizontal)) + " on a board of " +
               std::to_string(boxCount) + " boxes";
    }
    return {};
}

std::string CheckBoxesFor(int32_t boxCount, const BoxDataGrid& boxes) {
    if (auto why = CheckBoxes(boxes); !why.empty()) return why;
    // A grid smaller than the board is accepted, such as 2 by 2 on a board of 4 boxes.
    if (static_cast<int64_t>(boxes.size()) > boxCount) {
        return Size("boxes", boxes.size(), RowLength(boxes)) + " on a board of " + std::to_string(boxCount) + " boxes";
    }
    for (const auto& column : boxes) {
        for (const auto& box : column) {
            // The box's own x and y are tested, not its place in the grid, so a small grid can
            // still name a box off the board.
            if (!BoxInside(boxCount, box.x, box.y)) {
                return "box (" + std::to_string(box.x) + ", " + std::to_string(box.y) + ") is off the board of " +
                       std::to_string(boxCount) + " boxes";
            }
        }
    }
    return {};
}

}  // namespace MatchBoardShape
