/*
 * Turns the match's ranking into what the result screen shows. BadgeRank, Rows and Rewards are
 * independent and keep no state of their own: each reads the ranking map, and Rows also the seats,
 * so they can be called in any order. User ids tie the two together, since a seat counts as a
 * winner when its id stands in the Rank1 list. The local player's own rank comes in as an argument
 * and is not looked up here.
 */
#include "match/MatchResultLayout.h"

#include <algorithm>

#include "framework/extensions/GameExtensionsEconomy.h"

namespace {

// A rank without an entry gives the shared empty list. It is static because the result is a
// reference; a found list belongs to the ranking, which must outlive its use.
const std::vector<std::string>& ListOf(const MatchRanking& ranking, PlayerRank rank) {
    static const std::vector<std::string> kNone;
    auto found = ranking.find(rank);
    return found == ranking.end() ? kNone : found->second;
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A seat without a user id yields an empty string, so it still goes through the winner test like
// the others.
std::string IdOf(const AvatarData& seat) { return seat.nakamaUserData.UserID.value_or(""); }

}  // namespace

PlayerRank MatchResultLayout::BadgeRank(const MatchRanking& ranking, const std::string& userId) {
    // The map is sorted by the enumerators' values, so an id listed under two ranks gets the one
    // with the lower value.
    for (const auto& [rank, ids] : ranking) {
        if (Holds(ids, userId)) return rank;
    }
    return PlayerRank::Rank1;
}

MatchResultRows MatchResultLayout::Rows(const ArenaItem& arena, const std::map<PlayerID, AvatarData>& seats,
                                        PlayerID self, PlayerRank selfRank, const MatchRanking& ranking, bool tie) {
    MatchResultRows rows;
    const auto& winners = ListOf(ranking, PlayerRank::Rank1);
    if (arena.playerCount == 4) {
        rows.filled = true;
        rows.teamPictures = arena.name == "4_8_2";
        std::vector<AvatarData> opponents;
        // Opponents follow the seat order of the map, which fixes their rows unless the winner is
        // moved below.
        for (const auto& [seat, data] : seats) {
            if (seat != self) opponents.push_back(data);
        }
        if (!tie && selfRank != PlayerRank::Rank1) {
            // The winning opponent goes to the middle of the three.
            auto last = std::find_if(opponents.rbegin(), opponents.rend(),
                                     [&](const AvatarData& o) { return Holds(winners, IdOf(o)); });
            // With fewer than two opponents there is no middle position to move to. The check also
            // keeps begin() + 1 valid after the erase.
            if (last != opponents.rend() && opponents.size() >= 2) {
                AvatarData winner = *last;
                // The base of a reverse iterator lies one past its element, so the base of the
                // next one is the winner itself. Opponents A, B, C with C the winner become A, C,
                // B, and winnerRow ends as 1.
                opponents.erase(std::next(last).base());
                opponents.insert(opponents.begin() + 1, winner);
            }
        }
        if (!tie && selfRank == PlayerRank::Rank1) rows.winnerRow = -1;
        for (size_t i = 0; i < 3 && i < opponents.size(); ++i) {
            rows.opponents[i] = opponents[i];
            // A later match overwrites an earlier one, so with several listed winners the last of
            // the rows counts, also over the -1 set above.
            if (!tie && Holds(winners, IdOf(opponents[i]))) rows.winnerRow = static_cast<int>(i);
        }
    } else if (arena.playerCount == 2) {
        rows.filled = true;
        auto other = seats.find(self == PlayerID::Player_One ? PlayerID::Player_Two : PlayerID::Player_One);
        // The single opponent takes the middle row; rows 0 and 2 stay empty and therefore hidden.
        if (other != seats.end()) rows.opponents[1] = other->second;
        if (!tie) rows.winnerRow = selfRank == PlayerRank::Rank1 ? -1 : 1;
    }
    return rows;
}

std::vector<VirtualCurrency> MatchResultLayout::Rewards(const ArenaItem& arena, PlayerRank selfRank,
                                                        const MatchRanking& ranking, bool tie) {
    switch (selfRank) {
        case PlayerRank::Rank1: {
            // In these two arenas the number of ids under Rank1 decides the split and the tie flag
            // is not read: two ids pass 2 to GetRewardsDraws, a single one gets the full first
            // prize.
            if (arena.name == "4_8_0" || arena.name == "2_8_0") {
                const auto& first = ListOf(ranking, PlayerRank::Rank1);
                if (first.size() >= 2) {
                    return GameExtensions::GetRewardsDraws(arena.virtualCurrencyWinnerFirst,
                                                           static_cast<int32_t>(first.size()));
                }
                return arena.virtualCurrencyWinnerFirst;
            }
            // The arena for teams: a drawn match splits the first place between the two teams.
            return tie ? GameExtensions::GetRewardsDraws(arena.virtualCurrencyWinnerFirst, 2)
                       : arena.virtualCurrencyWinnerFirst;
        }
        case PlayerRank::Rank2: {
            // The second prize depends on its own list in the same way, whatever the arena: three
            // ids under Rank2 pass 3.
            const auto& second = ListOf(ranking, PlayerRank::Rank2);
            if (second.size() >= 2) {
                return GameExtensions::GetRewardsDraws(arena.virtualCurrencyWinnerSecond,
                                                       static_cast<int32_t>(second.size()));
            }
            return arena.virtualCurrencyWinnerSecond;
        }
        case PlayerRank::Looser:
            return arena.virtualCurrencyLooser;
        case PlayerRank::Left:
            return {};
    }
    // Reached only by a value outside the enumerators; it gives no rewards, as Left does.
    return {};
}
