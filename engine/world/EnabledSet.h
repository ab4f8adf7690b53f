#pragma once
// The components of one kind that are active and enabled right now, in the order in which they
// became so. Renderers, colliders and cameras join in OnEnabled and leave in OnDisabled, so the
// frame's drawing and queries never walk the whole scene.
#include <algorithm>
#include <cstdint>
#include <vector>

template <typename T>
class EnabledSet {
public:
    static void Add(T* item) {
        auto& list = Items();
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
        Sequence(item) = ++Counter();
    }
    static void Remove(T* item) { std::erase(Items(), item); }
    static const std::vector<T*>& All() { return Items(); }

    // Rises every time a member joins: later-enabled members have larger numbers.
    static uint64_t& Sequence(T* item) { return item->enabledSequence; }

private:
    static std::vector<T*>& Items() {
        static std::vector<T*> items;
        return items;
    }
    static uint64_t& Counter() {
        static uint64_t counter = 0;
        return counter;
    }
};
