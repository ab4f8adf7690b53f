/*
 * Works out which row each invited player sits on and how a claim changes that. Place seats
 * everyone from the stored rewards, invitations and levels; AfterClaim describes the change for a
 * single player. Both share the reward order and the two checks on a user's rewards. Nothing is
 * kept between calls, and the results are descriptions that the caller has to apply.
 */
#include "referral/ReferralPathPlacement.h"

#include <array>

#include "framework/core/GlobalLogger.h"
#include "referral/ReferralRewardNames.h"

namespace {

namespace N = ReferralRewardNames;

// The path's reward names in the order a player's first unclaimed reward is looked for.
const std::array<std::pair<const std::string*, int32_t>, 7>& RewardOrder() {
    // Row 2 is listed under two names, so a search by row would always stop at the first;
    // RewardNameOfRow therefore handles that row separately.
    static const std::array<std::pair<const std::string*, int32_t>, 7> order{{
        {&N::ReachedLevel2, 2},
        {&N::ReachedLevel2InviteNumberMoreThan10, 2},
        {&N::ReachedLevel5, 5},
        {&N::ReachedLevel10, 10},
        {&N::ReachedLevel15, 15},
        {&N::ReachedLevel20, 20},
        {&N::ReachedLevel25, 25},
    }};
    return order;
}

}  // namespace

// True for a user with no records as well.
bool ReferralPathPlacement::IsAllRewardOfUserClaimed(const Rewards& rewards) {
    for (const auto& [name, record] : rewards) {
        if (!record.IsClaimed()) return false;
    }
    return true;
}

// Returns the unclaimed reward lowest on the path: with row 2 claimed and rows 5 and 10 open, it
// gives row 5. Row -1 means that no unclaimed record has a name the path knows.
std::pair<std::optional<ReferralRewardItem>, int32_t> ReferralPathPlacement::GetHighestUnclaimedReward(const Rewards& rewards) {
    for (const auto& [name, row] : RewardOrder()) {
        const auto found = rewards.find(*name);
        if (found != rewards.end() && !found->second.IsClaimed()) return {found->second, row};
    }
    return {std::nullopt, -1};
}

std::string ReferralPathPlacement::RewardNameOfRow(int32_t level, size_t usersWithRewards) {
    if (level == 2) return usersWithRewards > kRowTwoSwitchUsers ? N::ReachedLevel2InviteNumberMoreThan10 : N::ReachedLevel2;
    for (const auto& [name, row] : RewardOrder()) {
        if (row == level) return *name;
    }
    return {};
}

ReferralPathPlacement::Seats ReferralPathPlacement::Place(const UserRewards& userRewards,
                                                         const std::map<std::string, ReferralInvitedPlayers>& invitedPlayers,
                                                         const std::map<std::string, int32_t>& levels) {
    Seats seats;
    const auto levelOf = [&](const std::string& userId) -> std::optional<int32_t> {
        const auto found = levels.find(userId);
        if (found != levels.end()) return found->second;
        // Without a level the player gets no seat, even with rewards still to claim.
        GlobalLogger::LogWarning("ReferralPathPlacement: no profile of " + userId + "; the player sits on no row");
        return std::nullopt;
    };
    for (const auto& [userId, rewards] : userRewards) {
        const auto level = levelOf(userId);
        if (!level) continue;
        if (IsAllRewardOfUserClaimed(rewards)) {
            // With nothing left to claim, the player sits at their own level and carries no
            // record.
            seats[*level].push_back({nullptr, userId});
            continue;
        }
        auto [record, row] = GetHighestUnclaimedReward(rewards);
        if (row == -1) {
            GlobalLogger::LogWarning("ReferralPathPlacement: the unclaimed rewards of " + userId + " belong to no row");
            continue;
        }
        // The seat gets its own copy of the record, so marking it claimed does not change the
        // rewards map passed in.
        seats[row].push_back({std::make_shared<ReferralRewardItem>(*record), userId});
    }
    for (const auto& [userId, player] : invitedPlayers) {
        // Players further along are seated only by the rewards loop above.
        if (player.ReferralProgression != ReferralProgressionType::JustInvited) continue;
        if (const auto level = levelOf(userId)) seats[*level].push_back({nullptr, userId});
    }
    return seats;
}

// rewardsAfterClaim must already show the claimed reward as claimed, or the player could be sent
// back to it. Example: a level 12 player claims row 5 while row 10 is open, so they leave row 5
// for row 10; after claiming that too, they move to row 12 without a record.
ReferralPathPlacement::ClaimUpdate ReferralPathPlacement::AfterClaim(const ReferralRewardItem& claimed, int32_t playerLevel,
                                                                     const Rewards& rewardsAfterClaim) {
    ClaimUpdate update;
    const int32_t row = claimed.Level();
    if (row > playerLevel) {
        GlobalLogger::LogError("ReferralPathPlacement: the reward of row " + std::to_string(row) + " is above the level " +
                               std::to_string(playerLevel) + " of " + claimed.UserID());
        return update;
    }
    update.markClaimed = true;
    // The player already sits at their own level, so only the mark changes.
    if (row == playerLevel) {
        update.reloadProfile = true;
        return update;
    }
    update.removeFromRow = true;
    if (IsAllRewardOfUserClaimed(rewardsAfterClaim)) {
        // A player whose level lies beyond the last row leaves the path, but the profile is still
        // reloaded.
        if (playerLevel <= kRows) update.addTo = std::make_pair(playerLevel, Seat{nullptr, claimed.UserID()});
        update.reloadProfile = true;
        return update;
    }
    auto [next, nextRow] = GetHighestUnclaimedReward(rewardsAfterClaim);
    if (nextRow == -1) {
        GlobalLogger::LogWarning("ReferralPathPlacement: the unclaimed rewards of " + claimed.UserID() + " belong to no row");
        return update;
    }
    update.addTo = std::make_pair(next->Level(), Seat{std::make_shared<ReferralRewardItem>(*next), claimed.UserID()});
    update.reloadProfile = true;
    return update;
}
