#pragma once
// The player's progression record as the server stores it (Rewards/progression): every chest
// given so far, claimed or not, by reward name in the order the client sorted them.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "framework/extensions/OrderedDictionary.h"

struct PlayerProgressionRewardItem {
    std::string RewardName;           // "reward_name": "progression_" and the level
    bool IsClaimed = false;           // "is_claimed"
    int64_t ClaimedDateUnixTime = 0;  // "claimed_date_unix_time"; the server's, not read here

    friend bool operator==(const PlayerProgressionRewardItem&, const PlayerProgressionRewardItem&) = default;
};

struct PlayerProgressionState {
    // "player_progression_reward_items"; none when the record has no such member.
    std::optional<OrderedDictionary<std::string, PlayerProgressionRewardItem>> PlayerProgressionRewardItems;
    int32_t LastCheckedLevel = 0;  // "last_checked_level"; the server's, not read here
};

void to_json(nlohmann::ordered_json& json, const PlayerProgressionRewardItem& item);
void from_json(const nlohmann::ordered_json& json, PlayerProgressionRewardItem& item);
void to_json(nlohmann::ordered_json& json, const PlayerProgressionState& state);
// Throws ServerJsonError for a member of the wrong type.
void from_json(const nlohmann::ordered_json& json, PlayerProgressionState& state);

// The level a reward name stands for: the integer after its last '_'; none when there is none.
[[nodiscard]] std::optional<int32_t> ProgressionRewardLevel(const std::string& rewardName);
