#pragma once
// One event slot of the EventBroker. A listener is an object and one of its methods: that pair
// is also how it is removed again, and the object must be WeakReferable, so a listener whose
// object is gone is never called.
//
// A raise calls the listeners present when it starts: one added, removed or assigned away by a
// listener during the raise counts from the next raise (a listener removed by an earlier one is
// still called this time). Only a listener whose object has gone meanwhile is skipped.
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

    [[nodiscard]] bool HasListeners() const { return ListenerCount() > 0; }
    [[nodiscard]] size_t ListenerCount() const {
        return static_cast<size_t>(
            std::count_if(entries.begin(), entries.end(), [](const Entry& e) { return !e.key.OwnerGone(); }));
    }

    // Calls every listener present now in the order they were added, each with the same payload.
    // An error thrown by one stops the ones after it and reaches the raiser.
    void Raise(Args... args) const {
        // A copy: the listeners may change the slot, or drop the broker, while they run.
        const std::vector<Entry> present = entries;
        for (const auto& entry : present) {
            if (entry.key.OwnerGone()) continue;
            (*entry.listener)(args...);
        }
    }

protected:
    struct Entry {
        ListenerKey key;
        std::shared_ptr<const Listener> listener;
    };

    template <typename T>
    void AddMember(T& object, void (T::*method)(Args...)) {
        auto key = MakeListenerKey(object, method);
        T* target = &object;
        Append(std::move(key), [target, method](Args... args) { (target->*method)(std::forward<Args>(args)...); });
    }
    ListenerId AddOwned(const WeakReferable& owner, Listener listener) {
        ListenerKey key;  // no method: removed by its id alone
        key.owner = owner.Lifeline();
        return Append(std::move(key), std::move(listener));
    }
    // Takes out the most recently added listener of this object and method; nothing if none.
    void RemoveMember(const ListenerKey& key) {
        Prune();
        const auto it = std::find_if(entries.rbegin(), entries.rend(), [&](const Entry& e) { return e.key.Same(key); });
        if (it != entries.rend()) entries.erase(std::next(it).base());
    }
    bool RemoveId(ListenerId id) {
        Prune();
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.key.id == id; });
        if (it == entries.end()) return false;
        entries.erase(it);
        return true;
    }
    void Clear() { entries.clear(); }

private:
    ListenerId Append(ListenerKey key, Listener listener) {
        Prune();
        key.id = nextId++;
        const ListenerId id = key.id;
        entries.push_back(Entry{std::move(key), std::make_shared<const Listener>(std::move(listener))});
        return id;
    }
    // Forgets the listeners whose objects are gone.
    void Prune() {
        std::erase_if(entries, [](const Entry& e) { return e.key.OwnerGone(); });
    }

    std::vector<Entry> entries;
    ListenerId nextId = 1;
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
        this->RemoveMember(detail::MakeListenerKey(object, method));
    }
    // A listener that is not a method (a coroutine forwarder, a test probe); removed by its id.
    ListenerId Add(const WeakReferable& owner, Listener listener) { return this->AddOwned(owner, std::move(listener)); }
    bool Remove(ListenerId id) { return this->RemoveId(id); }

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
