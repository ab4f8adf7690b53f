/*
 * Asks which box colliders lie under a point and in what order they answer. Box puts an object
 * with a collider into the fixture's scene, and Hits joins the names found with commas, so one
 * string comparison checks both membership and order. The queries take a point and no scene;
 * whether a box answers depends on its own transform, size and enabled state.
 */
#include "engine/world/Physics2D.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/Scene.h"

namespace {
class Physics2DTest : public ::testing::Test {
protected:
    // The size is in the object's own units; scale and turn (degrees about z) come on top, so the
    // area covered in the world combines the three.
    BoxCollider2D& Box(const char* name, Vector3 position, Vector2 size, Vector3 scale = {1, 1, 1}, float turn = 0) {
        auto& object = scene.CreateObject(name);
        object.SetLocalPosition(position);
        object.SetLocalScale(scale);
        object.SetLocalEulerAngles({0, 0, turn});
        auto& box = object.AddComponent<BoxCollider2D>();
        box.size = size;
        return box;
    }
    std::string Hits(Vector2 point) {
        std::string names;
        // With no hit the loop does not run and the string stays empty, which is how the cases
        // spell "nothing there".
        for (auto* hit : Physics2D::OverlapPointAll(point)) {
            if (!names.empty()) names += ",";
            names += hit->GetGameObject().Name();
        }
        return names;
    }

    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
};
}  // namespace

TEST_F(Physics2DTest, HitsComeNearestFirstThenSmallestThenNewest) {
    // The board's case: a line target reaching under the dots at its ends.
    Box("line", {0.5f, 0, 0}, {1, 0.5f});
    Box("dot", {0, 0, 0}, {0.4f, 0.4f});
    Box("older twin", {3, 0, 0}, {1, 1});
    Box("newer twin", {3, 0, 0}, {1, 1});
    Box("far", {6, 0, 1}, {0.1f, 0.1f});
    Box("near", {6, 0, -1}, {2, 2});
    struct Case {
        const char* name;
        Vector2 point;
        std::string hits;
    };
    const Case cases[] = {
        {"the small dot wins over the line under it", {0.1f, 0.1f}, "dot,line"},
        {"the middle of the line is the line's", {0.5f, 0.2f}, "line"},
        {"of two equal boxes the one enabled last", {3, 0}, "newer twin,older twin"},
        {"nearer the camera beats smaller", {6, 0}, "near,far"},
        {"edges belong to the box", {3.5f, 0.5f}, "newer twin,older twin"},
        {"nothing there", {10, 10}, ""},
    };
    // At (0.1, 0.1) both boxes are hit, and the dot's area of 0.16 beats the line's 0.5. At (6, 0)
    // the order turns round: "near" covers 4 against 0.01, but its z of -1 comes before 1.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Hits(c.point), c.hits);
    }
    EXPECT_EQ(Physics2D::OverlapPoint({0.1f, 0.1f})->GetGameObject().Name(), "dot");
}

TEST_F(Physics2DTest, TheBoxTurnsAndScalesWithItsObject) {
    Box("turned", {0, 0, 0}, {2, 0.2f}, {1, 1, 1}, 90);  // long along y now
    Box("scaled", {10, 0, 0}, {1, 1}, {3, 1, 1});
    Box("flat", {20, 0, 0}, {1, 1}, {0, 1, 1});
    // After the quarter turn the box spans -0.1 to 0.1 in x and -1 to 1 in y. The scaled one is 3
    // wide around x = 10, so it reaches 11.5.
    EXPECT_EQ(Hits({0, 0.9f}), "turned");
    EXPECT_EQ(Hits({0.9f, 0}), "");
    EXPECT_EQ(Hits({11.4f, 0}), "scaled");
    EXPECT_EQ(Hits({20, 0}), "") << "a box scaled to nothing covers nothing";
}

TEST_F(Physics2DTest, DisabledCollidersAndInactiveObjectsDoNotAnswer) {
    auto& dot = Box("dot", {0, 0, 0}, {1, 1});
    auto& other = Box("other", {0, 0, 0}, {2, 2});
    dot.SetEnabled(false);
    EXPECT_EQ(Hits({0, 0}), "other");
    other.GetGameObject().SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // The other object is still inactive, so the dot answers alone once its collider is back.
    dot.SetEnabled(true);
    EXPECT_EQ(Hits({0, 0}), "dot");
}
