#pragma once
// What a gift code's redemption comes back with: whether it was redeemed, the status (200 on
// success, 403 already used, 404 unknown, or the server's own code) and the rewards credited,
// none when the server named no list.
#include <cstdint>
#include <optional>
#include <vector>

#include "server/VirtualCurrency.h"

struct GiftCodeRedemption {
    bool success = false;
    int32_t status = 404;
    std::optional<std::vector<VirtualCurrency>> rewards;

    friend bool operator==(const GiftCodeRedemption&, const GiftCodeRedemption&) = default;
};
