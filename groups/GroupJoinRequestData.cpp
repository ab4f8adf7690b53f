/*
 * Writes a join request as the chat's JSON object and reads it back, with the same two keys on
 * both sides.
 */
#include "groups/GroupJoinRequestData.h"

#include <nlohmann/json.hpp>

void to_json(nlohmann::ordered_json& json, const GroupJoinRequestData& data) {
    json = nlohmann::ordered_json::object();
    json["nakamaUserData"] = data.nakamaUserData;
    json["nakamaUserId"] = data.nakamaUserId;
}

void from_json(const nlohmann::ordered_json& json, GroupJoinRequestData& data) {
    // An explicit null counts as an absent key, so the profile keeps its earlier value.
    if (auto it = json.find("nakamaUserData"); it != json.end() && !it->is_null()) {
        data.nakamaUserData = it->get<NakamaUserData>();
    }
    if (auto it = json.find("nakamaUserId"); it != json.end() && !it->is_null()) data.nakamaUserId = it->get<std::string>();
}
