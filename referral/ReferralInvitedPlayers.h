#pragma once
// One player this player invited: who, when the invitation was recorded, and how far they came.
#include <string>
#include <utility>

#include "referral/ReferralProgressionType.h"
#include "server/DateTime.h"

struct ReferralInvitedPlayers {
    std::string UserID;
    DateTime InvitedDateTime = DateTime::FromUnixSeconds(0);
    ReferralProgressionType ReferralProgression = ReferralProgressionType::JustInvited;

    ReferralInvitedPlayers() = default;
    ReferralInvitedPlayers(std::string userID, DateTime invitedDateTime, ReferralProgressionType referralProgression)
        : UserID(std::move(userID)), InvitedDateTime(invitedDateTime), ReferralProgression(referralProgression) {}

    friend bool operator==(const ReferralInvitedPlayers&, const ReferralInvitedPlayers&) = default;
};
