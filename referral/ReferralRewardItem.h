#pragma once
// One reward an invited player has earned for this player by reaching a level of the referral
// path. Only the claimed flag changes after the record is read (a claim marks it).
#include <cstdint>
#include <string>
#include <utility>

#include "server/DateTime.h"

class ReferralRewardItem {
public:
    ReferralRewardItem() = default;
    ReferralRewardItem(std::string userID, std::string rewardName, bool isClaimed, DateTime claimedDateTime, int32_t level)
        : userID(std::move(userID)),
          rewardName(std::move(rewardName)),
          isClaimed(isClaimed),
          claimedDateTime(claimedDateTime),
          level(level) {}

    [[nodiscard]] const std::string& UserID() const { return userID; }
    [[nodiscard]] const std::string& RewardName() const { return rewardName; }
    [[nodiscard]] bool IsClaimed() const { return isClaimed; }
    void IsClaimed(bool claimed) { isClaimed = claimed; }
    // 1970-01-01 when the record has no date.
    [[nodiscard]] DateTime ClaimedDateTime() const { return claimedDateTime; }
    // The path row the reward belongs to, as the server records it.
    [[nodiscard]] int32_t Level() const { return level; }

    friend bool operator==(const ReferralRewardItem&, const ReferralRewardItem&) = default;

private:
    std::string userID;
    std::string rewardName;
    bool isClaimed = false;
    DateTime claimedDateTime = DateTime::FromUnixSeconds(0);
    int32_t level = 0;
};
