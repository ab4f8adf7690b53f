#pragma once
// The player's balances as last loaded from the account.
#include <cstdint>

struct Wallet {
    int32_t Coins = 0;
    int32_t Gems = 0;
};
