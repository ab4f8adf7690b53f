#pragma once
// The codes server notifications carry. The negative ones, 80 and 1001 to 1005 come from the
// game server itself; 201 from a party leader's invitation, 202 and 203 from other clients
// through the server's relay procedures.
#include <cstdint>

enum class NakamaNotificationCode : int32_t {
    Reserved = 0,
    MessageReceivedWhileOfflineOrNotInChannel = -1,
    WantsBeFriend = -2,
    AcceptedFriendInvite = -3,
    AcceptedToGroup = -4,
    WantToJoinGroup = -5,
    FriendHasJoinedGame = -6,
    FinaleNotifications = -7,
    Banned = -8,
    DeveloperAnnouncement = 80,
    PartyInvitation = 201,
    NotifyFriendRemoval = 202,
    NotifyGroupRemoval = 203,
    ReferralInvited = 1001,
    ReferralRewards = 1002,
    DeveloperWarning = 1003,
    AccountBanned = 1004,
    DailyLoginReward = 1005,
};

[[nodiscard]] constexpr int32_t Code(NakamaNotificationCode code) { return static_cast<int32_t>(code); }
