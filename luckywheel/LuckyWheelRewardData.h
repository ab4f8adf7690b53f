#pragma once
// One segment of the lucky wheel, and also what a granted spin won. In JSON: "name" (the
// segment's key), "rewards" (what it pays; the wheel draws the first), "chance" (the server's
// weight, unused here), "chest" (drawn as a chest instead of an amount) and "index" (its sort key).
#include <cstdint>
#include <string>
#include <vector>

#include "server/VirtualCurrency.h"

struct LuckyWheelRewardData {
    std::string Name;
    std::vector<VirtualCurrency> Rewards;
    double Chance = 0;
    bool Chest = false;
    int32_t Index = 0;
};
