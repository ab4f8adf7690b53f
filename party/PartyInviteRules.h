#pragma once
// What accepting a party invitation checks and says: whether the wallet pays the arena's entry
// fee, and the message of a join that failed.
#include <string>

#include "match/ArenaItem.h"
#include "party/JoinPartyStatus.h"
#include "server/Wallet.h"

enum class PartyInviteFee {
    Enough,     // the balance of the fee's kind covers it
    Short,      // it does not: the player is sent to the shop
    Unpayable,  // the fee is neither coins nor gems: the invitation cannot be taken
};

[[nodiscard]] PartyInviteFee CheckPartyInviteFee(const ArenaItem& arena, const Wallet& wallet);

// Two lines, the reason and "کد خطا : " with 200 plus the status; empty for Ok.
[[nodiscard]] std::string JoinPartyFailureMessage(JoinPartyStatus status);
