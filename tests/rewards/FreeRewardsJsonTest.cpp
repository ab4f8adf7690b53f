// The readers of the free daily coins' claim, a gift code's reply and the tutorial reward's
// table: what each reply gives and which replies are errors.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "economy/AdCountdown.h"
#include "rewards/FreeRewardsJson.h"

namespace {

using Rewards = std::vector<VirtualCurrency>;

}  // namespace

// Each case compares a whole list, so the order counts as well as the amounts: coins come before
// gems.
TEST(FreeRewardsJsonTest, ADailyCoinClaimListsWhatItGrantsAndTheNextWait) {
    struct Case {
        const char* name;
        const char* message;
        Rewards rewards;
        int64_t duration;
    };
    // A field left out is not an error: a missing reward gives an empty list and a missing
    // duration gives 43200 seconds, which is 12 hours. Amounts of zero are dropped, so coins 0 and
    // gems 0 also give an empty list. A number sent as text is read, so "7" becomes 7 gems.
    const Case cases[] = {
        {"coins only, no duration", R"({"reward": {"coins": 100}})", {{CurrencyType::Coin, 100}}, 43200},
        {"coins and gems", R"({"reward": {"coins": 50, "gems": 2}, "duration_seconds": 3600})",
         {{CurrencyType::Coin, 50}, {CurrencyType::Gem, 2}}, 3600},
        {"nothing granted", R"({"reward": {"coins": 0, "gems": 0}})", {}, 43200},
        {"no reward at all", R"({"duration_seconds": 60})", {}, 60},
        {"gems only, as text numbers", R"({"reward": {"gems": "7"}})", {{CurrencyType::Gem, 7}}, 43200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto claim = ReadDailyCoinClaim(c.message);
        ASSERT_TRUE(claim.ok());
        EXPECT_EQ(claim.value.Rewards(), c.rewards);
        EXPECT_EQ(claim.value.durationSeconds, c.duration);
    }
    // A field that is present with the wrong kind of value fails the whole read instead of falling
    // back to its default: "many" is text but no number, and true is no duration.
    for (const char* bad : {"error", "[1]", R"({"reward": 5})", R"({"reward": {"coins": "many"}})",
                            R"({"duration_seconds": true})"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadDailyCoinClaim(bad).ok());
    }
}

// Whole days are dropped from the hours: 26 hours is one day and 2 hours, so the last part is 2.
// The default wait of 43200 seconds divided by 3600 gives 12.
TEST(FreeRewardsJsonTest, ACountdownShowsTheHoursWithinTheDay) {
    EXPECT_EQ(AdCountdown::PartsOf(std::chrono::hours(26)), (AdCountdown::Parts{0, 0, 2}));
    EXPECT_EQ(AdCountdown::PartsOf(std::chrono::seconds(43200)), (AdCountdown::Parts{0, 0, 12}));
}

TEST(FreeRewardsJsonTest, AGiftCodeReplyGivesItsStatusAndList) {
    struct Case {
        const char* name;
        const char* reply;
        GiftCodeRedemption result;
    };
    const Rewards coins{{CurrencyType::Coin, 100}};
    // The expected values are the status, the code and the list. A null list turns a true status
    // into false but keeps code 200, which tells it apart from a refusal; a refusal with no code
    // gets 404. The empty list is written as Rewards{} because bare braces would make an empty
    // optional, and an empty list still counts as a success.
    const Case cases[] = {
        {"the list as text", R"({"status": true, "message": "[{\"type\": 1, \"amount\": 100, \"name\": \"\"}]"})",
         {true, 200, coins}},
        {"the list itself", R"({"status": true, "message": [{"type": 1, "amount": 100, "name": ""}]})", {true, 200, coins}},
        {"an empty list", R"({"status": true, "message": "[]"})", {true, 200, Rewards{}}},
        {"a null list", R"({"status": true, "message": null})", {false, 200, std::nullopt}},
        {"a null list as text", R"({"status": true, "message": "null"})", {false, 200, std::nullopt}},
        {"used", R"({"status": false, "code": 403, "message": "used"})", {false, 403, std::nullopt}},
        {"no code", R"({"status": false})", {false, 404, std::nullopt}},
        {"no status", R"({"message": "[]"})", {false, 404, std::nullopt}},
        {"a server error", R"({"status": false, "code": 500})", {false, 500, std::nullopt}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto read = ReadGiftCodeReply(c.reply);
        ASSERT_TRUE(read.ok());
        EXPECT_EQ(read.value, c.result);
    }
    // With a true status the message must be there and be a list, a null, or text holding one of
    // them. Leaving it out is an error although null is accepted. The "used" case above shows that
    // a refusal's message may be plain text.
    for (const char* bad : {R"({"status": true})", R"({"status": true, "message": {"type": 1}})",
                            R"({"status": true, "message": "not json"})", R"({"status": true, "message": [5]})",
                            R"({"status": false, "code": "x"})", "[]"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(ReadGiftCodeReply(bad).ok());
    }
}

// A table without the key reads as having no rewards, while a key holding an object, or an empty
// text, is an error.
TEST(FreeRewardsJsonTest, TheTutorialTableReadsItsRewards) {
    const auto table = ReadVideoTutorialRewardData(R"({"rewards": [{"type": 2, "amount": 5, "name": ""}]})");
    ASSERT_TRUE(table.ok());
    EXPECT_EQ(table.value.Rewards, (Rewards{{CurrencyType::Gem, 5}}));
    const auto empty = ReadVideoTutorialRewardData("{}");
    ASSERT_TRUE(empty.ok());
    EXPECT_TRUE(empty.value.Rewards.empty());
    EXPECT_FALSE(ReadVideoTutorialRewardData(R"({"rewards": {}})").ok());
    EXPECT_FALSE(ReadVideoTutorialRewardData("").ok());
}
