// NakamaManager's friends section: the player's friend edges on the server, the cache of mutual
// friends and the friend request.
#include <memory>
#include <string>
#include <utility>

#include "framework/ClientCoordinator.h"
#include "framework/GlobalLogger.h"
#include "framework/Popup_SmoothMessage.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaManager.h"

Task<std::vector<Friend>> NakamaManager::GetFriendsList(FriendState state, int32_t limit) {
    std::shared_ptr<NakamaClient> calling = client;
    if (!calling || !session) throw NakamaException(NakamaError::Transport("not logged in"));
    const NakamaSession current = *session;
    std::optional<int32_t> filter;
    if (state != FriendState::All) filter = static_cast<int32_t>(state);
    auto listing = calling->ListFriends(current, filter, limit);
    auto list = co_await std::move(listing);
    co_return std::move(list).ValueOrThrow().friends;
}

Task<std::vector<Friend>> NakamaManager::GetFriendMutualList() {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto listing = GetFriendsList(FriendState::MutualFriend, 100);
    auto friends = co_await std::move(listing);
    if (me.expired()) co_return friends;
    for (const auto& record : friends) {
        if (record.user.id.empty()) continue;
        mutualFriendsDictionary[record.user.id] = record;
    }
    co_return friends;
}

Task<bool> NakamaManager::SendFriendRequest(std::string userId) {
    if (mutualFriendsDictionary.size() >= kMutualFriendsMax) {
        GlobalLogger::LogWarning("SendFriendRequest: the friends list is full");
        auto* coordinator = ClientCoordinator::Instance();
        if (auto* message = coordinator ? coordinator->OpenPopup<Popup_SmoothMessage>(true) : nullptr) {
            message->Setup("لیست دوستان شما پر شده!!");
        }
        co_return false;
    }
    std::shared_ptr<NakamaClient> calling = client;
    if (!calling || !session) throw NakamaException(NakamaError::Transport("not logged in"));
    std::weak_ptr<NakamaManager> me = weak_from_this();
    const NakamaSession current = *session;
    std::vector<std::string> ids{std::move(userId)};
    auto adding = calling->AddFriends(current, std::move(ids));
    auto added = co_await std::move(adding);
    std::move(added).ValueOrThrow();
    auto self = me.lock();
    if (!self) co_return true;
    auto refreshing = self->GetFriendMutualList();
    self.reset();
    (void)co_await std::move(refreshing);
    co_return true;
}
