#pragma once
// Where the invitation dialog finds the player's mutual friends and their presence. The friends
// feature registers its own source; without one the dialog lists the facade's mutual friends,
// each shown offline until a presence update arrives.
#include <vector>

#include "framework/IService.h"
#include "party/FriendData.h"

class NakamaManager;

class PartyFriendSource : public IService {
public:
    // In the friends table's order.
    [[nodiscard]] virtual std::vector<FriendData> MutualFriends() = 0;
};

// The registered source's friends, or the facade's mutual friends shown offline.
[[nodiscard]] std::vector<FriendData> PartyMutualFriends(const NakamaManager* nakama);
