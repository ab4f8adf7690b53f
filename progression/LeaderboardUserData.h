#pragma once
// One row of a leaderboard: who, their look, their rank and their score. The coin boards and the
// tournament board read their server records into it; a player without a record gets a row made
// from their profile.
#include <cstdint>
#include <string>
#include <utility>

struct LeaderboardUserData {
    std::string UserID;
    std::string DisplayName;
    std::string AvatarName;
    std::string Frame;
    std::string Rank;  // decimal digits as the server sends them; empty for a player without a record
    int32_t NumRank = 0;
    std::string Score;  // decimal digits (coins on the coin boards); empty without a record
    int32_t NumScore = 0;  // how many times the score was submitted

    LeaderboardUserData() = default;
    LeaderboardUserData(std::string userId, std::string displayName, std::string avatarName, std::string frame,
                        std::string rank, int32_t numRank, std::string score, int32_t numScore)
        : UserID(std::move(userId)), DisplayName(std::move(displayName)), AvatarName(std::move(avatarName)),
          Frame(std::move(frame)), Rank(std::move(rank)), NumRank(numRank), Score(std::move(score)),
          NumScore(numScore) {}

    friend bool operator==(const LeaderboardUserData&, const LeaderboardUserData&) = default;
};
