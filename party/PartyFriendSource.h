#pragma once
// Where the invitation dialog finds the player's mutual friends and their presence: a registered
// source (tests script one), else the facade's cached mutual friends with the presence last heard.
#include <vector>

#include "framework/core/IService.h"
#include "server/FriendData.h"

class NakamaManager;

class PartyFriendSource : public IService {
public:
    // In the friends table's order.
    [[nodiscard]] virtual std::vector<FriendData> MutualFriends() = 0;
};

// The registered source's friends, or the facade's cached mutual friends.
[[nodiscard]] std::vector<FriendData> PartyMutualFriends(const NakamaManager* nakama);
