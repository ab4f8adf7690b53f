// NakamaManager's group-chat section as the party lobby uses it: the party's invitation posted
// once per lobby into the chat of the player's group, then rewritten in place as the party's
// status changes, and forgotten when a new lobby sets up.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/BIManager.h"
#include "framework/GlobalLogger.h"
#include "groups/GroupPartyInviteData.h"
#include "match/MatchmakerData.h"
#include "server/NakamaManager.h"

namespace {

std::string InviteJson(const NakamaManager& nakama, const MatchmakerData& matchmakerData, PartyStatusEnum status,
                       std::string partyId) {
    GroupPartyInviteData invite(status, std::move(partyId), matchmakerData.ArenaItem ? matchmakerData.ArenaItem->name : "",
                                nakama.selfNakamaUserData ? *nakama.selfNakamaUserData : NakamaUserData());
    return nlohmann::ordered_json(invite).dump();
}

}  // namespace

void NakamaManager::ResetPartyInviteToGroupMessage() { currentPartyInviteMessageData.reset(); }

Task<void> NakamaManager::SendPartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                 std::string partyID) {
    if (currentPartyInviteMessageData || !group || !groupChatChannel) co_return;
    const std::string channelId = groupChatChannel->id;
    GlobalLogger::Log("SendPartyInviteToGroup: " + channelId);
    if (biManager) {
        const int32_t level = selfNakamaUserData ? selfNakamaUserData->Level : 0;
        biManager->GameAnalyticsDesign("Group", "PartyInviteToGroup", "Send", "", std::to_string(level));
    }
    std::weak_ptr<int> alive = partyLife;
    auto sending = SendChatMessage(channelId, GroupPartyInviteData::kTypeName,
                                   InviteJson(*this, matchmakerData, partyStatus, std::move(partyID)));
    ChannelMessageAck ack = co_await std::move(sending);
    // The facade went while the post travelled: nothing is left to remember it in.
    if (alive.expired()) co_return;
    currentPartyInviteMessageData = std::move(ack);
}

Task<void> NakamaManager::UpdatePartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                   std::string partyID) {
    if (!group || !groupChatChannel || !currentPartyInviteMessageData) co_return;
    const std::string channelId = groupChatChannel->id;
    GlobalLogger::Log("UpdatePartyInviteToGroup: " + channelId);
    std::weak_ptr<int> alive = partyLife;
    auto rewriting = UpdateChatMessage(channelId, currentPartyInviteMessageData->messageId, GroupPartyInviteData::kTypeName,
                                       InviteJson(*this, matchmakerData, partyStatus, std::move(partyID)));
    ChannelMessageAck ack = co_await std::move(rewriting);
    if (alive.expired()) co_return;
    currentPartyInviteMessageData = std::move(ack);
}
