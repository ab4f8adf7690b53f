/*
 * Keeps the per-seat mute flags as one JSON object in the stored settings, with a static map as
 * the working copy. Reading or changing a flag starts by reloading that copy, so a change made to
 * the map without saving is lost at the next call; writers therefore load, change and save in that
 * order. The seat-to-actor map is separate and is not written to the settings.
 */
#include "match/PhotonVoicePlayerStates.h"

#include <optional>

#include <nlohmann/json.hpp>

#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"

namespace {

std::optional<PlayerID> SeatNamed(const std::string& name) {
    // The unspecified seat is listed too, because Save writes whatever seats the map holds. A name
    // that matches none gives nullopt, and Load skips that entry.
    for (auto seat : {PlayerID::Player_Unspecified, PlayerID::Player_One, PlayerID::Player_Two, PlayerID::Player_Three,
                      PlayerID::Player_Four}) {
        if (PlayerIDName(seat) == name) return seat;
    }
    return std::nullopt;
}

}  // namespace

void PhotonVoicePlayerStates::Load() {
    photonVoicePlayerStateDict.clear();
    const std::string text = StoredSettings::Shared().GetString(_key, "");
    if (text.empty()) return;
    // With exceptions turned off, broken text parses to a discarded value, which is not an object.
    // Broken JSON and valid text such as [1] therefore end the same way: a warning and an empty
    // map.
    const auto doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_object()) {
        GlobalLogger::LogWarning("PhotonVoicePlayerStates: the stored mute flags are not readable");
        return;
    }
    for (const auto& [name, value] : doc.items()) {
        const auto seat = SeatNamed(name);
        if (seat && value.is_boolean()) photonVoicePlayerStateDict[*seat] = value.get<bool>();
    }
}

void PhotonVoicePlayerStates::Save() {
    nlohmann::ordered_json doc = nlohmann::ordered_json::object();
    for (const auto& [seat, muted] : photonVoicePlayerStateDict) doc[std::string(PlayerIDName(seat))] = muted;
    auto& settings = StoredSettings::Shared();
    settings.SetString(_key, doc.dump());
    settings.Save();
}

void PhotonVoicePlayerStates::AddOrSet(PlayerID seat, bool muted) {
    Load();
    photonVoicePlayerStateDict[seat] = muted;
    Save();
}

void PhotonVoicePlayerStates::SetValue(PlayerID seat, bool muted) {
    Load();
    if (!photonVoicePlayerStateDict.contains(seat)) {
        AddOrSet(seat, muted);
        return;
    }
    photonVoicePlayerStateDict[seat] = muted;
    Save();
}

bool PhotonVoicePlayerStates::GetValue(PlayerID seat) {
    Load();
    auto found = photonVoicePlayerStateDict.find(seat);
    if (found == photonVoicePlayerStateDict.end()) {
        // A read can write: with {"Player_Two":true} stored, asking for Player_Three returns false
        // and leaves both seats stored.
        photonVoicePlayerStateDict[seat] = false;
        Save();
        return false;
    }
    return found->second;
}

void PhotonVoicePlayerStates::Delete() {
    auto& settings = StoredSettings::Shared();
    // The map in memory keeps its entries until the next Load clears it.
    settings.DeleteKey(_key);
    settings.Save();
}

void PhotonVoicePlayerStates::AddOrSet(std::map<PlayerID, PlayerVoiceData>& map, PlayerID seat, PlayerVoiceData data) {
    map[seat] = data;
}
