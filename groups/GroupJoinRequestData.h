#pragma once
// A player's request to join a closed group, posted into that group's chat through the server:
// the requester's profile and user id. The chat envelope names it "GroupJoinRequestData", and the
// messages already in the server's chat history carry that name and these keys.
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "server/NakamaUserData.h"

struct GroupJoinRequestData {
    static constexpr const char* kTypeName = "GroupJoinRequestData";

    NakamaUserData nakamaUserData;
    std::string nakamaUserId;

    GroupJoinRequestData() = default;
    GroupJoinRequestData(NakamaUserData profile, std::string userId)
        : nakamaUserData(std::move(profile)), nakamaUserId(std::move(userId)) {}
};

// Its keys in declaration order.
void to_json(nlohmann::ordered_json& json, const GroupJoinRequestData& data);
// A missing member keeps its default; a member of the wrong type throws.
void from_json(const nlohmann::ordered_json& json, GroupJoinRequestData& data);
