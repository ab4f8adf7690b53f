#pragma once
// A party's invitation as its leader posts it in the group chat: the party's status, its id, the
// arena and the leader's profile. The chat envelope names it "GroupPartyInviteData", and the
// messages already in the server's chat history carry that name and these keys.
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "party/PartyLobbyStates.h"
#include "server/NakamaUserData.h"

struct GroupPartyInviteData {
    static constexpr const char* kTypeName = "GroupPartyInviteData";

    PartyStatusEnum partyStatus = PartyStatusEnum::OpenToJoin;
    std::string partyId;
    std::string arenaName;
    NakamaUserData SenderNakamaUserData;

    GroupPartyInviteData() = default;
    GroupPartyInviteData(PartyStatusEnum status, std::string party, std::string arena, NakamaUserData sender)
        : partyStatus(status), partyId(std::move(party)), arenaName(std::move(arena)), SenderNakamaUserData(std::move(sender)) {}
};

// Its keys in declaration order, the status as its number.
void to_json(nlohmann::ordered_json& json, const GroupPartyInviteData& data);
// A missing member keeps its default; a member of the wrong type throws.
void from_json(const nlohmann::ordered_json& json, GroupPartyInviteData& data);
