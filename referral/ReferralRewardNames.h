#pragma once
// The reward names of the referral programme that the client knows. Records of other names are
// kept like the rest but belong to no row of the path.
#include <string>

namespace ReferralRewardNames {
// The newcomer's own reward for entering a code.
inline const std::string RewardInvited = "reward_invited";
// The inviter's rewards, one per reward row of the path.
inline const std::string ReachedLevel2 = "reached_level_2";
// Row 2's reward once 11 or more invited players have reward records.
inline const std::string ReachedLevel2InviteNumberMoreThan10 = "reached_level_2_invite_number_more_than_10";
inline const std::string ReachedLevel5 = "reached_level_5";
inline const std::string ReachedLevel10 = "reached_level_10";
inline const std::string ReachedLevel15 = "reached_level_15";
inline const std::string ReachedLevel20 = "reached_level_20";
inline const std::string ReachedLevel25 = "reached_level_25";
}  // namespace ReferralRewardNames
