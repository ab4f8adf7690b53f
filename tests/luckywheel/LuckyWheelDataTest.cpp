// The wheels' records as the server sends them, the facade's free-spin decision against the
// test server's clock, and what the segments show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "luckywheel/LuckyWheelItemPresenter.h"
#include "luckywheel/LuckyWheelJson.h"
#include "server/ServerJson.h"
#include "tests/luckywheel/LuckyWheelWorld.h"

namespace {

using Json = nlohmann::ordered_json;

// Feeds hand-written server replies through `LuckyWheelJson` and checks what comes out: wheels
// with their segments, status triples and prizes. Replies are built with ordered JSON and passed
// on as text, so key order survives up to the parser and can be compared. The segment presenter is
// then checked for its picture and amount. The last tests ask the facade in a simulated world,
// where the stored claim and the server's clock decide on the free spin and the server keeps the
// coins.
Json Segment(const std::string& name, int index) {
    return Json{{"name", name}, {"rewards", Json::array({Json{{"type", 1}, {"amount", 100}}})}, {"index", index}};
}

// Reads the names in the container's own iteration order, which is the order the sorting test
// compares.
std::vector<std::string> Names(const LuckyWheel& wheel) {
    std::vector<std::string> names;
    for (const auto& [name, segment] : wheel.LuckyWheelRewardDats) names.push_back(name);
    return names;
}

}  // namespace

TEST(LuckyWheelDataTest, SegmentsAreShownByIndexAndEqualIndexesKeepTheReplyOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<std::string, int>> reply;
        std::vector<std::string> shown;
    };
    // The second case needs a stable sort: x and y share index 2 and must stay in that order
    // between early (0) and late (5). The third shows that indexes are compared as signed numbers
    // and need not be consecutive.
    const std::vector<Case> cases = {
        {"indexes 3, 1, 2", {{"c", 3}, {"a", 1}, {"b", 2}}, {"a", "b", "c"}},
        {"equal indexes", {{"late", 5}, {"x", 2}, {"y", 2}, {"early", 0}}, {"early", "x", "y", "late"}},
        {"gaps and negatives", {{"ten", 10}, {"minus", -4}, {"zero", 0}}, {"minus", "zero", "ten"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // An ordered object keeps keys as inserted. A plain nlohmann::json object would sort them
        // by name, and the check of the reply's order would then prove nothing.
        Json items = Json::object();
        for (const auto& [name, index] : c.reply) items[name] = Segment(name, index);
        Json reply{{"common_lw", {{"luckywheel_reward_items", items}, {"duration_seconds", 60}}},
                   {"premium_lw", {{"luckywheel_reward_items", items}}}};
        auto wheels = LuckyWheelJson::ReadLuckyWheels(reply.dump());
        ASSERT_TRUE(wheels.Common && wheels.Premium);
        // Both wheels hold the same items and one of them is sorted, so the premium wheel shows
        // that reading alone does not reorder.
        LuckyWheelJson::SortByIndex(*wheels.Common);
        EXPECT_EQ(Names(*wheels.Common), c.shown);
        std::vector<std::string> replied;
        for (const auto& [name, index] : c.reply) replied.push_back(name);
        EXPECT_EQ(Names(*wheels.Premium), replied) << "the premium wheel keeps the reply's order";
    }
}

TEST(LuckyWheelDataTest, MissingKeysLeaveTheirFieldsEmptyAndWrongTypesAreRefused) {
    // A reply with nothing but a cost: the premium wheel, the duration and the price stay unset,
    // and the segments are an empty list. Type 1 reads as coins.
    const auto wheels = LuckyWheelJson::ReadLuckyWheels(R"({"common_lw": {"cost": {"type": 1, "amount": 500}}})");
    ASSERT_TRUE(wheels.Common);
    EXPECT_FALSE(wheels.Premium);
    EXPECT_FALSE(wheels.Common->DurationSeconds);
    EXPECT_FALSE(wheels.Common->Price);
    EXPECT_TRUE(wheels.Common->LuckyWheelRewardDats.Empty());
    EXPECT_EQ(wheels.Common->Cost, VirtualCurrency(CurrencyType::Coin, 500));
    // One wrong type at each depth: the root, a wheel, a field of the wheel, a field of a segment.
    // A key that is present with the wrong type throws and is not treated like a missing one.
    for (const char* bad : {R"([])", R"({"common_lw": 5})", R"({"common_lw": {"duration_seconds": "soon"}})",
                            R"({"common_lw": {"luckywheel_reward_items": {"a": {"rewards": 3}}}})"}) {
        SCOPED_TRACE(bad);
        EXPECT_THROW((void)LuckyWheelJson::ReadLuckyWheels(bad), ServerJsonError);
    }
}

TEST(LuckyWheelDataTest, SpinRepliesReadAsTheStatusTriple) {
    struct Case {
        const char* name;
        const char* reply;
        StatusTriple expected;
    };
    // Without a code, success reads as 200 and refusal as 404, while a code in the reply is kept.
    // A missing status counts as refusal, so the last case gives false with its own 500. A missing
    // message becomes an empty object in text form.
    const std::vector<Case> cases = {
        {"granted", R"({"status": true, "message": "{\"name\":\"a\"}"})", {true, 200, R"({"name":"a"})"}},
        {"granted without a message", R"({"status": true})", {true, 200, "{}"}},
        {"refused with a code", R"({"status": false, "code": 402, "message": "no coins"})", {false, 402, "no coins"}},
        {"refused without a code", R"({"status": false})", {false, 404, "{}"}},
        {"no status", R"({"code": 500})", {false, 500, "{}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LuckyWheelJson::ReadSpinReply(c.reply), c.expected);
    }
    // That default message has to be readable as a prize: a granted spin without details gives an
    // unnamed prize with no rewards and does not throw.
    const auto empty = LuckyWheelJson::ReadRewardDataText(LuckyWheelJson::ReadSpinReply(R"({"status": true})").message);
    EXPECT_EQ(empty.Name, "");
    EXPECT_TRUE(empty.Rewards.empty());
    EXPECT_THROW((void)LuckyWheelJson::ReadSpinReply("not json"), ServerJsonError);
}

TEST(LuckyWheelDataTest, SegmentPicturesFollowTheAmount) {
    struct Case {
        const char* name;
        CurrencyType type;
        int32_t amount;
        std::optional<ShopCurrencyTypeEnum> icon;
    };
    // The cases stand on both sides of the limits, and an upper limit belongs to the lower
    // picture: 100 coins still get Coin_01 and 101 get Coin_02. Above 10000 coins, at zero and for
    // XP there is no picture.
    const std::vector<Case> cases = {
        {"100 coins", CurrencyType::Coin, 100, ShopCurrencyTypeEnum::Coin_01},
        {"101 coins", CurrencyType::Coin, 101, ShopCurrencyTypeEnum::Coin_02},
        {"500 coins", CurrencyType::Coin, 500, ShopCurrencyTypeEnum::Coin_05},
        {"501 coins", CurrencyType::Coin, 501, ShopCurrencyTypeEnum::Coin_06},
        {"10000 coins", CurrencyType::Coin, 10000, ShopCurrencyTypeEnum::Coin_06},
        {"10001 coins", CurrencyType::Coin, 10001, std::nullopt},
        {"no coins", CurrencyType::Coin, 0, std::nullopt},
        {"1 gem", CurrencyType::Gem, 1, ShopCurrencyTypeEnum::Gem_01},
        {"301 gems", CurrencyType::Gem, 301, ShopCurrencyTypeEnum::Gem_04},
        {"XP", CurrencyType::XP, 100, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LuckyWheelItemPresenter::IconFor(c.type, c.amount), c.icon);
    }
}

TEST(LuckyWheelDataTest, ChestSegmentShowsOneAndNoKindPicture) {
    LuckyWheelScene scene;
    auto* item = scene.driver.Catalogue().Instantiate(LuckyWheelItemPresenter::kTemplateKey, &scene.driver.Stage());
    ASSERT_NE(item, nullptr);
    auto* presenter = item->GetComponent<LuckyWheelItemPresenter>();
    LuckyWheelRewardData chest;
    chest.Chest = true;
    // The chest holds 1500 coins, yet the segment must show 1: it counts the chest and does not
    // give its contents away. The expected digit goes through the same Farsi shaping as the label.
    chest.Rewards = {VirtualCurrency(CurrencyType::Coin, 1500)};
    presenter->Setup(chest);
    EXPECT_TRUE(presenter->chest->ActiveSelf());
    EXPECT_FALSE(presenter->rewardTypeImage->GetGameObject().ActiveSelf());
    EXPECT_EQ(presenter->amountText->text, GameExtensions::ToFixFarsi("1"));
}

TEST(LuckyWheelDataTest, FreeSpinIsDueStrictlyAfterTheCoolDownByTheServersClock) {
    struct Case {
        const char* name;
        std::optional<int64_t> claimedAgo;  // none: no stored record
        bool due;
    };
    // The limit itself is not enough: at exactly the cool-down the spin is still closed, and one
    // second later it is open. A player with no record may spin at once.
    const std::vector<Case> cases = {
        {"no stored record", std::nullopt, true},
        {"exactly the cool-down ago", LuckyWheelServer::kDay, false},
        {"a second more", LuckyWheelServer::kDay + 1, true},
        {"an hour ago", 3600, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LuckyWheelWorld world;
        if (c.claimedAgo) world.ClaimedAgo(*c.claimedAgo);
        // The question to the server comes first, since the claim time and the remaining time are
        // read from the facade after its answer.
        EXPECT_EQ(world.Await(world.nakama->IsFreeLuckyWheelEligible()), c.due);
        if (!c.claimedAgo) {
            EXPECT_TRUE(world.nakama->freeLuckyWheelLastClaimedTime.IsMinValue());
            continue;
        }
        EXPECT_EQ(world.nakama->freeLuckyWheelLastClaimedTime.ToUnixSeconds(), LuckyWheelServer::kStartMs / 1000 - *c.claimedAgo);
        // The remaining time is the cool-down less the age of the claim and is not cut off at
        // zero: a claim one second older than a day gives -1 second.
        EXPECT_EQ(world.nakama->GetFreeRemainingTime(), std::chrono::seconds(LuckyWheelServer::kDay - *c.claimedAgo));
    }
}

TEST(LuckyWheelDataTest, WithoutACoolDownTheFreeSpinIsNeverDueAndNoWaitIsReckoned) {
    auto config = TestServerLuckyWheel::DefaultConfig();
    config["common_lw"].erase("duration_seconds");
    LuckyWheelWorld world({.config = config});
    // Ten days would be well past a one-day cool-down, so a refusal here can come from nothing but
    // the missing duration.
    world.ClaimedAgo(10 * LuckyWheelServer::kDay);
    EXPECT_FALSE(world.Await(world.nakama->IsFreeLuckyWheelEligible()));
    EXPECT_FALSE(world.nakama->GetFreeRemainingTime());
    EXPECT_TRUE(world.console.Contains("GetFreeLuckyWheelEligible luckyWheels.Common.DurationSeconds is null"));
}

TEST(LuckyWheelDataTest, TheServerChargesPaidSpinsAndGivesTheOnboardingPrizesFirst) {
    // The free spin costs nothing and pays 1000: 600 + 1000 = 1600. The second costs 500 and pays
    // in gems: 1600 - 500 = 1100.
    LuckyWheelWorld world({.coins = 600});
    const auto first = world.Await(world.nakama->LuckyWheelSpin());
    ASSERT_TRUE(first.success);
    EXPECT_EQ(LuckyWheelJson::ReadRewardDataText(first.message).Name, "coins_1000") << "the free spin, onboarding's first";
    EXPECT_EQ(world.Coins(), 1600);
    const auto second = world.Await(world.nakama->LuckyWheelSpin());
    ASSERT_TRUE(second.success);
    EXPECT_EQ(LuckyWheelJson::ReadRewardDataText(second.message).Name, "gems_20") << "paid, onboarding's second";
    EXPECT_EQ(world.Coins(), 1100);
    EXPECT_EQ(world.wheel.OnboardingGiven(world.me), (std::vector<std::string>{"coins_1000", "gems_20"}));
    // One coin below the cost of 500. The server refuses by itself, without relying on the
    // screen's check, and the whole triple is compared so that code and text count too.
    world.SetCoins(499);
    EXPECT_EQ(world.Await(world.nakama->LuckyWheelSpin()), (StatusTriple{false, 402, "not enough coins"}));
}
