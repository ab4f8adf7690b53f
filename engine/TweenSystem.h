#pragma once
// The service that owns every tween and plays them in the main loop's Tweens phase, on game
// time (scaled) or, for tweens that ask for it, real time. Tween and Sequence factories use the
// current system.
#include <cstddef>
#include <memory>

#include "engine/MainLoop.h"
#include "engine/TweenPool.h"
#include "engine/WeakRef.h"

class TweenSystem {
public:
    // `capacity`: how many tweens may live at once before the pool has to grow (it then warns).
    explicit TweenSystem(MainLoop& loop, size_t capacity = 200);
    ~TweenSystem();
    TweenSystem(const TweenSystem&) = delete;
    TweenSystem& operator=(const TweenSystem&) = delete;

    // The system constructed last and still alive; null when there is none.
    static TweenSystem* Current();
    static TweenSystem& Require();  // Current(), or throws std::logic_error

    void SetCapacity(size_t capacity);
    size_t Capacity() const;
    // Tweens and sequences (with the tweens inside them) that are still playing or waiting.
    size_t ActiveCount() const;

    // Kills the tween with that id (completing it first when asked); false when there is none.
    bool Kill(TweenId id, bool complete = false);
    // Kills every tween whose target is `target`; gives how many.
    size_t KillTarget(const WeakReferable& target, bool complete = false);
    bool Complete(TweenId id) { return Kill(id, true); }

    const std::shared_ptr<detail::TweenPool>& Pool() const { return pool; }

private:
    std::shared_ptr<detail::TweenPool> pool;
    LoopHook hook;
};
