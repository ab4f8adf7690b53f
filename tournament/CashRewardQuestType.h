#pragma once
// What a tournament quest asks of the player, and how hard a quest definition is. The server
// counts the progress; the client uses the type only to pick the quest's picture and text, and
// the label only to pick the row's background. Both cross the wire as numbers.
#include <cstdint>

enum class CashRewardQuestType : int32_t {
    PlayMatches = 0,
    PlayFourPlayerMatches = 1,
    PlayTwoPlayerMatches = 2,
    WinMatches = 3,
    PlayMatchesWithOneFriend = 4,
    PlayMatchesWithTwoFriends = 5,
    PlayMatchesWithThreeFriends = 6,
    PlayWithClanMembers = 7,
    EarnXp = 8,
    CollectCoins = 9,
    UseHint = 10,
    UseFold = 11,
    BuyAvatar = 12,
    BuyFrame = 13,
    BuyBanner = 14,
    BuyLogo = 15,
    BuyBadge = 16,
    Play2v2Matches = 17,
    Win2v2Matches = 18,
    Play2v2MatchesWithOneFriend = 19,
    Play2v2MatchesWithClanMembers = 20,
    CaptureBoxInTwoPlayerMatches = 21,
    CaptureBoxIn2v2Matches = 22,
};

// The number of quest types: the quest info asset holds one entry per type, in this order.
inline constexpr int32_t kCashRewardQuestTypeCount = 23;

enum class CashRewardQuestLabel : int32_t { Easy = 0, Medium = 1, Hard = 2, Rare = 3, Epic = 4 };
