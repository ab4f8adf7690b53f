// The ad configuration's reader, and the free-gem eligibility by the server's clock.
#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "server/ServerJson.h"
#include "tests/economy/AdGemWorld.h"

// A missing or null duration reads as -1, while an explicit 0 stays 0. Gems are taken before
// coins, and an amount must be positive to count as a reward. A missing list leaves the services
// pointer null, whereas an empty list gives an object holding no entries.
TEST(AdConfigTest, ReadsRewardDurationAndServices) {
    struct Case {
        const char* name;
        const char* json;
        std::optional<VirtualCurrency> reward;
        int32_t duration;
        std::optional<size_t> services;  // none: no list
    };
    const std::vector<Case> cases{
        {"gems win over coins", R"({"reward": {"coins": 20, "gems": 5}, "duration_seconds": 3600})",
         VirtualCurrency(CurrencyType::Gem, 5), 3600, std::nullopt},
        {"no gems: the coins, no duration", R"({"reward": {"coins": 20, "gems": 0}})", VirtualCurrency(CurrencyType::Coin, 20), -1,
         std::nullopt},
        {"nothing at all", R"({})", std::nullopt, -1, std::nullopt},
        {"nulls are missing", R"({"reward": null, "duration_seconds": null, "services": null})", std::nullopt, -1, std::nullopt},
        {"negative amounts are no reward", R"({"reward": {"coins": -3, "gems": -1}, "duration_seconds": 0})", std::nullopt, 0,
         std::nullopt},
        {"an empty list", R"({"services": []})", std::nullopt, -1, 0u},
        {"two networks", R"({"services": [{"service": 0, "Chance": 70, "fallback_chance": 2}, {"service": 1}]})", std::nullopt, -1,
         2u},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const ADConfigData config = NakamaManager::ProcessADConfigDataJson(c.json);
        EXPECT_EQ(config.reward, c.reward);
        EXPECT_EQ(config.duration, c.duration);
        // An assertion rather than an expectation, because the size check below dereferences the
        // pointer.
        ASSERT_EQ(config.services != nullptr, c.services.has_value());
        if (c.services) {
            EXPECT_EQ(config.services->data.size(), *c.services);
        }
    }
    const auto two = NakamaManager::ProcessADConfigDataJson(R"({"services": [{"service": 0, "Chance": 70, "fallback_chance": 2}]})");
    EXPECT_EQ(two.services->data.front()->Chance, 70);
    EXPECT_EQ(two.services->data.front()->fallbackChance, 2);

    // One wrong part refuses the whole reply: a root that is no object, text that does not parse,
    // a field of the wrong kind, or a gem amount that 32 bits cannot hold.
    for (const char* bad : {"[]", "not json", R"({"reward": 5})", R"({"services": {}})", R"({"services": [1]})",
                            R"({"duration_seconds": "soon"})", R"({"reward": {"gems": 99999999999}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)NakamaManager::ProcessADConfigDataJson(bad), ServerJsonError);
    }
}

// The world has already fetched a good configuration when the handler is replaced. The new reply
// is valid JSON but an array, so the fetch ends in an exception, and the earlier duration of 3600
// must still be there afterwards.
TEST(AdConfigTest, FetchKeepsTheLastConfigurationWhenTheReplyIsNone) {
    AdGemWorld world;
    ASSERT_TRUE(world.nakama->adConfigData);
    EXPECT_EQ(world.nakama->adConfigData->reward, VirtualCurrency(CurrencyType::Gem, 2));
    world.server.OnRpc("ad_config_get", [](const TestRpcCall&) { return TestRpcReply::Ok("[1, 2]"); });
    auto fetching = world.nakama->GetADConfig();
    ASSERT_TRUE(world.RunUntil([&] { return fetching.IsCompleted(); }));
    EXPECT_THROW(fetching.GetResult(), NakamaException);
    EXPECT_EQ(world.nakama->adConfigData->duration, 3600);
}

// Claim time and wait are in seconds, the server's clock in milliseconds: 1000 + 600 gives
// 1'600'000. At 1'599'500 half a second remains; at the exact end nothing remains, yet the answer
// is still no, until one millisecond later.
TEST(AdConfigTest, EligibleStrictlyAfterTheClaimPlusTheWaitByTheServersClock) {
    struct Case {
        const char* name;
        int64_t claimedAt;
        int32_t duration;
        int64_t serverMs;
        bool eligible;
        double remaining;
    };
    const std::vector<Case> cases{
        {"half a second before", 1000, 600, 1'599'500, false, 0.5},
        {"exactly at the end is not yet", 1000, 600, 1'600'000, false, 0},
        {"a millisecond after", 1000, 600, 1'600'001, true, 0},
        {"no duration: a second after the claim", 1000, -1, 1'001'000, true, 0},
    };
    AdGemWorld world;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world.nakama->ADClaimedTimeUnix = c.claimedAt;
        world.nakama->adConfigData->duration = c.duration;
        world.ads.SetNowMs(c.serverMs);
        auto asking = world.nakama->IsFreeADEligible();
        // The answer needs a server round trip, so frames have to run before the result can be
        // read.
        ASSERT_TRUE(world.RunUntil([&] { return asking.IsCompleted(); }));
        const auto [eligible, remaining] = asking.GetResult();
        EXPECT_EQ(eligible, c.eligible);
        EXPECT_NEAR(remaining.count(), c.remaining, 1e-9);
    }
}

// With no claim there is nothing to wait for, and with no configuration the wait is unknown, so
// both are answered without asking the server for the time: yes for the first, no for the second.
TEST(AdConfigTest, EligibilityWithoutATimeRequestForNoClaimOrNoConfiguration) {
    AdGemWorld world;
    struct Case {
        const char* name;
        bool configured;
        bool eligible;
    };
    // The order matters: the second case drops the configuration of the shared world and nothing
    // restores it.
    for (const Case& c : {Case{"never claimed", true, true}, Case{"no configuration yet", false, false}}) {
        SCOPED_TRACE(c.name);
        world.nakama->ADClaimedTimeUnix = 0;
        if (!c.configured) world.nakama->adConfigData.reset();
        // Clears the recorded calls so that each case counts only its own requests.
        world.server.ClearCalls();
        auto asking = world.nakama->IsFreeADEligible();
        ASSERT_TRUE(world.RunUntil([&] { return asking.IsCompleted(); }));
        EXPECT_EQ(asking.GetResult().first, c.eligible);
        EXPECT_EQ(world.Procedures("time_unix"), 0u);
    }
    EXPECT_TRUE(world.console.Contains("before the ad configuration has loaded"));
}
