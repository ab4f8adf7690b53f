#pragma once
// A multicast event. Listeners may add or remove themselves, or others, while it is raised:
// a listener removed before its turn is not called, one added during a raise waits for the next
// raise. The event may even be destroyed by one of its listeners.
//
// Three ways to listen, by how the listener's life is tied:
//   auto id = event.Add(fn);              remove with event.Remove(id)
//   subscription = event.Subscribe(fn);   an RAII member: removed when its owner goes
//   event.Add(*this, fn);                 never called again once `this` (a WeakReferable) is gone
// Set(fn) makes fn the only listener (for events with a single owner, which replaces any other).
// An exception from a listener reaches whoever raised the event; later listeners miss that raise.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <utility>

#include "engine/WeakRef.h"

using ListenerId = uint64_t;  // 0: none

namespace detail {
struct EventCore {
    virtual ~EventCore() = default;
    virtual bool Remove(ListenerId id) = 0;
};
}  // namespace detail

// Removes its listener when destroyed (or by Reset). Safe to outlive the event.
class [[nodiscard]] EventSubscription {
public:
    EventSubscription() = default;
    EventSubscription(std::weak_ptr<detail::EventCore> core, ListenerId id) : core(std::move(core)), id(id) {}
    EventSubscription(EventSubscription&& other) noexcept { *this = std::move(other); }
    EventSubscription& operator=(EventSubscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core = std::move(other.core);
            id = std::exchange(other.id, 0);
        }
        return *this;
    }
    EventSubscription(const EventSubscription&) = delete;
    EventSubscription& operator=(const EventSubscription&) = delete;
    ~EventSubscription() { Reset(); }

    void Reset() {
        if (auto c = core.lock(); c && id != 0) c->Remove(id);
        core.reset();
        id = 0;
    }
    explicit operator bool() const { return id != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::EventCore> core;
    ListenerId id = 0;
};

template <typename... Args>
class Event {
public:
    using Listener = std::function<void(Args...)>;

    Event() : core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    ListenerId Add(Listener listener) { return core->Add(std::move(listener), nullptr); }
    // Dropped, never called, once `owner` is gone.
    ListenerId Add(const WeakReferable& owner, Listener listener) {
        return core->Add(std::move(listener), owner.Lifeline());
    }
    // False when no listener had that id.
    bool Remove(ListenerId id) { return core->Remove(id); }
    EventSubscription Subscribe(Listener listener) { return EventSubscription(core, Add(std::move(listener))); }
    // Replaces every listener with this one.
    ListenerId Set(Listener listener) {
        Clear();
        return Add(std::move(listener));
    }
    void Clear() { core->Clear(); }

    bool HasListeners() const { return core->Count() > 0; }
    size_t ListenerCount() const { return core->Count(); }

    void Raise(Args... args) const {
        auto keep = core;  // a listener may destroy the event
        keep->Raise(args...);
    }
    void operator()(Args... args) const { Raise(args...); }

private:
    struct Entry {
        ListenerId id;
        Listener listener;
        std::shared_ptr<detail::Lifeline> owner;  // null: no owner
        bool removed = false;
    };

    struct Core final : detail::EventCore {
        // A deque: entries stay where they are while listeners are added during a raise.
        std::deque<Entry> entries;
        ListenerId nextId = 1;
        int raising = 0;
        size_t removedCount = 0;

        ListenerId Add(Listener listener, std::shared_ptr<detail::Lifeline> owner) {
            if (!listener) return 0;
            ListenerId id = nextId++;
            entries.push_back(Entry{id, std::move(listener), std::move(owner)});
            return id;
        }
        bool Remove(ListenerId id) override {
            for (auto& e : entries) {
                if (e.id == id && !e.removed) {
                    Drop(e);
                    return true;
                }
            }
            return false;
        }
        void Clear() {
            // Mark every entry first and compact once: compacting inside the loop would move the
            // entries under it.
            for (auto& e : entries) {
                if (!e.removed) {
                    e.removed = true;
                    ++removedCount;
                }
            }
            if (raising == 0) Compact();
        }
        size_t Count() const {
            size_t n = 0;
            for (const auto& e : entries) n += !e.removed && (!e.owner || e.owner->alive);
            return n;
        }
        // The entry stays in place (it may be running) until no raise is under way.
        void Drop(Entry& e) {
            e.removed = true;
            ++removedCount;
            if (raising == 0) Compact();
        }
        void Compact() {
            if (removedCount == 0) return;
            std::erase_if(entries, [](const Entry& e) { return e.removed; });
            removedCount = 0;
        }
        void Raise(Args&... args) {
            ++raising;
            size_t count = entries.size();
            try {
                for (size_t i = 0; i < count; ++i) {
                    Entry& e = entries[i];
                    if (e.removed) continue;
                    if (e.owner && !e.owner->alive) {
                        Drop(e);
                        continue;
                    }
                    e.listener(args...);
                }
            } catch (...) {
                if (--raising == 0) Compact();
                throw;
            }
            if (--raising == 0) Compact();
        }
    };

    std::shared_ptr<Core> core;
};
