#include "engine/TweenSystem.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace {
std::vector<TweenSystem*>& LiveSystems() {
    static std::vector<TweenSystem*> systems;
    return systems;
}
}  // namespace

TweenSystem::TweenSystem(MainLoop& loop, size_t capacity) : pool(std::make_shared<detail::TweenPool>(capacity)) {
    // The hook holds the pool too, so a callback that destroys this system mid-frame finds the
    // pool still there (and disposed).
    hook = loop.AddHook(LoopPhase::Tweens, [p = pool, &loop] { p->Advance(loop.DeltaTime(), loop.UnscaledDeltaTime()); });
    LiveSystems().push_back(this);
}

TweenSystem::~TweenSystem() {
    std::erase(LiveSystems(), this);
    hook.Reset();
    pool->disposed = true;
}

TweenSystem* TweenSystem::Current() { return LiveSystems().empty() ? nullptr : LiveSystems().back(); }

TweenSystem& TweenSystem::Require() {
    if (TweenSystem* system = Current()) return *system;
    throw std::logic_error("no tween system: create a TweenSystem before starting tweens");
}

void TweenSystem::SetCapacity(size_t capacity) { pool->SetCapacity(capacity); }

size_t TweenSystem::Capacity() const { return pool->Capacity(); }

size_t TweenSystem::ActiveCount() const { return pool->LiveCount(); }

bool TweenSystem::Kill(TweenId id, bool complete) {
    auto keep = pool;  // callbacks run by the kill may destroy this system
    return keep->Kill(id, complete);
}

size_t TweenSystem::KillTarget(const WeakReferable& target, bool complete) {
    auto keep = pool;
    return keep->KillTarget(target.Lifeline().get(), complete);
}
