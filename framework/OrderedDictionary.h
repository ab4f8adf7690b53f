#pragma once
// A dictionary that enumerates in insertion order. The game's dictionaries are small (store
// lists, one entry per friend, twenty suggestions), so entries live in one vector and lookups
// walk it; removing an entry keeps the order of the others.
#include <algorithm>
#include <cstddef>
#include <utility>
#include <vector>

template <typename K, typename V>
class OrderedDictionary {
public:
    using Entry = std::pair<K, V>;
    using iterator = typename std::vector<Entry>::iterator;
    using const_iterator = typename std::vector<Entry>::const_iterator;

    [[nodiscard]] std::size_t Count() const { return entries.size(); }
    [[nodiscard]] bool Empty() const { return entries.empty(); }
    [[nodiscard]] bool ContainsKey(const K& key) const { return FindIndex(key) != npos; }

    // The value under the key, or null.
    [[nodiscard]] V* Find(const K& key) {
        const auto i = FindIndex(key);
        return i == npos ? nullptr : &entries[i].second;
    }
    [[nodiscard]] const V* Find(const K& key) const {
        const auto i = FindIndex(key);
        return i == npos ? nullptr : &entries[i].second;
    }

    // The value under the key, added with a default value when absent.
    V& operator[](const K& key) {
        if (auto* value = Find(key)) return *value;
        entries.emplace_back(key, V{});
        return entries.back().second;
    }

    // Adds when the key is absent; false (and nothing changed) when it is present.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) return false;
        entries.emplace_back(key, std::move(value));
        return true;
    }

    // Replaces the value under the key, or adds the entry at the end.
    void Set(const K& key, V value) {
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            entries.emplace_back(key, std::move(value));
        }
    }

    bool Erase(const K& key) {
        const auto i = FindIndex(key);
        if (i == npos) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        return true;
    }

    void Clear() { entries.clear(); }

    [[nodiscard]] std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries) keys.push_back(entry.first);
        return keys;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

private:
    static constexpr std::size_t npos = static_cast<std::size_t>(-1);

    [[nodiscard]] std::size_t FindIndex(const K& key) const {
        const auto it = std::find_if(entries.begin(), entries.end(), [&](const Entry& e) { return e.first == key; });
        return it == entries.end() ? npos : static_cast<std::size_t>(it - entries.begin());
    }

    std::vector<Entry> entries;
};
