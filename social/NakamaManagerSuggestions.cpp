// NakamaManager's friend suggestions as the friends feature reads them: the players met in online
// matches (server/NakamaManagerSuggestionList.cpp), less those the player is friends with or has
// asked.
#include <string>
#include <utility>
#include <vector>

#include "server/NakamaManager.h"

Task<std::vector<std::pair<std::string, NakamaUserData>>> NakamaManager::GetFriendSuggestionDictionary() {
    std::weak_ptr<NakamaManager> me = weak_from_this();
    auto listing = GetFriendsList(FriendState::All, 500);
    const auto edges = co_await std::move(listing);
    auto self = me.lock();
    std::vector<std::pair<std::string, NakamaUserData>> suggestions;
    if (!self) co_return suggestions;
    for (const auto& edge : edges) {
        const auto state = static_cast<FriendState>(edge.state);
        if (state == FriendState::MutualFriend || state == FriendState::SentInvitation) {
            self->suggestionsFriendDictionary.Remove(edge.user.id);
        }
    }
    for (const auto& [userId, profile] : self->suggestionsFriendDictionary) suggestions.emplace_back(userId, profile);
    co_return suggestions;
}
