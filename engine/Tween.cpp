/*
 * Turns calls on a handle into operations on the pool that owns the records. A handle keeps only a
 * weak pointer and an id; its methods lock the pool for one call and look the record up again, so
 * a dead pool or an outdated id gives a default answer or does nothing. The factories fetch the
 * pool from the tween system, have it create a record and wrap the id they get back.
 */
#include "engine/Tween.h"

#include <string>

#include "engine/Console.h"
#include "engine/TweenSystem.h"

namespace detail {

bool TweenHandle::IsActive() const {
    auto p = pool.lock();
    return p && !p->disposed && p->FindActive(id);
}

bool TweenHandle::IsPlaying() const {
    auto p = pool.lock();
    const TweenRecord* r = p ? p->FindActive(id) : nullptr;
    return r && r->started;
}

void TweenHandle::Kill(bool complete) {
    if (auto p = pool.lock()) p->Kill(id, complete);
}

void TweenHandle::Complete() { Kill(true); }

Task<void> TweenHandle::WaitForCompletion() const {
    auto p = pool.lock();
    TweenRecord* r = p && !p->disposed ? p->FindActive(id) : nullptr;
    if (!r) return CompletedTask();
    TaskCompletionSource<void> waiter;
    // The record keeps a copy of the source, so copies must share one state for the pool's later
    // result to reach the task returned here.
    r->waiters.push_back(waiter);
    return waiter.GetTask();
}

double TweenHandle::Duration() const {
    auto p = pool.lock();
    // Find, unlike FindActive, also accepts a finished record until it is swept; after that the
    // answer is 0.
    const TweenRecord* r = p ? p->Find(id) : nullptr;
    return r ? r->PlayTime() : 0;
}

void TweenHandle::Configure(const char* what, bool beforeStart, const std::function<void(TweenRecord&)>& change) const {
    auto p = pool.lock();
    TweenRecord* r = p ? p->FindActive(id) : nullptr;
    if (!r) return;  // a stale handle does nothing
    // Placing a child has already added its delay and play time to the sequence's length, so
    // changing them afterwards would leave that length wrong.
    if (beforeStart && (r->started || r->parent >= 0)) {
        Console::Warning(std::string("Tween ") + what + " refused: it has started or sits inside a sequence");
        return;
    }
    change(*r);
}

}  // namespace detail

Tween Tween::Create(detail::NewTweener recipe) {
    auto& pool = TweenSystem::Require().Pool();
    return Tween(pool, pool->CreateTweener(std::move(recipe)));
}

Tween Tween::CreateCallback(const WeakReferable* target, double seconds, std::function<void()> call) {
    auto& pool = TweenSystem::Require().Pool();
    return Tween(pool, pool->CreateCallback(target, seconds, std::move(call)));
}

Tween Tween::Float(const WeakReferable* target, float from, float to, double duration,
                   std::function<void(float)> step) {
    detail::NewTweener recipe;
    recipe.target = target;
    recipe.channels = 1;
    recipe.from[0] = from;
    recipe.to[0] = to;
    // With the start value given, no getter is needed: starting the tween skips the read.
    recipe.hasFrom = true;
    recipe.duration = duration;
    recipe.write = [step = std::move(step)](const float* value) {
        if (step) step(value[0]);
    };
    return Create(std::move(recipe));
}

Tween Tween::DelayedCall(const WeakReferable* target, double seconds, std::function<void()> call) {
    return CreateCallback(target, seconds, std::move(call));
}

Sequence Sequence::Create(const WeakReferable* target) {
    auto& pool = TweenSystem::Require().Pool();
    return Sequence(pool, pool->CreateSequence(target));
}

Sequence& Sequence::Place(const detail::TweenHandle& tween, double at, bool join) {
    auto p = pool.lock();
    if (!p) return *this;
    // Ids are unique only within one pool, so the same number could name another tween here.
    if (tween.pool.lock() != p) {
        Console::Error("Sequence: the tween belongs to another tween system");
        return *this;
    }
    (void)p->Place(id, tween.id, at, join);
    return *this;
}

// A negative time tells the pool to use the current end of the sequence.
Sequence& Sequence::Append(const detail::TweenHandle& tween) { return Place(tween, -1, false); }

Sequence& Sequence::Join(const detail::TweenHandle& tween) { return Place(tween, 0, true); }

Sequence& Sequence::Insert(double seconds, const detail::TweenHandle& tween) {
    // Clamped because a negative time would be taken as an append.
    return Place(tween, seconds < 0 ? 0 : seconds, false);
}

Sequence& Sequence::AppendInterval(double seconds) {
    if (auto p = pool.lock()) (void)p->AddInterval(id, seconds);
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> callback) {
    return Append(Tween::CreateCallback(nullptr, 0, std::move(callback)));
}

Sequence& Sequence::InsertCallback(double seconds, std::function<void()> callback) {
    return Insert(seconds, Tween::CreateCallback(nullptr, 0, std::move(callback)));
}
