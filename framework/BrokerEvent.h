#pragma once
// One event slot of the EventBroker, over the engine's multicast Event. A listener is an object
// and one of its methods: that pair is also how it is removed again, and the object must be
// WeakReferable, so a listener whose object is gone is never called.
//
// Listeners removed during a raise (by themselves or by another listener) are not called after
// their removal; listeners added during a raise wait for the next one.
#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/Event.h"
#include "engine/WeakRef.h"

namespace detail {

// Identifies a listener as (object, method), as the code that adds it later removes it.
struct ListenerKey {
    ListenerId id = 0;
    const void* object = nullptr;
    std::type_index type = typeid(void);
    std::array<unsigned char, sizeof(void (WeakReferable::*)())> method{};
    std::weak_ptr<Lifeline> owner;

    bool Same(const ListenerKey& other) const {
        return object != nullptr && object == other.object && type == other.type && method == other.method;
    }
    bool OwnerGone() const {
        auto life = owner.lock();
        return !life || !life->alive;
    }
};

template <typename T, typename M>
ListenerKey MakeListenerKey(T& object, M method) {
    static_assert(sizeof(M) == sizeof(ListenerKey::method), "member function pointers of one size");
    ListenerKey key;
    key.object = static_cast<const void*>(&object);
    key.type = typeid(T);
    std::memcpy(key.method.data(), &method, sizeof(M));
    key.owner = static_cast<const WeakReferable&>(object).Lifeline();
    return key;
}

// The shared core of both slot kinds.
template <typename... Args>
class BrokerSlot {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] bool HasListeners() const { return event.HasListeners(); }
    [[nodiscard]] size_t ListenerCount() const { return event.ListenerCount(); }

    // Calls every listener in the order they were added, each with the same payload.
    void Raise(Args... args) const { event.Raise(std::forward<Args>(args)...); }

protected:
    template <typename T>
    void AddMember(T& object, void (T::*method)(Args...)) {
        Prune();
        auto key = MakeListenerKey(object, method);
        T* target = &object;
        key.id = event.Add(object, [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
        keys.push_back(std::move(key));
    }
    ListenerId AddOwned(const WeakReferable& owner, Listener listener) {
        Prune();
        ListenerKey key;  // no method: removed by its id alone
        key.owner = owner.Lifeline();
        key.id = event.Add(owner, std::move(listener));
        keys.push_back(key);
        return key.id;
    }
    // Removes every listener one by one (Event::Clear skips entries when it is not raising).
    void Clear() {
        for (const auto& key : keys) event.Remove(key.id);
        keys.clear();
    }

    Event<Args...> event;
    std::vector<ListenerKey> keys;

private:
    // Forgets the keys of listeners whose objects are gone.
    void Prune() {
        std::erase_if(keys, [](const ListenerKey& k) { return k.OwnerGone(); });
    }
};

}  // namespace detail

// A slot that several listeners share: each adds itself and removes itself.
template <typename... Args>
class BrokerEvent : public detail::BrokerSlot<Args...> {
public:
    using typename detail::BrokerSlot<Args...>::Listener;

    template <typename T>
    void Add(T& object, void (T::*method)(Args...)) {
        this->AddMember(object, method);
    }
    // Takes out the most recently added listener of this object and method; nothing if none.
    template <typename T>
    void Remove(T& object, void (T::*method)(Args...)) {
        const auto key = detail::MakeListenerKey(object, method);
        const auto same = [&](const detail::ListenerKey& k) { return k.Same(key); };
        while (true) {
            const auto it = std::find_if(this->keys.rbegin(), this->keys.rend(), same);
            if (it == this->keys.rend()) return;
            const ListenerId id = it->id;
            this->keys.erase(std::next(it).base());
            if (this->event.Remove(id)) return;  // else that one had already gone: try an earlier one
        }
    }
    // A listener that is not a method (a coroutine forwarder, a test probe); removed by its id.
    ListenerId Add(const WeakReferable& owner, Listener listener) { return this->AddOwned(owner, std::move(listener)); }
    bool Remove(ListenerId id) { return this->event.Remove(id); }

    // Replaces every listener with this one; events with one owner are attached this way.
    template <typename T>
    void Assign(T& object, void (T::*method)(Args...)) {
        this->Clear();
        this->AddMember(object, method);
    }
    void AssignNone() { this->Clear(); }
};

// A slot that exactly one listener owns: assigning replaces any other, also one that was added.
template <typename... Args>
class AssignedEvent : public detail::BrokerSlot<Args...> {
public:
    using typename detail::BrokerSlot<Args...>::Listener;

    template <typename T>
    void Assign(T& object, void (T::*method)(Args...)) {
        this->Clear();
        this->AddMember(object, method);
    }
    void Assign(const WeakReferable& owner, Listener listener) {
        this->Clear();
        this->AddOwned(owner, std::move(listener));
    }
    void AssignNone() { this->Clear(); }
};
