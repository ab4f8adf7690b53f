/*
 * Checks the geometry of partly filled images in a unit square with y pointing down. Linear fills
 * are compared as rects through LinearFillRect. Radial fills come back from RadialFillFan as a
 * triangle fan, which is judged by its area and by a point it must cover, so the tests do not
 * depend on how many points the fan has or where it starts.
 */
#include "engine/render/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Adds up half the cross product of each triangle that shares the first point. The absolute value
// makes the result independent of winding, and overlapping triangles would add up instead of
// cancelling out. Fewer than three points give 0, and writing the test as i + 1 keeps an empty fan
// from wrapping the unsigned size.
float FanArea(const std::vector<DrawPoint>& fan) {
    float area = 0;
    for (size_t i = 1; i + 1 < fan.size(); ++i) {
        const DrawPoint a = fan[0], b = fan[i], c = fan[i + 1];
        area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) / 2;
    }
    return area;
}

TEST(FillGeometryTest, LinearFillsKeepThePartTheOriginNames) {
    struct Case {
        std::string name;
        DrawFill fill;
        DrawRect shown;
    };
    // The last number of a fill is the origin: 0 is left or bottom, 1 is right or top. A quarter
    // from the right starts at 1 - 0.25 = 0.75, and so does a quarter from the bottom, since y
    // grows downwards. Amounts are clamped to the range 0 to 1, and without a fill method the
    // amount is ignored.
    const std::vector<Case> cases = {
        {"no fill shows everything", {FillMethod::None, 0.3f, 0}, {0, 0, 1, 1}},
        {"horizontal from the left", {FillMethod::Horizontal, 0.25f, 0}, {0, 0, 0.25f, 1}},
        {"horizontal from the right", {FillMethod::Horizontal, 0.25f, 1}, {0.75f, 0, 0.25f, 1}},
        {"vertical from the bottom (y down)", {FillMethod::Vertical, 0.25f, 0}, {0, 0.75f, 1, 0.25f}},
        {"vertical from the top", {FillMethod::Vertical, 0.25f, 1}, {0, 0, 1, 0.25f}},
        {"amount above one is full", {FillMethod::Horizontal, 3, 0}, {0, 0, 1, 1}},
        {"negative amount is empty", {FillMethod::Horizontal, -1, 0}, {0, 0, 0, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LinearFillRect(c.fill), c.shown);
    }
}

TEST(FillGeometryTest, RadialFanCoversTheAmountFromTheOriginInItsDirection) {
    struct Case {
        std::string name;
        DrawFill fill;
        DrawPoint insidePoint;  // a point the fill must cover, away from the edges of the sweep
    };
    // For radial fills the origins are 0 bottom, 1 right, 2 top and 3 left, and the flag selects
    // clockwise. Area alone would not notice a sweep in the wrong direction, so each case also
    // names a point.
    const std::vector<Case> cases = {
        {"quarter clockwise from the top covers the top right", {FillMethod::Radial360, 0.25f, 2, true}, {0.8f, 0.2f}},
        {"quarter counter-clockwise from the top covers the top left", {FillMethod::Radial360, 0.25f, 2, false},
         {0.2f, 0.2f}},
        {"quarter clockwise from the bottom covers the bottom left", {FillMethod::Radial360, 0.25f, 0, true},
         {0.2f, 0.8f}},
        {"half clockwise from the right covers the bottom", {FillMethod::Radial360, 0.5f, 1, true}, {0.5f, 0.9f}},
        {"three quarters clockwise from the left", {FillMethod::Radial360, 0.75f, 3, true}, {0.8f, 0.2f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto fan = RadialFillFan(c.fill);
        // The whole square has area 1, so a quarter turn from the middle of an edge covers one
        // quadrant, 0.25.
        EXPECT_NEAR(FanArea(fan), c.fill.amount, 1e-4);
        // The covered point lies in one of the fan's triangles.
        bool covered = false;
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            const std::vector<DrawPoint> triangle{fan[0], fan[i], fan[i + 1]};
            // Tells by its sign on which side of the line from a to b the point lies. The point is
            // inside a triangle when all three signs agree; both windings are accepted, and a
            // point on an edge counts as covered.
            const auto sign = [&](DrawPoint a, DrawPoint b) {
                return (b.x - a.x) * (c.insidePoint.y - a.y) - (b.y - a.y) * (c.insidePoint.x - a.x);
            };
            const float s1 = sign(triangle[0], triangle[1]), s2 = sign(triangle[1], triangle[2]),
                        s3 = sign(triangle[2], triangle[0]);
            covered = covered || (s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0);
        }
        EXPECT_TRUE(covered);
    }
}

// Nothing to draw is an empty fan, for zero as well as for NaN, which no ordinary comparison would
// clamp. Amounts above one cover the square once: 7 gives area 1.
TEST(FillGeometryTest, RadialFanEnds) {
    EXPECT_TRUE(RadialFillFan({FillMethod::Radial360, 0, 0, true}).empty());
    EXPECT_TRUE(RadialFillFan({FillMethod::Radial360, NAN, 0, true}).empty());
    EXPECT_NEAR(FanArea(RadialFillFan({FillMethod::Radial360, 1, 0, true})), 1, 1e-4);
    EXPECT_NEAR(FanArea(RadialFillFan({FillMethod::Radial360, 7, 2, false})), 1, 1e-4);
    // An origin out of range is clamped rather than read past the table.
    EXPECT_NEAR(FanArea(RadialFillFan({FillMethod::Radial360, 0.5f, 9, true})), 0.5f, 1e-4);
}

}  // namespace
