// Who sits on which row of the referral path, and where a player goes after a claim.
#include <gtest/gtest.h>

#include "referral/ReferralPathPlacement.h"

namespace {

using P = ReferralPathPlacement;

// The claim time is fixed at 1970, since placement is tested by name, level and claimed flag
// alone.
ReferralRewardItem Item(const std::string& user, const std::string& name, int32_t level, bool claimed = false) {
    return ReferralRewardItem(user, name, claimed, DateTime::FromUnixSeconds(0), level);
}

// Keyed by reward name, so a name given twice keeps its last entry, and the order in which a case
// lists its rewards is not what decides the seat.
P::Rewards Records(const std::string& user, const std::vector<std::tuple<std::string, int32_t, bool>>& list) {
    P::Rewards rewards;
    for (const auto& [name, level, claimed] : list) rewards[name] = Item(user, name, level, claimed);
    return rewards;
}

// (row, user, with a record) of every seat, rows in order.
std::vector<std::tuple<int32_t, std::string, bool>> Flat(const P::Seats& seats) {
    std::vector<std::tuple<int32_t, std::string, bool>> flat;
    for (const auto& [row, list] : seats) {
        // The record pointer is reduced to whether there is one: set when the player waits for a
        // reward, null when they merely sit at their level.
        for (const auto& seat : list) flat.emplace_back(row, seat.userId, seat.record != nullptr);
    }
    return flat;
}

TEST(ReferralPathPlacement, EachPlayerSitsOnTheRowOfTheFirstRewardLeftOrOfTheirLevel) {
    struct Case {
        const char* name;
        P::Rewards rewards;  // of "u"; none: no reward records
        bool justInvited;
        int32_t level;
        std::vector<std::tuple<int32_t, std::string, bool>> seats;
    };
    // An unclaimed reward outranks the level: level 12 with rows 5 and 10 open sits on 5. With
    // nothing left the level decides, so level 30 gets seat 30, past the last row. The last case
    // has an unclaimed reward that belongs to no row, and its player does not fall back to row 9
    // either.
    const std::vector<Case> cases{
        {"nobody invited: empty rows", {}, false, 0, {}},
        {"level 7 with row 5 unclaimed", Records("u", {{"reached_level_2", 2, true}, {"reached_level_5", 5, false}}), false, 7,
         {{5, "u", true}}},
        {"level 12 with rows 5 and 10 unclaimed: the lower first",
         Records("u", {{"reached_level_10", 10, false}, {"reached_level_5", 5, false}}), false, 12, {{5, "u", true}}},
        {"everything claimed at level 30: beyond the path", Records("u", {{"reached_level_25", 25, true}}), false, 30,
         {{30, "u", false}}},
        {"just invited with no records: their level", {}, true, 4, {{4, "u", false}}},
        {"unclaimed rewards of no row: nowhere", Records("u", {{"something_else", 3, false}}), false, 9, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        P::UserRewards userRewards;
        // A case without records leaves the user out of the map altogether and does not add an
        // empty entry, as for a player whose rewards were never stored.
        if (!c.rewards.empty()) userRewards["u"] = c.rewards;
        std::map<std::string, ReferralInvitedPlayers> invited;
        if (c.justInvited) invited["u"] = ReferralInvitedPlayers("u", DateTime::FromUnixSeconds(0), ReferralProgressionType::JustInvited);
        // The level is given even when nobody is invited, so that case also shows that a level
        // alone earns no seat.
        const std::map<std::string, int32_t> levels{{"u", c.level}};
        EXPECT_EQ(Flat(P::Place(userRewards, invited, levels)), c.seats);
    }
}

TEST(ReferralPathPlacement, APlayerWithoutAProfileSitsNowhere) {
    P::UserRewards userRewards{{"known", Records("known", {{"reached_level_5", 5, false}})},
                               {"unknown", Records("unknown", {{"reached_level_5", 5, false}})}};
    // Both users have the same unclaimed reward; only "known" has a level, and the missing level
    // is enough to lose the seat.
    const auto seats = P::Place(userRewards, {}, {{"known", 6}});
    EXPECT_EQ(Flat(seats), (std::vector<std::tuple<int32_t, std::string, bool>>{{5, "known", true}}));
}

TEST(ReferralPathPlacement, TheClaimMovesThePlayerWhereTheyBelongNext) {
    struct Case {
        const char* name;
        ReferralRewardItem claimed;
        int32_t level;
        // The player's records as they stand once the claim is stored, so the claimed reward is
        // already marked in them.
        P::Rewards after;
        bool marked;
        bool removed;
        std::optional<std::pair<int32_t, bool>> addTo;  // row, with a record
    };
    // The next seat follows the rule of Place. Level 12 still has row 10 open and moves there with
    // its record; level 7 has nothing left and moves to row 7 without one. At level 5 the next row
    // is the same row, so the player is neither removed nor added. A claim for row 10 at level 8
    // cannot belong to the path yet, and the update stays empty.
    const std::vector<Case> cases{
        {"level 7, row 5 claimed, nothing left: to row 7 with no mark", Item("u", "reached_level_5", 5), 7,
         Records("u", {{"reached_level_5", 5, true}}), true, true, std::make_pair(7, false)},
        {"level 5 stays on row 5", Item("u", "reached_level_5", 5), 5, Records("u", {{"reached_level_5", 5, true}}), true,
         false, std::nullopt},
        {"level 12: from row 5 to row 10", Item("u", "reached_level_5", 5), 12,
         Records("u", {{"reached_level_5", 5, true}, {"reached_level_10", 10, false}}), true, true, std::make_pair(10, true)},
        {"level 30, all claimed: off the path", Item("u", "reached_level_25", 25), 30,
         Records("u", {{"reached_level_25", 25, true}}), true, true, std::nullopt},
        {"a row above the level changes nothing", Item("u", "reached_level_10", 10), 8,
         Records("u", {{"reached_level_10", 10, true}}), false, false, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto update = P::AfterClaim(c.claimed, c.level, c.after);
        EXPECT_EQ(update.markClaimed, c.marked);
        EXPECT_EQ(update.removeFromRow, c.removed);
        // Has to stop the test on a mismatch, because addTo is dereferenced below.
        ASSERT_EQ(update.addTo.has_value(), c.addTo.has_value());
        if (c.addTo) {
            EXPECT_EQ(update.addTo->first, c.addTo->first);
            EXPECT_EQ(update.addTo->second.record != nullptr, c.addTo->second);
            EXPECT_EQ(update.addTo->second.userId, "u");
        }
    }
}

TEST(ReferralPathPlacement, RowTwoSwitchesAboveTenRewardedPlayers) {
    // The switch lies between 10 and 11 rewarded players: 10 still gives the plain name. Rows 15
    // and 7 are asked with 0, where the number plays no part.
    EXPECT_EQ(P::RewardNameOfRow(2, 10), "reached_level_2");
    EXPECT_EQ(P::RewardNameOfRow(2, 11), "reached_level_2_invite_number_more_than_10");
    EXPECT_EQ(P::RewardNameOfRow(15, 0), "reached_level_15");
    EXPECT_EQ(P::RewardNameOfRow(7, 0), "");
    // No records count as everything claimed, which is what sends a newly invited player to the
    // row of their level.
    EXPECT_TRUE(P::IsAllRewardOfUserClaimed({}));
    // With nothing unclaimed the level is -1, which no row has.
    EXPECT_EQ(P::GetHighestUnclaimedReward({}).second, -1);
    // Two unclaimed rewards share level 2, so the level cannot decide; the plain name wins
    // although it is listed second.
    const auto both = Records("u", {{"reached_level_2_invite_number_more_than_10", 2, false}, {"reached_level_2", 2, false}});
    EXPECT_EQ(P::GetHighestUnclaimedReward(both).first->RewardName(), "reached_level_2");
}

}  // namespace
