#pragma once
// The daily login reward's table, as the server's configuration call sends it: the rewards of
// each day of the login streak, the chest of each days-active milestone and the welcome-back
// reward.
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "server/VirtualCurrency.h"

struct DailyLoginRewardData {
    // "daily_login_streak_rewards": day number (from 1) to its rewards.
    std::map<int32_t, std::vector<VirtualCurrency>> DailyLoginStreakRewards;
    // "daily_login_milestone_rewards": a count of active days to its chest, in the order of the
    // server's object; that order pairs milestones with the dialog's chests.
    std::vector<std::pair<int32_t, std::vector<VirtualCurrency>>> DailyLoginMilestoneRewards;
    // "welcome_back_rewards".
    std::vector<VirtualCurrency> WelcomeBackRewards;

    // The rewards of a day or a milestone; empty when the table has none.
    [[nodiscard]] std::vector<VirtualCurrency> StreakRewardsOf(int32_t day) const {
        auto found = DailyLoginStreakRewards.find(day);
        return found == DailyLoginStreakRewards.end() ? std::vector<VirtualCurrency>{} : found->second;
    }
    [[nodiscard]] std::vector<VirtualCurrency> MilestoneRewardsOf(int32_t milestone) const {
        for (const auto& [count, rewards] : DailyLoginMilestoneRewards) {
            if (count == milestone) return rewards;
        }
        return {};
    }

    friend bool operator==(const DailyLoginRewardData&, const DailyLoginRewardData&) = default;
};
