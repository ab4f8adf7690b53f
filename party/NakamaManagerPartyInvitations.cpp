// NakamaManager's party invitations: one invitation to a mutual friend, sent through the server
// as a persistent notification the invitee finds live or in the inbox.
#include <memory>
#include <utility>

#include "framework/analytics/BIManager.h"
#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaManager.h"

Task<void> NakamaManager::SendPartyInvitation(std::string targetUserId, std::string partyId, std::string arenaName) {
    // Anyone outside the mutual friends is passed over without an error.
    if (!mutualFriendsDictionary.count(targetUserId)) co_return;
    NakamaUserData self = selfNakamaUserData ? *selfNakamaUserData : NakamaUserData();
    // targetUserId is copied, not moved like the other two, because it is the key for the record
    // at the end.
    PartyInvitationPayload payload(PartyInviteData(targetUserId, std::move(partyId), std::move(arenaName), self));
    const std::string body = payload.ToJsonPayload();
    GlobalLogger::Log("SendPartyInvitation payload.ToJsonPayload() : " + body);
    std::weak_ptr<int> alive = partyLife;
    auto living = LiveSession();
    const LiveLogin login = co_await std::move(living);
    const std::shared_ptr<NakamaClient>& calling = login.client;
    const NakamaSession& current = login.session;
    auto reply = co_await calling->Rpc(current, PartyInvitationRPCId, body);
    const std::string text = std::move(reply).ValueOrThrow().payload;
    // The invitation has gone out by now; just the manager's own bookkeeping is left out when it
    // no longer exists.
    if (alive.expired()) co_return;
    GlobalLogger::Log("sendPartyInviteResponse: " + text);
    if (biManager) biManager->GameAnalyticsDesign("Party", "Invite Sent", std::to_string(self.Level));
    // Recorded after the server's answer, so a failed request leaves no entry; a second invitation
    // to the same friend replaces the first.
    sentPartyInviteDictionary[targetUserId] = std::move(payload);
}
