// The free daily coins' home button against the test server on the virtual clock: offline, the
// phone's clock checked against the server's, the countdown, and a claim from the ad to the
// reward reveal and the next countdown, with one claim however often the player taps.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "economy/AdCountdown.h"
#include "economy/Popup_AdGem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/Ui.h"
#include "rewards/PoorPeopleButton.h"
#include "tests/rewards/FreeRewardsWorld.h"

namespace {

using State = PoorPeopleButton::State;

// The base world is constructed before this member's initialiser runs, so the driver's stage
// already exists when the button is built on it. The struct holds only a reference to the button.
struct ButtonWorld : FreeRewardsWorld {
    PoorPeopleButton& button = PoorPeopleButton::Build(Ui(driver.Stage()));

    // A fresh set-up, waited for until it has settled on a state.
    void SetupAndWait() {
        // The state is decided over later steps of the clock, so a test that read it straight
        // after Setup could see an unsettled one.
        button.Setup();
        Settle();
    }
    [[nodiscard]] bool Glowing() const { return button.animator->GetBool("Active"); }
    [[nodiscard]] std::string Text() const { return button.timerText->text; }
};

}  // namespace

TEST(PoorPeopleButtonSceneTest, OfflineAPressOffersTheNoInternetDialog) {
    ButtonWorld world;
    // The client state is changed before the set-up, which has to see it to end in Offline.
    world.driver.Coordinator().clientState = PemtarClientState::Offline;
    world.SetupAndWait();
    EXPECT_EQ(world.button.CurrentState(), State::Offline);
    ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
    EXPECT_NE(world.Up<Popup_ConnectionFailed>(), nullptr);
    EXPECT_TRUE(world.console.Contains("freeRewardButton clicked Offline"));
    // Offline ends the set-up before the clock check, so no time read is sent.
    EXPECT_EQ(world.Procedures("time_unix"), 0u);
}

TEST(PoorPeopleButtonSceneTest, ThePhoneClockIsCheckedAgainstOneFreshServerTime) {
    struct Case {
        const char* name;
        int64_t serverReadAgoMs;  // when the facade last read the server's time
        int64_t phoneOffMs;       // how far the phone's clock is off
        size_t timeReads;
        State state;
    };
    // The rows sit on both sides of two limits. A difference of 4 minutes (240,000 ms) is
    // tolerated without a read, while 6 minutes (360,000 ms) in either direction costs one read
    // that confirms it before WrongClock is set. A server time that is 10 minutes old is read
    // again even though the clocks agree.
    const Case cases[] = {
        {"read just now, clock right", 0, 0, 0, State::Claimable},
        {"read 10 minutes ago, clock right", 10 * 60 * 1000, 0, 1, State::Claimable},
        {"clock 4 minutes fast", 0, 4 * 60 * 1000, 0, State::Claimable},
        {"clock 6 minutes fast", 0, 6 * 60 * 1000, 1, State::WrongClock},
        {"clock 6 minutes slow", 0, -6 * 60 * 1000, 1, State::WrongClock},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonWorld world;
        // The world settles first and its calls are then cleared, so that time reads made while it
        // starts are not counted against the case.
        world.Settle();
        world.server.ClearCalls();
        world.phoneOffsetMs = c.phoneOffMs;
        // Both clocks move by the same amount, so their difference stays at phoneOffMs and only
        // the age of the last read changes. Advance takes seconds and the offset milliseconds: 10
        // minutes is 600.0 here and 600,000 on the next line.
        world.rewards.Advance(c.serverReadAgoMs / 1000.0);  // the server's clock has moved on since the read
        world.phoneOffsetMs += c.serverReadAgoMs;             // and so has the phone's
        world.nakama->DailyRewardNextTimeUnix = 0;            // never claimed
        world.SetupAndWait();
        EXPECT_EQ(world.Procedures("time_unix"), c.timeReads);
        EXPECT_EQ(world.button.CurrentState(), c.state);
        if (c.state == State::WrongClock) {
            EXPECT_EQ(world.Text(), "");
            EXPECT_FALSE(world.Glowing());
            ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
            auto* message = world.Up<Popup_SmoothMessage>();
            ASSERT_NE(message, nullptr);
            // The label holds the text after Farsi shaping, so the constant goes through the same
            // call before the two are compared.
            EXPECT_EQ(message->text->text, GameExtensions::ToFixFarsi(PoorPeopleButton::kWrongClockText, false, true));
            EXPECT_EQ(world.Up<Popup_AdGem>(), nullptr) << "nothing else is offered";
        } else {
            EXPECT_EQ(world.Text(), PoorPeopleButton::kFreeCoinText);
            EXPECT_TRUE(world.Glowing());
        }
    }
}

TEST(PoorPeopleButtonSceneTest, WaitingCountsDownTheHoursWithinTheDayAndThenGlows) {
    ButtonWorld world;
    // 26 hours and 3 seconds away: the hours field shows 02.
    world.nakama->DailyRewardNextTimeUnix = world.PhoneUnixSeconds() + 26 * 3600 + 3;
    world.SetupAndWait();
    EXPECT_EQ(world.button.CurrentState(), State::Waiting);
    EXPECT_FALSE(world.Glowing());
    // Whole days are dropped from the hours field: 26 hours is one day and 2 hours.
    EXPECT_EQ(AdCountdown::PartsOf(std::chrono::hours(26)).hours, 2);
    // The label may have ticked once while the button settled, so both 02:00:03 and 02:00:02 are
    // accepted. Taking 1 from the seconds alone needs no borrow because the field holds 3.
    const auto shown = AdCountdown::PartsOf(std::chrono::seconds(26 * 3600 + 3));
    const auto before = AdCountdown::Parts{shown.seconds - 1, shown.minutes, shown.hours};
    EXPECT_TRUE(world.Text() == AdCountdown::Text(shown) || world.Text() == AdCountdown::Text(before)) << world.Text();

    ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
    auto* dialog = world.Up<Popup_AdGem>();
    ASSERT_NE(dialog, nullptr) << "a waiting press opens the ad dialog, which shows the time left";
    EXPECT_EQ(dialog->adType, AdType::DailyCoin);
    // The first dialog has to be gone before the later tap, or the last check could find this one
    // instead of a newly opened one.
    dialog->Close();
    world.Settle(4);

    world.nakama->DailyRewardNextTimeUnix = world.PhoneUnixSeconds() + 3;
    world.SetupAndWait();
    // The set-up ran with about 3 seconds left and is not called again, so it is the button's own
    // countdown that must pass zero and turn Waiting into Claimable.
    world.driver.Step(4.5);
    EXPECT_EQ(world.button.CurrentState(), State::Claimable);
    EXPECT_TRUE(world.Glowing());
    EXPECT_EQ(world.Text(), PoorPeopleButton::kFreeCoinText);
    ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
    EXPECT_TRUE(world.console.Contains("freeRewardButton clickedOnline"));
    EXPECT_NE(world.Up<Popup_AdGem>(), nullptr);
}

// Remaining is the next claim time minus now, and its sign carries the meaning: zero for the same
// second, negative when the time has passed, positive while there is still time to wait. With now
// at 1,700,000,000, a next time of 1,700,000,001 leaves one second.
TEST(PoorPeopleButtonSceneTest, TheSameSecondDecidesNothing) {
    ButtonWorld world;
    const auto now = std::chrono::system_clock::time_point(std::chrono::seconds(1'700'000'000));
    EXPECT_EQ(PoorPeopleButton::Remaining(1'700'000'000, now), std::chrono::system_clock::duration::zero());
    EXPECT_LT(PoorPeopleButton::Remaining(0, now), std::chrono::system_clock::duration::zero()) << "never claimed";
    EXPECT_GT(PoorPeopleButton::Remaining(1'700'000'001, now), std::chrono::system_clock::duration::zero());
    // A difference equal to the tolerance still counts as agreement, and one millisecond more does
    // not. The larger value is passed second here and first on the next line, so the order of the
    // arguments does not matter.
    EXPECT_FALSE(PoorPeopleButton::ClocksDisagree(0, PoorPeopleButton::kClockToleranceMs));
    EXPECT_TRUE(PoorPeopleButton::ClocksDisagree(PoorPeopleButton::kClockToleranceMs + 1, 0));
}

TEST(PoorPeopleButtonSceneTest, AWatchedAdClaimsOnceRevealsRemindsAndCountsFromTheNewTime) {
    ButtonWorld world;
    world.nakama->DailyRewardNextTimeUnix = 0;
    world.SetupAndWait();
    ASSERT_EQ(world.button.CurrentState(), State::Claimable);

    ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
    auto* dialog = world.Up<Popup_AdGem>();
    ASSERT_NE(dialog, nullptr);
    world.Settle(4);
    ASSERT_TRUE(world.TapIn(*dialog, "ActionButton"));
    ASSERT_TRUE(world.WatchAd());
    // The claim is an asynchronous call that starts after the ad, so the clock runs until the
    // reveal is up before calls and coins are counted.
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }));
    EXPECT_EQ(world.Procedures("claim_daily_reward"), 1u);
    // The player starts with 500 coins, so one claim gives 600 and a second one would show here as
    // 700.
    EXPECT_EQ(world.Coins(), 600) << "the server credited 100 coins";
    auto* reveal = world.Up<Popup_Reward>();
    ASSERT_EQ(reveal->virtualCurrencys.size(), 1u);
    EXPECT_EQ(reveal->virtualCurrencys.front(), VirtualCurrency(CurrencyType::Coin, 100));
    EXPECT_FALSE(reveal->isWalletUpdated);
    EXPECT_TRUE(world.console.Contains("ClaimDailyReward status True, code 200, msg"));
    EXPECT_TRUE(world.console.Contains("ItemType: DailyReward"));

    const auto reminders = world.Reminders("DAILY_REWARD_NOTIFICATION");
    ASSERT_EQ(reminders.size(), 1u);
    // The reminder is due 43,200 seconds (12 hours) after the claim. The phone's clock has run on
    // a little between the scheduling and this line, hence the 5 seconds of slack.
    const auto expected = GameExtensions::PhoneNow() + std::chrono::seconds(43200);
    EXPECT_LT(std::chrono::abs(reminders.front().fireTime - expected), std::chrono::seconds(5));

    // Until the new next time is read the button waits, and taps send nothing.
    EXPECT_EQ(world.button.CurrentState(), State::Claiming);
    EXPECT_FALSE(world.Glowing());
    // Both entry points are called directly while the reveal is still open. Neither may leave
    // Claiming, since a set-up that went back to Claimable on the old next time would let a second
    // claim through.
    world.button.ClaimDailyReward();
    world.button.Setup();
    world.Settle();
    EXPECT_EQ(world.button.CurrentState(), State::Claiming);
    EXPECT_EQ(world.Procedures("claim_daily_reward"), 1u);

    reveal->Close();
    // The button reaches Waiting once the new next time has been read, which takes further steps
    // of the clock after the reveal closes.
    ASSERT_TRUE(world.RunUntil([&] { return world.button.CurrentState() == State::Waiting; }));
    // The server sets the next time 12 hours after its start time. startMs is in milliseconds and
    // the next time in seconds, so it is divided by 1000 before the 43,200 are added.
    EXPECT_EQ(world.nakama->DailyRewardNextTimeUnix, world.startMs / 1000 + 43200);
    const auto span = std::chrono::seconds(world.nakama->DailyRewardNextTimeUnix - world.PhoneUnixSeconds());
    const auto parts = AdCountdown::PartsOf(span);
    // A few seconds of the 12 hours have already gone, so the hours field has dropped to 11.
    EXPECT_EQ(parts.hours, 11) << world.Text();
    EXPECT_FALSE(world.Glowing());
    EXPECT_EQ(world.Procedures("claim_daily_reward"), 1u);
}

TEST(PoorPeopleButtonSceneTest, AClaimThatFailsLeavesTheButtonUsable) {
    struct Case {
        const char* name;
        TestRpcReply reply;
    };
    // The claim can fail at three depths: the call itself, a reply with a false status, and a true
    // status whose message holds an array where an object is expected.
    const Case cases[] = {
        {"the call fails", TestRpcReply::Fail("boom")},
        {"the server refuses", TestRpcReply::Ok(R"({"status": false, "code": 429, "message": "soon"})")},
        {"the message is no object", TestRpcReply::Ok(R"({"status": true, "message": "[1]"})")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ButtonWorld world;
        world.server.OnRpc("claim_daily_reward", [reply = c.reply](const TestRpcCall&) { return reply; });
        world.nakama->DailyRewardNextTimeUnix = 0;
        world.SetupAndWait();
        // The claim is started without an ad, because only the handling of its reply matters here.
        world.button.ClaimDailyReward();
        // Claimable is also the state before the claim, so this wait alone proves little. The
        // settling and the count of one call below show that the claim went out and was not
        // repeated.
        ASSERT_TRUE(world.RunUntil([&] { return world.button.CurrentState() == State::Claimable; }));
        world.Settle();
        EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
        EXPECT_EQ(world.Procedures("claim_daily_reward"), 1u);
        ASSERT_TRUE(world.driver.Tap("PoorPeopleButton"));
        EXPECT_NE(world.Up<Popup_AdGem>(), nullptr) << "the next press offers the ad again";
    }
}
