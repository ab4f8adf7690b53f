#pragma once
// Task<T>: C++20 coroutines that run on the main loop.
//
// A task starts at once when called and runs until its first suspension; it is resumed only by
// the main loop (timers, frames, polled waits) or by the completion of what it awaits, all on
// the main thread. Dropping the Task object does not stop the coroutine.
//
// Ownership and cancellation: every coroutine frame carries the cancellation token that was
// current when it was created (see TaskScope), so a task started by an owner, and every task
// that task starts, share the owner's token. When that token is cancelled the frame is never
// resumed again: at its next resumption point it is destroyed instead (its locals are destroyed,
// no code of it runs), and a caller awaiting it from outside the owner gets TaskCanceledError.
//
// Exceptions escaping a coroutine are stored and rethrown to whoever awaits it; a failed task
// that nobody awaited or observed is logged when its last handle goes.
#include <coroutine>
#include <exception>
#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/Cancellation.h"
#include "engine/MainLoop.h"

template <typename T = void>
class Task;

namespace detail {

// The token given to coroutine frames created now.
CancellationToken& CurrentTaskToken();
void LogUnobservedTaskError(const std::exception_ptr& error);

struct PromiseBase;

// A suspended frame and the promise that knows its token.
struct Resumer {
    std::coroutine_handle<> handle;
    PromiseBase* promise = nullptr;
    explicit operator bool() const { return static_cast<bool>(handle); }
    // Resumes the frame under its own token, or destroys it if its token was cancelled.
    void Resume() const;
};

struct TaskStateBase {
    bool done = false;
    bool cancelled = false;
    bool observed = false;
    std::exception_ptr error;
    Resumer continuation;
    std::vector<std::function<void()>> observers;

    TaskStateBase() = default;
    TaskStateBase(const TaskStateBase&) = delete;
    TaskStateBase& operator=(const TaskStateBase&) = delete;
    ~TaskStateBase() {
        if (done && error && !observed) LogUnobservedTaskError(error);
    }

    // Marks the task done and wakes whoever waits for it. `self` keeps the state alive while
    // the waiters run (they may drop the last Task handle).
    static void Finish(const std::shared_ptr<TaskStateBase>& self) {
        self->done = true;
        auto cont = std::exchange(self->continuation, Resumer{});
        auto obs = std::move(self->observers);
        self->observers.clear();
        for (auto& o : obs) o();
        if (cont) cont.Resume();
    }

    void AddObserver(std::function<void()> observer) {
        observed = true;
        if (done) {
            observer();
            return;
        }
        observers.push_back(std::move(observer));
    }
};

template <typename T>
struct TaskState : TaskStateBase {
    std::optional<T> value;
};
template <>
struct TaskState<void> : TaskStateBase {};

struct PromiseBase {
    CancellationToken token = CurrentTaskToken();
    std::shared_ptr<TaskStateBase> baseState;
    // Set while the frame is suspended in an awaiter that must be told it was dropped.
    std::function<void()> onDrop;

    // Destroys a frame whose token was cancelled and reports the task as cancelled.
    void Drop(std::coroutine_handle<> handle) {
        auto state = baseState;
        if (auto hook = std::move(onDrop)) hook();
        handle.destroy();
        if (state && !state->done) {
            state->cancelled = true;
            TaskStateBase::Finish(state);
        }
    }
};

inline void Resumer::Resume() const {
    if (!handle) return;
    if (promise && promise->token.IsCancellationRequested()) {
        promise->Drop(handle);
        return;
    }
    CancellationToken saved = CurrentTaskToken();
    if (promise) CurrentTaskToken() = promise->token;
    handle.resume();
    CurrentTaskToken() = saved;
}

template <typename P>
Resumer MakeResumer(std::coroutine_handle<P> handle) {
    static_assert(std::is_base_of_v<PromiseBase, P>, "only Task coroutines can await engine awaitables");
    return Resumer{handle, &handle.promise()};
}

struct FinalAwaiter {
    bool await_ready() const noexcept { return false; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) const noexcept {
        auto state = handle.promise().baseState;
        handle.destroy();
        TaskStateBase::Finish(state);
    }
    void await_resume() const noexcept {}
};

template <typename T>
struct PromiseFor : PromiseBase {
    std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();
    PromiseFor() { baseState = state; }
    Task<T> get_return_object();
    std::suspend_never initial_suspend() noexcept { return {}; }
    FinalAwaiter final_suspend() noexcept { return {}; }
    void unhandled_exception() noexcept { state->error = std::current_exception(); }
};

template <typename T>
struct Promise : PromiseFor<T> {
    template <typename U>
    void return_value(U&& value) {
        this->state->value.emplace(std::forward<U>(value));
    }
};
template <>
struct Promise<void> : PromiseFor<void> {
    void return_void() noexcept {}
};

}  // namespace detail

template <typename T>
class [[nodiscard]] Task {
public:
    using promise_type = detail::Promise<T>;
    using value_type = T;

    Task() = default;
    explicit Task(std::shared_ptr<detail::TaskState<T>> state) : state(std::move(state)) {}

    bool IsValid() const { return state != nullptr; }
    bool IsCompleted() const { return state && state->done; }
    bool IsFaulted() const { return state && state->done && state->error; }
    bool IsCanceled() const { return state && state->done && state->cancelled; }
    bool IsCompletedSuccessfully() const { return IsCompleted() && !state->error && !state->cancelled; }

    // The result of a finished task: rethrows its error, TaskCanceledError when cancelled,
    // std::logic_error while it runs.
    decltype(auto) GetResult() const {
        Check();
        if constexpr (!std::is_void_v<T>) return (*state->value);
    }

    // Calls `observer` once when the task ends (at once if it has); marks errors as observed.
    void OnCompleted(std::function<void()> observer) const {
        if (state) state->AddObserver(std::move(observer));
    }

    // Lets the task run on; an error escaping it is logged.
    void Forget() const {
        if (!state) return;
        auto s = state;
        state->AddObserver([s] {
            if (s->error) detail::LogUnobservedTaskError(s->error);
        });
    }

    // --- awaiting
    bool await_ready() const noexcept { return !state || state->done; }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) const {
        state->observed = true;
        state->continuation = detail::MakeResumer(handle);
    }
    decltype(auto) await_resume() const {
        if (state) state->observed = true;
        return GetResult();
    }

    const std::shared_ptr<detail::TaskState<T>>& State() const { return state; }

private:
    void Check() const {
        if (!state) throw std::logic_error("empty task");
        if (!state->done) throw std::logic_error("the task has not finished");
        state->observed = true;
        if (state->error) std::rethrow_exception(state->error);
        if (state->cancelled) throw TaskCanceledError();
    }

    std::shared_ptr<detail::TaskState<T>> state;
};

template <typename T>
Task<T> detail::PromiseFor<T>::get_return_object() {
    return Task<T>(state);
}

// Lets a task run on and logs an error that escapes it.
template <typename T>
void FireAndForget(const Task<T>& task) {
    task.Forget();
}

// Makes `token` the token of every coroutine frame created in this scope (and of every task
// those frames start later). An owner starts its tasks inside such a scope.
class TaskScope {
public:
    explicit TaskScope(CancellationToken token) : saved(detail::CurrentTaskToken()) {
        detail::CurrentTaskToken() = std::move(token);
    }
    ~TaskScope() { detail::CurrentTaskToken() = std::move(saved); }
    TaskScope(const TaskScope&) = delete;
    TaskScope& operator=(const TaskScope&) = delete;

private:
    CancellationToken saved;
};

// Starts `factory()` as a task owned by `token`.
template <typename F>
auto StartOwned(CancellationToken token, F&& factory) {
    TaskScope scope(std::move(token));
    return std::forward<F>(factory)();
}

// The token of the running coroutine (or of the enclosing TaskScope).
CancellationToken CurrentTaskToken();

// A task finished from outside a coroutine: a network reply, a callback.
template <typename T = void>
class TaskCompletionSource {
public:
    // When the last copy of a source goes without finishing its task, the task ends as cancelled,
    // so nothing waits on a result that can never come.
    TaskCompletionSource()
        : state(std::make_shared<detail::TaskState<T>>()), producer(std::make_shared<Producer>(state)) {}

    Task<T> GetTask() const { return Task<T>(state); }
    bool IsDone() const { return state->done; }

    template <typename U = T>
        requires(!std::is_void_v<U>)
    bool TrySetResult(U value) {
        if (state->done) return false;
        state->value.emplace(std::move(value));
        detail::TaskStateBase::Finish(state);
        return true;
    }
    bool TrySetResult()
        requires std::is_void_v<T>
    {
        if (state->done) return false;
        detail::TaskStateBase::Finish(state);
        return true;
    }
    bool TrySetException(std::exception_ptr error) {
        if (state->done) return false;
        state->error = std::move(error);
        detail::TaskStateBase::Finish(state);
        return true;
    }
    bool TrySetCanceled() {
        if (state->done) return false;
        state->cancelled = true;
        detail::TaskStateBase::Finish(state);
        return true;
    }

private:
    struct Producer {
        explicit Producer(std::shared_ptr<detail::TaskState<T>> state) : state(std::move(state)) {}
        Producer(const Producer&) = delete;
        Producer& operator=(const Producer&) = delete;
        ~Producer() {
            if (state->done) return;
            state->cancelled = true;
            detail::TaskStateBase::Finish(state);
        }
        std::shared_ptr<detail::TaskState<T>> state;
    };
    std::shared_ptr<detail::TaskState<T>> state;
    std::shared_ptr<Producer> producer;
};

// A task that is already finished.
template <typename T>
Task<std::decay_t<T>> FromResult(T&& value) {
    TaskCompletionSource<std::decay_t<T>> source;
    source.TrySetResult(std::forward<T>(value));
    return source.GetTask();
}
Task<void> CompletedTask();

// ---------------------------------------------------------------------------------------------
// Awaitables of the main loop. Each accepts an optional token: when it is cancelled the wait
// ends with TaskCanceledError (the frame's own token, by contrast, drops the frame silently).

namespace detail {

// Common part of the loop awaiters: remembers the suspended frame, wakes it once.
class LoopWait {
public:
    explicit LoopWait(CancellationToken token) : token(std::move(token)) {}
    LoopWait(const LoopWait&) = delete;
    LoopWait& operator=(const LoopWait&) = delete;
    LoopWait(LoopWait&&) = default;

protected:
    // Called when the wait begins. `arm` gets `wake`, to be called once to finish the wait, and
    // `pending`, true until the wait has ended (woken, cancelled or its frame dropped), which a
    // poll tests before touching anything the coroutine owns.
    using Arm = std::function<void(std::function<void()> wake, std::function<bool()> pending)>;
    template <typename P>
    void Begin(std::coroutine_handle<P> handle, const Arm& arm) {
        auto shared = std::make_shared<Shared>();
        shared->resumer = MakeResumer(handle);
        self = shared;
        std::weak_ptr<Shared> weak = shared;
        auto wakeOnCancel = [weak] {
            if (auto s = weak.lock()) {
                s->canceled = true;
                Wake(s);
            }
        };
        if (token.CanBeCancelled()) shared->registration = token.Register(wakeOnCancel);
        // The frame's own token ends the wait at once, so the frame is dropped as soon as its
        // owner goes, not when the wait would have ended.
        const auto& frameToken = handle.promise().token;
        if (frameToken.CanBeCancelled() && !(frameToken == token)) {
            shared->frameRegistration = frameToken.Register(wakeOnCancel);
        }
        handle.promise().onDrop = [weak] {
            if (auto s = weak.lock()) s->dropped = true;
        };
        // Whoever holds the wake (a timer, a frame list, a poll) may discard it without calling
        // it, as the loop does when it goes: the last copy then drops the frame, which nothing
        // could resume any more.
        auto guard = std::make_shared<FrameGuard>(weak);
        arm(
            [weak, guard] {
                if (auto s = weak.lock()) Wake(s);
            },
            [weak, guard] {
                auto s = weak.lock();
                return s && !s->woken && !s->dropped;
            });
    }
    bool Canceled() const { return self && self->canceled; }
    void ThrowIfCanceled() const {
        if (Canceled()) throw TaskCanceledError();
    }

    CancellationToken token;

private:
    struct Shared {
        Resumer resumer;
        bool woken = false, canceled = false, dropped = false;
        CancellationRegistration registration, frameRegistration;
    };
    struct FrameGuard {
        explicit FrameGuard(std::weak_ptr<Shared> shared) : shared(std::move(shared)) {}
        FrameGuard(const FrameGuard&) = delete;
        FrameGuard& operator=(const FrameGuard&) = delete;
        ~FrameGuard() {
            auto s = shared.lock();
            if (!s || s->woken || s->dropped) return;
            s->woken = true;
            auto resumer = s->resumer;
            resumer.promise->Drop(resumer.handle);
        }
        std::weak_ptr<Shared> shared;
    };
    static void Wake(const std::shared_ptr<Shared>& s) {
        if (s->woken || s->dropped) return;
        s->woken = true;
        s->resumer.promise->onDrop = nullptr;
        auto resumer = s->resumer;
        resumer.Resume();
    }
    std::shared_ptr<Shared> self;
};

}  // namespace detail

// Waits `seconds` of game time (scaled; stops while the time scale is 0) or of real time.
class DelayAwaiter : detail::LoopWait {
public:
    DelayAwaiter(double seconds, TimeKind kind, CancellationToken token)
        : LoopWait(std::move(token)), seconds(seconds), kind(kind) {}
    bool await_ready() const noexcept { return token.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& loop = MainLoop::Require();
        Begin(handle, [&](std::function<void()> wake, std::function<bool()>) {
            timer = loop.Schedule(seconds, kind, std::move(wake));
            armedLoop = &loop;
        });
    }
    void await_resume() const {
        if (token.IsCancellationRequested()) throw TaskCanceledError();
    }
    ~DelayAwaiter() {
        // A dropped or cancelled wait leaves no timer behind (a no-op once it has fired).
        if (armedLoop && MainLoop::Current() == armedLoop) armedLoop->CancelTimer(timer);
    }

private:
    double seconds;
    TimeKind kind;
    uint64_t timer = 0;
    MainLoop* armedLoop = nullptr;
};

[[nodiscard]] inline DelayAwaiter Delay(double seconds, CancellationToken token = {}) {
    return {seconds, TimeKind::Game, std::move(token)};
}
[[nodiscard]] inline DelayAwaiter DelayRealtime(double seconds, CancellationToken token = {}) {
    return {seconds, TimeKind::Real, std::move(token)};
}

// Resumes in the next frame's Tasks phase.
class NextFrameAwaiter : detail::LoopWait {
public:
    explicit NextFrameAwaiter(CancellationToken token) : LoopWait(std::move(token)) {}
    bool await_ready() const noexcept { return token.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& loop = MainLoop::Require();
        Begin(handle, [&](std::function<void()> wake, std::function<bool()>) { loop.AtNextFrame(std::move(wake)); });
    }
    void await_resume() const {
        if (token.IsCancellationRequested()) throw TaskCanceledError();
    }
};
[[nodiscard]] inline NextFrameAwaiter NextFrame(CancellationToken token = {}) {
    return NextFrameAwaiter(std::move(token));
}

// Resumes after this frame's Draw.
class EndOfFrameAwaiter : detail::LoopWait {
public:
    explicit EndOfFrameAwaiter(CancellationToken token) : LoopWait(std::move(token)) {}
    bool await_ready() const noexcept { return token.IsCancellationRequested(); }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& loop = MainLoop::Require();
        Begin(handle, [&](std::function<void()> wake, std::function<bool()>) { loop.AtEndOfFrame(std::move(wake)); });
    }
    void await_resume() const {
        if (token.IsCancellationRequested()) throw TaskCanceledError();
    }
};
[[nodiscard]] inline EndOfFrameAwaiter EndOfFrame(CancellationToken token = {}) {
    return EndOfFrameAwaiter(std::move(token));
}

// Resumes once `condition` is true (tested every Tasks phase, first at once); gives true, or
// false when `timeoutSeconds` of real time pass first.
class WaitUntilAwaiter : detail::LoopWait {
public:
    WaitUntilAwaiter(std::function<bool()> condition, double timeoutSeconds, CancellationToken token)
        : LoopWait(std::move(token)), condition(std::move(condition)), timeout(timeoutSeconds) {}
    bool await_ready() {
        if (token.IsCancellationRequested()) return true;
        met = condition();
        return met;
    }
    template <typename P>
    void await_suspend(std::coroutine_handle<P> handle) {
        auto& loop = MainLoop::Require();
        double deadline = loop.UnscaledTime() + timeout;
        auto condition_ = condition;
        auto met_ = metFlag;
        Begin(handle, [&](std::function<void()> wake, std::function<bool()> pending) {
            loop.Poll([&loop, condition_, met_, deadline, wake, pending]() {
                if (!pending()) return true;  // ended elsewhere: never call the condition again
                if (condition_()) {
                    *met_ = true;
                    wake();
                    return true;
                }
                if (loop.UnscaledTime() >= deadline) {
                    wake();
                    return true;
                }
                return false;
            });
        });
    }
    bool await_resume() const {
        if (token.IsCancellationRequested()) throw TaskCanceledError();
        return met || *metFlag;
    }

private:
    std::function<bool()> condition;
    double timeout;
    bool met = false;
    std::shared_ptr<bool> metFlag = std::make_shared<bool>(false);
};
[[nodiscard]] inline WaitUntilAwaiter WaitUntil(std::function<bool()> condition,
                                               double timeoutSeconds = std::numeric_limits<double>::infinity(),
                                               CancellationToken token = {}) {
    return {std::move(condition), timeoutSeconds, std::move(token)};
}

// ---------------------------------------------------------------------------------------------
// Combinators.

template <typename T>
struct WhenAnyResult {
    size_t index = 0;
    T value;
};

// Finishes when the first task finishes (its error or cancellation is rethrown); the others
// run on and their outcomes are ignored.
template <typename T>
Task<std::conditional_t<std::is_void_v<T>, size_t, WhenAnyResult<T>>> WhenAny(std::vector<Task<T>> tasks) {
    using R = std::conditional_t<std::is_void_v<T>, size_t, WhenAnyResult<T>>;
    if (tasks.empty()) throw std::invalid_argument("WhenAny needs at least one task");
    TaskCompletionSource<R> source;
    for (size_t i = 0; i < tasks.size(); ++i) {
        auto state = tasks[i].State();
        state->AddObserver([source, state, i]() mutable {
            if (source.IsDone()) return;
            if (state->error) {
                source.TrySetException(state->error);
            } else if (state->cancelled) {
                source.TrySetCanceled();
            } else if constexpr (std::is_void_v<T>) {
                source.TrySetResult(i);
            } else {
                source.TrySetResult(R{i, *state->value});
            }
        });
    }
    return source.GetTask();
}

// Finishes when every task has; rethrows the first error (in list order) after all are done.
Task<void> WhenAll(std::vector<Task<void>> tasks);

template <typename T>
    requires(!std::is_void_v<T>)
Task<std::vector<T>> WhenAll(std::vector<Task<T>> tasks) {
    std::vector<Task<void>> plain;
    plain.reserve(tasks.size());
    for (auto& t : tasks) {
        TaskCompletionSource<void> s;
        auto state = t.State();
        state->AddObserver([s, state]() mutable {
            if (state->error) s.TrySetException(state->error);
            else if (state->cancelled) s.TrySetCanceled();
            else s.TrySetResult();
        });
        plain.push_back(s.GetTask());
    }
    co_await WhenAll(std::move(plain));
    std::vector<T> values;
    values.reserve(tasks.size());
    for (auto& t : tasks) values.push_back(t.GetResult());
    co_return values;
}
