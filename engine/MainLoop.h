#pragma once
// The one main loop of the process. A frame runs, in order:
//   Input -> Network -> Tasks (timers, posted work, polled waits) -> Tweens -> Update
//   (every-frame callbacks) -> Destroy (deferred destroys) -> Draw -> end-of-frame work
// and then spends the time left until the next frame in the network pumps (real clock) or
// jumps to the next frame's time (virtual clock). Work that the pumps' completions post in
// that time runs there and then, not in the next frame. What that work changes on screen is
// drawn by the next frame, which comes early when the work asks for it (RequestEarlyFrame).
//
// Game time is scaled by TimeScale and capped per frame; real time is neither.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/Clock.h"

class MainLoop;

namespace detail {
struct LoopImpl;
}

// Keeps a hook registered with the loop; removes it when destroyed. Safe to outlive the loop.
class LoopHook {
public:
    LoopHook() = default;
    LoopHook(std::weak_ptr<detail::LoopImpl> loop, uint64_t id) : loop(std::move(loop)), id(id) {}
    LoopHook(LoopHook&& other) noexcept { *this = std::move(other); }
    LoopHook& operator=(LoopHook&& other) noexcept;
    LoopHook(const LoopHook&) = delete;
    LoopHook& operator=(const LoopHook&) = delete;
    ~LoopHook() { Reset(); }
    void Reset();
    explicit operator bool() const { return id != 0; }

private:
    std::weak_ptr<detail::LoopImpl> loop;
    uint64_t id = 0;
};

enum class LoopPhase { Input, Network, Tasks, Tweens, Update, Destroy, Draw, EndOfFrame };

enum class TimeKind { Game, Real };

class MainLoop {
public:
    explicit MainLoop(std::unique_ptr<Clock> clock = nullptr);  // null: SystemClock
    ~MainLoop();
    MainLoop(const MainLoop&) = delete;
    MainLoop& operator=(const MainLoop&) = delete;

    // The loop constructed last and still alive; null when there is none.
    static MainLoop* Current();
    static MainLoop& Require();  // Current(), or throws std::logic_error

    // --- frames
    void RunFrame();
    // Runs frames until Quit() (or maxFrames frames when >= 0); returns the exit code.
    int Run(int64_t maxFrames = -1);
    // Runs frames until done() is true or maxFrames pass; returns done().
    bool RunUntil(const std::function<bool()>& done, int64_t maxFrames = 100000);
    void Quit(int exitCode = 0);
    bool QuitRequested() const;

    // --- time
    double Time() const;               // game time since the first frame
    double DeltaTime() const;          // game time of this frame
    double UnscaledTime() const;       // real time since the first frame
    double UnscaledDeltaTime() const;  // real time of this frame
    uint64_t FrameCount() const;       // frames started so far
    double TimeScale() const;
    void SetTimeScale(double scale);
    int TargetFrameRate() const;
    void SetTargetFrameRate(int framesPerSecond);  // <= 0: no frame pacing
    double MaximumDeltaTime() const;
    void SetMaximumDeltaTime(double seconds);
    // Asks for the next frame as soon as the loop may run it rather than at its paced time, for
    // a change made after this frame's draw that should be seen at once (a screen opened by a
    // reply in the idle time). The early frame starts no sooner than kMinimumFrameGap after the
    // one before began, never straight after another early frame, and the pace counts again from
    // it, so the rate stays at most the target's. A request made before this frame's draw is
    // served by that draw. Without frame pacing, frames never wait anyway.
    void RequestEarlyFrame();
    static constexpr double kMinimumFrameGap = 0.004;
    Clock& GetClock();
    double TimeOf(TimeKind kind) const { return kind == TimeKind::Game ? Time() : UnscaledTime(); }

    // --- hooks: called in their phase, in order of registration.
    [[nodiscard]] LoopHook AddHook(LoopPhase phase, std::function<void()> callback);
    // A network pump is called in the Network phase with 0 and, on a real clock, with the idle
    // time left before the next frame (it may block that long waiting for its sockets). It
    // returns whether it has anything under way: while none has, the loop sleeps to the next
    // frame instead of handing out slices of its idle time.
    // `awaited`, when given, tells whether what is under way includes something the game waits
    // for (a request's reply, a connection being made) and not only a line kept open for what
    // the other side may say. While some pump has something awaited, only the pumps that may
    // (those without `awaited` too) wait in the idle time; the others are looked at between
    // their waits without waiting, so a reply that is in is not held behind a wait on a line
    // that has nothing to come.
    [[nodiscard]] LoopHook AddNetworkPump(std::function<bool(double maxWaitSeconds)> pump,
                                          std::function<bool()> awaited = {});

    // --- scheduling (what the task awaiters stand on)
    // Runs once in the next Tasks phase (this frame's if it has not run yet), or straight after
    // the network pump whose completion posted it, in the idle time after a frame.
    void Post(std::function<void()> work);
    // Runs once in the first Tasks phase whose time (of `kind`) is at least now + delay.
    // Returns an id for CancelTimer.
    uint64_t Schedule(double delaySeconds, TimeKind kind, std::function<void()> work);
    void CancelTimer(uint64_t id);
    // Called every Tasks phase until it returns true.
    void Poll(std::function<bool()> poll);
    // Runs once after this frame's Draw (or the next frame's, when called after it).
    void AtEndOfFrame(std::function<void()> work);
    // Runs once at the start of the next frame's Tasks phase, never in this frame.
    void AtNextFrame(std::function<void()> work);

    // Work waiting in the scheduler (timers, posted and polled work); for tests.
    size_t PendingWork() const;

private:
    std::shared_ptr<detail::LoopImpl> impl;
};
