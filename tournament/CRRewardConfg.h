#pragma once
// The tournament's chest configuration: the prizes beside ranks 1 to 10 of its board, the key
// chests in the order they are opened, and the address of the banner the screen downloads.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "progression/LeaderboardReward.h"

struct CRChestData {
    std::vector<int32_t> Crc;  // "crc": what the chest pays, one entry per stage (Stage - 1)
    int32_t Key = 0;           // "key": keys needed to open it

    friend bool operator==(const CRChestData&, const CRChestData&) = default;
};

struct CRRewardConfg {
    // "leaderboard_reward": entry r - 1 is the prize beside rank r.
    std::optional<std::vector<LeaderboardReward>> LeaderboardRewards;
    std::optional<std::vector<CRChestData>> QuestChests;  // "quest_chests"
    std::optional<std::string> RewardBannerUrl;           // "reward_banner_url"; none or empty: no banner

    friend bool operator==(const CRRewardConfg&, const CRRewardConfg&) = default;
};
