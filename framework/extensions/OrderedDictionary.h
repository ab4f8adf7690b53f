#pragma once
// A dictionary that enumerates in insertion order. Entries live in one vector, in order, with a
// hash index of their positions beside it, so a lookup or an add costs the same for the
// catalogue's thousands of cosmetics as for twenty suggestions; removing an entry keeps the
// order of the others. An entry's key is never changed through an iterator.
#include <cstddef>
#include <unordered_map>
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
        Append(key, V{});
        return entries.back().second;
    }

    // Adds when the key is absent; false (and nothing changed) when it is present.
    bool TryAdd(const K& key, V value) {
        if (ContainsKey(key)) return false;
        Append(key, std::move(value));
        return true;
    }

    // Replaces the value under the key, or adds the entry at the end.
    void Set(const K& key, V value) {
        if (auto* existing = Find(key)) {
            *existing = std::move(value);
        } else {
            Append(key, std::move(value));
        }
    }

    bool Erase(const K& key) {
        const auto i = FindIndex(key);
        if (i == npos) return false;
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
        index.erase(key);
        for (std::size_t later = i; later < entries.size(); ++later) index[entries[later].first] = later;
        return true;
    }

    void Clear() {
        entries.clear();
        index.clear();
    }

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
        const auto it = index.find(key);
        return it == index.end() ? npos : it->second;
    }

    void Append(const K& key, V value) {
        index.emplace(key, entries.size());
        entries.emplace_back(key, std::move(value));
    }

    std::vector<Entry> entries;
    std::unordered_map<K, std::size_t> index;  // key to its position in entries
};
