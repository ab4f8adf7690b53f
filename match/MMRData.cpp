/*
 * Reads the rating configuration and a player's recent results from JSON, and picks the tier and
 * difficulty of a match search from them. MmrDataConfigJson yields one MMRData per arena and
 * RecentResultsJson the list of results; RateSearch takes one of each plus a draw. It works in a
 * chain: results give a win rate, the rate selects a tier, and the tier's pool and the draw select
 * the difficulty. RateSearch draws no random number itself, so equal inputs give equal answers.
 */
#include "match/MMRData.h"

#include <cmath>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"

namespace {

using Json = nlohmann::json;

const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

// Tiers may be keyed by number or by name. If an object holds both spellings of one tier, the name
// wins: nlohmann's json iterates keys in sorted order, digits before letters, and the later write
// replaces the earlier.
PlayerTier TierKey(const std::string& key) {
    static const std::map<std::string, PlayerTier> names{{"0", PlayerTier::Newbie},
                                                         {"1", PlayerTier::Weak},
                                                         {"2", PlayerTier::Intermediate},
                                                         {"3", PlayerTier::Pro},
                                                         {"Newbie", PlayerTier::Newbie},
                                                         {"Weak", PlayerTier::Weak},
                                                         {"Intermediate", PlayerTier::Intermediate},
                                                         {"Pro", PlayerTier::Pro}};
    auto it = names.find(key);
    if (it == names.end()) throw std::runtime_error("'" + key + "' is not a player tier");
    return it->second;
}

MMRData ReadMMRData(const Json& object) {
    if (!object.is_object()) throw std::runtime_error("an arena's rating configuration is not an object");
    MMRData data;
    if (const Json* state = Member(object, "state")) data.State = static_cast<MMRState>(JsonNumberAs<int32_t>(*state, "state"));
    if (const Json* beginners = Member(object, "beginner_matches")) data.BeginnerMatches = JsonNumberAs<int32_t>(*beginners, "beginner_matches");
    if (const Json* familiar = Member(object, "familiar_matches")) data.FamiliarMatches = JsonNumberAs<float>(*familiar, "familiar_matches");
    if (const Json* rates = Member(object, "tier_win_rates")) {
        // For a JSON list, items() uses the positions "0", "1" and so on as keys, so a plain list
        // of four rates is read as tiers 0 to 3, and a fifth element throws in TierKey.
        for (const auto& [key, value] : rates->items()) data.TierWinRates[TierKey(key)] = JsonNumberAs<float>(value, "tier_win_rates");
    }
    if (const Json* pool = Member(object, "mmr_pool")) {
        for (const auto& [key, value] : pool->items()) {
            if (value.is_array()) {
                // The converted bounds are discarded; the call is made only for the error it can
                // raise before the list is copied below. A value that is no list skips this and
                // fails in get.
                for (const auto& bound : value) (void)JsonNumberAs<float>(bound, "mmr_pool");
            }
            data.MMRPool[TierKey(key)] = value.get<std::vector<float>>();
        }
    }
    if (const Json* delay = Member(object, "cancellation_delay")) data.CancellationDelay = JsonNumberAs<int32_t>(*delay, "cancellation_delay");
    return data;
}

}  // namespace

RatedSearch RateSearch(const MMRData& data, const std::vector<int32_t>& results, float draw) {
    RatedSearch search;
    const auto n = static_cast<int32_t>(results.size());
    int32_t won = 0;
    for (int32_t result : results) won += result == 1 ? 1 : 0;
    // With BeginnerMatches or fewer results, winRate keeps its RatedSearch default. When
    // BeginnerMatches is 0 or more, n is at least 1 inside, so the division has no zero divisor.
    if (n > data.BeginnerMatches) {
        float rate = static_cast<float>(won) / static_cast<float>(n);
        const float familiar = data.FamiliarMatches;
        // The matches missing up to the familiar count are counted at a rate of familiar / 100.
        if (familiar > static_cast<float>(n)) {
            // With 6 wins in 10 and a familiar count of 20, the rate becomes (0.6 * 10 + 0.2 * 10)
            // / 20 = 0.4 instead of 0.6.
            rate = (rate * static_cast<float>(n) + (familiar / 100.0f) * (familiar - static_cast<float>(n))) / familiar;
        }
        search.winRate = rate;
    }
    for (PlayerTier tier : {PlayerTier::Newbie, PlayerTier::Weak, PlayerTier::Intermediate, PlayerTier::Pro}) {
        auto it = data.TierWinRates.find(tier);
        if (it == data.TierWinRates.end()) throw std::runtime_error("no win rate for tier " + MemberName(tier));
        // Each tier's rate is an upper bound and the first that reaches winRate wins, so the
        // bounds should ascend: with 0.3, 0.5, 0.7 and 1.0, a rate of 0.4 gives Weak. If no bound
        // reaches it, the default tier stays. A tier lacking a rate throws only if the search gets
        // that far.
        if (it->second >= search.winRate) {
            search.tier = tier;
            break;
        }
    }
    auto pool = data.MMRPool.find(search.tier);
    if (pool == data.MMRPool.end()) throw std::runtime_error("no difficulty pool for tier " + MemberName(search.tier));
    const size_t count = std::min<size_t>(pool->second.size(), 4);
    for (size_t i = 0; i < count; ++i) {
        // The bounds are cumulative and the position of the first one not below the draw is the
        // difficulty: with 0.2, 0.6, 0.9 and 1.0, a draw of 0.5 gives 1. Entries past the fourth
        // are ignored, and a draw above every bound leaves the default difficulty.
        if (draw <= pool->second[i]) {
            search.difficulty = static_cast<MatchDifficulty>(i);
            break;
        }
    }
    return search;
}

ArenaMMRData MmrDataConfigJson(const std::string& text) {
    try {
        const Json parsed = Json::parse(text);
        ArenaMMRData data;
        if (!parsed.is_object()) throw std::runtime_error("the rating configuration is not an object");
        if (const Json* arenas = Member(parsed, "arenas")) {
            for (const auto& [name, value] : arenas->items()) data.Arenas[name] = ReadMMRData(value);
        }
        // Without "arenas" the map is simply empty.
        return data;
    } catch (const Json::exception& error) {
        // Only nlohmann's errors are reworded here. The runtime_errors thrown by the checks above
        // are not Json::exceptions and pass through with their own text.
        throw std::runtime_error(std::string("the rating configuration could not be read: ") + error.what());
    }
}

std::vector<int32_t> RecentResultsJson(const std::string& text) {
    // Parsing without exceptions turns malformed or empty text into a discarded value, which is
    // neither null nor an array and so fails the list check below. Only a literal null means no
    // results.
    const auto parsed = Json::parse(text, nullptr, false);
    if (parsed.is_null()) return {};
    if (!parsed.is_array()) throw std::runtime_error("the recent results are not a list: " + text);
    std::vector<int32_t> results;
    for (const auto& value : parsed) {
        // A number written with a fraction, such as 1.0, is a float to nlohmann and is refused
        // too.
        if (!value.is_number_integer()) throw std::runtime_error("a recent result is not an integer: " + text);
        results.push_back(value.get<int32_t>());
    }
    return results;
}
