#pragma once
// The invitation a party-invitation notification carries as its content; none, logged with the
// notification's id, for content that is no invitation.
#include <optional>
#include <string>

#include "party/PartyInviteData.h"

[[nodiscard]] std::optional<PartyInviteData> ReadPartyInvitation(const std::string& notificationId,
                                                                 const std::string& content);
