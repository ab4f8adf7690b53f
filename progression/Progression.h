#pragma once
// One level of the build's progression path, as the build configuration carries it.
#include <cstdint>
#include <string>
#include <vector>

enum class UnlockableSectionName : int32_t {
    None = 0,
    OnlineGame = 1,
    InviteFriend = 2,
    Group = 3,
    QuickMatch = 4,
    SeasonPass = 5,
    SecondArena = 6,
    TwoPlayer = 7,
    CreateLobby = 8,
};

enum class ActivateRewardType : int32_t { None = 0, Calimable = 1, Unlock = 2, UnlockSoon = 3 };

struct ProgressionReward {
    std::string rewardName;
    int32_t unlockAtLevel = 0;
    UnlockableSectionName unlockKey = UnlockableSectionName::None;
    ActivateRewardType activateRewardType = ActivateRewardType::None;
    std::string rewardIconChest;  // sprite key; empty when the item has no picture
};

struct Progression {
    int32_t level = 0;
    std::vector<ProgressionReward> progressionRewardsList;
};
