#pragma once
// What the result screen works out on the phone: which row shows which player, each player's
// badge, and the rewards the local player is shown (the server credits the real ones).
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/PlayerID.h"
#include "match/ArenaItem.h"
#include "match/PlayerRank.h"
#include "server/VirtualCurrency.h"

using MatchRanking = std::map<PlayerRank, std::vector<std::string>>;

struct MatchResultRows {
    // The three rows under the local player's, in template order; empty: the row is hidden.
    std::array<std::optional<AvatarData>, 3> opponents;
    // The row revealed as the winner's: -1 the local row, 0..2 one of the three; none in a tie.
    std::optional<int> winnerRow;
    bool teamPictures = false;
    bool filled = false;  // false for a player count other than 2 and 4
};

namespace MatchResultLayout {

// The first rank (in the ranking's order) whose list holds the user id; Rank1 when none does.
[[nodiscard]] PlayerRank BadgeRank(const MatchRanking& ranking, const std::string& userId);
[[nodiscard]] MatchResultRows Rows(const ArenaItem& arena, const std::map<PlayerID, AvatarData>& seats,
                                   PlayerID self, PlayerRank selfRank, const MatchRanking& ranking, bool tie);
[[nodiscard]] std::vector<VirtualCurrency> Rewards(const ArenaItem& arena, PlayerRank selfRank,
                                                   const MatchRanking& ranking, bool tie);

}  // namespace MatchResultLayout
