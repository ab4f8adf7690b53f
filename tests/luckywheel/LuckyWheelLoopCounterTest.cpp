// The loop counting of a spin, and the board's landing on the virtual clock.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "engine/ui/Animator.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiAnimators.h"
#include "luckywheel/LuckyWheelLoopCounter.h"
#include "luckywheel/WheelBoard.h"
#include "tests/support/SceneDriver.h"

namespace {

using Verdict = LuckyWheelLoopCounter::Verdict;

// Runs loops until the counter lands or gives up; the prize arrives during loop `prizeAt`.
std::pair<Verdict, int> RunSpin(LuckyWheelLoopCounter& loops, std::optional<int> prizeAt) {
    // The bound of 20 lies beyond the eleventh loop, so a counter that never decides ends as a
    // turn at 20 and fails the comparison instead of hanging the test.
    for (int loop = 1; loop <= 20; ++loop) {
        // Once the prize has come it stays: the argument is true from loop `prizeAt` on, and false
        // throughout when there is no prize.
        const Verdict verdict = loops.LoopFinished(prizeAt && loop >= *prizeAt);
        if (verdict == Verdict::Land || verdict == Verdict::GiveUp) return {verdict, loop};
    }
    return {Verdict::Turn, 20};
}

}  // namespace

TEST(LuckyWheelLoopCounterTest, LandsNoEarlierThanTheFourthLoopAndGivesUpAfterTheEleventh) {
    struct Case {
        const char* name;
        std::optional<int> prizeAt;
        Verdict verdict;
        int atLoop;
    };
    // An early prize waits for the fourth loop, a later one lands in the loop it arrives in. At
    // loop 11 both outcomes are possible, and the prize wins over giving up.
    const std::vector<Case> cases = {
        {"prize during loop 1", 1, Verdict::Land, 4},
        {"prize during loop 4", 4, Verdict::Land, 4},
        {"prize during loop 9", 9, Verdict::Land, 9},
        {"prize during loop 11", 11, Verdict::Land, 11},
        {"no prize", std::nullopt, Verdict::GiveUp, 11},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuckyWheelLoopCounter loops;
        EXPECT_EQ(RunSpin(loops, c.prizeAt), std::make_pair(c.verdict, c.atLoop));
    }
}

TEST(LuckyWheelLoopCounterTest, AfterGivingUpANewSpinTurnsFourLoopsAgainAndALandingIsNotRepeated) {
    LuckyWheelLoopCounter loops;
    // No `Reset` follows the giving up, so the landing at loop 4 in the next run shows that the
    // counter cleared itself. After a landing it does need `Reset`; until then further loops are
    // ignored.
    ASSERT_EQ(RunSpin(loops, std::nullopt).first, Verdict::GiveUp);
    EXPECT_EQ(RunSpin(loops, 1), std::make_pair(Verdict::Land, 4));
    EXPECT_EQ(loops.LoopFinished(true), Verdict::Ignored) << "the landing has started";
    loops.Reset();
    EXPECT_EQ(RunSpin(loops, 1), std::make_pair(Verdict::Land, 4)) << "the next spin counts from zero";
}

TEST(LuckyWheelLoopCounterTest, TheBoardLandsOnTheAnchorAfterItsDelay) {
    SceneDriver driver(SceneDriver::Options{.render = false});
    Ui stage(driver.Stage());
    Ui wheel = stage.Child("Wheel").Size(100, 100);
    auto& animator = wheel.Add<Animator>();
    animator.controller = UiAnimators::Controller("LuckyWheel");
    auto& board = wheel.Add<WheelBoard>();
    board.animator = WeakRef(&animator);
    // One delay per anchor: anchor 2 waits 1.0 second before the landing begins.
    board.finishDelayTimes = {0.0f, 0.5f, 1.0f};
    int loopsSeen = 0;
    board.loopFinished = [&] { ++loopsSeen; };
    board.Spin();
    driver.Step(2.0);
    EXPECT_TRUE(animator.IsInState("Start"));
    // A loop lasts about 0.6 seconds, so 2 seconds hold three whole ones.
    EXPECT_GE(loopsSeen, 3) << "the start loop calls back at the end of every loop";

    board.PlayFinish(2);
    // The two steps stand around the delay: 0.9 seconds is too early, 1.1 is past it.
    driver.Step(0.9);
    EXPECT_TRUE(animator.IsInState("Start")) << "not before the anchor's delay";
    driver.Step(0.2);
    EXPECT_EQ(animator.GetInteger("Index"), 2);
    EXPECT_TRUE(animator.IsInState("Finish2"));
    driver.Step(3.0);
    // The angle may be negative or several turns on. Adding ten full turns and taking the
    // remainder brings it into 0 to 360; with eight anchors at 45 degrees each, anchor 2 is at 90.
    EXPECT_NEAR(std::fmod(animator.GetGameObject().LocalEulerAngles().z + 3600.0f, 360.0f), 90.0f, 0.5f)
        << "anchor 2 stands under the pointer";

    // The board goes back to its resting state after a delay, not at once, so the step goes a
    // little beyond it.
    board.FinishDone();
    driver.Step(WheelBoard::kResetDelay + 0.1);
    EXPECT_TRUE(animator.IsInState("Pause"));
    EXPECT_EQ(animator.GetGameObject().LocalEulerAngles().z, 0.0f);
}
