#include "engine/MainLoop.h"

#include <algorithm>
#include <map>
#include <stdexcept>
#include <utility>

#include "engine/Console.h"

namespace detail {

struct Hook {
    uint64_t id;
    LoopPhase phase;
    std::function<void()> callback;
};

struct Pump {
    uint64_t id;
    std::function<bool(double)> pump;
    std::function<bool()> awaited;  // null: what is under way is awaited
};

struct Timer {
    double due;
    uint64_t id;
    std::function<void()> work;
};

struct LoopImpl {
    std::unique_ptr<Clock> clock;
    uint64_t nextId = 1;
    std::vector<Hook> hooks;
    std::vector<Pump> pumps;

    // Timers keyed by (due time, id) so equal times run in the order they were scheduled.
    std::map<std::pair<double, uint64_t>, std::function<void()>> gameTimers, realTimers;
    std::map<uint64_t, std::pair<TimeKind, double>> timerIndex;
    std::vector<std::function<void()>> posted, nextFrame, endOfFrame;
    std::vector<std::function<bool()>> polls;
    bool drawDone = false;

    double time = 0, deltaTime = 0, unscaledTime = 0, unscaledDeltaTime = 0;
    double timeScale = 1, maximumDeltaTime = 1.0 / 3.0;
    double lastFrameStart = -1, firstFrameStart = 0, nextFrameDue = 0;
    // Frame pacing counts whole periods from an origin, so virtual time has no drift.
    double paceOrigin = 0, pacePeriod = 0;
    uint64_t paceFrames = 0;
    int targetFrameRate = 60;
    // An early frame was asked for after this frame's draw; the frame that starts now was one.
    bool earlyWanted = false, startingEarly = false, lastFrameEarly = false;
    uint64_t frameCount = 0;
    bool quit = false;
    int exitCode = 0;

    void RunHooks(LoopPhase phase) {
        // Hooks may add or remove hooks while we run: walk ids present at the start.
        std::vector<uint64_t> ids;
        for (const auto& hook : hooks) {
            if (hook.phase == phase) ids.push_back(hook.id);
        }
        for (uint64_t id : ids) {
            auto it = std::find_if(hooks.begin(), hooks.end(), [id](const Hook& h) { return h.id == id; });
            if (it == hooks.end()) continue;
            auto callback = it->callback;  // a copy: the hook may remove itself while running
            callback();
        }
    }

    // Returns whether any pump has something under way. `waitOf` gives each pump the time it
    // may wait, asked just before its turn.
    template <class WaitOf>
    bool RunPumpsWith(WaitOf waitOf) {
        std::vector<uint64_t> ids;
        for (const auto& p : pumps) ids.push_back(p.id);
        bool busy = false;
        for (uint64_t id : ids) {
            auto it = std::find_if(pumps.begin(), pumps.end(), [id](const Pump& p) { return p.id == id; });
            if (it == pumps.end()) continue;
            const double wait = waitOf(*it);
            auto pump = it->pump;
            busy = pump(wait) || busy;
        }
        return busy;
    }

    bool RunPumps(double wait) {
        return RunPumpsWith([wait](const Pump&) { return wait; });
    }

    static bool Awaits(const Pump& pump) { return pump.awaited && pump.awaited(); }

    void RunDueTimers(std::map<std::pair<double, uint64_t>, std::function<void()>>& timers, double now) {
        // A small tolerance absorbs the rounding of summed frame times (0.5 s of 1/60 s frames).
        while (!timers.empty() && timers.begin()->first.first <= now + 1e-9) {
            auto node = timers.extract(timers.begin());
            timerIndex.erase(node.key().second);
            node.mapped()();
        }
    }

    void RunPosted() {
        while (!posted.empty()) {
            auto batch = std::move(posted);
            posted.clear();
            for (auto& work : batch) work();
        }
    }

    // The pumps in the idle time after a frame. What their completions post (a reply handed on
    // to an asset load, a caller resumed through Post) runs at once, with any work still queued
    // before it, so a reply is not held until the next frame; work posted there counts as
    // something under way, so the pumps are offered the time once more.
    bool RunIdlePumps(double wait) {
        return RunIdlePumpsWith([wait](const Pump&) { return wait; });
    }

    template <class WaitOf>
    bool RunIdlePumpsWith(WaitOf waitOf) {
        const size_t queued = posted.size();
        bool busy = RunPumpsWith(waitOf);
        if (posted.size() > queued) {
            RunPosted();
            busy = true;
        }
        return busy;
    }

    void RunTasks() {
        auto carried = std::move(nextFrame);
        nextFrame.clear();
        for (auto& work : carried) work();

        RunDueTimers(gameTimers, time);
        RunDueTimers(realTimers, unscaledTime);

        // Work posted while this runs is run too (it asked for "this frame's Tasks phase").
        RunPosted();

        auto current = std::move(polls);
        polls.clear();
        std::vector<std::function<bool()>> keep;
        for (auto& poll : current) {
            if (!poll()) keep.push_back(std::move(poll));
        }
        // Polls added while polling go after the ones kept.
        keep.insert(keep.end(), std::make_move_iterator(polls.begin()), std::make_move_iterator(polls.end()));
        polls = std::move(keep);
    }

    // When the next frame starts: its paced time, or sooner when an early one is wanted.
    double FrameDue() const {
        if (!earlyWanted || lastFrameEarly) return nextFrameDue;
        return std::min(nextFrameDue, lastFrameStart + MainLoop::kMinimumFrameGap);
    }

    void WaitForFrame() {
        const double due = FrameDue();
        startingEarly = due < nextFrameDue;
        clock->WaitUntil(due);
    }

    void Idle() {
        if (targetFrameRate <= 0) {
            RunIdlePumps(0);
            return;
        }
        if (clock->IsVirtual()) {
            RunIdlePumps(0);
            WaitForFrame();
            return;
        }
        while (true) {
            // An early frame asked for by what the pumps resumed shortens the wait at once.
            double left = FrameDue() - clock->Now();
            if (left <= 0) break;
            if (pumps.empty()) break;
            // One pump may sleep the whole time; several share it in short slices, in which a
            // pump with nothing under way returns at once and leaves the time to the others.
            // While a pump awaits something, the pumps that only listen get no slice: the one
            // whose reply is coming is the one that waits for it. When none has anything,
            // nothing can arrive before the next frame.
            const bool anyAwaited = std::any_of(pumps.begin(), pumps.end(), Awaits);
            const bool single = pumps.size() == 1;
            if (!RunIdlePumpsWith([this, anyAwaited, single](const Pump& pump) {
                    if (anyAwaited && pump.awaited && !pump.awaited()) return 0.0;
                    const double rest = std::max(0.0, FrameDue() - clock->Now());
                    return single ? rest : std::min(rest, kIdleSlice);
                })) {
                break;
            }
        }
        WaitForFrame();
    }

    static constexpr double kIdleSlice = 0.001;

    void RunFrame() {
        double now = clock->Now();
        if (lastFrameStart < 0) {
            firstFrameStart = now;
            unscaledDeltaTime = 0;
        } else {
            unscaledDeltaTime = now - lastFrameStart;
        }
        lastFrameStart = now;
        unscaledTime = now - firstFrameStart;
        deltaTime = std::min(unscaledDeltaTime, maximumDeltaTime) * timeScale;
        time += deltaTime;
        ++frameCount;
        if (targetFrameRate > 0) {
            double period = 1.0 / targetFrameRate;
            double due = paceOrigin + static_cast<double>(paceFrames + 1) * period;
            if (period != pacePeriod || due < now || due > now + period || startingEarly) {
                // First frame, a new rate, a frame that ran late or an early one: count again
                // from now.
                pacePeriod = period;
                paceOrigin = now;
                paceFrames = 0;
                due = now + period;
            }
            ++paceFrames;
            nextFrameDue = due;
        }
        lastFrameEarly = std::exchange(startingEarly, false);
        drawDone = false;

        RunHooks(LoopPhase::Input);
        RunPumps(0);
        RunHooks(LoopPhase::Network);
        RunTasks();
        RunHooks(LoopPhase::Tasks);
        RunHooks(LoopPhase::Tweens);
        RunHooks(LoopPhase::Update);
        RunHooks(LoopPhase::Destroy);
        earlyWanted = false;  // this draw shows what was changed before it
        RunHooks(LoopPhase::Draw);
        drawDone = true;
        RunHooks(LoopPhase::EndOfFrame);
        while (!endOfFrame.empty()) {
            auto batch = std::move(endOfFrame);
            endOfFrame.clear();
            for (auto& work : batch) work();
        }
        Idle();
    }
};

}  // namespace detail

namespace {
MainLoop*& CurrentLoop() {
    static MainLoop* current = nullptr;
    return current;
}
}  // namespace

LoopHook& LoopHook::operator=(LoopHook&& other) noexcept {
    if (this != &other) {
        Reset();
        loop = std::move(other.loop);
        id = other.id;
        other.id = 0;
    }
    return *this;
}

void LoopHook::Reset() {
    if (auto impl = loop.lock(); impl && id != 0) {
        std::erase_if(impl->hooks, [this](const detail::Hook& h) { return h.id == id; });
        std::erase_if(impl->pumps, [this](const detail::Pump& p) { return p.id == id; });
    }
    loop.reset();
    id = 0;
}

MainLoop::MainLoop(std::unique_ptr<Clock> clock) : impl(std::make_shared<detail::LoopImpl>()) {
    impl->clock = clock ? std::move(clock) : std::make_unique<SystemClock>();
    impl->nextFrameDue = impl->clock->Now();
    CurrentLoop() = this;
}

MainLoop::~MainLoop() {
    if (CurrentLoop() == this) CurrentLoop() = nullptr;
    // Scheduled work may hold coroutine frames; drop it while the loop still exists so their
    // destructors see a consistent loop.
    auto timers = std::move(impl->gameTimers);
    auto realTimers = std::move(impl->realTimers);
    auto posted = std::move(impl->posted);
    auto next = std::move(impl->nextFrame);
    auto end = std::move(impl->endOfFrame);
    auto polls = std::move(impl->polls);
    // Last in, so first to go: a network pump's owner learns here that nothing will pump it again.
    auto pumps = std::move(impl->pumps);
}

MainLoop* MainLoop::Current() { return CurrentLoop(); }

MainLoop& MainLoop::Require() {
    if (!CurrentLoop()) throw std::logic_error("no main loop: create a MainLoop before awaiting time or frames");
    return *CurrentLoop();
}

void MainLoop::RunFrame() {
    MainLoop* previous = CurrentLoop();
    CurrentLoop() = this;
    impl->RunFrame();
    CurrentLoop() = previous ? previous : this;
}

int MainLoop::Run(int64_t maxFrames) {
    for (int64_t frame = 0; !impl->quit && (maxFrames < 0 || frame < maxFrames); ++frame) RunFrame();
    return impl->exitCode;
}

bool MainLoop::RunUntil(const std::function<bool()>& done, int64_t maxFrames) {
    for (int64_t frame = 0; frame < maxFrames; ++frame) {
        if (done()) return true;
        RunFrame();
    }
    return done();
}

void MainLoop::Quit(int exitCode) {
    impl->quit = true;
    impl->exitCode = exitCode;
}

bool MainLoop::QuitRequested() const { return impl->quit; }
double MainLoop::Time() const { return impl->time; }
double MainLoop::DeltaTime() const { return impl->deltaTime; }
double MainLoop::UnscaledTime() const { return impl->unscaledTime; }
double MainLoop::UnscaledDeltaTime() const { return impl->unscaledDeltaTime; }
uint64_t MainLoop::FrameCount() const { return impl->frameCount; }
double MainLoop::TimeScale() const { return impl->timeScale; }
void MainLoop::SetTimeScale(double scale) { impl->timeScale = std::max(0.0, scale); }
int MainLoop::TargetFrameRate() const { return impl->targetFrameRate; }
void MainLoop::SetTargetFrameRate(int framesPerSecond) { impl->targetFrameRate = framesPerSecond; }
double MainLoop::MaximumDeltaTime() const { return impl->maximumDeltaTime; }
void MainLoop::SetMaximumDeltaTime(double seconds) { impl->maximumDeltaTime = seconds; }
void MainLoop::RequestEarlyFrame() { impl->earlyWanted = true; }
Clock& MainLoop::GetClock() { return *impl->clock; }

LoopHook MainLoop::AddHook(LoopPhase phase, std::function<void()> callback) {
    uint64_t id = impl->nextId++;
    impl->hooks.push_back({id, phase, std::move(callback)});
    return LoopHook(impl, id);
}

LoopHook MainLoop::AddNetworkPump(std::function<bool(double)> pump, std::function<bool()> awaited) {
    uint64_t id = impl->nextId++;
    impl->pumps.push_back({id, std::move(pump), std::move(awaited)});
    return LoopHook(impl, id);
}

void MainLoop::Post(std::function<void()> work) { impl->posted.push_back(std::move(work)); }

uint64_t MainLoop::Schedule(double delaySeconds, TimeKind kind, std::function<void()> work) {
    uint64_t id = impl->nextId++;
    double due = TimeOf(kind) + std::max(0.0, delaySeconds);
    auto& timers = kind == TimeKind::Game ? impl->gameTimers : impl->realTimers;
    timers.emplace(std::make_pair(due, id), std::move(work));
    impl->timerIndex.emplace(id, std::make_pair(kind, due));
    return id;
}

void MainLoop::CancelTimer(uint64_t id) {
    auto it = impl->timerIndex.find(id);
    if (it == impl->timerIndex.end()) return;
    auto& timers = it->second.first == TimeKind::Game ? impl->gameTimers : impl->realTimers;
    auto node = timers.extract(std::make_pair(it->second.second, id));
    impl->timerIndex.erase(it);
    // `node` (and the work it holds) is destroyed here, after the maps are consistent again.
}

void MainLoop::Poll(std::function<bool()> poll) { impl->polls.push_back(std::move(poll)); }

void MainLoop::AtEndOfFrame(std::function<void()> work) {
    if (impl->drawDone) {
        // Draw of this frame is over: the next frame's end.
        impl->nextFrame.push_back([this, w = std::move(work)]() mutable { AtEndOfFrame(std::move(w)); });
        return;
    }
    impl->endOfFrame.push_back(std::move(work));
}

void MainLoop::AtNextFrame(std::function<void()> work) { impl->nextFrame.push_back(std::move(work)); }

size_t MainLoop::PendingWork() const {
    return impl->gameTimers.size() + impl->realTimers.size() + impl->posted.size() + impl->polls.size() +
           impl->nextFrame.size() + impl->endOfFrame.size();
}
