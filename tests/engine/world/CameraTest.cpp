/*
 * Maps points between screen pixels, viewport fractions and world units through one orthographic
 * camera, in both directions. The fixture places that camera at (2, -1, -10), and single tests
 * change its position, size or enabled state before asking again. Depth counts from the camera's
 * plane along z. The last tests cover which camera Main picks and a view of size zero.
 */
#include "engine/world/Camera.h"

#include <gtest/gtest.h>

#include "engine/Scene.h"

namespace {
class CameraTest : public ::testing::Test {
protected:
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    // The lambda runs while the members are being initialised, so scene must stay declared above
    // this member.
    Camera& camera = [this]() -> Camera& {
        auto& object = scene.CreateObject("Main Camera");
        object.SetLocalPosition({2, -1, -10});
        auto& c = object.AddComponent<Camera>();
        c.orthographicSize = 8;
        return c;
    }();
};

void ExpectNear(const Vector3& actual, const Vector3& expected) {
    EXPECT_NEAR(actual.x, expected.x, 1e-3f);
    EXPECT_NEAR(actual.y, expected.y, 1e-3f);
    EXPECT_NEAR(actual.z, expected.z, 1e-3f);
}
}  // namespace

TEST_F(CameraTest, ScreenCornersAndCentreMapToTheVisibleWorld) {
    struct Case {
        const char* name;
        Vector3 screen;
        Vector3 world;
    };
    // Size 8: 16 units high, 9 wide (1080 x 1920), around (2, -1); depth 10 reaches z = 0.
    const Case cases[] = {
        {"centre", {540, 960, 10}, {2, -1, 0}},
        {"bottom-left", {0, 0, 10}, {-2.5f, -9, 0}},
        {"top-right", {1080, 1920, 10}, {6.5f, 7, 0}},
        {"a depth of 0 stays on the camera's plane", {540, 960, 0}, {2, -1, -10}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ExpectNear(camera.ScreenToWorldPoint(c.screen), c.world);
        ExpectNear(camera.WorldToScreenPoint(c.world), c.screen);
    }
}

TEST_F(CameraTest, ScreenToWorldToScreenRoundTripsAfterTheCameraMoves) {
    camera.GetGameObject().SetLocalPosition({-3.5f, 4, -10});
    camera.orthographicSize = 5.25f;
    // The last point lies outside the 1080 x 1920 screen: the mapping must not clamp, or the round
    // trip would lose it.
    for (Vector3 screen : {Vector3(13, 1700, 10), Vector3(1079, 1, 2.5f), Vector3(-40, 2000, 10)}) {
        ExpectNear(camera.WorldToScreenPoint(camera.ScreenToWorldPoint(screen)), screen);
    }
}

TEST_F(CameraTest, ViewportTopRightIsTheCornerOfTheViewAndBehindMeansNegativeDepth) {
    // Half the view is 4.5 wide and 8 high, so the corner is 2 + 4.5 = 6.5 and -1 + 8 = 7; depth
    // 0.3 gives z = -10 + 0.3 = -9.7.
    ExpectNear(camera.ViewportToWorldPoint({1, 1, 0.3f}), {6.5f, 7, -9.7f});
    EXPECT_TRUE(camera.IsBehind({0, 0, -11}));
    // A point on the camera's own plane has depth 0, which does not count as behind.
    EXPECT_FALSE(camera.IsBehind({0, 0, -10}));
    EXPECT_FALSE(camera.IsBehind({100, 100, 5})) << "outside the view is not behind";
}

TEST_F(CameraTest, MainIsTheEarliestEnabledMainCamera) {
    EXPECT_EQ(Camera::Main(), &camera);
    auto& second = scene.CreateObject("Second").AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), &camera);
    camera.SetEnabled(false);
    EXPECT_EQ(Camera::Main(), &second);
}

TEST_F(CameraTest, AZeroSizeGivesNoDivisionByZero) {
    camera.orthographicSize = 0;
    EXPECT_EQ(camera.PixelsPerUnit(), 0);
    Vector3 viewport = camera.WorldToViewportPoint({5, 5, 0});
    // Dividing by a view height of 0 would give infinity or NaN here.
    EXPECT_TRUE(std::isfinite(viewport.x) && std::isfinite(viewport.y));
}
