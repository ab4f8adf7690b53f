#pragma once
// The body of "send_party_invite": who invites whom, and the persistent notification (code 201)
// the server stores for the invitee with the invitation as its content. The invitation itself
// is kept beside for the client's own use and never written.
#include <string>

#include "party/PartyInviteData.h"
#include "server/NakamaRPCPayloads.h"

struct PartyInvitationPayload {
    static constexpr int32_t kPartyInvitationCode = 201;

    NakamaRPCSenderReceiverPayload nakamaRPCSenderReceiverPayload;
    NakamaRPCNotificationPayload nakamaRPCNotificationPayload;
    PartyInviteData partyInviteData;

    PartyInvitationPayload() = default;
    explicit PartyInvitationPayload(PartyInviteData data);

    // {"nakamaRPCSenderReceiverPayload": {...}, "nakamaRPCNotificationPayload": {...}}.
    [[nodiscard]] std::string ToJsonPayload() const;
};
