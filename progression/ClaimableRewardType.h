#pragma once
// The kinds of claimable reward.
#include <cstdint>

enum class ClaimableRewardType : int32_t { Referral = 0, Progression = 1, General = 2, Unknown = 3 };
