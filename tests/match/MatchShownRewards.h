#pragma once
// What a player's result screen shows for a finish message: the player's rank as the match
// screen reads the message (by ranking, or by winning team), then the result screen's own list
// of rewards. Tests compare the server's wallets with it.
#include <algorithm>
#include <string>
#include <vector>

#include "match/MatchMessages.h"
#include "match/MatchResultLayout.h"

inline std::vector<VirtualCurrency> MatchShownRewards(const ArenaItem& arena, const FinishGameMessage& finish,
                                                      const std::string& self) {
    const auto& ranking = finish.playerRanking;
    auto list = [&](PlayerRank rank) {
        auto it = ranking.find(rank);
        return it == ranking.end() ? std::vector<std::string>{} : it->second;
    };
    auto holds = [&](PlayerRank rank) {
        const auto ids = list(rank);
        return std::find(ids.begin(), ids.end(), self) != ids.end();
    };
    const bool draw = finish.byWinnerTeam ? !list(PlayerRank::Rank1).empty() && list(PlayerRank::Looser).empty()
                                          : list(PlayerRank::Rank1).size() >= 2;
    PlayerRank own = PlayerRank::Rank1;
    if (finish.byWinnerTeam) {
        own = draw || holds(PlayerRank::Rank1) ? PlayerRank::Rank1 : PlayerRank::Looser;
    } else {
        for (PlayerRank rank : {PlayerRank::Rank1, PlayerRank::Rank2, PlayerRank::Looser, PlayerRank::Left}) {
            if (holds(rank)) {
                own = rank;
                break;
            }
        }
    }
    return MatchResultLayout::Rewards(arena, own, ranking, draw);
}

inline int32_t MatchRewardSum(const std::vector<VirtualCurrency>& rewards, CurrencyType type) {
    int32_t sum = 0;
    for (const auto& reward : rewards) sum += reward.Type == type ? reward.Amount : 0;
    return sum;
}
