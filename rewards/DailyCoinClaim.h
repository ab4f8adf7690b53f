#pragma once
// The free daily coins' claim as the server grants it: the coins and gems (-1 when the reply
// names none) and the wait until the next claim, 12 hours when the reply names none.
#include <cstdint>
#include <vector>

#include "server/VirtualCurrency.h"

struct DailyCoinClaim {
    static constexpr int64_t kDefaultDurationSeconds = 43200;

    int32_t coins = -1;                                // "reward"."coins"
    int32_t gems = -1;                                 // "reward"."gems"
    int64_t durationSeconds = kDefaultDurationSeconds;  // "duration_seconds"

    // Coins then gems, each only when above 0.
    [[nodiscard]] std::vector<VirtualCurrency> Rewards() const {
        std::vector<VirtualCurrency> rewards;
        if (coins > 0) rewards.emplace_back(CurrencyType::Coin, coins);
        if (gems > 0) rewards.emplace_back(CurrencyType::Gem, gems);
        return rewards;
    }

    friend bool operator==(const DailyCoinClaim&, const DailyCoinClaim&) = default;
};
