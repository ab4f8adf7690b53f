// What changed between two frames' draw lists: the areas a window paints again.
#include "engine/render/DrawListDamage.h"

#include "engine/render/FillGeometry.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

DrawSolidRect Box(float x, float y, float size = 10) { return DrawSolidRect{{x, y, size, size}, Color::White()}; }

// Labels measured as their rect: enough for the areas' arithmetic.
DrawRect RectOf(const DrawText& text) { return text.rect; }

// Shared edges count as inside, so a rect holds itself.
bool Holds(const DrawRect& outer, const DrawRect& inner) {
    return outer.x <= inner.x && outer.y <= inner.y && outer.Right() >= inner.Right() && outer.Bottom() >= inner.Bottom();
}

TEST(DrawListDamageTest, TheAreasHoldEveryChangedCommandBeforeAndAfter) {
    struct Case {
        std::string name;
        std::vector<DrawCommand> before, after;
        std::vector<DrawRect> areas;
    };
    const DrawText label{"نوبت شما", {}, Color::White(), {300, 900, 480, 120}};
    DrawText pulsed = label;
    pulsed.rect = {294, 894, 492, 132};
    // Commands are compared by their place in the list, and each changed pair gives the union of
    // its old and new bounds. The moved box covers x 50 to 60 before and 60 to 70 after, hence 50
    // to 70. The line's bounds reach its width of 4 beyond its ends on every side: y -4 to 4
    // before and 2 to 10 after give a height of 14. The two touching boxes share the edge x = 10,
    // which is enough to join them.
    const std::vector<Case> cases = {
        {"the same picture", {Box(0, 0), Box(50, 50)}, {Box(0, 0), Box(50, 50)}, {}},
        {"a box moved", {Box(0, 0), Box(50, 50)}, {Box(0, 0), Box(60, 50)}, {{50, 50, 20, 10}}},
        {"two changes far apart stay apart",
         {Box(0, 0), Box(500, 500)},
         {Box(0, 5), Box(500, 505)},
         {{0, 0, 10, 15}, {500, 500, 10, 15}}},
        {"changes that touch are one area", {Box(0, 0), Box(10, 0)}, {Box(0, 2), Box(10, 2)}, {{0, 0, 20, 12}}},
        {"a label that grows", {label}, {pulsed}, {{294, 894, 492, 132}}},
        {"a line, with its width", {DrawLine{{0, 0}, {100, 0}, 4}}, {DrawLine{{0, 6}, {100, 6}, 4}}, {{-4, -4, 108, 14}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList shown, next;
        for (const auto& command : c.before) std::visit([&](const auto& x) { shown.Add(x); }, command);
        for (const auto& command : c.after) std::visit([&](const auto& x) { next.Add(x); }, command);
        const auto areas = ChangedAreas(shown, next, RectOf);
        // An empty list of areas means nothing to paint, while no value at all means the whole
        // picture must be painted. The two must not be confused.
        ASSERT_TRUE(areas.has_value());
        EXPECT_EQ(*areas, c.areas);
    }
}

// Labels the backend finds to draw the same picture change nothing; any other change to a label,
// or a label that draws another picture, still counts.
TEST(DrawListDamageTest, LabelsThatDrawTheSamePictureChangeNothing) {
    const DrawText label{"نوبت شما", {.fontSize = 64}, Color::White(), {300, 900, 480, 120}};
    DrawText pulsed = label;
    // 64.3 rounds to 64 like the first label's size, so the callback below calls the pictures the
    // same although the commands differ.
    pulsed.style.fontSize = 64.3f;
    DrawText other = label;
    other.text = "نوبت آبی";
    // Same picture while the font size rounds to the same whole size.
    const SameTextPictureFn samePicture = [](const DrawText& a, const DrawText& b) {
        return a.text == b.text && std::lround(a.style.fontSize) == std::lround(b.style.fontSize);
    };
    DrawList shown, pulsedList, otherList;
    shown.Add(label);
    shown.Add(Box(0, 0));
    pulsedList.Add(pulsed);
    pulsedList.Add(Box(0, 0));
    otherList.Add(other);
    otherList.Add(Box(0, 0));
    EXPECT_EQ(ChangedAreas(shown, pulsedList, RectOf, 4, samePicture), std::vector<DrawRect>{});
    // The box is equal in both lists, so the label's rect alone is left as the area.
    EXPECT_EQ(ChangedAreas(shown, otherList, RectOf, 4, samePicture), std::vector<DrawRect>{label.rect});
    // Without the callback the commands themselves decide, and the small difference in font size
    // counts as a change.
    EXPECT_EQ(ChangedAreas(shown, pulsedList, RectOf), std::vector<DrawRect>{label.rect})
        << "without the backend's answer";
}

TEST(DrawListDamageTest, TheWholePictureWhenTheListsDoNotLineUpOrAClipChanges) {
    struct Case {
        std::string name;
        std::function<void(DrawList&)> change;
    };
    const std::vector<Case> cases = {
        {"one more command", [](DrawList& list) { list.Add(Box(0, 0)); }},
        {"another background", [](DrawList& list) { list.clearColor = Color::White(); }},
        {"another canvas", [](DrawList& list) { list.canvasWidth = 720; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList shown, next;
        shown.Add(Box(0, 0));
        // Both lists start out equal, so the one change applied next is what causes the missing
        // value.
        next.Add(Box(0, 0));
        c.change(next);
        EXPECT_FALSE(ChangedAreas(shown, next, RectOf).has_value());
    }

    // The box inside the clip is the same in both lists and the counts match; only the clip's
    // height differs. A clip alters what unchanged commands show, so comparing the commands one by
    // one would miss it.
    DrawList clipped, moved;
    clipped.Add(DrawPushClip{{0, 0, 100, 100}});
    clipped.Add(Box(0, 0));
    clipped.Add(DrawPopClip{});
    moved.Add(DrawPushClip{{0, 0, 100, 200}});
    moved.Add(Box(0, 0));
    moved.Add(DrawPopClip{});
    EXPECT_FALSE(ChangedAreas(clipped, moved, RectOf).has_value()) << "a clip that changed";
}

TEST(DrawListDamageTest, PastTheLimitTheAreasBecomeOne) {
    DrawList shown, next;
    // Six boxes 100 apart each move down by 1, which makes six separate areas against a limit of
    // 4.
    for (int i = 0; i < 6; ++i) {
        shown.Add(Box(100.0f * i, 0));
        next.Add(Box(100.0f * i, 1));
    }
    const auto areas = ChangedAreas(shown, next, RectOf, 4);
    ASSERT_TRUE(areas.has_value());
    ASSERT_EQ(areas->size(), 1u);
    // The union runs from the first box's left edge to the last one's right edge, 500 + 10, and
    // from y 0 to 1 + 10.
    EXPECT_EQ(areas->front(), (DrawRect{0, 0, 510, 11}));
}

TEST(DrawListDamageTest, ATurnedSpriteIsBoundedByItsTurnedCorners) {
    DrawSprite sprite;
    sprite.dest = {100, 100, 200, 20};
    sprite.rotationDegrees = 90;
    // The unturned dest spans only y 100 to 120, so bounds taken from it would miss most of the
    // turned sprite. The rect checked below is 0.1 smaller on each side to leave room for float
    // rounding.
    const DrawRect bounds = CommandBounds(sprite, RectOf);
    // Turned a quarter about its centre (200, 110): 20 wide and 200 high, either way round.
    EXPECT_TRUE(Holds(bounds, {190.1f, 10.1f, 19.8f, 199.8f}));
    sprite.pivot = {0, 0};
    sprite.rotationDegrees = 30;
    const DrawRect turned = CommandBounds(sprite, RectOf);
    EXPECT_TRUE(Holds(turned, {100, 100, 1, 1})) << "the pivot stays";
    // A box around a turned rect is never smaller than the rect itself. Here it is about 183 by
    // 117 against 200 by 20.
    EXPECT_GE(turned.width * turned.height, 200.0f * 20.0f);
}

// A timer ring that runs out a little changes the thin sector between its two edges: the area
// holds every point of the ring whose side of the edge changed, and is far smaller than the ring
// but where the sector passes a corner or starts from nothing. Anything else that changes with
// the fill takes the whole ring.
TEST(DrawListDamageTest, ARadialFillThatRunsOnChangesTheSectorBetweenItsEdges) {
    struct Case {
        std::string name;
        DrawFill before, after;
        float largestShare;  // of the ring's area
    };
    // Each pair moves the fill by one or two hundredths. An eighth of a turn, 0.125, lies between
    // 0.12 and 0.13 and is where the edge crosses a corner of the square. The box around that
    // sector then reaches from the centre to the corner, about a quarter of the ring, so this case
    // is allowed a larger share.
    const std::vector<Case> cases = {
        {"near the top, anticlockwise", {FillMethod::Radial360, 0.98f, 2, false}, {FillMethod::Radial360, 0.97f, 2, false}, 0.1f},
        {"past a corner, clockwise", {FillMethod::Radial360, 0.12f, 2, true}, {FillMethod::Radial360, 0.13f, 2, true}, 0.35f},
        {"from nothing", {FillMethod::Radial360, 0, 2, false}, {FillMethod::Radial360, 0.02f, 2, false}, 0.1f},
        {"growing from the right", {FillMethod::Radial360, 0.5f, 1, true}, {FillMethod::Radial360, 0.51f, 1, true}, 0.1f},
        {"to the whole", {FillMethod::Radial360, 0.99f, 0, true}, {FillMethod::Radial360, 1, 0, true}, 0.1f},
    };
    const DrawRect dest{100, 200, 220, 220};
    // Whether a point of the unit square lies in the fan of a fill.
    const auto inFan = [](const DrawFill& fill, float u, float v) {
        const std::vector<DrawPoint> fan = RadialFillFan(fill);
        // Written as i + 1 < size, not i < size - 1, because the size is unsigned and would wrap
        // round for an empty fan.
        for (size_t i = 1; i + 1 < fan.size(); ++i) {
            const DrawPoint a = fan[0], b = fan[i], c = fan[i + 1];
            // The sign of this cross product tells on which side of the line from p to q the point
            // lies.
            const auto side = [&](DrawPoint p, DrawPoint q) { return (q.x - p.x) * (v - p.y) - (q.y - p.y) * (u - p.x); };
            const float s1 = side(a, b), s2 = side(b, c), s3 = side(c, a);
            // Three equal signs mean inside. Both signs are accepted because the fan may wind
            // either way, and zero puts points on an edge inside.
            if ((s1 >= 0 && s2 >= 0 && s3 >= 0) || (s1 <= 0 && s2 <= 0 && s3 <= 0)) return true;
        }
        return false;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DrawList shown, next;
        DrawSprite ring;
        ring.image = "ring.png";
        ring.dest = dest;
        ring.color = Color(1, 0.77f, 0.19f);
        ring.fill = c.before;
        shown.Add(ring);
        ring.fill = c.after;
        next.Add(ring);
        const auto areas = ChangedAreas(shown, next, RectOf);
        ASSERT_TRUE(areas.has_value());
        ASSERT_EQ(areas->size(), 1u);
        const DrawRect area = areas->front();
        // The upper bound: without it an area of the whole ring would pass the check of the points
        // below.
        EXPECT_LE(area.width * area.height, c.largestShare * dest.width * dest.height);
        for (int y = 0; y < 220; ++y) {
            for (int x = 0; x < 220; ++x) {
                // Samples the centre of each of the 220 by 220 cells of the dest, scaled to the
                // unit square in which the fan is given.
                const float u = (static_cast<float>(x) + 0.5f) / 220, v = (static_cast<float>(y) + 0.5f) / 220;
                // Cells that stay inside or outside the fan may lie in the area or not; only those
                // that changed sides must be covered, and by their full 1 by 1 extent.
                if (inFan(c.before, u, v) == inFan(c.after, u, v)) continue;
                EXPECT_TRUE(Holds(area, {dest.x + static_cast<float>(x), dest.y + static_cast<float>(y), 1, 1}))
                    << x << "," << y;
            }
        }
        // A radially filled rect the same.
        DrawList rectShown, rectNext;
        rectShown.Add(DrawSolidRect{dest, Color::White(), 0, c.before});
        rectNext.Add(DrawSolidRect{dest, Color::White(), 0, c.after});
        EXPECT_EQ(ChangedAreas(rectShown, rectNext, RectOf), areas);
        // The fill and the position now both differ from the shown ring, so the sector alone is no
        // longer enough and the old place must be covered in full.
        ring.dest.x += 1;
        DrawList movedToo;
        movedToo.Add(ring);
        const auto whole = ChangedAreas(shown, movedToo, RectOf);
        ASSERT_TRUE(whole.has_value());
        EXPECT_TRUE(Holds(whole->front(), dest));
        ring.dest = dest;
    }
}

TEST(DrawListDamageTest, ALabelWithoutAMeasureCountsAsAnywhere) {
    DrawList shown, next;
    shown.Add(DrawText{"a"});
    next.Add(DrawText{"b"});
    // An empty measure function leaves the labels' extent unknown. The answer is still a list of
    // areas, not a missing value, but its one area covers the whole reference canvas.
    const auto areas = ChangedAreas(shown, next, {});
    ASSERT_TRUE(areas.has_value());
    ASSERT_EQ(areas->size(), 1u);
    EXPECT_TRUE(Holds(areas->front(), {0, 0, DrawList::ReferenceWidth, DrawList::ReferenceHeight}));
}

}  // namespace
