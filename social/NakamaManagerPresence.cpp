// NakamaManager's presence section: the player's own status on the socket, and the presence of
// the mutual friends, followed at login and kept up by the socket's status events.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "social/RaiseEvent.h"

namespace {

std::string TableJson(const FriendStatusTable& table) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const auto& [userId, status] : table) json[userId] = MemberName(status);
    return json.dump();
}

}  // namespace

FriendStatus NakamaManager::ExtractStatusFromString(const std::optional<std::string>& text) {
    if (!text) return FriendStatus::Offline;
    for (auto status : {FriendStatus::Offline, FriendStatus::Menu, FriendStatus::Matchmaking, FriendStatus::OnlineMatch,
                        FriendStatus::OfflineMatch}) {
        if (*text == MemberName(status)) return status;
    }
    return FriendStatus::Offline;
}

void NakamaManager::InitializeStatusEvents() {
    if (!socket) return;
    std::weak_ptr<NakamaManager> me = weak_from_this();
    socket->onStatusPresence.Add([me](const StatusPresenceEvent& presence) {
        if (auto self = me.lock()) self->SocketOnReceivedStatusPresence(presence);
    });
}

namespace {

// Sends the player's status; it is recorded only once the server took it, so a failed send is
// sent again by the next call.
Task<void> SendSelfStatus(std::weak_ptr<NakamaManager> me, FriendStatus newStatus) {
    auto self = me.lock();
    if (!self) co_return;
    if (!self->IsConnected || !self->socket || !self->socket->IsConnected()) co_return;
    if (self->lastSelfStatus == newStatus) co_return;
    // The socket is held here, so the send finishes even when a reset drops this facade.
    std::shared_ptr<NakamaSocket> sending = self->socket;
    self.reset();
    std::optional<std::string> name = MemberName(newStatus);
    auto result = co_await sending->UpdateStatus(std::move(name));
    result.ValueOrThrow();
    if (auto recorded = me.lock()) {
        recorded->status = newStatus;
        recorded->lastSelfStatus = newStatus;
    }
}

}  // namespace

Task<void> NakamaManager::FollowAllFriends() {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto refreshing = GetFriendMutualList();
    const auto friends = co_await std::move(refreshing);
    auto self = me.lock();
    if (!self) co_return;
    self->friendStatusDictionary->clear();
    if (!self->socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::shared_ptr<NakamaSocket> following = self->socket;
    std::vector<std::string> ids;
    for (const auto& record : friends) {
        if (!record.user.id.empty()) ids.push_back(record.user.id);
    }
    self.reset();
    Status followed;
    if (!ids.empty()) {  // no friends: nobody to follow
        auto reply = co_await following->FollowUsers(std::move(ids));
        followed = std::move(reply).ValueOrThrow();
    }
    self = me.lock();
    if (!self) co_return;
    for (const auto& presence : followed.presences) {
        auto entry = self->mutualFriendsDictionary.find(presence.userId);
        if (entry == self->mutualFriendsDictionary.end()) continue;
        const FriendStatus heard = ExtractStatusFromString(presence.status);
        entry->second.Status = heard;
        (*self->friendStatusDictionary)[presence.userId] = heard;
    }
    GlobalLogger::Log("FollowAllFriends friendStatusDictionary " + TableJson(*self->friendStatusDictionary) + " ");
    RaiseEvent(self->eventBroker, &EventBroker::FriendStatusUpdated, self->friendStatusDictionary);
}

Task<void> NakamaManager::FollowAPlayer(std::string userId) {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::shared_ptr<NakamaSocket> following = socket;
    std::vector<std::string> ids{std::move(userId)};
    auto reply = co_await following->FollowUsers(std::move(ids));
    (void)std::move(reply).ValueOrThrow();
}

void NakamaManager::SocketOnReceivedStatusPresence(const StatusPresenceEvent& presence) {
    if (mutualFriendsDictionary.empty()) return;
    const std::string& own = NakamaUserId;
    if (!presence.joins.empty() && presence.joins.front().userId == own) return;
    if (!presence.leaves.empty() && presence.leaves.front().userId == own) return;
    friendStatusDictionary->clear();
    // Leaves first: a change of status is a leave with the old text and a join with the new.
    for (const auto& leave : presence.leaves) {
        GlobalLogger::Log("User id '" + leave.userId + "' status left '" + leave.status.value_or("") + "'");
        auto entry = mutualFriendsDictionary.find(leave.userId);
        if (entry == mutualFriendsDictionary.end()) continue;
        const FriendStatus heard =
            leave.status.value_or("").empty() ? FriendStatus::Offline : ExtractStatusFromString(leave.status);
        entry->second.Status = heard;
        (*friendStatusDictionary)[leave.userId] = heard;
    }
    for (const auto& join : presence.joins) {
        GlobalLogger::Log("User id '" + join.userId + "' status joined '" + join.status.value_or("") + "' .");
        auto entry = mutualFriendsDictionary.find(join.userId);
        if (entry == mutualFriendsDictionary.end()) continue;
        const FriendStatus heard = ExtractStatusFromString(join.status);
        entry->second.Status = heard;
        (*friendStatusDictionary)[join.userId] = heard;
    }
    GlobalLogger::Log("OnReceivedStatusPresence joins " + std::to_string(presence.joins.size()) + ", leaves " +
                      std::to_string(presence.leaves.size()));
    GlobalLogger::Log("friendStatusDictionary " + TableJson(*friendStatusDictionary) + " ");
    RaiseEvent(eventBroker, &EventBroker::FriendStatusUpdated, friendStatusDictionary);
}

// The facade's own work: a screen that asks for it while it goes does not cut it short.
Task<void> NakamaManager::UpdateSelfStatus(FriendStatus status) {
    return StartOwned(ownedWork.Token(), [&] { return SendSelfStatus(weak_from_this(), status); });
}
