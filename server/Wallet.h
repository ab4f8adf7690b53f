#pragma once
// The player's balances as the server last reported them. The client mirrors them only: the
// server owns every balance.
#include <cstdint>
#include <string>

struct Wallet {
    int32_t Coins = 0;
    int32_t Gems = 0;

    // {"Coins":…,"Gems":…}, for log lines.
    [[nodiscard]] std::string ToString() const;
};
