#pragma once
// The player's daily login state, pushed by the server in the content of its daily-login
// notice. The client keeps the newest one; a successful claim clears its flag in place.
#include <cstdint>

struct DailyLoginRewardRecords {
    int64_t TotalDaysActive = 0;            // "total_days_active": carried, shown nowhere
    int32_t LoginStreakRewardTrack = 0;     // "login_streak_reward_track": today's day of the streak, from 1
    int32_t DaysActiveRewardTrack = 0;      // "days_active_reward_track"
    bool EligibleLoginStreak = false;       // "eligible_login_streak": today's streak day can be claimed
    bool EligibleDaysActive = false;        // "eligible_days_active": the milestone at the track can be claimed
    int64_t CalculationUnixDate = 0;        // "calculation_unix_date": orders the records, nothing else
    bool EligibleWelcomeBackReward = false; // "eligable_wellcome_back_reward" (the server's spelling)

    // A streak day or a milestone can be claimed: what makes the daily dialog open by itself.
    [[nodiscard]] bool CanClaimDailyLogin() const { return EligibleLoginStreak || EligibleDaysActive; }

    friend bool operator==(const DailyLoginRewardRecords&, const DailyLoginRewardRecords&) = default;
};
