#pragma once
// The prizes of one board's ranks 1 to 3, as the prize table procedure sends them: an object
// whose members are board ids and whose values are these records.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

// The prize of one rank: coins, gems, or both (the coins are then given alone).
struct LeaderboardReward {
    std::optional<int32_t> Coins;  // "coins"
    std::optional<int32_t> Gems;   // "gems"

    friend bool operator==(const LeaderboardReward&, const LeaderboardReward&) = default;
};

struct LeaderboardRewardData {
    std::string LeaderboardID;                   // "leaderboard_id"
    std::optional<LeaderboardReward> FirstRank;  // "first_rank"; none when the table leaves it out
    std::optional<LeaderboardReward> SecondRank;  // "second_rank"
    std::optional<LeaderboardReward> ThirdRank;   // "third_rank"

    friend bool operator==(const LeaderboardRewardData&, const LeaderboardRewardData&) = default;
};

// Written for the log line of the loaded table; a prize left out stays out.
inline void to_json(nlohmann::ordered_json& json, const LeaderboardReward& reward) {
    json = nlohmann::ordered_json::object();
    if (reward.Coins) json["coins"] = *reward.Coins;
    if (reward.Gems) json["gems"] = *reward.Gems;
}

inline void to_json(nlohmann::ordered_json& json, const LeaderboardRewardData& data) {
    json = nlohmann::ordered_json::object();
    json["leaderboard_id"] = data.LeaderboardID;
    if (data.FirstRank) json["first_rank"] = *data.FirstRank;
    if (data.SecondRank) json["second_rank"] = *data.SecondRank;
    if (data.ThirdRank) json["third_rank"] = *data.ThirdRank;
}
