#pragma once
// A two-dimensional array of flags indexed [x, y], fixed in size at creation: the rules keep
// which lines are drawn in two of these.
#include <cstddef>
#include <cstdint>
#include <vector>

class BoolGrid {
public:
    BoolGrid() = default;
    BoolGrid(int32_t width, int32_t height)
        : width(width < 0 ? 0 : width), height(height < 0 ? 0 : height),
          cells(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), 0) {}

    [[nodiscard]] int32_t Width() const { return width; }
    [[nodiscard]] int32_t Height() const { return height; }
    [[nodiscard]] bool Contains(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // Callers check Contains first; indexes outside the grid are not looked at.
    [[nodiscard]] bool Get(int32_t x, int32_t y) const { return cells[Index(x, y)] != 0; }
    void Set(int32_t x, int32_t y, bool value) { cells[Index(x, y)] = value ? 1 : 0; }

private:
    [[nodiscard]] size_t Index(int32_t x, int32_t y) const {
        return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y);
    }

    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint8_t> cells;  // not vector<bool>: plain bytes are faster to read and copy
};
