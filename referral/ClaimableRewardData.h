#pragma once
// One reward of the server's claimable-reward configuration: its name (the configuration's key),
// its kind and what it grants (coins, then gems, each only when above 0; possibly nothing).
#include <string>
#include <utility>
#include <vector>

#include "progression/ClaimableRewardType.h"
#include "server/VirtualCurrency.h"

struct ClaimableRewardData {
    std::string Name;
    ClaimableRewardType Type = ClaimableRewardType::Unknown;
    std::vector<VirtualCurrency> Rewards;

    ClaimableRewardData() = default;
    ClaimableRewardData(std::string name, ClaimableRewardType type, std::vector<VirtualCurrency> rewards)
        : Name(std::move(name)), Type(type), Rewards(std::move(rewards)) {}

    friend bool operator==(const ClaimableRewardData&, const ClaimableRewardData&) = default;
};
