#pragma once
// The event of a UI control (a button's click, a toggle's or slider's new value). Listeners bound
// by the template (the builder calls AddPersistentListener) are kept apart from listeners added
// in code: RemoveAllListeners takes away only the latter, as screens expect when they rebind a
// button. Invoke calls the template's listeners first, then the code's, each in the order added;
// a listener may add or remove listeners while it runs (the change counts from the next Invoke).
#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

template <typename... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;

    void AddPersistentListener(Listener listener) { persistent.push_back({nextId++, std::move(listener)}); }
    // Returns an id for RemoveListener.
    uint64_t AddListener(Listener listener) {
        uint64_t id = nextId++;
        runtime.push_back({id, std::move(listener)});
        return id;
    }
    void RemoveListener(uint64_t id) {
        std::erase_if(runtime, [id](const Entry& e) { return e.id == id; });
    }
    void RemoveAllListeners() { runtime.clear(); }

    size_t PersistentListenerCount() const { return persistent.size(); }
    size_t ListenerCount() const { return runtime.size(); }

    void Invoke(Args... args) const {
        std::vector<Listener> calls;
        calls.reserve(persistent.size() + runtime.size());
        for (const auto& e : persistent) calls.push_back(e.listener);
        for (const auto& e : runtime) calls.push_back(e.listener);
        for (const auto& call : calls) call(args...);
    }

private:
    struct Entry {
        uint64_t id;
        Listener listener;
    };
    std::vector<Entry> persistent, runtime;
    uint64_t nextId = 1;
};
