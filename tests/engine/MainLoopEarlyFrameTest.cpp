// Frames asked for early: a change made between frames drawn before the frame's paced time.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/MainLoop.h"

namespace {

constexpr double kPeriod = 1.0 / 60;
constexpr double kGap = MainLoop::kMinimumFrameGap;

struct EarlyFrameWorld {
    MainLoop loop{std::make_unique<VirtualClock>()};
    // Asks for an early frame from the idle time after the draw of the frames listed (by FrameCount).
    std::vector<uint64_t> askAfter;
    LoopHook pump = loop.AddNetworkPump([this](double) {
        for (uint64_t frame : askAfter) {
            if (frame == drawn && asked < frame) {
                asked = frame;
                loop.RequestEarlyFrame();
            }
        }
        return true;
    });
    uint64_t asked = 0, drawn = 0;
    std::vector<double> starts;
    LoopHook input = loop.AddHook(LoopPhase::Input, [this] { starts.push_back(loop.GetClock().Now()); });
    LoopHook draw = loop.AddHook(LoopPhase::Draw, [this] { drawn = loop.FrameCount(); });

    // The time between each frame's start and the next one's.
    std::vector<double> Gaps() const {
        std::vector<double> gaps;
        for (size_t i = 1; i < starts.size(); ++i) gaps.push_back(starts[i] - starts[i - 1]);
        return gaps;
    }
};

void ExpectGaps(const std::vector<double>& gaps, const std::vector<double>& expected) {
    ASSERT_EQ(gaps.size(), expected.size());
    for (size_t i = 0; i < gaps.size(); ++i) EXPECT_NEAR(gaps[i], expected[i], 1e-9) << "gap " << i;
}

// A reply handled in the idle time that asks for a frame has it after the shortest gap, not at
// the paced time; the pace then counts again from the early frame.
TEST(MainLoopEarlyFrame, AFrameAskedForBetweenFramesComesAfterTheShortestGapAndThePaceCountsFromIt) {
    EarlyFrameWorld world;
    world.askAfter = {2};
    for (int frame = 0; frame < 5; ++frame) world.loop.RunFrame();
    ExpectGaps(world.Gaps(), {kPeriod, kGap, kPeriod, kPeriod});
}

// Asked for before the frame's draw, the change is drawn by that frame: the next one keeps its pace.
TEST(MainLoopEarlyFrame, AFrameAskedForBeforeTheDrawIsThatFrame) {
    EarlyFrameWorld world;
    LoopHook update = world.loop.AddHook(LoopPhase::Update, [&] {
        if (world.loop.FrameCount() == 2) world.loop.RequestEarlyFrame();
    });
    for (int frame = 0; frame < 4; ++frame) world.loop.RunFrame();
    ExpectGaps(world.Gaps(), {kPeriod, kPeriod, kPeriod});
}

// Asked for after every frame (a stream of replies), early frames never come two in a row: the
// frame after an early one keeps the full period, so the loop never spins.
TEST(MainLoopEarlyFrame, AskingAfterEveryFrameNeverGivesTwoEarlyFramesInARow) {
    EarlyFrameWorld world;
    for (uint64_t frame = 1; frame <= 6; ++frame) world.askAfter.push_back(frame);
    for (int frame = 0; frame < 7; ++frame) world.loop.RunFrame();
    ExpectGaps(world.Gaps(), {kGap, kPeriod, kGap, kPeriod, kGap, kPeriod});
}

// A frame that is due anyway sooner than the shortest gap (a high target rate) keeps its time.
TEST(MainLoopEarlyFrame, AFrameDueSoonerThanTheGapIsNotHeldBack) {
    EarlyFrameWorld world;
    world.loop.SetTargetFrameRate(500);
    world.askAfter = {2};
    for (int frame = 0; frame < 4; ++frame) world.loop.RunFrame();
    ExpectGaps(world.Gaps(), {1.0 / 500, 1.0 / 500, 1.0 / 500});
}

}  // namespace
