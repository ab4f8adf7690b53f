/*
 * Keeps tween records in reusable slots and plays them. A new record gets an id and joins the
 * active list; Advance ticks the top-level records of that list, and a sequence plays its children
 * itself from its own time. A finished or killed record stays in its slot until Sweep frees it at
 * the end of Advance. Callbacks run in the middle of a step and may kill, complete or create
 * tweens, so Done() is tested again after them, and references into slots must stay valid while
 * slots grows.
 */
#include "engine/TweenPool.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>
#include <string>

#include "engine/Console.h"

namespace detail {

namespace {

// The low 24 bits of an id hold the slot and the bits above hold a serial number, which limits the
// pool to 16,777,216 slots.
constexpr int kSlotBits = 24;
constexpr uint32_t kMaxSlots = 1u << kSlotBits;
// Summed frame times fall short of a duration by rounding (twelve 1/60 s frames < 0.2 s).
constexpr double kTimeTolerance = 1e-9;

uint32_t SlotOf(TweenId id) { return static_cast<uint32_t>(id & (kMaxSlots - 1)); }

template <typename F>
void Guarded(const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& error) {
        Console::Write(ConsoleChannel::Exception, std::string("a tween's ") + what + " threw: " + error.what());
    }
}

// Runs a callback kept in a record. It is moved out while it runs, so it may replace itself or
// kill its tween; it goes back in place (a looping sequence runs it again) unless replaced.
void Invoke(std::function<void()>& holder, const char* what) {
    if (!holder) return;
    std::function<void()> callback = std::move(holder);
    // A moved-from std::function may still hold something, so it is cleared to make the test for a
    // replacement reliable.
    holder = nullptr;
    Guarded(what, callback);
    if (!holder) holder = std::move(callback);
}

void Resolve(std::vector<TaskCompletionSource<void>>& waiters) {
    auto ready = std::move(waiters);
    waiters.clear();
    for (auto& waiter : ready) waiter.TrySetResult();
}

}  // namespace

double TweenRecord::PlayTime() const {
    return loops < 0 ? std::numeric_limits<double>::infinity() : OnePass() * loops;
}

TweenPool::TweenPool(size_t capacity) : capacity(capacity) { SetCapacity(capacity); }

TweenPool::~TweenPool() {
    disposed = true;
    // Whoever still waits for a tween hears that it will never finish.
    std::vector<TaskCompletionSource<void>> waiting;
    for (auto& record : slots) {
        for (auto& w : record.waiters) waiting.push_back(w);
        record.waiters.clear();
    }
    for (auto& w : waiting) w.TrySetCanceled();
}

void TweenPool::SetCapacity(size_t value) {
    capacity = std::min<size_t>(value, kMaxSlots);
    std::vector<uint32_t> added;
    while (slots.size() < capacity) {
        slots.emplace_back();
        added.push_back(static_cast<uint32_t>(slots.size() - 1));
    }
    // Free slots are taken from the back: the lowest new slot goes out first.
    freeSlots.insert(freeSlots.begin(), added.rbegin(), added.rend());
    warnedFull = false;
}

size_t TweenPool::LiveCount() const {
    return static_cast<size_t>(
        std::count_if(slots.begin(), slots.end(), [](const TweenRecord& r) { return r.id != 0 && !r.Done(); }));
}

uint32_t TweenPool::Allocate() {
    // The count is taken before the new slot, so with capacity 2 the third tween warns, once until
    // the capacity is set again.
    if (slots.size() - freeSlots.size() >= capacity && !warnedFull) {
        warnedFull = true;
        Console::Warning("The tween pool is full (capacity " + std::to_string(capacity) + "): it grows");
    }
    if (!freeSlots.empty()) {
        uint32_t slot = freeSlots.back();
        freeSlots.pop_back();
        return slot;
    }
    if (slots.size() >= kMaxSlots) return kMaxSlots;
    slots.emplace_back();
    return static_cast<uint32_t>(slots.size() - 1);
}

TweenId TweenPool::Register(uint32_t slot) {
    // A fresh serial for each use of a slot makes handles to its former tween fail in Find.
    TweenId id = (++serial << kSlotBits) | slot;
    slots[slot].id = id;
    active.push_back(slot);
    return id;
}

void TweenPool::Free(uint32_t slot) {
    // Empty the slot first; what the old callbacks captured is destroyed after, when the pool is
    // consistent again (a destructor may create tweens).
    TweenRecord old = std::move(slots[slot]);
    slots[slot] = TweenRecord{};
    freeSlots.push_back(slot);
    for (const auto& child : old.children) Free(child.slot);
}

TweenId TweenPool::CreateTweener(NewTweener recipe) {
    uint32_t slot = Allocate();
    if (slot == kMaxSlots) {
        Console::Error("Tween refused: the pool holds the most tweens it can");
        return 0;
    }
    TweenRecord& r = slots[slot];
    r.channels = recipe.channels;
    std::copy(std::begin(recipe.to), std::end(recipe.to), r.to);
    std::copy(std::begin(recipe.from), std::end(recipe.from), r.from);
    r.hasFrom = recipe.hasFrom;
    // Negative and NaN durations both become 0, since max returns its first argument when the
    // comparison fails.
    r.duration = std::max(0.0, recipe.duration);
    r.read = std::move(recipe.read);
    r.write = std::move(recipe.write);
    if (recipe.target) {
        r.hasTarget = true;
        r.target = recipe.target->Lifeline();
    }
    return Register(slot);
}

TweenId TweenPool::CreateSequence(const WeakReferable* target) {
    NewTweener recipe;
    recipe.target = target;
    TweenId id = CreateTweener(std::move(recipe));
    if (TweenRecord* r = Find(id)) r->isSequence = true;
    return id;
}

TweenId TweenPool::CreateCallback(const WeakReferable* target, double delay, std::function<void()> call) {
    NewTweener recipe;
    recipe.target = target;
    // The wait is stored as the duration, not the delay: the record starts in its first tick and
    // the call runs as its OnComplete, which a later OnComplete on the handle replaces.
    recipe.duration = delay;
    TweenId id = CreateTweener(std::move(recipe));
    if (TweenRecord* r = Find(id)) r->onComplete = std::move(call);
    return id;
}

TweenRecord* TweenPool::Find(TweenId id) {
    if (id <= 0) return nullptr;
    uint32_t slot = SlotOf(id);
    if (slot >= slots.size() || slots[slot].id != id) return nullptr;
    return &slots[slot];
}

TweenRecord* TweenPool::FindActive(TweenId id) {
    TweenRecord* r = Find(id);
    return r && !r->Done() ? r : nullptr;
}

bool TweenPool::IsAncestor(uint32_t maybeAncestor, uint32_t slot) {
    for (int64_t s = slots[slot].parent; s >= 0; s = slots[static_cast<size_t>(s)].parent) {
        if (static_cast<uint32_t>(s) == maybeAncestor) return true;
    }
    return false;
}

bool TweenPool::Place(TweenId sequence, TweenId child, double at, bool join) {
    TweenRecord* seq = FindActive(sequence);
    TweenRecord* c = FindActive(child);
    auto refuse = [](const char* why) {
        Console::Error(std::string("Sequence: ") + why);
        return false;
    };
    if (!seq || !seq->isSequence) return refuse("not an active sequence");
    if (!c) return refuse("the tween to add is not active");
    if (seq->started) return refuse("a sequence that has started cannot change");
    if (c->started || c->parent >= 0) return refuse("the tween to add is already playing or in a sequence");
    uint32_t seqSlot = SlotOf(sequence), childSlot = SlotOf(child);
    // Walking up the parents catches loops of any depth: if A holds B, adding A to B is refused.
    if (childSlot == seqSlot || IsAncestor(childSlot, seqSlot)) return refuse("a sequence cannot contain itself");
    if (c->loops < 0) {
        Console::Warning("Sequence: an endless tween plays once inside a sequence");
        c->loops = 1;
    }
    if (join) at = seq->lastAt;
    else if (at < 0) at = seq->passDuration;
    // upper_bound places a child after others with the same time, so they play in the order added.
    auto place = std::upper_bound(seq->children.begin(), seq->children.end(), at,
                                  [](double t, const TweenRecord::Child& ch) { return t < ch.at; });
    seq->children.insert(place, TweenRecord::Child{at, childSlot});
    seq->lastAt = at;
    // A child at 0.5 with a 0.1 delay and 0.2 of play ends at 0.8. Its length is read only here,
    // so a nested sequence must be filled before it is placed.
    seq->passDuration = std::max(seq->passDuration, at + c->delay + c->PlayTime());
    c->parent = seqSlot;
    return true;
}

bool TweenPool::AddInterval(TweenId sequence, double seconds) {
    TweenRecord* seq = FindActive(sequence);
    if (!seq || !seq->isSequence || seq->started) {
        Console::Error("Sequence: cannot add an interval (not an active sequence, or it has started)");
        return false;
    }
    // lastAt stays put: after a 0.2 s child at 0 and a 0.2 s interval, Append places at 0.4 but
    // Join still at 0.
    seq->passDuration += std::max(0.0, seconds);
    return true;
}

// --- playing ---------------------------------------------------------------------------------

void TweenPool::Advance(double gameDelta, double realDelta) {
    advancing = true;
    size_t count = active.size();  // tweens created by callbacks start next frame
    // Indexed because a callback that creates a tween pushes onto active and may reallocate it.
    for (size_t i = 0; i < count && !disposed; ++i) {
        uint32_t slot = active[i];
        const TweenRecord& r = slots[slot];
        if (r.id == 0 || r.parent >= 0) continue;
        Tick(slot, r.realtime ? realDelta : gameDelta);
    }
    advancing = false;
    if (!disposed) Sweep();
}

void TweenPool::Tick(uint32_t slot, double delta) {
    TweenRecord& r = slots[slot];
    if (r.Done()) return;
    if (r.TargetGone()) {
        MarkKilled(slot);
        return;
    }
    if (!r.started) {
        r.delayElapsed += delta;
        if (r.delayElapsed < r.delay - kTimeTolerance) return;
        // Time beyond the delay is played at once: a 0.05 delay ticked by 0.02 starts on the third
        // tick with 0.01 to play.
        delta = std::max(0.0, r.delayElapsed - r.delay);
        Start(r);
        if (r.Done()) return;
    }
    double end = r.PlayTime();
    double next = r.position + delta;
    if (next >= end - kTimeTolerance) next = end;
    if (r.isSequence) {
        AdvanceSequence(slot, next);
    } else {
        r.position = next;
        Apply(r, next);
    }
    // A setter or child callback may have killed or completed this tween, and completing has
    // already run OnUpdate and OnComplete.
    if (r.Done()) return;
    Invoke(r.onUpdate, "OnUpdate");
    if (!r.Done() && r.position >= end) Finish(r);
}

void TweenPool::Start(TweenRecord& r) {
    // Set before any callback, so completing the tween from OnStart does not start it twice.
    r.started = true;
    if (r.read && !r.hasFrom && !r.TargetGone()) Guarded("getter", [&] { r.read(r.from); });
    // The offset is added once per record, as ResetChildren leaves started set: a start of 3 with
    // offset 2 ends at 5 in every loop of the sequence.
    if (r.relative) {
        for (int i = 0; i < r.channels; ++i) r.to[i] += r.from[i];
    }
    Invoke(r.onStart, "OnStart");
}

void TweenPool::Apply(TweenRecord& r, double position) {
    if (!r.write || r.TargetGone()) return;
    double t = 1;
    int64_t loop = 0;
    if (r.duration > 0) {
        // At the very end the division would open a loop too many: 3 loops of 0.5 at 1.5 give loop
        // 3 and t 0, the start value, instead of loop 2 and t 1.
        if (position >= r.PlayTime()) {
            loop = r.loops - 1;
        } else {
            // Position 0.7 with a duration of 0.5 is loop 1 at t 0.4, or 0.6 when yoyo mirrors it.
            loop = static_cast<int64_t>(std::floor(position / r.duration));
            t = (position - static_cast<double>(loop) * r.duration) / r.duration;
        }
    }
    if (r.loopType == LoopType::Yoyo && loop % 2 == 1) t = 1 - t;
    float eased = EaseValue(r.ease, static_cast<float>(t));
    float value[4];
    // eased may leave the range 0 to 1 (OutBack does), so the value can overshoot its end.
    for (int i = 0; i < r.channels; ++i) value[i] = r.from[i] + (r.to[i] - r.from[i]) * eased;
    Guarded("setter", [&] { r.write(value); });
}

void TweenPool::AdvanceSequence(uint32_t slot, double newPosition) {
    TweenRecord& s = slots[slot];
    double pass = s.passDuration;
    // Handled apart because an endless loop of zero-length passes would never reach newPosition
    // below.
    if (pass <= 0) {
        PlayPass(slot, 0);
        s.position = newPosition;
        return;
    }
    // Each turn plays one pass to its end before the next begins, so a long step skips no child's
    // end: going from 0.9 to 1.3 with restarting passes of 1 plays to local 1, resets the
    // children, then plays to local 0.3.
    while (!s.Done()) {
        double passStart = static_cast<double>(s.pass) * pass;
        double passEnd = passStart + pass;
        double reach = std::min(newPosition, passEnd);
        double local = reach - passStart;
        if (s.loopType == LoopType::Yoyo && s.pass % 2 == 1) {
            // Backwards: the children show their values, no callbacks run.
            for (size_t i = s.children.size(); i-- > 0;) {
                // With a pass of 1, local 0.3 stands for forward time 0.7, so a child placed at
                // 0.5 is shown at 0.2.
                Seek(s.children[i].slot, pass - local - s.children[i].at);
            }
        } else {
            PlayPass(slot, local);
        }
        if (s.Done()) return;
        s.position = reach;
        // The last pass is not reset, so the children keep their end values.
        if (reach < passEnd || (s.loops >= 0 && s.pass + 1 >= s.loops)) return;
        ++s.pass;
        ResetChildren(slot, s.loopType == LoopType::Restart);
        // Landing exactly on the end leaves the new pass, with any callbacks at time 0, to the
        // next step.
        if (newPosition <= passEnd) return;
    }
}

void TweenPool::PlayPass(uint32_t slot, double local) {
    TweenRecord& s = slots[slot];
    for (size_t i = 0; i < s.children.size() && !s.Done(); ++i) {
        PlayChild(s.children[i].slot, local - s.children[i].at);
    }
}

void TweenPool::PlayChild(uint32_t slot, double local) {
    TweenRecord& c = slots[slot];
    // A child finished in this pass stays Done until ResetChildren, so its OnComplete runs once
    // per pass.
    if (c.Done() || local < -kTimeTolerance) return;
    if (c.TargetGone()) {
        MarkKilled(slot);
        return;
    }
    if (!c.started) {
        if (local < c.delay - kTimeTolerance) return;
        Start(c);
        if (c.Done()) return;
    }
    double end = c.PlayTime();
    // Clamped: local 0.9 with delay 0.1 and length 0.5 gives 0.5, so a step past the end still
    // finishes the child.
    double position = std::clamp(local - c.delay, 0.0, end);
    if (position >= end - kTimeTolerance) position = end;
    if (c.isSequence) {
        AdvanceSequence(slot, position);
    } else {
        c.position = position;
        Apply(c, position);
    }
    if (c.Done()) return;
    Invoke(c.onUpdate, "OnUpdate");
    if (!c.Done() && position >= end) Finish(c);
}

// Shows the values for a time without callbacks and without changing progress. A child not yet
// started has no start value to show; a finished one is still moved, unlike in PlayChild.
void TweenPool::Seek(uint32_t slot, double local) {
    TweenRecord& c = slots[slot];
    if (!c.started || c.killed || c.TargetGone()) return;
    double end = c.PlayTime();
    double position = std::clamp(local - c.delay, 0.0, end);
    if (!c.isSequence) {
        Apply(c, position);
        return;
    }
    if (c.passDuration <= 0) return;
    int64_t pass = std::min<int64_t>(static_cast<int64_t>(std::floor(position / c.passDuration)),
                                     c.loops > 0 ? c.loops - 1 : 0);
    double inPass = position - static_cast<double>(pass) * c.passDuration;
    if (c.loopType == LoopType::Yoyo && pass % 2 == 1) inPass = c.passDuration - inPass;
    for (size_t i = c.children.size(); i-- > 0;) Seek(c.children[i].slot, inPass - c.children[i].at);
}

void TweenPool::ResetChildren(uint32_t slot, bool rewindValues) {
    TweenRecord& s = slots[slot];
    // Newest first, so the earliest child's start value is the one left standing.
    for (size_t i = s.children.size(); i-- > 0;) {
        uint32_t childSlot = s.children[i].slot;
        TweenRecord& c = slots[childSlot];
        if (c.killed) continue;
        c.finished = false;
        c.position = 0;
        c.pass = 0;
        if (c.isSequence) ResetChildren(childSlot, rewindValues);
        // Local time equal to the delay is position 0, the start value.
        if (rewindValues && c.started) Seek(childSlot, c.delay);
    }
}

void TweenPool::CompleteNow(uint32_t slot) {
    TweenRecord& r = slots[slot];
    if (r.Done()) return;
    if (!r.started) {
        r.delayElapsed = r.delay;
        Start(r);
        if (r.Done()) return;
    }
    if (r.loops < 0) {
        // Endless: the loop being played becomes the last one.
        double pass = r.OnePass();
        // Position 1.3 in an endless tween with passes of 0.5 becomes 3 loops, ending at 1.5.
        r.loops = static_cast<int>(r.isSequence ? r.pass : pass > 0 ? std::floor(r.position / pass) : 0) + 1;
    }
    double end = r.PlayTime();
    if (r.isSequence) {
        AdvanceSequence(slot, end);
    } else {
        r.position = end;
        Apply(r, end);
    }
    if (r.Done()) return;
    Invoke(r.onUpdate, "OnUpdate");
    if (!r.Done()) Finish(r);
}

void TweenPool::Finish(TweenRecord& r) {
    // Set first, so Kill or Complete from within OnComplete finds no active tween and cannot
    // finish it twice.
    r.finished = true;
    Invoke(r.onComplete, "OnComplete");
    Resolve(r.waiters);
}

// Marks the whole tree and collects its waiters before any is resolved, so woken code sees every
// tween in it as ended. A finished record keeps its state, but its children are still visited.
void TweenPool::CollectKilled(uint32_t slot, std::vector<TaskCompletionSource<void>>& waiters) {
    TweenRecord& r = slots[slot];
    if (!r.Done()) {
        r.killed = true;
        for (auto& w : r.waiters) waiters.push_back(w);
        r.waiters.clear();
    }
    for (const auto& child : r.children) CollectKilled(child.slot, waiters);
}

// The record stays in its slot until Sweep, so killing during Advance does not disturb the loops
// above.
void TweenPool::MarkKilled(uint32_t slot) {
    std::vector<TaskCompletionSource<void>> waiters;
    CollectKilled(slot, waiters);
    Resolve(waiters);
}

bool TweenPool::Kill(TweenId id, bool complete) {
    TweenRecord* r = FindActive(id);
    if (!r) return false;
    if (complete) {
        if (r->parent >= 0) {
            Console::Warning("Tween: a tween inside a sequence completes with its sequence");
            return false;
        }
        CompleteNow(SlotOf(id));
    } else {
        MarkKilled(SlotOf(id));
    }
    return true;
}

size_t TweenPool::KillTarget(const Lifeline* target, bool complete) {
    size_t killed = 0;
    size_t count = slots.size();
    for (size_t slot = 0; slot < count; ++slot) {
        const TweenRecord& r = slots[slot];
        if (r.id == 0 || r.Done() || !r.hasTarget || r.target.get() != target) continue;
        // Kill refuses to complete a child on its own, so children are killed without completing.
        if (Kill(r.id, complete && r.parent < 0)) ++killed;
    }
    return killed;
}

void TweenPool::Sweep() {
    std::vector<uint32_t> done;
    size_t kept = 0;
    for (uint32_t slot : active) {
        const TweenRecord& r = slots[slot];
        if (r.id == 0 || r.parent >= 0) continue;  // freed, or played by its sequence from now on
        if (r.Done()) {
            done.push_back(slot);
        } else {
            active[kept++] = slot;
        }
    }
    active.resize(kept);
    // Freed only after active is settled: destroying captured objects may create tweens, which
    // push onto active.
    for (uint32_t slot : done) Free(slot);
}

}  // namespace detail
