#pragma once
// A dictionary kept as one JSON object under one stored-settings key: its keys are the member
// names, each value the JSON of the value type (nlohmann's to_json / from_json). `Add` reloads
// what is stored first and never overwrites; `Update` overwrites; both save and flush at once.
// Changes made through the ordinary dictionary operations reach the store at the next write.
#include <exception>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"
#include "framework/extensions/OrderedDictionary.h"
#include "framework/settings/StoredJson.h"

template <typename V>
class PlayerPrefsDictionary : public OrderedDictionary<std::string, V> {
public:
    // Bound to `key` and loaded at once. The store defaults to the game's shared one.
    explicit PlayerPrefsDictionary(std::string key, StoredSettings* store = nullptr)
        : kPlayerPrefsKey(std::move(key)), store(store) {
        Load();
    }

    const std::string kPlayerPrefsKey;

    // Replaces the contents with what is stored. Stored text that is not a JSON object counts as
    // nothing stored; an entry whose value does not read as V is left out, with a log line.
    void Load() {
        const std::string text = Store().GetString(kPlayerPrefsKey);
        this->Clear();
        const auto parsed = detail::ParseStoredJson(kPlayerPrefsKey, text);
        if (!parsed) return;
        if (!parsed->is_object()) {
            GlobalLogger::LogWarning("Stored value of \"" + kPlayerPrefsKey + "\" is not an object; treated as missing");
            return;
        }
        for (auto it = parsed->begin(); it != parsed->end(); ++it) {
            try {
                this->TryAdd(it.key(), it.value().template get<V>());
            } catch (const std::exception& e) {
                GlobalLogger::LogWarning("Stored entry \"" + it.key() + "\" of \"" + kPlayerPrefsKey +
                                         "\" left out: " + e.what());
            }
        }
    }

    void Save() {
        nlohmann::ordered_json object = nlohmann::ordered_json::object();
        for (const auto& [key, value] : *this) object[key] = value;
        Store().SetString(kPlayerPrefsKey, object.dump());
        (void)Store().Save();  // a failed save is logged by the store and retried at the next one
    }

    // Reloads, then adds and saves only when the key is not stored yet.
    void Add(const std::string& key, V value) {
        Load();
        if (this->ContainsKey(key)) return;
        this->TryAdd(key, std::move(value));
        Save();
    }

    // Sets or adds without reloading, then saves.
    void Update(const std::string& key, V value) {
        this->Set(key, std::move(value));
        Save();
    }

    bool Remove(const std::string& key) {
        if (!this->Erase(key)) return false;
        Save();
        GlobalLogger::Log("Removed: " + key);
        return true;
    }

private:
    StoredSettings& Store() const { return store ? *store : StoredSettings::Shared(); }

    StoredSettings* store;
};
