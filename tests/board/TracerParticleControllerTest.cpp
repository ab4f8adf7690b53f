// The hint tracer: its curve through the top of the view, its flight time, one flight at a time.
#include "board/TracerParticleController.h"

#include <gtest/gtest.h>

#include "support/BoardViewWorld.h"

namespace {

// Checks the tracer's curve as plain geometry and its flight as a matter of timing. The fixture
// fixes the frame rate and the camera, then takes the tracer out of an instantiated board
// template. The first three tests call the static curve functions without starting a flight. The
// last two start flights with PlayTailParticles, step the world, and count arrivals through the
// callbacks they pass in.
class TracerTest : public ::testing::Test {
protected:
    TracerTest() {
        world.loop.SetTargetFrameRate(BoardViewWorld::kFramesPerSecond);
        // The orthographic size is half the view's height, and the half width follows from a 9:16
        // view: 9 * 0.5625 = 5.0625. The expected x values below are built on that number.
        world.camera->orthographicSize = 9;  // the view's top-right corner at (5.0625, 9)
        world.camera->GetGameObject().SetPosition({0, 0, -10});
        GameObject* board = world.catalogue->Instantiate(BoardTemplateKeys::Board);
        tracer = board->FindDescendant("HintTracer")->GetComponent<TracerParticleController>();
    }
    BoardViewWorld world;
    TracerParticleController* tracer = nullptr;
};

TEST_F(TracerTest, TheSwingIsPulledInUntilItsFifthPointIsInView) {
    const Vector3 start{0, -8, 1}, target{0, 0, 1};
    int steps = 0;
    auto even = TracerParticleController::BuildControlPoints(*world.camera, start, target, true, 2, 0.25f, &steps);
    // From a swing point at three view widths out, k falls by a tenth seventeen times, to 0.3.
    EXPECT_EQ(steps, 17);
    // At k = 0.3 the swing point is 1.3 half widths out, about 6.58. It stays outside the view
    // itself, because only the fifth point has to come inside.
    EXPECT_NEAR(even[3].x, 5.0625f * 1.3f, 1e-3f);
    // The fifth point is a quarter of the way from the swing point to the target's x of 0: 6.58 *
    // 0.75 = 4.94, inside 5.0625. One step earlier k = 0.4 gives 7.09 * 0.75 = 5.32, still
    // outside, so the search needs the seventeenth step.
    EXPECT_NEAR(even[4].x, 5.0625f * 1.3f * 0.75f, 1e-3f);
    EXPECT_FALSE(TracerParticleController::IsPointOutOfCameraView(*world.camera, even[4]));
    EXPECT_EQ(even[0], start);
    EXPECT_EQ(even[1], start + Vector3(-3, 3, 0)) << "an even draw leaves toward the upper left";
    EXPECT_NEAR(even[2].x, -5.0625f, 1e-3f) << "and is pulled to the top-left corner";
    EXPECT_EQ(even[5], target);

    auto odd = TracerParticleController::BuildControlPoints(*world.camera, start, target, false, 2, 0.25f, &steps);
    EXPECT_EQ(steps, 17) << "the mirror image";
    EXPECT_NEAR(odd[3].x, -5.0625f * 1.3f, 1e-3f);
    EXPECT_EQ(odd[1], start + Vector3(3, 3, 0));
    EXPECT_NEAR(odd[2].x, 5.0625f, 1e-3f);
}

TEST_F(TracerTest, ATargetOutsideTheViewEndsTheSearchInsteadOfTheFrame) {
    int steps = 0;
    // A quarter of the way to x = 400 adds 100 to the fifth point, far beyond the edge at 5.0625.
    // Pulling the swing in cannot make up for that, so only the step limit ends the search.
    auto points = TracerParticleController::BuildControlPoints(*world.camera, {0, 0, 1}, {400, 0, 1}, true, 2, 0.25f,
                                                               &steps);
    EXPECT_EQ(steps, TracerParticleController::MaxSwingSteps);
    EXPECT_EQ(points[5], Vector3(400, 0, 1));
    EXPECT_TRUE(world.console.Contains("outside the view"));
}

TEST_F(TracerTest, TheHeadAcceleratesAlongTheCurveFromStartToTarget) {
    auto points = TracerParticleController::BuildControlPoints(*world.camera, {0, -8, 1}, {1, 2, 1}, true, 2, 0.25f);
    const Vector3 begin = TracerParticleController::PointOnCurve(points, 0);
    const Vector3 end = TracerParticleController::PointOnCurve(points, 1);
    EXPECT_NEAR(begin.x, 0, 1e-4f);
    EXPECT_NEAR(begin.y, -8, 1e-4f);
    EXPECT_NEAR(end.x, 1, 1e-4f);
    EXPECT_NEAR(end.y, 2, 1e-4f);
    // The eased value at half time is about 0.29 rather than 0.5. The head is slow at first and
    // covers most of the curve in the second half.
    EXPECT_FLOAT_EQ(TracerParticleController::EaseInSine(0.5f), 1 - std::cos(3.14159265f / 4));
}

TEST_F(TracerTest, TheBurstAndTheArrivalComeOnTheFirstFrameAfterTheFlight) {
    int arrivals = 0;
    world.Step(0.1);
    tracer->PlayTailParticles(PlayerID::Player_Three, {0, -8, 1}, {1, 1, 1}, [&] { ++arrivals; });
    EXPECT_TRUE(tracer->IsFlying());
    // Stops two frames short of the one-second flight, so nothing may have arrived yet. The three
    // frames stepped next carry the clock one frame past its end.
    world.Step(1 - 2.0 / BoardViewWorld::kFramesPerSecond);
    EXPECT_EQ(arrivals, 0);
    EXPECT_FALSE(tracer->explosionParticle->IsPlaying());
    // The frame after t reaches 1 (a frame or two of rounding in the summed frame times).
    world.Step(3.0 / BoardViewWorld::kFramesPerSecond);
    EXPECT_EQ(arrivals, 1);
    EXPECT_TRUE(tracer->explosionParticle->IsPlaying());
    const Vector3 head = tracer->trailParticle->GetGameObject().Position();
    EXPECT_NEAR(head.x, 1, 0.05f);
    EXPECT_NEAR(head.y, 1, 0.05f);
    // The smoke of seat 3 takes the third gradient.
    EXPECT_EQ(tracer->trailSmokeParticle->colorOverLifetime.min.keys[0].color,
              tracer->minMaxGradientPlayerId[2].min.keys[0].color);
    // The flight outlasts its arrival while the effects play out. Once it is gone, the count must
    // still be one, which shows that clearing it does not call back again.
    world.Step(3.1);
    EXPECT_FALSE(tracer->HasFlight());
    EXPECT_EQ(arrivals, 1);
}

TEST_F(TracerTest, ASecondFlightCutsTheFirstOffWithoutItsArrival) {
    int first = 0, second = 0;
    world.Frame();
    tracer->PlayTailParticles(PlayerID::Player_One, {0, -8, 1}, {1, 1, 1}, [&] { ++first; });
    world.Step(0.5);
    tracer->PlayTailParticles(PlayerID::Player_Two, {0, -8, 1}, {-1, 1, 1}, [&] { ++second; });
    // Now 1.1 s after the first start but only 0.6 s after the second. A flight that kept the
    // first one's clock would already have arrived.
    world.Step(0.6);
    EXPECT_EQ(second, 0) << "the second flight takes its own full second";
    world.Step(0.5);
    // The first flight's callback is dropped for good, not held back until the second flight ends.
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

}  // namespace
