#pragma once
// The handle of one load from the asset catalogue. A load completes on the main loop (in the next
// Tasks phase) or at once when someone waits for it; the handle then tells whether it succeeded,
// holds the result or the error, and runs its completion listeners. Releasing the handle tells
// the catalogue that its holder no longer needs the asset (for an instance: destroys it).
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Task.h"

enum class AsyncOperationStatus { None, Succeeded, Failed };

namespace detail {
template <typename R>
struct AssetLoadState {
    std::string key;
    AsyncOperationStatus status = AsyncOperationStatus::None;
    R result{};
    std::string error;
    bool released = false;
    std::function<void()> run;      // performs the load; empty once it has run
    std::function<void()> release;  // what releasing gives back
    std::vector<std::function<void()>> listeners;
    std::shared_ptr<TaskCompletionSource<R>> completion;

    void Finish(R value, std::string failure) {
        run = nullptr;
        result = std::move(value);
        error = std::move(failure);
        status = error.empty() ? AsyncOperationStatus::Succeeded : AsyncOperationStatus::Failed;
        auto waiting = std::move(listeners);
        listeners.clear();
        for (auto& l : waiting) l();
        if (completion) completion->TrySetResult(result);
    }
    void RunNow() {
        if (auto work = std::move(run)) work();
    }
};
}  // namespace detail

template <typename R>
class AsyncHandle {
public:
    AsyncHandle() = default;
    explicit AsyncHandle(std::shared_ptr<detail::AssetLoadState<R>> state) : state(std::move(state)) {}

    // A handle that has not been released (a default handle is not valid).
    bool IsValid() const { return state && !state->released; }
    bool IsDone() const { return state && state->status != AsyncOperationStatus::None; }
    AsyncOperationStatus Status() const { return state ? state->status : AsyncOperationStatus::None; }
    const std::string& Key() const { return Get().key; }
    // The asset once the load has succeeded; empty before and after a failure.
    const R& Result() const { return Get().result; }
    // Names the key, where the catalogue looked and why it failed; empty unless failed.
    const std::string& Error() const { return Get().error; }

    // Blocks until the load has completed (runs it now if it has not) and gives the result.
    const R& WaitForCompletion() const {
        Get().RunNow();
        return Get().result;
    }
    // Runs `listener` once when the load completes (at once if it has).
    void OnCompleted(std::function<void()> listener) const {
        auto& s = Get();
        if (s.status != AsyncOperationStatus::None) {
            listener();
            return;
        }
        s.listeners.push_back(std::move(listener));
    }
    // Completes with the result (empty on failure; read Status or Error for why) on the loop.
    Task<R> ToTask() const {
        auto& s = Get();
        if (s.status != AsyncOperationStatus::None) return FromResult(R(s.result));
        if (!s.completion) s.completion = std::make_shared<TaskCompletionSource<R>>();
        return s.completion->GetTask();
    }

    void Release() {
        if (!IsValid()) return;
        state->released = true;
        // A load that has not run never will; whoever awaits it hears that it failed.
        if (state->run) state->Finish(R{}, "the handle of \"" + state->key + "\" was released before it loaded");
        if (auto release = std::move(state->release)) release();
    }

private:
    detail::AssetLoadState<R>& Get() const {
        if (!state) throw std::logic_error("empty asset handle");
        return *state;
    }

    std::shared_ptr<detail::AssetLoadState<R>> state;
};
