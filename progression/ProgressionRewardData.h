#pragma once
// One chest of the server's progression configuration: its name ("progression_" and the level),
// its level and what it gives. In JSON: "name", "level", "rewards".
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "server/VirtualCurrency.h"

struct ProgressionRewardData {
    std::string Name;                      // "name"
    int32_t Level = 0;                     // "level"
    std::vector<VirtualCurrency> Rewards;  // "rewards"

    friend bool operator==(const ProgressionRewardData&, const ProgressionRewardData&) = default;
};

void to_json(nlohmann::ordered_json& json, const ProgressionRewardData& data);
// Throws ServerJsonError for a member of the wrong type.
void from_json(const nlohmann::ordered_json& json, ProgressionRewardData& data);
