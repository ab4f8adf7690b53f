// The daily login reward's data: the table and records as the server writes them, the claim's
// triple, which pushed records are taken, the day cards' states and the shop icons by amount.
#include <gtest/gtest.h>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/extensions/GameExtensionsText.h"
#include "rewards/DailyLoginRewardJson.h"
#include "rewards/DailyLoginRewardPresenter.h"
#include "rewards/DaysActiveRewardPresenter.h"
#include "tests/rewards/DailyLoginRewardWorld.h"

namespace {

using Json = nlohmann::ordered_json;

// The text names 14 before 7 on purpose. A container sorted by day would give 7 first, so the two
// index checks prove that the order of the text survives, which the chests of the dialog depend
// on.
TEST(DailyLoginRewardJsonTest, TheTableKeepsTheMilestonesInTheServersOrder) {
    const auto table = ReadDailyLoginRewardData(R"({
        "daily_login_streak_rewards": {"2": [{"type": 2, "amount": 6}], "1": [{"type": 1, "amount": 50, "name": ""}]},
        "daily_login_milestone_rewards": {"14": [{"type": 1, "amount": 800}], "7": [{"type": 103, "name": "logo_x"}]},
        "welcome_back_rewards": [{"type": 1, "amount": 1000}]})");
    ASSERT_TRUE(table.ok());
    ASSERT_EQ(table.value.DailyLoginMilestoneRewards.size(), 2u);
    EXPECT_EQ(table.value.DailyLoginMilestoneRewards[0].first, 14);
    EXPECT_EQ(table.value.DailyLoginMilestoneRewards[1].first, 7);
    // MilestoneRewardsOf looks up by day, not by position: 7 is the second entry here. The at(0)
    // after it is the first reward of that day.
    EXPECT_EQ(table.value.MilestoneRewardsOf(7).at(0).Name, "logo_x");
    EXPECT_EQ(table.value.StreakRewardsOf(1).at(0), VirtualCurrency(CurrencyType::Coin, "", 50));
    EXPECT_EQ(table.value.StreakRewardsOf(2).at(0).Amount, 6);
    // A day that the table lacks gives an empty list and no error, so callers need not check
    // first.
    EXPECT_TRUE(table.value.StreakRewardsOf(3).empty());
    EXPECT_EQ(table.value.WelcomeBackRewards.at(0).Amount, 1000);

    struct Case {
        const char* name;
        const char* text;
        bool ok;
    };
    // Missing or null tracks are fine and read as empty, but one bad entry refuses the whole
    // table. The day keys must be plain digits that fit an int32: "+1" is refused for its sign,
    // and 99999999999 is above the limit of 2147483647.
    const Case cases[] = {
        {"empty object", "{}", true},
        {"null tracks", R"({"daily_login_streak_rewards": null, "welcome_back_rewards": null})", true},
        {"a day that is no number", R"({"daily_login_streak_rewards": {"one": []}})", false},
        {"a day with a sign", R"({"daily_login_streak_rewards": {"+1": []}})", false},
        {"a day beyond int32", R"({"daily_login_milestone_rewards": {"99999999999": []}})", false},
        {"a track that is a list", R"({"daily_login_milestone_rewards": [[]]})", false},
        {"a reward that is no object", R"({"welcome_back_rewards": [5]})", false},
        {"no JSON", "daily", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ReadDailyLoginRewardData(c.text).ok(), c.ok);
    }
}

TEST(DailyLoginRewardJsonTest, RecordsReadEveryFieldAndRefuseWrongTypes) {
    // The last key is spelled oddly, but it is the name on the wire: the reader must look for
    // exactly this spelling, or the flag would stay false.
    const auto records = ReadDailyLoginRewardRecords(R"({"total_days_active": 40, "login_streak_reward_track": 3,
        "days_active_reward_track": 14, "eligible_login_streak": true, "eligible_days_active": false,
        "calculation_unix_date": 1766900000, "eligable_wellcome_back_reward": true})");
    ASSERT_TRUE(records.ok());
    // The values follow the order of the fields in the struct: total days, streak track, active
    // days track, the two eligible flags, the date and the welcome back flag. Each differs from
    // its default except the second flag, so a field that is not read shows up here.
    EXPECT_EQ(records.value, (DailyLoginRewardRecords{40, 3, 14, true, false, 1766900000, true}));
    EXPECT_TRUE(ReadDailyLoginRewardRecords("{}").ok());
    EXPECT_FALSE(ReadDailyLoginRewardRecords(R"({"eligible_login_streak": "maybe"})").ok());
    // 1e20 is a valid JSON number but far beyond an int32, so it is refused and not cut down to
    // some other track.
    EXPECT_FALSE(ReadDailyLoginRewardRecords(R"({"login_streak_reward_track": 1e20})").ok());
    EXPECT_FALSE(ReadDailyLoginRewardRecords("[]").ok());
}

TEST(DailyLoginRewardJsonTest, OnlyAStrictlyOlderRecordIsRefused) {
    // The date all the cases compare with, 1000. A null pointer in a case means that the client
    // holds nothing yet.
    const DailyLoginRewardRecords held{.CalculationUnixDate = 1000};
    struct Case {
        const char* name;
        const DailyLoginRewardRecords* held;
        int64_t date;
        bool taken;
    };
    const Case cases[] = {
        {"first, whatever its date", nullptr, -5, true},
        {"equal date", &held, 1000, true},
        {"newer", &held, 1001, true},
        {"older", &held, 999, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Equal dates are taken, so the comparison must be "older than", not "older than or
        // equal": 1000 replaces 1000, and 999 does not.
        EXPECT_EQ(AcceptsDailyLoginRewardRecords(c.held, DailyLoginRewardRecords{.CalculationUnixDate = c.date}), c.taken);
    }
}

TEST(DailyLoginRewardPresenterTest, TheShopIconSuitsTheAmount) {
    using S = ShopCurrencyTypeEnum;
    // The kind is given as a shop icon of the currency, and the result is the icon whose picture
    // suits the amount.
    struct Case {
        int amount;
        S kind;
        S icon;
    };
    // The pairs stand on both sides of a step, and the upper limit belongs to the lower step: 50
    // coins give Coin_02 and 51 give Coin_03, 500 give Coin_05 and 501 give Coin_06. Gems have
    // their own limits, so 50 gems give Gem_04. XP, neither coin nor gem, gets Coin_01.
    const Case cases[] = {
        {50, S::Coin_01, S::Coin_02}, {51, S::Coin_01, S::Coin_03}, {150, S::Coin_01, S::Coin_04},
        {151, S::Coin_01, S::Coin_05}, {500, S::Coin_01, S::Coin_05}, {501, S::Coin_01, S::Coin_06},
        {5, S::Gem_01, S::Gem_01}, {6, S::Gem_01, S::Gem_03}, {10, S::Gem_01, S::Gem_03}, {11, S::Gem_01, S::Gem_04},
        {50, S::Gem_01, S::Gem_04}, {51, S::Gem_01, S::Gem_05}, {200, S::Gem_01, S::Gem_05}, {201, S::Gem_01, S::Gem_06},
        {10, S::XP, S::Coin_01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(MemberName(c.kind) + " " + std::to_string(c.amount));
        EXPECT_EQ(DailyLoginRewardPresenter::GetSuitableShopIcon(c.amount, c.kind), c.icon);
    }
}

// Runs the client's calls against the test server, whose answers each test can replace.
class DailyLoginRewardServerTest : public ::testing::Test {
protected:
    DailyLoginRewardWorld world;

    // Makes the server answer the claim with the given text, sends a streak claim and returns what
    // the client made of the answer. The handler copies the text, because it stays installed after
    // this call has returned.
    StatusTriple Claim(const std::string& reply) {
        world.server.OnRpc("daily_login_reward_claim", [reply](const TestRpcCall&) { return TestRpcReply::Ok(reply); });
        auto claiming = world.nakama->ClaimDailyLoginReward("login_streak");
        EXPECT_TRUE(world.RunUntil([&] { return claiming.IsCompleted(); }));
        return claiming.GetResult();
    }
};

TEST_F(DailyLoginRewardServerTest, TheClaimsTripleTakesItsDefaults) {
    struct Case {
        const char* name;
        const char* reply;
        StatusTriple triple;
    };
    // A missing code becomes 200 on success and 404 on refusal, and a missing message becomes
    // "{}". A message that is an object is passed on as compact JSON text, so {"why": 1} loses its
    // space. An answer without a status counts as a refusal.
    const Case cases[] = {
        {"success without a message", R"({"status": true})", {true, 200, "{}"}},
        {"success with one", R"({"status": true, "message": "ok"})", {true, 200, "ok"}},
        {"refusal without a code", R"({"status": false})", {false, 404, "{}"}},
        {"refusal with both", R"({"status": false, "code": 409, "message": {"why": 1}})", {false, 409, R"({"why":1})"}},
        {"no status at all", R"({})", {false, 404, "{}"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Claim(c.reply), c.triple);
    }
    const auto sent = world.server.CallsOf("rpc").back();
    // The payload is JSON text inside the JSON body, so the body is parsed first and the payload
    // is then compared as a string.
    EXPECT_EQ(nlohmann::json::parse(sent.body).value("payload", ""), R"({"claim_type":"login_streak"})");
}

TEST_F(DailyLoginRewardServerTest, TheTableIsKeptOnlyWhenItReads) {
    // Turns the result of the call into true or false. Only NakamaException counts as a refusal;
    // another exception would leave the lambda and fail the test.
    auto fetch = [&] {
        auto fetching = world.nakama->GetDailyLoginRewardConfig();
        EXPECT_TRUE(world.RunUntil([&] { return fetching.IsCompleted(); }));
        try {
            fetching.GetResult();
            return true;
        } catch (const NakamaException&) {
            return false;
        }
    };
    world.Login();
    world.Settle(200);  // the forced dialog the login's notice opened asks for nothing more
    ASSERT_TRUE(world.nakama->dailyLoginRewardData);
    // Both sides have been through the same reader, so this compares what the client holds with
    // the server's table by value.
    EXPECT_EQ(*world.nakama->dailyLoginRewardData, ReadDailyLoginRewardData(TestServerDailyLogin::DefaultTable().dump()).value);
    // Keeps the pointer, so the checks below show that the held object itself was left in place,
    // not replaced by an equal or an empty one.
    const auto kept = world.nakama->dailyLoginRewardData;
    world.server.OnRpc("daily_login_reward_config_get", [](const TestRpcCall&) {
        return TestRpcReply::Ok(R"({"daily_login_streak_rewards": {"x": []}})");
    });
    // The call succeeds but day "x" cannot be read. The error has to come before the held table is
    // touched.
    EXPECT_FALSE(fetch());
    EXPECT_EQ(world.nakama->dailyLoginRewardData, kept);
    world.server.OnRpc("daily_login_reward_config_get", [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    // Now the call itself fails, with the same outcome: an exception and the old table.
    EXPECT_FALSE(fetch());
    EXPECT_EQ(world.nakama->dailyLoginRewardData, kept);
}

TEST_F(DailyLoginRewardServerTest, PushedRecordsReplaceTheHeldOnesUnlessOlder) {
    // Stores the notice on the server and also hands it straight to the client under the same id.
    // The id has to match, because the client removes an accepted notice from the server by it.
    // The records have no eligible flag, so no dialog should come up.
    auto push = [&](int64_t date, int32_t track) {
        TestNotification notice;
        notice.userId = world.me;
        notice.code = 1005;
        notice.content = TestServerDailyLogin::RecordsJson({.loginStreakRewardTrack = track, .calculationUnixDate = date}).dump();
        notice.id = world.server.World().AddNotification(notice);
        Notification handed{notice.id, "", notice.content, 1005, "", {}, true};
        world.nakama->HandleDailyLoginReward(handed);
        world.Settle();
        return notice.id;
    };
    // The number of notices left on the server. Zero means that the accepted one has been removed.
    auto stored = [&] { return world.server.World().NotificationsOf(world.me).size(); };

    push(-20, 1);  // the first is taken whatever its date
    // The removal is a call of its own, so the test waits for it before it reads the records.
    ASSERT_TRUE(world.RunUntil([&] { return stored() == 0; }));
    ASSERT_TRUE(world.nakama->dailyLoginRewardRecords);
    EXPECT_EQ(world.nakama->dailyLoginRewardRecords->LoginStreakRewardTrack, 1);

    push(-20, 2);  // an equal date replaces
    ASSERT_TRUE(world.RunUntil([&] { return stored() == 0; }));
    EXPECT_EQ(world.nakama->dailyLoginRewardRecords->LoginStreakRewardTrack, 2);

    const std::string older = push(-21, 3);  // an older one is ignored and stays on the server
    // Long enough for a wrong removal to reach the server. Without this wait the check for one
    // stored notice could pass too early.
    world.Settle(200);
    EXPECT_EQ(world.nakama->dailyLoginRewardRecords->LoginStreakRewardTrack, 2);
    // Date -21 is below the held -20, so track 3 was not taken and its notice is still there,
    // found by its id.
    ASSERT_EQ(stored(), 1u);
    EXPECT_EQ(world.server.World().NotificationsOf(world.me)[0].id, older);
    // Nothing claimable: no dialog opened by any of them.
    EXPECT_EQ(world.Up<Popup_DailyLoginReward>(), nullptr);
    EXPECT_EQ(world.Up<Popup_WelcomeBack>(), nullptr);
}

// The day cards and chests of a dialog over the held table and the given records.
class DailyLoginRewardCardsTest : public DailyLoginRewardServerTest {
protected:
    // Puts the table and the records into the client and opens the dialog on them directly,
    // without a login or a notice. The table goes through text and the client's reader, and the
    // ordered JSON type keeps its milestones in the order the test wrote them.
    Popup_DailyLoginReward& Open(DailyLoginRewardRecords records, bool forced, Json table = TestServerDailyLogin::DefaultTable()) {
        world.nakama->dailyLoginRewardData =
            std::make_shared<DailyLoginRewardData>(ReadDailyLoginRewardData(table.dump()).value);
        world.nakama->dailyLoginRewardRecords = std::make_shared<DailyLoginRewardRecords>(records);
        auto& dialog = world.driver.OpenDialog<Popup_DailyLoginReward>(true);
        dialog.Setup(world.nakama->dailyLoginRewardRecords, forced);
        world.driver.Step(3);
        return dialog;
    }
    // One letter for each day card: A for active, C for claimed and - for neither. Active is asked
    // first, so a card that was both would show as A.
    static std::string States(const Popup_DailyLoginReward& dialog) {
        std::string states;
        for (const auto& card : dialog.dailyLoginRewardPresenters) states += card->IsActive() ? 'A' : card->IsClaimed() ? 'C' : '-';
        return states;
    }
    // Like States, but a chest whose object is switched off gives a space, so the string keeps one
    // place per chest.
    static std::string ChestStates(const Popup_DailyLoginReward& dialog) {
        std::string states;
        for (const auto& chest : dialog.daysActiveRewardPresenters) {
            states += !chest->GetGameObject().ActiveSelf() ? ' ' : chest->IsActive() ? 'A' : chest->IsClaimed() ? 'C' : '-';
        }
        return states;
    }
};

TEST_F(DailyLoginRewardCardsTest, DayCardsFollowTheStreakTrack) {
    struct Case {
        const char* name;
        int32_t track;
        bool eligible;
        const char* states;
    };
    // The track includes the claimable day. With track 3 and nothing eligible, days 1 to 3 are
    // claimed; with day 3 eligible, just days 1 and 2 are claimed and day 3 is active.
    const Case cases[] = {
        {"day 3 claimed already", 3, false, "CCC----"},
        {"nothing yet", 0, false, "-------"},
        {"day 3 claimable", 3, true, "CCA----"},
        {"the last day claimable", 7, true, "CCCCCCA"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& dialog = Open({.LoginStreakRewardTrack = c.track, .EligibleLoginStreak = c.eligible}, true);
        EXPECT_EQ(States(dialog), c.states);
        // Each case opens its own dialog, so the last one is closed and given time to go before
        // the next.
        dialog.Close();
        world.Settle(5);
    }
}

TEST_F(DailyLoginRewardCardsTest, ChestsPairWithTheMilestonesInTheTablesOrder) {
    Json table = TestServerDailyLogin::DefaultTable();
    // The days come as 14, 7, 21 so that the table's order and the numeric order differ. Chests
    // paired by sorted day would show the active one first.
    table["daily_login_milestone_rewards"] = Json::parse(R"({"14": [{"type": 1, "amount": 800}],
        "7": [{"type": 1, "amount": 500}], "21": [{"type": 2, "amount": 20}]})");
    auto& dialog = Open({.DaysActiveRewardTrack = 7, .EligibleDaysActive = true}, true, table);
    // Chest 1 is milestone 14, still to come; chest 2 milestone 7, claimable; chest 4 has none.
    EXPECT_EQ(ChestStates(dialog), "-A- ");
    // The effects are switched on while a chest can be claimed; the second dialog below, with
    // nothing eligible, must have them off.
    for (const auto& effect : dialog.particles) EXPECT_TRUE(effect->GetGameObject().ActiveSelf());
    dialog.Close();
    world.Settle(5);
    auto& later = Open({.DaysActiveRewardTrack = 14}, true, table);
    // Track 14 with nothing eligible: 14 and 7 are both reached, so both chests are claimed
    // although 14 stands first. 21 is still to come, and the fourth chest has no milestone. States
    // go by the day's number, not by the chest's place.
    EXPECT_EQ(ChestStates(later), "CC- ");
    for (const auto& effect : later.particles) EXPECT_FALSE(effect->GetGameObject().ActiveSelf());
}

TEST_F(DailyLoginRewardCardsTest, DayThreeShowsOneChestAndOtherDaysAnIconPerReward) {
    Json table = TestServerDailyLogin::DefaultTable();
    // Three kinds of reward on one day: coins, gems and a badge, which has a name but no shop
    // icon.
    table["daily_login_streak_rewards"]["1"] = Json::parse(R"([{"type": 1, "amount": 151}, {"type": 2, "amount": 6},
        {"type": 104, "name": "badge_x", "amount": 1}])");
    auto& dialog = Open({.LoginStreakRewardTrack = 1, .EligibleLoginStreak = true}, false, table);
    auto& first = *dialog.dailyLoginRewardPresenters[0];
    ASSERT_EQ(first._rewardIcons.size(), 3u);
    // 151 coins and 6 gems are each the first amount of a step in the shop icon rule, which leads
    // to Coin_05 and Gem_03.
    EXPECT_EQ(first._rewardIcons[0]->sprite, world.driver.Catalogue().LoadSprite("Coin_05"));
    EXPECT_EQ(first._rewardTexts[0]->text, GameExtensions::ToFixFarsi("151"));
    EXPECT_EQ(first._rewardIcons[1]->sprite, world.driver.Catalogue().LoadSprite("Gem_03"));
    // A badge keeps the template's picture and text.
    EXPECT_EQ(first._rewardIcons[2]->sprite, world.driver.Catalogue().LoadSprite("Coin_01"));
    EXPECT_EQ(first._rewardTexts[2]->text, "");
    auto& third = *dialog.dailyLoginRewardPresenters[2];
    ASSERT_EQ(third._rewardIcons.size(), 1u);
    // However many rewards day 3 has, its card shows a single chest picture and no amounts, so
    // they stay a surprise until the reveal.
    EXPECT_EQ(third._rewardIcons[0]->sprite, third._chestSprite);
    EXPECT_TRUE(third._rewardTexts.empty());
    // Restyled, a card keeps its icons.
    dialog.SetupDailyLoginRewards();
    world.Settle(5);
    // Setting up the cards again must not add icons to those already there: still 3, not 6.
    EXPECT_EQ(first._rewardIcons.size(), 3u);
}

}  // namespace
