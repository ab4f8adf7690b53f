/*
 * Checks when coroutine tasks resume, how cancellation reaches them and what becomes of their
 * frames, on loops whose virtual clock puts each wait on a known frame. A task runs at once up to
 * its first wait, and the loop carries it on from there. Cancellation comes in two forms: the
 * token given to StartOwned drops the task without resuming it, while a token handed to a wait
 * makes that wait throw inside the task. Whoever awaits a dropped task from outside gets
 * TaskCanceledError.
 */
#include "engine/Task.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Console.h"

namespace {

struct LoopFixture : ::testing::Test {
    LoopFixture() : loop(std::make_unique<VirtualClock>()) {}
    void Frames(int n) {
        for (int i = 0; i < n; ++i) loop.RunFrame();
    }
    MainLoop loop;
};

// `name` is taken by value so that it lives in the coroutine's frame across the wait; `log` is a
// pointer, so the vector must outlive the task.
Task<int> DelayedValue(double seconds, int value, std::vector<std::string>* log, std::string name) {
    co_await Delay(seconds);
    if (log) log->push_back(name);
    co_return value;
}

TEST_F(LoopFixture, DelayResumesAtItsTimeOnTheVirtualClock) {
    auto task = DelayedValue(0.5, 7, nullptr, "");
    Frames(30);  // frame 30 starts at 29/60 s
    EXPECT_FALSE(task.IsCompleted());
    // Frame 31 starts at 30/60 = 0.5 s, exactly when the delay is due, and that is enough to
    // resume.
    Frames(1);
    ASSERT_TRUE(task.IsCompleted());
    EXPECT_EQ(task.GetResult(), 7);
}

TEST_F(LoopFixture, WhenAnyGivesTheFirstAndTheOthersRunOn) {
    std::vector<std::string> log;
    std::vector<Task<int>> tasks;
    tasks.push_back(DelayedValue(1.0, 1, &log, "slow"));
    tasks.push_back(DelayedValue(0.2, 2, &log, "fast"));
    auto any = WhenAny(tasks);
    loop.RunUntil([&] { return any.IsCompleted(); });
    // The index is the task's place in the vector, not its rank in finishing.
    EXPECT_EQ(any.GetResult().index, 1u);
    EXPECT_EQ(any.GetResult().value, 2);
    EXPECT_FALSE(tasks[0].IsCompleted());
    loop.RunUntil([&] { return tasks[0].IsCompleted(); });
    EXPECT_EQ(log, (std::vector<std::string>{"fast", "slow"}));
}

TEST_F(LoopFixture, WhenAllWaitsForEveryTask) {
    std::vector<Task<int>> tasks;
    tasks.push_back(DelayedValue(0.3, 1, nullptr, ""));
    tasks.push_back(DelayedValue(0.1, 2, nullptr, ""));
    auto all = WhenAll(tasks);
    loop.RunUntil([&] { return all.IsCompleted(); });
    // Results keep the order of the tasks, though the second finished 0.2 s before the first.
    EXPECT_EQ(all.GetResult(), (std::vector<int>{1, 2}));
}

struct Owner {
    CancellationSource lifetime;
    int resumed = 0;
    bool destructed = false;
};

Task<void> OwnedWait(Owner* owner) {
    co_await Delay(1.0);
    ++owner->resumed;  // must never run once the owner is gone
}

TEST_F(LoopFixture, TaskOfADestroyedOwnerIsNeverResumed) {
    auto owner = std::make_unique<Owner>();
    auto task = StartOwned(owner->lifetime.Token(), [&] { return OwnedWait(owner.get()); });
    Frames(10);
    // Must come before the reset: the coroutine holds a raw pointer to the owner and would write
    // through it on resuming.
    owner->lifetime.Cancel();
    owner.reset();
    EXPECT_TRUE(task.IsCanceled());
    EXPECT_EQ(loop.PendingWork(), 0u);  // the timer went with the frame
    // Two seconds of frames, well past the 1 s delay, give a timer left behind the chance to fire.
    Frames(120);
}

Task<void> Child() { co_await Delay(0.5); }
Task<void> Parent(int* after) {
    co_await Child();  // the child inherits the parent's token
    ++*after;
}

TEST_F(LoopFixture, ChildrenInheritTheOwnersToken) {
    CancellationSource source;
    int after = 0;
    auto task = StartOwned(source.Token(), [&] { return Parent(&after); });
    Frames(5);
    source.Cancel();
    // The child's delay would have ended at frame 30; 65 frames in all leave it time to resume the
    // parent if the token had not reached it.
    Frames(60);
    EXPECT_EQ(after, 0);
    EXPECT_TRUE(task.IsCanceled());
}

Task<void> AwaitOwned(Task<void> owned, bool* sawCancel) {
    try {
        co_await owned;
    } catch (const TaskCanceledError&) {
        *sawCancel = true;
    }
}

TEST_F(LoopFixture, OutsideCallerOfACancelledTaskGetsTaskCanceledError) {
    CancellationSource source;
    auto owned = StartOwned(source.Token(), [] { return Child(); });
    bool sawCancel = false;
    auto outer = AwaitOwned(owned, &sawCancel);
    source.Cancel();
    // No frame runs after Cancel, so the awaiting task has to be resumed within that call. It
    // isn't under the token itself, which is why it can catch the error and end normally.
    EXPECT_TRUE(sawCancel);
    EXPECT_TRUE(outer.IsCompletedSuccessfully());
}

Task<bool> WaitFlag(bool* flag, double timeout) { co_return co_await WaitUntil([flag] { return *flag; }, timeout); }

TEST_F(LoopFixture, WaitUntilMeetsItsConditionOrTimesOut) {
    bool flag = false;
    bool never = false;
    auto met = WaitFlag(&flag, 10);
    auto timedOut = WaitFlag(&never, 0.25);
    // The flag is still false in these polls, so the wait can end in the one frame after it is
    // set. The other wait gives false after 0.25 s and doesn't throw.
    Frames(3);
    flag = true;
    Frames(1);
    ASSERT_TRUE(met.IsCompleted());
    EXPECT_TRUE(met.GetResult());
    loop.RunUntil([&] { return timedOut.IsCompleted(); });
    EXPECT_FALSE(timedOut.GetResult());
}

Task<void> Throws() {
    // Puts the throw in a later frame, when FireAndForget has returned and no caller is left to
    // receive it.
    co_await NextFrame();
    throw std::runtime_error("boom");
}

TEST_F(LoopFixture, FireAndForgetLogsAnEscapingError) {
    ConsoleCapture capture;
    FireAndForget(Throws());
    Frames(2);
    EXPECT_TRUE(capture.Contains("boom"));
}

// The token ends the wait, not the task: the coroutine is resumed with the error, catches it and
// completes successfully.
Task<void> TokenDelay(CancellationToken token, bool* canceled) {
    try {
        co_await Delay(5, token);
    } catch (const TaskCanceledError&) {
        *canceled = true;
    }
}

TEST_F(LoopFixture, AnExplicitTokenEndsAWaitWithAnError) {
    CancellationSource source;
    bool canceled = false;
    auto task = TokenDelay(source.Token(), &canceled);
    Frames(2);
    source.Cancel();
    EXPECT_TRUE(canceled);
    EXPECT_TRUE(task.IsCompletedSuccessfully());
}

Task<std::vector<int>> FrameOrder(MainLoop* loop) {
    std::vector<int> frames;
    frames.push_back(static_cast<int>(loop->FrameCount()));
    co_await NextFrame();
    frames.push_back(static_cast<int>(loop->FrameCount()));
    co_await EndOfFrame();
    frames.push_back(static_cast<int>(loop->FrameCount()));
    co_return frames;
}

TEST_F(LoopFixture, NextFrameAndEndOfFrame) {
    auto task = FrameOrder(&loop);
    Frames(3);
    ASSERT_TRUE(task.IsCompleted());
    // 0 is read in the call itself, before a frame has run. NextFrame resumes in frame 1, and
    // EndOfFrame later in that same frame.
    EXPECT_EQ(task.GetResult(), (std::vector<int>{0, 1, 1}));
}

}  // namespace

namespace {

// As a local of a coroutine it is destroyed with the frame, so the flag tells whether a suspended
// frame was freed.
struct Sentinel {
    bool* destroyed;
    ~Sentinel() { *destroyed = true; }
};

Task<void> WaitsForever(bool* destroyed, bool* resumed) {
    Sentinel sentinel{destroyed};
    co_await WaitUntil([] { return false; });
    *resumed = true;
}

Task<void> SleepsLong(bool* destroyed) {
    Sentinel sentinel{destroyed};
    co_await Delay(3600);
}

TEST(TaskTeardown, FramesWaitingOnALoopThatGoesAreDroppedNotLeaked) {
    // The flags and tasks stand outside the loop's scope, since they are written and read as the
    // loop goes and after.
    bool pollDestroyed = false, timerDestroyed = false, resumed = false;
    Task<void> polled, timed;
    {
        MainLoop loop(std::make_unique<VirtualClock>());
        polled = WaitsForever(&pollDestroyed, &resumed);
        timed = SleepsLong(&timerDestroyed);
        loop.RunFrame();
    }
    EXPECT_TRUE(pollDestroyed);
    EXPECT_TRUE(timerDestroyed);
    EXPECT_FALSE(resumed);
    EXPECT_TRUE(polled.IsCanceled());
    EXPECT_TRUE(timed.IsCanceled());
}

Task<int> AwaitResult(Task<int> task) { co_return co_await task; }

TEST(TaskTeardown, AnAbandonedCompletionSourceCancelsItsTask) {
    MainLoop loop(std::make_unique<VirtualClock>());
    Task<int> waiting;
    {
        // With both copies of the source gone, no one can set a value, so the waiting task ends as
        // cancelled without a frame being run.
        TaskCompletionSource<int> source;
        auto copy = source;
        waiting = AwaitResult(source.GetTask());
    }
    ASSERT_TRUE(waiting.IsCompleted());
    EXPECT_THROW(waiting.GetResult(), TaskCanceledError);
}

}  // namespace
