/*
 * Runs cancellation on one shared state: a source and its tokens hold it strongly, registrations
 * only weakly, so a registration may outlive them. Register files a callback under a fresh id,
 * Reset removes it by that id, and Cancel drains the list from the front. Nothing here locks, so
 * calls on one state must not overlap between threads.
 */
#include "engine/Cancellation.h"

#include <algorithm>

CancellationRegistration& CancellationRegistration::operator=(CancellationRegistration&& other) noexcept {
    if (this != &other) {
        Reset();
        state = std::move(other.state);
        id = other.id;
        other.id = 0;
    }
    return *this;
}

void CancellationRegistration::Reset() {
    if (auto s = state.lock(); s && id != 0) {
        std::erase_if(s->callbacks, [this](const auto& entry) { return entry.first == id; });
    }
    state.reset();
    id = 0;
}

CancellationRegistration CancellationToken::Register(std::function<void()> callback) const {
    if (!state) return {};
    if (state->cancelled) {
        callback();
        return {};
    }
    uint64_t id = state->nextId++;
    state->callbacks.emplace_back(id, std::move(callback));
    return CancellationRegistration(state, id);
}

void CancellationSource::Cancel() {
    if (state->cancelled) return;
    // Set before the callbacks run: one registered from inside a callback then runs at once, and a
    // nested Cancel returns immediately.
    state->cancelled = true;
    // Callbacks may unregister others (or themselves) while we run: take each one out first.
    auto keepAlive = state;
    while (!keepAlive->callbacks.empty()) {
        auto callback = std::move(keepAlive->callbacks.front().second);
        keepAlive->callbacks.erase(keepAlive->callbacks.begin());
        if (callback) callback();
    }
}

CancellationSource CancellationSource::Linked(const std::vector<CancellationToken>& tokens) {
    CancellationSource source;
    std::weak_ptr<detail::CancelState> weak = source.state;
    for (const auto& token : tokens) {
        if (token.IsCancellationRequested()) {
            source.Cancel();
            break;
        }
        // Captures the state, not `source`, which may move when returned; weakly, so an outside
        // token does not keep it alive.
        source.links.push_back(token.Register([weak] {
            if (auto s = weak.lock()) {
                CancellationSource alias;
                alias.state = s;
                alias.Cancel();
            }
        }));
    }
    return source;
}
