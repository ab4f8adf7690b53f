#pragma once
// Readers of what the server sends about the referral programme: the stored invited players
// and earned rewards, a claimable reward's notice and a claim's success message. The server is
// outside input: each throws ServerJsonError for text of another shape, and never gives back
// half of a record.
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "referral/ReferralInvitedPlayers.h"
#include "referral/ReferralRewardItem.h"

namespace ReferralJson {

// Referral/invited_players: {user id: {"referral_progression": int, "invited_time": {"seconds":
// int64}}}. A missing time is 1970-01-01; a progression outside 0..7 is JustInvited.
[[nodiscard]] std::map<std::string, ReferralInvitedPlayers> ReadInvitedPlayers(const std::string& text);

// Referral/rewards: {"referral_reward_items": {user id: [{"reward_name", "is_claimed",
// "claimed_date_unix_time", "level"}, ...]}}. A later record of one name replaces an earlier.
using UserRewards = std::map<std::string, std::map<std::string, ReferralRewardItem>>;
[[nodiscard]] UserRewards ReadRewards(const std::string& text);

// A claimable reward's notice: {"reward_name": text, "invited_user_id": text}, both required.
struct RewardNotice {
    std::string rewardName;
    std::string invitedUserId;
};
[[nodiscard]] RewardNotice ReadRewardNotice(const std::string& content);

// A claim's success message: {"coins": int, "gems": int, "inventory_item": text}, each optional.
struct ClaimGrant {
    std::optional<int32_t> coins;
    std::optional<int32_t> gems;
    std::optional<std::string> inventoryItem;
};
[[nodiscard]] ClaimGrant ReadClaimGrant(const std::string& message);

}  // namespace ReferralJson
