#pragma once
// The lucky wheels' configuration: the common wheel, which the game shows and spins, and the
// premium wheel, kept as the server sent it and never shown.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "framework/extensions/OrderedDictionary.h"
#include "luckywheel/LuckyWheelRewardData.h"
#include "server/VirtualCurrency.h"

struct LuckyWheel {
    // Segment name to segment. Once fetched, the common wheel's entries are in display order:
    // the n-th entry sits on the wheel's n-th anchor.
    OrderedDictionary<std::string, LuckyWheelRewardData> LuckyWheelRewardDats;  // "luckywheel_reward_items"
    std::optional<int64_t> DurationSeconds;                                   // "duration_seconds"
    std::optional<VirtualCurrency> Cost;                                       // "cost"
    std::optional<int32_t> Price;                                              // "price"
    std::vector<std::string> PredefinedOnboardingLuckyWheelReward;             // "predefined_onboarding_lucky_wheel_reward"
};

struct LuckyWheels {
    std::optional<LuckyWheel> Common;   // "common_lw"
    std::optional<LuckyWheel> Premium;  // "premium_lw"
};
