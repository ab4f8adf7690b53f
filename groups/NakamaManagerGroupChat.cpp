// NakamaManager's group-chat section: the party's invitation posted once per lobby into the chat
// of the player's group, then rewritten in place as the party's status changes, and forgotten
// when a new lobby sets up; the join request the server posts for a player; the removal of a
// settled request; and the last message seen, behind the group tab's red dot.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "engine/storage/StoredSettings.h"
#include "framework/core/GlobalLogger.h"
#include "groups/GroupPartyInviteData.h"
#include "match/MatchmakerData.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "social/ChatEnvelope.h"

namespace {

std::string InviteJson(const NakamaManager& nakama, const MatchmakerData& matchmakerData, PartyStatusEnum status,
                       std::string partyId) {
    GroupPartyInviteData invite(status, std::move(partyId), matchmakerData.ArenaItem ? matchmakerData.ArenaItem->name : "",
                                nakama.selfNakamaUserData ? *nakama.selfNakamaUserData : NakamaUserData());
    return nlohmann::ordered_json(invite).dump();
}

// The facade outlives these frames: its own work is cancelled when it goes.
Task<void> PostPartyInvite(NakamaManager& self, MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                           std::string partyID) {
    if (self.currentPartyInviteMessageData || !self.group || !self.groupChatChannel) co_return;
    const std::string channelId = self.groupChatChannel->id;
    GlobalLogger::Log("SendPartyInviteToGroup: " + channelId);
    if (self.biManager) {
        const int32_t level = self.selfNakamaUserData ? self.selfNakamaUserData->Level : 0;
        self.biManager->GameAnalyticsDesign("Group", "PartyInviteToGroup", "Send", "", std::to_string(level));
    }
    std::weak_ptr<int> alive = self.partyLife;
    auto sending = self.SendChatMessage(channelId, GroupPartyInviteData::kTypeName,
                                        InviteJson(self, matchmakerData, partyStatus, std::move(partyID)));
    ChannelMessageAck ack = co_await std::move(sending);
    // The facade went while the post travelled: nothing is left to remember it in.
    if (alive.expired()) co_return;
    self.currentPartyInviteMessageData = std::move(ack);
}

Task<void> RewritePartyInvite(NakamaManager& self, MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                              std::string partyID) {
    if (!self.group || !self.groupChatChannel || !self.currentPartyInviteMessageData) co_return;
    const std::string channelId = self.groupChatChannel->id;
    GlobalLogger::Log("UpdatePartyInviteToGroup: " + channelId);
    std::weak_ptr<int> alive = self.partyLife;
    auto rewriting = self.UpdateChatMessage(channelId, self.currentPartyInviteMessageData->messageId,
                                            GroupPartyInviteData::kTypeName,
                                            InviteJson(self, matchmakerData, partyStatus, std::move(partyID)));
    ChannelMessageAck ack = co_await std::move(rewriting);
    if (alive.expired()) co_return;
    self.currentPartyInviteMessageData = std::move(ack);
}

// A procedure whose failure is only logged: the payload and the reply (or the failure) go to
// the log under `what`.
Task<void> CallLoggingFailure(std::weak_ptr<NakamaManager> me, std::string id, nlohmann::ordered_json payload,
                              std::string what) {
    try {
        auto self = me.lock();
        if (!self) co_return;
        GlobalLogger::Log(what + " " + payload.dump());
        auto calling = self->CallRpc(std::move(id), std::move(payload));
        self.reset();
        const nlohmann::ordered_json reply = co_await std::move(calling);
        GlobalLogger::Log(what + " rpc : " + reply.dump());
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(what + " failed: " + e.what());
    }
}

}  // namespace

std::string NakamaManager::LastSeenGroupChatChannelMessageId() const {
    return StoredSettings::Shared().GetString(K_GROUP_CHAT_CHANNEL_PERSISTENT_DATA_MESSAGE_ID);
}

void NakamaManager::LastSeenGroupChatChannelMessageId(const std::optional<std::string>& messageId) {
    StoredSettings::Shared().SetString(K_GROUP_CHAT_CHANNEL_PERSISTENT_DATA_MESSAGE_ID, messageId.value_or(""));
    (void)StoredSettings::Shared().Save();
}

Task<bool> NakamaManager::CheckForNotSeenGroupChatChannelMessage() {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto reading = HasGroup();
    if (!co_await std::move(reading)) co_return false;
    auto self = me.lock();
    if (!self || !self->group) co_return false;
    auto joining = self->JoinGroupChat(*self->group);
    self.reset();
    const Channel channel = co_await std::move(joining);
    self = me.lock();
    if (!self || channel.id.empty()) co_return false;
    auto fetching = self->FetchLastMessage(channel.id);
    self.reset();
    const std::optional<ChannelMessage> last = co_await std::move(fetching);
    self = me.lock();
    if (!self || !last || last->messageId.empty()) co_return false;
    co_return last->messageId != self->LastSeenGroupChatChannelMessageId();
}

Task<void> NakamaManager::SendGroupJoinRequest(std::string groupID, std::string typeName, std::string dataJson) {
    // The content goes nested as an object; its "DATA" carries the payload's JSON as text.
    nlohmann::ordered_json payload;
    payload["group_id"] = std::move(groupID);
    payload["content"] = nlohmann::ordered_json::parse(ChatEnvelope{std::move(typeName), std::move(dataJson)}.ToJson());
    co_await CallLoggingFailure(weak_from_this(), BackendRPCId::RPCIdGroupChannelMessageSend, std::move(payload),
                                "SendGroupJoinRequest");
}

Task<void> NakamaManager::DeleteGroupChatMessage(std::string groupID, std::string messageId) {
    nlohmann::ordered_json payload;
    payload["group_id"] = std::move(groupID);
    payload["message_id"] = std::move(messageId);
    co_await CallLoggingFailure(weak_from_this(), BackendRPCId::RPCIdGroupChannelMessageRemove, std::move(payload),
                                "DeleteGroupChatMessage");
}

void NakamaManager::ResetPartyInviteToGroupMessage() { currentPartyInviteMessageData.reset(); }

// Both calls are the facade's own work: the lobby that asks may close before the server answers,
// and the acknowledgement must still be kept for the next rewrite.
Task<void> NakamaManager::SendPartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                 std::string partyID) {
    return StartOwned(ownedWork.Token(), [&] {
        return PostPartyInvite(*this, std::move(matchmakerData), partyStatus, std::move(partyID));
    });
}

Task<void> NakamaManager::UpdatePartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                   std::string partyID) {
    return StartOwned(ownedWork.Token(), [&] {
        return RewritePartyInvite(*this, std::move(matchmakerData), partyStatus, std::move(partyID));
    });
}
