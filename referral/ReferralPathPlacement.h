#pragma once
// Who sits on which row of the referral path, and where a player goes after a claim. A player
// sits on the row of the first reward the inviter can still claim for them; once everything is
// claimed, or before anything was earned, on the row of their own level (above the last row:
// on no row). Pure rules over the records, the profiles' levels and the rows' reward names.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "referral/ReferralInvitedPlayers.h"
#include "referral/ReferralRewardItem.h"

class ReferralPathPlacement {
public:
    static constexpr int32_t kRows = 25;
    // Row 2's reward switches once more invited players than this have reward records.
    static constexpr size_t kRowTwoSwitchUsers = 10;

    using Rewards = std::map<std::string, ReferralRewardItem>;
    using UserRewards = std::map<std::string, Rewards>;
    // One player on a row: the record that placed them there (none: no reward) and who.
    struct Seat {
        std::shared_ptr<ReferralRewardItem> record;
        std::string userId;
    };
    using Seats = std::map<int32_t, std::vector<Seat>>;

    // Every record claimed; also true for none.
    [[nodiscard]] static bool IsAllRewardOfUserClaimed(const Rewards& rewards);
    // The first unclaimed reward in the path's order of names, with its row; (none, -1) without one.
    [[nodiscard]] static std::pair<std::optional<ReferralRewardItem>, int32_t> GetHighestUnclaimedReward(const Rewards& rewards);
    // The reward name of a reward row ("" for a normal row), by how many users have records.
    [[nodiscard]] static std::string RewardNameOfRow(int32_t level, size_t usersWithRewards);

    // The seats of every player, rows beyond the path included, in the order the rows add them:
    // rewarded users first, then the just-invited ones. A user whose level is not known (no
    // profile) or whose unclaimed rewards name no row is placed nowhere, with a log line.
    [[nodiscard]] static Seats Place(const UserRewards& userRewards,
                                     const std::map<std::string, ReferralInvitedPlayers>& invitedPlayers,
                                     const std::map<std::string, int32_t>& levels);

    // What the rows do once a claim of `claimed` went through, given the player's level and the
    // records read again after the claim.
    struct ClaimUpdate {
        bool markClaimed = false;      // row `claimed.Level()` marks the player's claim
        bool removeFromRow = false;    // ... and removes the player
        std::optional<std::pair<int32_t, Seat>> addTo;  // the row the player moves to, and how
        bool reloadProfile = false;    // the update went through: reload the own data
    };
    [[nodiscard]] static ClaimUpdate AfterClaim(const ReferralRewardItem& claimed, int32_t playerLevel,
                                                const Rewards& rewardsAfterClaim);
};
