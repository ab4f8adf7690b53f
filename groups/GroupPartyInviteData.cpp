/*
 * Converts a party invitation to and from the JSON object kept in the group chat, with both
 * functions sharing four keys.
 */
#include "groups/GroupPartyInviteData.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::ordered_json& json, const GroupPartyInviteData& data) {
    json = nlohmann::ordered_json::object();
    json["partyStatus"] = static_cast<int32_t>(data.partyStatus);
    json["partyId"] = data.partyId;
    json["arenaName"] = data.arenaName;
    // This key starts with a capital, unlike the other three, and must match the reader exactly.
    json["SenderNakamaUserData"] = data.SenderNakamaUserData;
}

void from_json(const nlohmann::ordered_json& json, GroupPartyInviteData& data) {
    // Gives null for both an absent key and a JSON null, so one test covers both cases below. The
    // pointer refers into `json`.
    auto member = [&](const char* key) -> const nlohmann::ordered_json* {
        auto it = json.find(key);
        return it == json.end() || it->is_null() ? nullptr : &*it;
    };
    if (auto* v = member("partyStatus")) data.partyStatus = static_cast<PartyStatusEnum>(v->get<int32_t>());
    if (auto* v = member("partyId")) data.partyId = v->get<std::string>();
    if (auto* v = member("arenaName")) data.arenaName = v->get<std::string>();
    if (auto* v = member("SenderNakamaUserData")) data.SenderNakamaUserData = v->get<NakamaUserData>();
}
