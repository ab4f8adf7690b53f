#pragma once
// The tween records and the code that plays them; internal to the tween system (see Tween.h for
// the public handles and TweenSystem.h for the service).
//
// A record lives in a slot of a pool that grows past its capacity only with a warning. Its id
// carries the slot and a serial number, so a stale id finds nothing once the slot is reused.
// Top-level records are advanced once per Tweens phase; records inside a sequence are driven by
// the sequence. Finished and killed records are swept after each pass, never in the middle of
// one, so callbacks may create, kill or complete tweens freely.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

using TweenId = int64_t;  // 0: no tween

enum class LoopType {
    Restart,  // every loop plays from the start again
    Yoyo,     // every other loop plays backwards
};

namespace detail {

struct TweenRecord {
    struct Child {
        double at;
        uint32_t slot;
    };

    TweenId id = 0;  // 0: a free slot
    bool isSequence = false;
    bool started = false;   // the delay is over, the start values are taken, OnStart has run
    bool finished = false;  // completed
    bool killed = false;
    bool realtime = false;
    bool relative = false;
    bool hasTarget = false;
    bool hasFrom = false;
    Ease ease = Ease::Linear;
    LoopType loopType = LoopType::Restart;
    int loops = 1;  // -1: endless
    uint8_t channels = 0;
    double delay = 0, duration = 0;
    double delayElapsed = 0;
    double position = 0;  // time played since the start, over all loops (the delay excluded)
    float from[4] = {}, to[4] = {};
    std::function<void(float*)> read;         // the property's current value (none: `from` is given)
    std::function<void(const float*)> write;  // none for a delayed call
    std::shared_ptr<Lifeline> target;
    std::function<void()> onStart, onUpdate, onComplete;
    std::vector<TaskCompletionSource<void>> waiters;
    int64_t parent = -1;  // the slot of the sequence this record plays in
    std::vector<Child> children;  // sequences: sorted by start time, then by insertion
    double passDuration = 0;      // sequences: one pass over the children and intervals
    double lastAt = 0;            // sequences: where the child added last starts
    int64_t pass = 0;             // sequences: the pass being played

    bool Done() const { return finished || killed; }
    bool TargetGone() const { return hasTarget && !target->alive; }
    // The time one pass takes, and all loops of it (infinite when endless).
    double OnePass() const { return isSequence ? passDuration : duration; }
    double PlayTime() const;
};

struct NewTweener {
    const WeakReferable* target = nullptr;
    uint8_t channels = 0;
    float to[4] = {};
    float from[4] = {};
    bool hasFrom = false;
    double duration = 0;
    std::function<void(float*)> read;
    std::function<void(const float*)> write;
};

class TweenPool {
public:
    explicit TweenPool(size_t capacity);
    ~TweenPool();
    TweenPool(const TweenPool&) = delete;
    TweenPool& operator=(const TweenPool&) = delete;

    TweenId CreateTweener(NewTweener recipe);
    TweenId CreateSequence(const WeakReferable* target);
    TweenId CreateCallback(const WeakReferable* target, double delay, std::function<void()> call);

    // The live record of an id (finished or killed ones included until swept), or null.
    TweenRecord* Find(TweenId id);
    // A record that can still be configured or controlled: live, not done.
    TweenRecord* FindActive(TweenId id);

    // Sequences. `at` < 0 appends at the current end; `join` starts it with the last one added.
    bool Place(TweenId sequence, TweenId child, double at, bool join);
    bool AddInterval(TweenId sequence, double seconds);

    bool Kill(TweenId id, bool complete);
    size_t KillTarget(const Lifeline* target, bool complete);
    void SetCapacity(size_t value);
    size_t Capacity() const { return capacity; }
    size_t LiveCount() const;

    // Advances every top-level tween by the frame's game or real time.
    void Advance(double gameDelta, double realDelta);

    bool disposed = false;

private:
    uint32_t Allocate();
    void Free(uint32_t slot);
    TweenId Register(uint32_t slot);

    void Tick(uint32_t slot, double delta);
    void Start(TweenRecord& record);
    void Apply(TweenRecord& record, double position);
    void AdvanceSequence(uint32_t slot, double newPosition);
    void PlayPass(uint32_t slot, double local);
    void PlayChild(uint32_t slot, double local);
    void Seek(uint32_t slot, double position);
    void ResetChildren(uint32_t slot, bool rewindValues);
    void CompleteNow(uint32_t slot);
    void Finish(TweenRecord& record);
    void MarkKilled(uint32_t slot);
    void CollectKilled(uint32_t slot, std::vector<TaskCompletionSource<void>>& waiters);
    void Sweep();
    bool IsAncestor(uint32_t maybeAncestor, uint32_t slot);

    std::deque<TweenRecord> slots;  // a deque: records stay put while the pool grows
    std::vector<uint32_t> freeSlots;
    std::vector<uint32_t> active;   // top-level records in order of creation
    size_t capacity;
    bool warnedFull = false;
    int64_t serial = 0;
    bool advancing = false;
};

}  // namespace detail
