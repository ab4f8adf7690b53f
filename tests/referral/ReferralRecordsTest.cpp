// The referral configuration and the two stored records read from the server's text.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "referral/ReferralJson.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using Rewards = std::vector<VirtualCurrency>;

// An entry with a missing or unknown type is dropped alone and the rest of the reply is still
// used. An amount of 0 or less leaves out that currency but keeps the entry, so "negative"
// survives with an empty list.
TEST(ReferralConfiguration, KeepsOnlyKnownTypesAndAmountsAboveZero) {
    const std::string text = R"({
        "general_gift": {"type": "general"},
        "capital": {"type": "Referral", "reward": {"coins": 100}},
        "untyped": {"reward": {"coins": 100}},
        "gems_only": {"type": "referral", "reward": {"coins": 0, "gems": 50}},
        "negative": {"type": "progression", "reward": {"coins": -5, "gems": 0}},
        "both": {"type": "referral", "reward": {"coins": 700, "gems": 3}},
        "": {"type": "referral", "reward": {"coins": 1}}
    })";
    const auto config = NakamaManager::ProcessReferralRewardsConfigListItemsJson(text);
    struct Case {
        const char* name;
        std::string key;
        bool kept;
        ClaimableRewardType type;
        Rewards rewards;
    };
    // The order of the rewards is part of the comparison: "both" must give 700 coins first and
    // then 3 gems. In the dropped cases the type and rewards are mere fillers.
    const std::vector<Case> cases{
        {"general with no reward keeps an empty list", "general_gift", true, ClaimableRewardType::General, {}},
        {"a capital letter is no type", "capital", false, {}, {}},
        {"no type is dropped", "untyped", false, {}, {}},
        {"coins 0 and gems 50 give one Gem", "gems_only", true, ClaimableRewardType::Referral, {{CurrencyType::Gem, 50}}},
        {"negative coins give nothing", "negative", true, ClaimableRewardType::Progression, {}},
        {"coins come before gems", "both", true, ClaimableRewardType::Referral,
         {{CurrencyType::Coin, 700}, {CurrencyType::Gem, 3}}},
        {"an empty name is dropped", "", false, {}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto found = config.find(c.key);
        // Stops the case on a mismatch, since found may be the end of the map and is dereferenced
        // below.
        ASSERT_EQ(found != config.end(), c.kept);
        if (!c.kept) continue;
        EXPECT_EQ(found->second, ClaimableRewardData(c.key, c.type, c.rewards));
    }
    // Seven entries go in and four come out: general_gift, gems_only, negative and both. The count
    // also catches an entry that no case names.
    EXPECT_EQ(config.size(), 4u);
}

TEST(ReferralConfiguration, AReplyOfAnotherShapeThrows) {
    // A wrong shape at any depth fails the whole reply, from the outermost array down to a text
    // amount of coins. This differs from an unknown type, which costs just its own entry.
    for (const char* text : {"[]", "not json", R"({"a": 3})", R"({"a": {"type": "referral", "reward": []}})",
                             R"({"a": {"type": "referral", "reward": {"coins": "many"}}})"}) {
        SCOPED_TRACE(text);
        EXPECT_THROW((void)NakamaManager::ProcessReferralRewardsConfigListItemsJson(text), ServerJsonError);
    }
}

// An odd progression number is forgiven and an absent field has a default: 9 and -1 both become
// JustInvited, and a missing time becomes second 0.
TEST(ReferralInvitedPlayersRecord, ReadsTimesAndProgressions) {
    const auto players = ReferralJson::ReadInvitedPlayers(R"({
        "u1": {"referral_progression": 2, "invited_time": {"seconds": 1700000000}},
        "u2": {"referral_progression": 9},
        "u3": {"invited_time": {}},
        "u4": {"referral_progression": -1, "invited_time": {"seconds": "1700000001"}}
    })");
    struct Case {
        const char* name;
        std::string id;
        int64_t seconds;
        ReferralProgressionType progression;
    };
    const std::vector<Case> cases{
        {"both given", "u1", 1700000000, ReferralProgressionType::ReachedLevel5},
        {"no invited_time is 1970 and 9 is JustInvited", "u2", 0, ReferralProgressionType::JustInvited},
        {"no seconds and no progression", "u3", 0, ReferralProgressionType::JustInvited},
        {"below 0 is JustInvited; seconds as text", "u4", 1700000001, ReferralProgressionType::JustInvited},
    };
    // With equal counts and each id looked up below, no player can be missing or extra.
    ASSERT_EQ(players.size(), cases.size());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto& player = players.at(c.id);
        EXPECT_EQ(player.UserID, c.id);
        EXPECT_EQ(player.InvitedDateTime.ToUnixSeconds(), c.seconds);
        EXPECT_EQ(player.ReferralProgression, c.progression);
    }
}

// The array of each user becomes a map by reward name. Three records of u1 give two entries,
// because the unclaimed reached_level_5 is overwritten by the claimed one after it.
TEST(ReferralRewardsRecord, ReadsEachUsersRecordsByName) {
    const auto rewards = ReferralJson::ReadRewards(R"({"referral_reward_items": {
        "u1": [{"reward_name": "reached_level_2", "is_claimed": true, "claimed_date_unix_time": 1700000000, "level": 2},
               {"reward_name": "reached_level_5", "level": 5},
               {"reward_name": "reached_level_5", "is_claimed": true, "level": 5}],
        "u2": [],
        "u3": [{"reward_name": null}]
    }})");
    ASSERT_EQ(rewards.size(), 3u);
    const auto& first = rewards.at("u1");
    ASSERT_EQ(first.size(), 2u);
    EXPECT_EQ(first.at("reached_level_2"), ReferralRewardItem("u1", "reached_level_2", true, DateTime::FromUnixSeconds(1700000000), 2));
    EXPECT_TRUE(first.at("reached_level_5").IsClaimed()) << "a later record of one name replaces an earlier";
    // The record that won has no claim date, so the date is 1970 even though the reward is
    // claimed.
    EXPECT_EQ(first.at("reached_level_5").ClaimedDateTime(), DateTime::FromUnixSeconds(0));
    EXPECT_TRUE(rewards.at("u2").empty()) << "an empty array is an empty map";
    // A record with no usable name is kept under the empty key and not skipped, so u3 has one
    // entry for begin to point at.
    EXPECT_EQ(rewards.at("u3").begin()->first, "") << "a null name is the empty text";
}

TEST(ReferralRecords, TextOfAnotherShapeThrows) {
    struct Case {
        const char* name;
        std::string text;
        bool invited;  // else the rewards record
    };
    // Range and kind are both checked: 99999999999 is above the 32-bit maximum of 2147483647 and
    // throws, whereas a small unknown number such as 9 is accepted. A claimed flag of 2 is not
    // read as true.
    const std::vector<Case> cases{
        {"invited players not an object", "[1]", true},
        {"a player not an object", R"({"u": 3})", true},
        {"invited_time not an object", R"({"u": {"invited_time": 5}})", true},
        {"a progression beyond 32 bits", R"({"u": {"referral_progression": 99999999999}})", true},
        {"rewards not JSON", "{", false},
        {"a user's rewards not a list", R"({"referral_reward_items": {"u": {}}})", false},
        {"a record not an object", R"({"referral_reward_items": {"u": [7]}})", false},
        {"a claimed flag of another kind", R"({"referral_reward_items": {"u": [{"is_claimed": 2}]}})", false},
    };
    // Both readers must report trouble as ServerJsonError, including text that is not JSON at all,
    // so a caller has one type to catch.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.invited) {
            EXPECT_THROW((void)ReferralJson::ReadInvitedPlayers(c.text), ServerJsonError);
        } else {
            EXPECT_THROW((void)ReferralJson::ReadRewards(c.text), ServerJsonError);
        }
    }
}

TEST(ReferralClaimGrant, ReadsEachKeyOnlyWhenPresent) {
    const auto empty = ReferralJson::ReadClaimGrant("{}");
    // Tests presence, not amount: each field is an optional that stays unset when its key is
    // absent.
    EXPECT_FALSE(empty.coins || empty.gems || empty.inventoryItem);
    const auto full = ReferralJson::ReadClaimGrant(R"({"coins": 0, "gems": 30, "inventory_item": "Avatar_7"})");
    // A grant of 0 coins is still a grant that was named; an unset optional would not compare
    // equal to 0.
    EXPECT_EQ(full.coins, 0);
    EXPECT_EQ(full.gems, 30);
    EXPECT_EQ(full.inventoryItem, "Avatar_7");
    // The notice is stricter than the grant: a reward name by itself is not enough and throws,
    // where a grant with no keys reads as empty.
    EXPECT_THROW((void)ReferralJson::ReadRewardNotice(R"({"reward_name": "reached_level_5"})"), ServerJsonError);
}

}  // namespace
