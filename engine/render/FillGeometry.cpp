#include "engine/render/FillGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Where a ray from the centre at `degrees` (0 = right, 90 = down) leaves the unit square.
DrawPoint EdgePoint(double degrees) {
    const double radians = degrees * std::numbers::pi / 180.0;
    const double dx = std::cos(radians), dy = std::sin(radians);
    const double t = 0.5 / std::max(std::abs(dx), std::abs(dy));
    return {static_cast<float>(0.5 + dx * t), static_cast<float>(0.5 + dy * t)};
}

}  // namespace

DrawRect LinearFillRect(const DrawFill& fill) {
    const float amount = std::clamp(fill.amount, 0.0f, 1.0f);
    switch (fill.method) {
        case FillMethod::Horizontal:
            return fill.origin == 1 ? DrawRect{1 - amount, 0, amount, 1} : DrawRect{0, 0, amount, 1};
        case FillMethod::Vertical:
            return fill.origin == 1 ? DrawRect{0, 0, 1, amount} : DrawRect{0, 1 - amount, 1, amount};
        default:
            return {0, 0, 1, 1};
    }
}

std::vector<DrawPoint> RadialFillFan(const DrawFill& fill) {
    const float amount = std::isfinite(fill.amount) ? std::clamp(fill.amount, 0.0f, 1.0f) : 0.0f;
    if (amount <= 0) return {};
    // Origins count bottom, right, top, left; on a y-down screen those are 90, 0, 270 and 180 degrees.
    static constexpr double StartAngles[4] = {90, 0, 270, 180};
    const double start = StartAngles[std::clamp(fill.origin, 0, 3)];
    const double sweep = amount * 360.0 * (fill.clockwise ? 1 : -1);  // clockwise on screen is +

    std::vector<DrawPoint> fan{{0.5f, 0.5f}, EdgePoint(start)};
    // Corners sit at 45 + k * 90 degrees; add those the sweep passes, in order.
    const double step = fill.clockwise ? 90 : -90;
    double corner = fill.clockwise ? std::floor((start - 45) / 90) * 90 + 45 + 90 : std::ceil((start - 45) / 90) * 90 + 45 - 90;
    while (fill.clockwise ? corner < start + sweep : corner > start + sweep) {
        fan.push_back(EdgePoint(corner));
        corner += step;
    }
    fan.push_back(EdgePoint(start + sweep));
    return fan;
}
