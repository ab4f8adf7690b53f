#pragma once
// Mutual friends for the invitation dialog, one in each presence and listed in an order that is
// not the presence order, with the source the friends feature would register.
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/ServiceLocator.h"
#include "party/PartyFriendSource.h"
#include "server/NakamaManager.h"

struct FixturePartyFriends : PartyFriendSource {
    std::vector<FriendData> friends;
    std::vector<FriendData> MutualFriends() override { return friends; }
};

inline FriendData PartyInviteFriend(const std::string& id, const std::string& name, int level, FriendStatus status) {
    Friend record;
    record.user.id = id;
    record.user.username = id;
    record.user.displayName = name;
    record.user.avatarUrl = "Avatar_2";
    record.user.metadata = "{\"level\":" + std::to_string(level) + "}";
    record.user.createTime = NakamaTimePoint(std::chrono::seconds(1700000000));
    return FriendData{std::move(record), status};
}

// Registers the five friends (all of them mutual on `nakama`) and returns the source.
inline std::shared_ptr<FixturePartyFriends> RegisterPartyInviteFriends(NakamaManager& nakama) {
    auto source = std::make_shared<FixturePartyFriends>();
    source->friends = {
        PartyInviteFriend("offline", "سارا", 4, FriendStatus::Offline),
        PartyInviteFriend("online-match", "کاوه", 12, FriendStatus::OnlineMatch),
        PartyInviteFriend("menu", "نیما", 7, FriendStatus::Menu),
        PartyInviteFriend("offline-match", "مریم", 21, FriendStatus::OfflineMatch),
        PartyInviteFriend("matchmaking", "رضا", 2, FriendStatus::Matchmaking),
    };
    for (const auto& f : source->friends) nakama.mutualFriendsDictionary[f.FriendUserId()] = f;
    ServiceLocator::Register(source);
    return source;
}
