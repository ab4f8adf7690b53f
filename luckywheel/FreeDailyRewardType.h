#pragma once
// The entries of the free-rewards dialog, by the value its list of entry assets is indexed with.
#include <cstdint>

enum class FreeDailyRewardType : int32_t {
    Daily = 0,              // the free daily coins
    Reffered = 1,           // the referral programme
    GiftCode = 2,
    Adgem = 3,              // free gems for an ad
    Luckywheel = 4,
    DailyRewardsPopup = 5,  // the daily-login rewards
};
