#pragma once
// Cancellation sources and tokens. A source cancels once; every token taken from it sees the
// request at once and its registered callbacks run, in order of registration, inside Cancel().
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>
#include <exception>

namespace detail {
struct CancelState {
    bool cancelled = false;
    uint64_t nextId = 1;
    std::vector<std::pair<uint64_t, std::function<void()>>> callbacks;
};
}  // namespace detail

// Unregisters its callback when destroyed (or earlier with Reset).
class CancellationRegistration {
public:
    CancellationRegistration() = default;
    CancellationRegistration(std::weak_ptr<detail::CancelState> state, uint64_t id) : state(std::move(state)), id(id) {}
    CancellationRegistration(CancellationRegistration&& other) noexcept { *this = std::move(other); }
    CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
    CancellationRegistration(const CancellationRegistration&) = delete;
    CancellationRegistration& operator=(const CancellationRegistration&) = delete;
    ~CancellationRegistration() { Reset(); }
    void Reset();

private:
    std::weak_ptr<detail::CancelState> state;
    uint64_t id = 0;
};

class CancellationToken {
public:
    CancellationToken() = default;  // a token that is never cancelled
    static CancellationToken None() { return {}; }

    bool IsCancellationRequested() const { return state && state->cancelled; }
    bool CanBeCancelled() const { return state != nullptr; }

    // Runs callback when the source cancels (at once if it already has). Keep the registration
    // as long as the callback's captures live.
    [[nodiscard]] CancellationRegistration Register(std::function<void()> callback) const;

    friend bool operator==(const CancellationToken& a, const CancellationToken& b) { return a.state == b.state; }

private:
    friend class CancellationSource;
    explicit CancellationToken(std::shared_ptr<detail::CancelState> state) : state(std::move(state)) {}
    std::shared_ptr<detail::CancelState> state;
};

class CancellationSource {
public:
    CancellationSource() : state(std::make_shared<detail::CancelState>()) {}
    CancellationSource(CancellationSource&&) noexcept = default;
    CancellationSource& operator=(CancellationSource&&) noexcept = default;
    CancellationSource(const CancellationSource&) = delete;
    CancellationSource& operator=(const CancellationSource&) = delete;

    // A source that cancels when any of the given tokens does (or when cancelled itself).
    static CancellationSource Linked(const std::vector<CancellationToken>& tokens);

    CancellationToken Token() const { return CancellationToken(state); }
    bool IsCancellationRequested() const { return state->cancelled; }
    void Cancel();

private:
    std::shared_ptr<detail::CancelState> state;
    std::vector<CancellationRegistration> links;
};

// Thrown into an awaiting coroutine when what it awaited was cancelled.
class TaskCanceledError : public std::exception {
public:
    const char* what() const noexcept override { return "the task was cancelled"; }
};
