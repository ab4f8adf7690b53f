#pragma once
// The matchmaking-rating configuration: per arena, how a player's recent results sort them into
// a tier and how a difficulty is drawn for the tier, and how long a rated ticket waits before a
// plain one replaces it.
#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/extensions/EnumName.h"

enum class MMRState : int32_t { Inactive = 0, ActiveWithAbTest = 1, Active = 2 };
enum class PlayerTier : int32_t { Newbie = 0, Weak = 1, Intermediate = 2, Pro = 3 };
enum class MatchDifficulty : int32_t { Novice = 0, Easy = 1, Medium = 2, Hard = 3 };

[[nodiscard]] inline std::string MemberName(PlayerTier value) {
    using T = PlayerTier;
    static constexpr std::array<std::pair<T, std::string_view>, 4> names{{
        {T::Newbie, "Newbie"}, {T::Weak, "Weak"}, {T::Intermediate, "Intermediate"}, {T::Pro, "Pro"},
    }};
    return detail::MemberNameFrom(value, names);
}

[[nodiscard]] inline std::string MemberName(MatchDifficulty value) {
    using D = MatchDifficulty;
    static constexpr std::array<std::pair<D, std::string_view>, 4> names{{
        {D::Novice, "Novice"}, {D::Easy, "Easy"}, {D::Medium, "Medium"}, {D::Hard, "Hard"},
    }};
    return detail::MemberNameFrom(value, names);
}

struct MMRData {
    MMRState State = MMRState::Active;
    int32_t BeginnerMatches = 7;
    float FamiliarMatches = 25;
    // The highest win rate of each tier.
    std::map<PlayerTier, float> TierWinRates{
        {PlayerTier::Newbie, 0.0f}, {PlayerTier::Weak, 0.3f}, {PlayerTier::Intermediate, 0.4f}, {PlayerTier::Pro, 1.0f}};
    // Per tier, cumulative thresholds for Novice, Easy, Medium and Hard; -1 is never met.
    std::map<PlayerTier, std::vector<float>> MMRPool{
        {PlayerTier::Newbie, {1, -1, -1, -1}},
        {PlayerTier::Weak, {-1, 0.45f, 0.8f, 1}},
        {PlayerTier::Intermediate, {0.14f, 0.39f, 0.67f, 1}},
        {PlayerTier::Pro, {-1, 0.2f, 0.5f, 1}},
    };
    int32_t CancellationDelay = 10;  // seconds
};

struct ArenaMMRData {
    std::map<std::string, MMRData> Arenas;
};

// What a rated search works out from the player's recent results in an arena.
struct RatedSearch {
    float winRate = -1;  // -1 while the player has too few results
    PlayerTier tier = PlayerTier::Newbie;
    MatchDifficulty difficulty = MatchDifficulty::Novice;
};

// `results` holds 1 for each won match; `draw` is uniform in [0, 1].
[[nodiscard]] RatedSearch RateSearch(const MMRData& data, const std::vector<int32_t>& results, float draw);

// The reply of the rating configuration call. Keys that are missing keep their defaults, and a
// tier left out of a map keeps its default entry; tier keys are numbers ("0" to "3") or names.
// Text that is not JSON, or members of the wrong type, throw std::runtime_error.
[[nodiscard]] ArenaMMRData MmrDataConfigJson(const std::string& text);

// The reply of the recent-results call: a list of integers (1 for each won match), or null for
// none. Anything else throws std::runtime_error.
[[nodiscard]] std::vector<int32_t> RecentResultsJson(const std::string& text);
