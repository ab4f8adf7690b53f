#pragma once
// The content of one party invitation: who is invited, into which party, for which arena, and
// the inviter's profile as it stood when the invitation went out. Keys are the member names, in
// this order.
#include <string>
#include <utility>

#include <nlohmann/json_fwd.hpp>

#include "server/NakamaUserData.h"

struct PartyInviteData {
    std::string targetUserId;
    std::string partyId;
    std::string ArenaName;
    NakamaUserData selfNakamaUserData;

    PartyInviteData() = default;
    PartyInviteData(std::string targetUserId, std::string partyId, std::string arenaName, NakamaUserData inviter)
        : targetUserId(std::move(targetUserId)),
          partyId(std::move(partyId)),
          ArenaName(std::move(arenaName)),
          selfNakamaUserData(std::move(inviter)) {}
};

void to_json(nlohmann::ordered_json& json, const PartyInviteData& data);
// A missing member keeps its default; a member of the wrong type throws.
void from_json(const nlohmann::ordered_json& json, PartyInviteData& data);
