#pragma once
// The kinds of claimable reward.
#include <cstdint>
#include <string_view>

enum class ClaimableRewardType : int32_t { Referral = 0, Progression = 1, General = 2, Unknown = 3 };

// The kind named by the server's text, case-sensitively; an empty or any other text is Unknown.
[[nodiscard]] inline ClaimableRewardType ParseClaimableRewardType(std::string_view text) {
    if (text == "referral") return ClaimableRewardType::Referral;
    if (text == "progression") return ClaimableRewardType::Progression;
    if (text == "general") return ClaimableRewardType::General;
    return ClaimableRewardType::Unknown;
}
