#pragma once
// The part of a unit square (0..1, y down) that an image fill shows, for the backends to cut
// images and rects with.
#include <vector>

#include "engine/render/DrawList.h"

// Horizontal and vertical fills: the shown part as a unit rect (the whole square for None).
[[nodiscard]] DrawRect LinearFillRect(const DrawFill& fill);

// Radial fill: a fan around the centre, as the centre followed by points on the square's edge
// in sweep order (corners included). Empty when nothing is shown.
[[nodiscard]] std::vector<DrawPoint> RadialFillFan(const DrawFill& fill);
