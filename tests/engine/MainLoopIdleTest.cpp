// How the loop spends the time between frames on its network pumps.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/MainLoop.h"
#include "engine/Task.h"

namespace {

// A clock the loop takes for a real one (it hands the idle time to the pumps in slices) whose
// waits end at once: time passes only where the test says, so nothing waits on the real clock.
class SleeplessClock final : public Clock {
public:
    double Now() const override { return now; }
    void WaitUntil(double time) override {
        if (time > now) now = time;
    }
    bool IsVirtual() const override { return false; }
    void Advance(double seconds) { now += seconds; }

private:
    double now = 0;
};

MainLoop SleeplessLoop(SleeplessClock*& clock) {
    auto owned = std::make_unique<SleeplessClock>();
    clock = owned.get();
    return MainLoop(std::move(owned));
}

struct CountingPump {
    bool busy = false;
    int calls = 0;
    int waits = 0;  // calls that were offered idle time
    LoopHook hook;

    // A busy pump spends the time it is offered waiting for its sockets, as a poll would.
    void Install(MainLoop& loop, SleeplessClock& clock) {
        hook = loop.AddNetworkPump([this, &clock](double maxWait) {
            ++calls;
            if (maxWait > 0) ++waits;
            if (busy) clock.Advance(maxWait);
            return busy;
        });
    }
};

// With nothing under way anywhere the loop sleeps to the next frame at once instead of handing
// out slices that every pump returns from at once.
TEST(MainLoopIdle, PumpsWithNothingUnderWayAreOfferedTheIdleTimeOncePerFrame) {
    SleeplessClock* clock = nullptr;
    MainLoop loop = SleeplessLoop(clock);
    loop.SetTargetFrameRate(30);
    CountingPump first, second;
    first.Install(loop, *clock);
    second.Install(loop, *clock);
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
    SleeplessClock* clock = nullptr;
    MainLoop loop = SleeplessLoop(clock);
    loop.SetTargetFrameRate(30);
    CountingPump idle, busy;
    busy.busy = true;
    idle.Install(loop, *clock);
    busy.Install(loop, *clock);
    loop.RunFrame();
    idle.waits = busy.waits = 0;
    loop.RunFrame();
    EXPECT_GT(busy.waits, 1);
    EXPECT_EQ(idle.waits, busy.waits);
}

// A pump that only listens (an open line with nothing asked on it) gets no wait while another
// pump awaits a reply: the one whose reply is coming waits, the listener is looked at between
// its waits. With nothing awaited the listener shares the slices again.
TEST(MainLoopIdle, APumpThatOnlyListensWaitsNotWhileAnotherAwaitsAReply) {
    SleeplessClock* clock = nullptr;
    MainLoop loop = SleeplessLoop(clock);
    loop.SetTargetFrameRate(30);
    struct Counts {
        int calls = 0, waits = 0;
    } listener, requester;
    bool awaiting = true;
    const auto count = [&clock](Counts& counts, double maxWait) {
        ++counts.calls;
        if (maxWait > 0) ++counts.waits;
        clock->Advance(maxWait);
        return true;
    };
    LoopHook listening = loop.AddNetworkPump([&](double wait) { return count(listener, wait); }, [] { return false; });
    LoopHook requesting = loop.AddNetworkPump([&](double wait) { return count(requester, wait); },
                                              [&] { return awaiting; });
    loop.RunFrame();
    listener = requester = {};
    loop.RunFrame();
    EXPECT_GT(requester.waits, 1);
    EXPECT_EQ(listener.waits, 0);
    EXPECT_EQ(listener.calls, requester.calls);  // looked at in every turn all the same

    awaiting = false;
    listener = requester = {};
    loop.RunFrame();
    EXPECT_GT(listener.waits, 1);
    EXPECT_EQ(listener.waits, requester.waits);
}

// A reply that arrives in the idle time after a frame and is handed on through Post (as an
// asset load is) goes on there and then, not a frame later; work posted before it keeps its place.
TEST(MainLoopIdle, WorkPostedByAPumpInTheIdleTimeRunsBeforeTheNextFrame) {
    MainLoop loop(std::make_unique<VirtualClock>());
    std::vector<std::string> order;
    TaskCompletionSource<int> reply;
    bool replied = false, drawn = false;
    LoopHook pump = loop.AddNetworkPump([&](double) {
        // Answers in the idle call, the one after the frame's draw.
        if (drawn && !replied) {
            replied = true;
            reply.TrySetResult(7);
        }
        return !replied;
    });
    LoopHook input = loop.AddHook(LoopPhase::Input, [&] { order.push_back("input " + std::to_string(loop.FrameCount())); });
    LoopHook draw = loop.AddHook(LoopPhase::Draw, [&] {
        drawn = true;
        if (loop.FrameCount() == 1) loop.Post([&] { order.push_back("posted in draw"); });
    });
    // The coroutine's lambda outlives it: a temporary lambda's captures would go before it resumes.
    auto body = [&]() -> Task<void> {
        const int value = co_await reply.GetTask();
        loop.Post([&, value] { order.push_back("handed on " + std::to_string(value)); });
    };
    auto waiting = body();

    loop.RunFrame();
    EXPECT_EQ(order, (std::vector<std::string>{"input 1", "posted in draw", "handed on 7"}));
    EXPECT_TRUE(waiting.IsCompleted());
}

// Without a completion in the idle time, work posted after the Tasks phase waits for the next
// frame's, as before.
TEST(MainLoopIdle, WorkPostedAfterTheTasksPhaseStillWaitsForTheNextFrame) {
    MainLoop loop(std::make_unique<VirtualClock>());
    LoopHook pump = loop.AddNetworkPump([](double) { return true; });
    int ran = 0;
    uint64_t ranInFrame = 0;
    LoopHook draw = loop.AddHook(LoopPhase::Draw, [&] {
        if (loop.FrameCount() == 1) loop.Post([&] {
            ++ran;
            ranInFrame = loop.FrameCount();
        });
    });
    loop.RunFrame();
    EXPECT_EQ(ran, 0);
    loop.RunFrame();
    EXPECT_EQ(ran, 1);
    EXPECT_EQ(ranInFrame, 2u);
}

}  // namespace
