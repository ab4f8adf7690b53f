/*
 * A registered source wins even when its list is empty; without one, friends are copied from the
 * facade's dictionary, or none if it is null.
 */
#include "party/PartyFriendSource.h"

#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

std::vector<FriendData> PartyMutualFriends(const NakamaManager* nakama) {
    if (auto source = ServiceLocator::TryFind<PartyFriendSource>()) return source->MutualFriends();
    std::vector<FriendData> friends;
    if (!nakama) return friends;
    for (const auto& [id, entry] : nakama->mutualFriendsDictionary) friends.push_back(entry);
    return friends;
}
