#pragma once
// A match request on its way from the arena chooser, a party invitation or the party lobby to the
// lobby, the match screen and the result screen.
#include <map>
#include <optional>
#include <string>
#include <utility>

#include "match/ArenaItem.h"
#include "server/NakamaUserData.h"

struct MatchmakerData {
    std::optional<::ArenaItem> ArenaItem;
    bool isParty = false;
    bool isLeader = false;
    std::string partyID;
    std::string partyLeaderUserId;
    std::map<std::string, NakamaUserData> partyMembers;  // by user id

    MatchmakerData() = default;
    explicit MatchmakerData(::ArenaItem arena) : ArenaItem(std::move(arena)) {}

    void SetAsPartyMatchmaker(std::string partyId, std::string leaderUserId) {
        isParty = true;
        partyID = std::move(partyId);
        partyLeaderUserId = std::move(leaderUserId);
    }
    void SetAsLeader() { isLeader = true; }
    void SetPartyMemberNakamaUserData(std::map<std::string, NakamaUserData> members) {
        partyMembers = std::move(members);
    }
};
