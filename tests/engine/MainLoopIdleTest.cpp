// How the loop spends the time between frames on its network pumps (real clock).
#include <gtest/gtest.h>

#include "engine/MainLoop.h"

namespace {

struct CountingPump {
    bool busy = false;
    int calls = 0;
    int waits = 0;  // calls that were offered idle time
    LoopHook hook;

    void Install(MainLoop& loop) {
        hook = loop.AddNetworkPump([this](double maxWait) {
            ++calls;
            if (maxWait > 0) ++waits;
            return busy;
        });
    }
};

// With nothing under way anywhere the loop sleeps to the next frame at once instead of handing
// out slices that every pump returns from at once.
TEST(MainLoopIdle, PumpsWithNothingUnderWayAreOfferedTheIdleTimeOncePerFrame) {
    MainLoop loop;
    loop.SetTargetFrameRate(30);
    CountingPump first, second;
    first.Install(loop);
    second.Install(loop);
    loop.RunFrame();  // the first frame sets the pace
    first.calls = first.waits = second.calls = second.waits = 0;
    for (int frame = 0; frame < 3; ++frame) loop.RunFrame();
    EXPECT_EQ(first.waits, 3);
    EXPECT_EQ(second.waits, 3);
    EXPECT_EQ(first.calls, 6);  // and once in each frame's network phase
}

// A busy pump beside an idle one is offered slices until the frame is due (the idle one returns
// from its own slices at once, leaving the time to the busy one).
TEST(MainLoopIdle, ABusyPumpKeepsTheIdleTimeInSlices) {
    MainLoop loop;
    loop.SetTargetFrameRate(30);
    CountingPump idle, busy;
    busy.busy = true;
    idle.Install(loop);
    busy.Install(loop);
    loop.RunFrame();
    idle.waits = busy.waits = 0;
    loop.RunFrame();
    EXPECT_GT(busy.waits, 1);
    EXPECT_EQ(idle.waits, busy.waits);
}

}  // namespace
