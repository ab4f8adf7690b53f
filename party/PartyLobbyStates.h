#pragma once
// The lobby's enumerations: the player's role, the lobby's view, and the party's status as the
// party's invitation in the group chat shows it.
#include <cstdint>

enum class PartyMemberState : int32_t {
    Locked = 0,  // alone and not yet allowed to invite: the other seats show locked
    Leader = 1,  // invites, kicks and starts; counts as ready
    Member = 2,  // joined someone's party: marks ready, cannot start
};

enum class PartyState : int32_t { Party = 0, MatchMaking = 1 };

enum class PartyStatusEnum : int32_t { OpenToJoin = 0, Full = 1, MatchStarted = 2 };
