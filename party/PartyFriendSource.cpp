#include "party/PartyFriendSource.h"

#include "framework/ServiceLocator.h"
#include "server/NakamaManager.h"

std::vector<FriendData> PartyMutualFriends(const NakamaManager* nakama) {
    if (auto source = ServiceLocator::TryFind<PartyFriendSource>()) return source->MutualFriends();
    std::vector<FriendData> friends;
    if (!nakama) return friends;
    for (const auto& [id, record] : nakama->mutualFriendsDictionary) friends.push_back(FriendData{record, FriendStatus::Offline});
    return friends;
}
