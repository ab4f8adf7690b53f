#pragma once
// Where the board's dots sit in the world: dot (x, y) is cellSize * (x, y) from the origin.
#include "engine/Vector2.h"
#include "engine/Vector3.h"

class Grid {
public:
    Grid(float cellSize, const Vector3& origin) : cellSize(cellSize), origin(origin.x, origin.y, 0) {}

    [[nodiscard]] Vector2 GetWorldPosition(int x, int y) const {
        return GetWorldPosition(static_cast<float>(x), static_cast<float>(y));
    }
    [[nodiscard]] Vector2 GetWorldPosition(float x, float y) const {
        return {origin.x + cellSize * x, origin.y + cellSize * y};
    }

    [[nodiscard]] float CellSize() const { return cellSize; }
    [[nodiscard]] const Vector3& Origin() const { return origin; }

private:
    float cellSize;
    Vector3 origin;  // its depth is always 0
};
