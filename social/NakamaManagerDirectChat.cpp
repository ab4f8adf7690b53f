// NakamaManager's direct chat: the persistent direct channel of each mutual friend with its
// stored record, the history of any channel, and every incoming channel message, republished
// for the screens and toasted once per friend while no direct chat is open.
#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/Panel.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaExtension.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "social/RaiseEvent.h"

namespace {

// The direct chat screen's catalogue key; the screen sits above this section.
constexpr const char* kDirectChatScreen = "Panel_DirectChat";

// Returns its own shared pointer, so a caller that keeps it across a wait holds the socket even if
// the facade replaces or drops its member meanwhile.
std::shared_ptr<NakamaSocket> SocketOrThrow(const std::shared_ptr<NakamaSocket>& socket) {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    return socket;
}

// Only for the log lines. One record for user u1 in channel c1 gives an array with one object,
// userId u1 and channelId c1; no records give an empty array.
std::string RecordsJson(const PlayerPrefsDictionary<DirectChatChannelPersistentData>& records) {
    nlohmann::ordered_json json = nlohmann::ordered_json::array();
    for (const auto& [userId, record] : records) json.push_back({{"userId", userId}, {"channelId", record.ChannelId}});
    return json.dump();
}

// With no coordinator the answer is false, so the incoming message goes on through the remaining
// checks.
bool DirectChatIsOnTop() {
    auto* coordinator = ClientCoordinator::Instance();
    return coordinator && coordinator->GetIfPanelIsUpByName(kDirectChatScreen, 1).first;
}

}  // namespace

void NakamaManager::InitializeChatChannelEvents() {
    // Needs the socket to exist already. The listeners are added without removing earlier ones, so
    // this belongs once to each new socket.
    if (!socket) return;
    // The listeners hold the facade weakly: the socket is a member of the facade, and a strong
    // pointer here would make the two keep each other alive.
    std::weak_ptr<NakamaManager> me = weak_from_this();
    socket->onChannelMessage.Add([me](const ChannelMessage& message) {
        if (auto self = me.lock()) self->SocketOnReceivedChannelMessage(message);
    });
    socket->onChannelPresence.Add([me](const ChannelPresenceEvent& presence) {
        if (auto self = me.lock()) self->SocketOnReceivedChannelPresence(presence);
    });
}

// Two kinds of failure: an empty user id gives no channel, while a missing socket or a refused
// join throws. A success replaces directChatChannel, so that field names the latest join and not a
// particular friend.
Task<std::optional<Channel>> NakamaManager::JoinDirectChatByUserId(std::string userId) {
    if (userId.empty()) {
        GlobalLogger::LogError("JoinDirectChatByUserId user id of nakama user name did not found");
        co_return std::nullopt;
    }
    std::weak_ptr<NakamaManager> me = weak_from_this();
    std::shared_ptr<NakamaSocket> joining = SocketOrThrow(socket);
    // The two flags ask for a persistent channel, whose messages are kept as history, and for a
    // presence that is not hidden.
    auto reply = co_await joining->JoinChat(userId, ChannelType::DirectMessage, true, false);
    Channel channel = std::move(reply).ValueOrThrow();
    auto self = me.lock();
    // The server has joined the channel even though the facade is gone, so the caller still
    // receives it, but nothing is recorded.
    if (!self) co_return channel;
    self->directChatChannel = channel;
    GlobalLogger::Log("JoinDirectChatByUserId : target userId " + userId + ", directChatChannel " + channel.id);
    self->directChatChannelPersistentDataDictionary.Add(
        userId, DirectChatChannelPersistentData(channel.id, channel.userIdOne, channel.userIdTwo));
    GlobalLogger::Log("JoinDirectChatByUserId : directChatChannelPersistentDataDictionary " +
                      RecordsJson(self->directChatChannelPersistentDataDictionary));
    co_return channel;
}

// Works in two passes: it joins the friends one after another, then drops the stored records of
// users who are no longer mutual friends. The facade is locked again after each wait, and the run
// ends quietly once it is gone.
Task<void> NakamaManager::JoinDirectChatAllMutualFriend() {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    // The friends as they are now: a refresh during a join neither adds nor drops one here.
    std::vector<std::string> friendIds;
    for (const auto& [userId, entry] : mutualFriendsDictionary) friendIds.push_back(userId);
    for (const auto& userId : friendIds) {
        auto self = me.lock();
        if (!self) co_return;
        GlobalLogger::Log("JoinDirectChatAllMutualFriend 2 : " + userId);
        auto joining = self->JoinDirectChatByUserId(userId);
        // Released during the join so that this loop does not keep the facade alive while it
        // waits.
        self.reset();
        auto channel = co_await std::move(joining);
        self = me.lock();
        if (!self) co_return;
        GlobalLogger::Log("JoinDirectChatAllMutualFriend 22 : " + userId);
        if (channel) {
            self->directChatChannelPersistentDataDictionary.Add(
                userId, DirectChatChannelPersistentData(channel->id, channel->userIdOne, channel->userIdTwo));
        }
    }
    auto self = me.lock();
    if (!self) co_return;
    auto& records = self->directChatChannelPersistentDataDictionary;
    std::vector<std::string> gone;
    for (const auto& [userId, record] : records) {
        // Tested against the friends as they are now, not the copied ids. If a friend was removed
        // while the joins ran, the record made for them here is dropped as well.
        if (self->mutualFriendsDictionary.count(userId)) continue;
        GlobalLogger::Log("JoinDirectChatAllMutualFriend REMOVE local direct chat datat : " + userId);
        gone.push_back(userId);
    }
    // Removed in a separate loop, because taking entries out of the dictionary while walking it
    // could invalidate the iteration.
    for (const auto& userId : gone) records.Remove(userId);
    records.Save();
    GlobalLogger::Log("JoinDirectChatAllMutualFriend directChatChannelPersistentDataDictionary 5 : " + RecordsJson(records));
}

// Returns a single page and leaves paging to the caller, who passes the cursor of the previous
// page to go on. A lost login or a refused request throws.
Task<ChannelMessageList> NakamaManager::ListChatChannelMessages(std::string channelId, int32_t limit, bool forward,
                                                                std::optional<std::string> cursor) {
    auto living = RequireLiveLogin(*this, "ListChatChannelMessages");
    const NakamaLogin login = co_await std::move(living);
    auto reply = co_await login.client->ListChannelMessages(login.session, std::move(channelId), limit, forward,
                                                            cursor.value_or(""));
    co_return std::move(reply).ValueOrThrow();
}

// Reads forward from the start of the history and drops the page's cursor, so a channel with more
// than limit messages gives its oldest ones.
Task<std::vector<ChannelMessage>> NakamaManager::ListChatChannelMessages(Channel channel, int32_t limit) {
    auto listing = ListChatChannelMessages(channel.id, limit, true, std::nullopt);
    auto page = co_await std::move(listing);
    co_return std::move(page.messages);
}

Task<void> NakamaManager::DeleteChatChannelMessage(std::string channelId, std::string messageId) {
    std::shared_ptr<NakamaSocket> removing = SocketOrThrow(socket);
    auto reply = co_await removing->RemoveChatMessage(std::move(channelId), std::move(messageId));
    (void)std::move(reply).ValueOrThrow();
}

Task<void> NakamaManager::DeleteChatChannelMessage(Channel channel, std::string messageId) {
    // Not a coroutine: it hands back the other overload's task. The channel id is copied into that
    // call, so the channel parameter may end here.
    return DeleteChatChannelMessage(channel.id, std::move(messageId));
}

Task<std::optional<ChannelMessage>> NakamaManager::FetchLastMessage(std::string channelId) {
    // Reading backward with a limit of 1 makes the newest message the only entry on the page. An
    // empty channel gives no value.
    auto listing = ListChatChannelMessages(std::move(channelId), 1, false, std::nullopt);
    auto page = co_await std::move(listing);
    if (page.messages.empty()) co_return std::nullopt;
    co_return std::move(page.messages.front());
}

void NakamaManager::SocketOnReceivedChannelMessage(const ChannelMessage& message) {
    // Ids and codes only: the content is the players' own words.
    GlobalLogger::Log("SocketOnReceivedChannelMessage channelMessage " + message.channelId + " " + message.messageId +
                      " code " + std::to_string(message.code) + " from " + message.senderId);
    // Raised before the filters below, so listeners also hear group messages, the player's own
    // messages and those of muted senders. The filters decide only about the toast.
    RaiseEvent(eventBroker, &EventBroker::SocketOnReceivedChannelMessage, message);
    if (!message.groupId.empty()) return;
    GlobalLogger::Log("nakama manager OnReceivedChatMessage about to notif");
    if (message.senderId == NakamaUserId) return;
    auto& muted = mutedNotificationNakamaUsernameList;
    // Despite its name the list holds user ids: the sender's id is looked up here and added at the
    // end.
    if (std::find(muted.begin(), muted.end(), message.senderId) != muted.end()) return;
    if (DirectChatIsOnTop()) {
        // The open chat's listener has just heard the message; it is with another friend when
        // the sender stays unread, and that sender toasts again once the chat is closed.
        return;
    }
    auto entry = mutualFriendsDictionary.find(message.senderId);
    // A sender who is not in the cached friends gets no toast and is not muted, so a later message
    // is considered afresh.
    if (entry == mutualFriendsDictionary.end()) return;
    auto profile = NakamaExtension::GetNakamaUserData(entry->second.Friend);
    // When the profile cannot be read from the friend record, the account's plain display name is
    // used instead.
    const std::string name = profile.ok() ? profile.value.DisplayName.value_or("") : entry->second.Friend.user.displayName;
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CreateToastMsg("شما یک پیام از " + name + " دارید!");
    // From here on this sender is stopped at the muted check: of three messages in a row only the
    // first toasts, though all three raise the event.
    muted.push_back(message.senderId);
}

void NakamaManager::SocketOnReceivedChannelPresence(const ChannelPresenceEvent& presence) {
    RaiseEvent(eventBroker, &EventBroker::SocketOnReceivedChannelPresence, presence);
}
