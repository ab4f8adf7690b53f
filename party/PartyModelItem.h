#pragma once
// What one slot of the lobby's row is filled from.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "party/PartyLobbyStates.h"
#include "server/NakamaUserData.h"

struct PartyModelItem {
    PartyMemberState partyState = PartyMemberState::Locked;  // the local player's role
    std::string playerName;
    int32_t level = 0;
    std::string avatarProfileTypeName;  // "Avatar_Opponent" for a slot with nobody
    std::function<void()> OnInviteButton;
    std::function<void()> OnKickButton;
    std::optional<NakamaUserData> nakamaUserData;  // the occupant's profile, whose frame the slot shows

    PartyModelItem(PartyMemberState partyState, std::string playerName, int32_t level, std::string avatar,
                   std::function<void()> onInvite, std::function<void()> onKick, std::optional<NakamaUserData> user)
        : partyState(partyState),
          playerName(std::move(playerName)),
          level(level),
          avatarProfileTypeName(std::move(avatar)),
          OnInviteButton(std::move(onInvite)),
          OnKickButton(std::move(onKick)),
          nakamaUserData(std::move(user)) {}
};
