// NakamaManager's friends section: the player's friend edges on the server, the cache of mutual
// friends, requests sent, accepted and rejected, and the removal of a friend with its notice.
#include <algorithm>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "social/RaiseEvent.h"

namespace {

// The full-list message over whatever dialog is open; true when the list is full.
bool RefuseWhenFull(const NakamaManager& nakama) {
    // Judged by the cached friends alone, without asking the server. Reaching the maximum already
    // counts as full.
    if (nakama.mutualFriendsDictionary.size() < NakamaManager::kMutualFriendsMax) return false;
    GlobalLogger::LogWarning("SendFriendRequest: the friends list is full");
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* message = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(true) : nullptr) {
        message->Setup("لیست دوستان شما پر شده!!");
    }
    return true;
}

// Adds by ids or by names, then refreshes the mutual friends.
Task<bool> AddFriend(std::weak_ptr<NakamaManager> me, std::vector<std::string> ids, std::vector<std::string> names) {
    // Takes a weak pointer and locks it only around its own steps. False means the list was full
    // or the facade was gone before the request; a refusal by the server throws instead.
    auto self = me.lock();
    if (!self) co_return false;
    if (RefuseWhenFull(*self)) co_return false;
    auto living = RequireLiveLogin(*self, "friends");
    const NakamaLogin login = co_await std::move(living);
    // The login is a copy with its own client and session, so the request no longer needs the
    // facade.
    self.reset();
    auto adding = login.client->AddFriends(login.session, std::move(ids), std::move(names));
    auto added = co_await std::move(adding);
    std::move(added).ValueOrThrow();
    self = me.lock();
    // Still true, as the server has accepted the request; only the refresh is skipped.
    if (!self) co_return true;
    // Nakama makes two users mutual friends when one adds a user who has already invited them, so
    // an add can change the mutual list at once.
    auto refreshing = self->GetFriendMutualList();
    self.reset();
    (void)co_await std::move(refreshing);
    co_return true;
}

}  // namespace

Task<std::vector<Friend>> NakamaManager::GetFriendsList(FriendState state, int32_t limit) {
    auto living = RequireLiveLogin(*this, "friends");
    const NakamaLogin login = co_await std::move(living);
    std::optional<int32_t> filter;
    // All is expressed by sending no filter; any other state is sent as its enum number. Only the
    // first page is returned.
    if (state != FriendState::All) filter = static_cast<int32_t>(state);
    auto listing = login.client->ListFriends(login.session, filter, limit);
    auto list = co_await std::move(listing);
    co_return std::move(list).ValueOrThrow().friends;
}

// Merges the server's list into the cache instead of replacing it, because the cache also holds
// each friend's presence, which the list does not set.
Task<std::vector<Friend>> NakamaManager::GetFriendMutualList() {
    constexpr int32_t kLimit = 100;
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto listing = GetFriendsList(FriendState::MutualFriend, kLimit);
    auto friends = co_await std::move(listing);
    auto self = me.lock();
    if (!self) co_return friends;
    for (const auto& record : friends) {
        // The id is the cache key, so a record without one cannot be stored.
        if (record.user.id.empty()) continue;
        auto found = self->mutualFriendsDictionary.find(record.user.id);
        if (found != self->mutualFriendsDictionary.end()) {
            found->second.Friend = record;  // the presence stays
        } else {
            // A new friend starts as offline until something else updates the presence.
            self->mutualFriendsDictionary.emplace(record.user.id, FriendData(record, FriendStatus::Offline));
        }
    }
    // A page below the limit is the whole list: a friend missing from it was removed elsewhere.
    if (friends.size() < static_cast<size_t>(kLimit)) {
        // With a, b and c cached and a page of a and c, b is erased. A page of exactly 100 may
        // have been cut short, so nothing is erased then.
        std::erase_if(self->mutualFriendsDictionary, [&friends](const auto& entry) {
            return std::none_of(friends.begin(), friends.end(),
                                [&entry](const Friend& record) { return record.user.id == entry.first; });
        });
    }
    co_return friends;
}

Task<std::vector<Friend>> NakamaManager::GetFriendRequestList() {
    return GetFriendsList(FriendState::ReceivedInvitation, 100);
}

Task<bool> NakamaManager::SendFriendRequest(std::string userId) {
    std::vector<std::string> ids{std::move(userId)};
    return AddFriend(weak_from_this(), std::move(ids), {});
}

Task<bool> NakamaManager::SendFriendRequestByUsername(std::string username) {
    std::vector<std::string> names{std::move(username)};
    return AddFriend(weak_from_this(), {}, std::move(names));
}

// The server comes first: if the deletion throws, the cache, the events and the chat record stay
// as they were. A user who is not in the cached friends skips the server part, and only the direct
// chat is cleared.
Task<void> NakamaManager::RemoveFriendByUserId(std::string userId) {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    if (mutualFriendsDictionary.count(userId)) {
        auto living = RequireLiveLogin(*this, "friends");
        const NakamaLogin login = co_await std::move(living);
        // The id is copied here, not moved, since the notice, the events and the record removal
        // below still need it.
        std::vector<std::string> ids{userId};
        auto deleting = login.client->DeleteFriends(login.session, std::move(ids));
        auto deleted = co_await std::move(deleting);
        std::move(deleted).ValueOrThrow();
        auto self = me.lock();
        if (!self) co_return;
        self->mutualFriendsDictionary.erase(userId);
        // The friendship is gone on the server and here already: a notice that fails only
        // leaves the other client to learn it at its next refresh, so the local side still ends.
        auto notifying = self->NotifyFriendRemoval(userId);
        // Lets go of the facade for the length of the notice; it is locked again before the event.
        self.reset();
        try {
            co_await std::move(notifying);
        } catch (const std::exception& error) {
            GlobalLogger::LogWarning("RemoveFriendByUserId: the removal notice to " + userId + " failed: " + error.what());
        }
        self = me.lock();
        if (!self) co_return;
        RaiseEvent(self->eventBroker, &EventBroker::FriendRemoval, userId);
    }
    auto self = me.lock();
    if (!self) co_return;
    // Raised before the record is removed, so a listener can still find the channel that belongs
    // to the user.
    RaiseEvent(self->eventBroker, &EventBroker::DeleteDirectChat, userId);
    self->directChatChannelPersistentDataDictionary.Remove(userId);
    self->directChatChannelPersistentDataDictionary.Save();
}

Task<void> NakamaManager::RemoveFriendRequestByUserID(std::string userId) {
    if (userId.empty()) co_return;
    auto living = RequireLiveLogin(*this, "friends");
    const NakamaLogin login = co_await std::move(living);
    std::vector<std::string> ids{std::move(userId)};
    // Nakama has one call for ending a friendship and for turning down a pending request: both
    // delete the edge between the two users. The mutual cache is left alone, as a request is not
    // in it.
    auto deleting = login.client->DeleteFriends(login.session, std::move(ids));
    auto deleted = co_await std::move(deleting);
    std::move(deleted).ValueOrThrow();
}
