#pragma once
// The board size in dots: xVerticesCount dots per row, yVerticesCount per column.
#include <cstdint>

struct PemtarConfig {
    int32_t xVerticesCount = 3;
    int32_t yVerticesCount = 3;

    PemtarConfig() = default;
    PemtarConfig(int32_t xVerticesCount, int32_t yVerticesCount)
        : xVerticesCount(xVerticesCount), yVerticesCount(yVerticesCount) {}

    [[nodiscard]] int32_t BoxCount() const { return (xVerticesCount - 1) * (yVerticesCount - 1); }
    friend bool operator==(const PemtarConfig&, const PemtarConfig&) = default;
};
