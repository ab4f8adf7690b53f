// The daily login dialogs as a player meets them, on the virtual clock against the test server:
// the notice opens them, taps claim, the reveal shows the held table's rewards and the server
// credits the wallet.
#include <gtest/gtest.h>

#include <algorithm>

#include "framework/audio/AudioManager.h"
#include "rewards/DailyLoginRewardDialogs.h"
#include "rewards/DailyLoginRewardPresenter.h"
#include "rewards/DaysActiveRewardPresenter.h"
#include "tests/home/MainScreenWorld.h"
#include "tests/rewards/DailyLoginRewardWorld.h"

namespace {

// Each test puts a state on the test server, logs in, and then works the dialogs that the login's
// notice opened. Tracks count days from 1 while the presenter lists count from 0, so day 2 is
// dailyLoginRewardPresenters[1].
class DailyLoginRewardSceneTest : public ::testing::Test {
protected:
    // The player's server state for today, then the login that brings it.
    void LogInWith(TestDailyLoginState state) {
        // The state is dated today and stored before the login, because the login is what sends it
        // to the client. A state set later would not be in the notice.
        state.lastLoginDay = world.Today();
        world.daily.SetState(world.me, state);
        world.Login();
    }
    // Returns a reference, so a missing dialog has to be an exception. The test framework reports
    // it as a failure of that test, where a null dereference would end the whole run.
    Popup_DailyLoginReward& Daily() {
        auto* dialog = world.Up<Popup_DailyLoginReward>();
        if (!dialog) throw std::runtime_error("the daily login dialog is not up");
        return *dialog;
    }
    bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveInHierarchy(); }
    // True means that the tap landed on the button, not that a claim was made: a press during a
    // running claim also returns true.
    bool Press(Popup_DailyLoginReward& dialog) { return world.TapIn(dialog, "ClaimButton"); }
    bool RevealUp() { return world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }); }
    // ASSERT leaves only this helper, so after a failure here the calling test still goes on. The
    // reveal must be up when it is called, as the first line uses it without a check.
    void CloseReveal() {
        world.Up<Popup_Reward>()->Close();
        ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() == nullptr; }));
    }
    // Reads the wallet on the server, not a number on the screen. A wallet without coins gives 0.
    int Coins() { return world.Wallet().value("coins", 0); }

    DailyLoginRewardWorld world;
};

TEST_F(DailyLoginRewardSceneTest, BothKindsForcedClaimTheStreakFirstThenTheMilestone) {
    // Two claims are waiting: day 2 of the streak and the milestone of 7 active days. One button
    // serves both, so the order of the claims is what the presses below show.
    LogInWith({.totalDaysActive = 7, .loginStreakRewardTrack = 2, .daysActiveRewardTrack = 7,
               .eligibleLoginStreak = true, .eligibleDaysActive = true});
    auto& dialog = Daily();
    // Lets three seconds of the virtual clock pass before the looks are read.
    world.driver.Step(3);
    EXPECT_TRUE(dialog.IsForced());
    EXPECT_TRUE(Shown(dialog.claimButton));
    // A forced dialog with something to claim offers no way to close it, just the claim button.
    EXPECT_FALSE(Shown(dialog.closeButton));
    EXPECT_TRUE(dialog.dailyLoginRewardPresenters[1]->IsActive());
    // The milestone for 7 days is the first in the table, so it belongs to the first chest.
    EXPECT_TRUE(dialog.daysActiveRewardPresenters[0]->IsActive());

    ASSERT_TRUE(Press(dialog));
    ASSERT_TRUE(RevealUp());
    EXPECT_EQ(world.Up<Popup_Reward>()->virtualCurrencys, world.nakama->dailyLoginRewardData->StreakRewardsOf(2));
    // The same dialog object, not a new one: with the milestone still unclaimed it must not close
    // after the first claim.
    EXPECT_EQ(world.Up<Popup_DailyLoginReward>(), &dialog) << "the dialog stays under its reveal";
    // The client's own record is cleared too; otherwise the next press would try the streak again.
    EXPECT_FALSE(world.nakama->dailyLoginRewardRecords->EligibleLoginStreak);
    EXPECT_TRUE(dialog.dailyLoginRewardPresenters[1]->IsClaimed());
    // The wallet starts at 500 coins, as the refused claim below shows, so day 2 brought 100.
    EXPECT_EQ(Coins(), 600);
    CloseReveal();
    ASSERT_NE(world.Up<Popup_DailyLoginReward>(), nullptr);
    world.driver.Step(1);

    // The same button now claims the milestone, as the streak's flag is off.
    ASSERT_TRUE(Press(dialog));
    ASSERT_TRUE(RevealUp());
    EXPECT_EQ(world.Up<Popup_Reward>()->virtualCurrencys, world.nakama->dailyLoginRewardData->MilestoneRewardsOf(7));
    EXPECT_NE(world.Up<Popup_DailyLoginReward>(), nullptr);
    // 600 coins after the streak and 500 more for the milestone.
    EXPECT_EQ(Coins(), 1100);
    CloseReveal();
    // With both flags off nothing is left to claim, so the dialog closes together with the last
    // reveal.
    EXPECT_TRUE(world.RunUntil([&] { return world.Up<Popup_DailyLoginReward>() == nullptr; }));
    EXPECT_EQ(world.Claims("login_streak"), 1u);
    EXPECT_EQ(world.Claims("days_active"), 1u);
    EXPECT_EQ(world.DailyReminders(), 1u) << "the reminder follows the streak claim only";
}

TEST_F(DailyLoginRewardSceneTest, AStreakClaimAloneClosesTheDialogBeforeTheRevealAndSetsTheReminder) {
    LogInWith({.totalDaysActive = 3, .loginStreakRewardTrack = 3, .daysActiveRewardTrack = 3, .eligibleLoginStreak = true});
    ASSERT_TRUE(Press(Daily()));
    ASSERT_TRUE(RevealUp());
    // Nothing else is claimable here, so the dialog is already gone when the reveal is up. With a
    // milestone waiting it stays, as in the test above.
    EXPECT_EQ(world.Up<Popup_DailyLoginReward>(), nullptr);
    // Day 3's chest kept its rewards a surprise: the reveal shows them.
    EXPECT_EQ(world.Up<Popup_Reward>()->virtualCurrencys, world.nakama->dailyLoginRewardData->StreakRewardsOf(3));
    ASSERT_EQ(world.DailyReminders(), 1u);
    const auto due = world.notifications->PendingNotifications()[0].notification.fireTime;
    // The difference is in seconds, and dividing by 3600 gives hours. The tolerance of 0.1 hours
    // is six minutes, room for the time between setting the reminder and reading it.
    const double hours = std::chrono::duration<double>(due - std::chrono::system_clock::now()).count() / 3600;
    EXPECT_NEAR(hours, 24, 0.1);
}

TEST_F(DailyLoginRewardSceneTest, AMilestoneClaimSetsNoReminder) {
    // Only the milestone is eligible, so the press goes straight to it, and no reminder may come
    // from it.
    LogInWith({.totalDaysActive = 14, .loginStreakRewardTrack = 1, .daysActiveRewardTrack = 14, .eligibleDaysActive = true});
    ASSERT_TRUE(Press(Daily()));
    ASSERT_TRUE(RevealUp());
    EXPECT_EQ(world.DailyReminders(), 0u);
    CloseReveal();
    EXPECT_TRUE(world.RunUntil([&] { return world.Up<Popup_DailyLoginReward>() == nullptr; }));
}

TEST_F(DailyLoginRewardSceneTest, UnforcedTheClaimableDayLooksActiveWithNoClaimControl) {
    LogInWith({.loginStreakRewardTrack = 4, .eligibleLoginStreak = false});
    auto records = world.nakama->dailyLoginRewardRecords;
    // The login brought nothing to claim. The flag is switched on afterwards in the held record,
    // which the pointer shares, and the dialog is then opened by hand as unforced.
    records->EligibleLoginStreak = true;
    OpenDailyLoginRewardDialog(records, false);
    world.driver.Step(3);
    auto& dialog = Daily();
    // Index 3 is day 4, the day of the streak track.
    EXPECT_TRUE(dialog.dailyLoginRewardPresenters[3]->IsActive());
    EXPECT_FALSE(Shown(dialog.claimButton));
    // An unforced dialog is for looking: it can always be closed and does not offer the claim,
    // though the day is eligible.
    EXPECT_TRUE(Shown(dialog.closeButton));
}

TEST_F(DailyLoginRewardSceneTest, ARefusalClosesTheDialog) {
    LogInWith({.loginStreakRewardTrack = 2, .eligibleLoginStreak = true});
    // Claimed meanwhile elsewhere: the server no longer holds it eligible.
    world.daily.SetState(world.me, {.loginStreakRewardTrack = 2, .lastLoginDay = world.Today()});
    // The client still holds the older, eligible record, so its button is there and the press
    // reaches the server, which refuses.
    ASSERT_TRUE(Press(Daily()));
    EXPECT_TRUE(world.RunUntil([&] { return world.Up<Popup_DailyLoginReward>() == nullptr; }));
    // Gives a wrongly opened reveal time to appear before the test says there is none. The coins
    // stay at the starting 500.
    world.Settle();
    EXPECT_EQ(world.Up<Popup_Reward>(), nullptr);
    EXPECT_EQ(Coins(), 500);
}

TEST_F(DailyLoginRewardSceneTest, APressWhileAClaimIsInFlightIsIgnored) {
    // Both kinds are eligible on purpose. If the second press were taken, it could claim the
    // streak twice or go on to the milestone, and the two counts at the end would show either.
    LogInWith({.loginStreakRewardTrack = 2, .daysActiveRewardTrack = 7, .eligibleLoginStreak = true, .eligibleDaysActive = true});
    auto& dialog = Daily();
    // Holds back the server's answers, so the first claim is surely still running when the second
    // press comes.
    world.server.Hold("rpc");
    ASSERT_TRUE(Press(dialog));
    ASSERT_TRUE(Press(dialog));
    EXPECT_TRUE(dialog.IsClaiming());
    world.server.Release("rpc");
    ASSERT_TRUE(RevealUp());
    world.Settle();
    EXPECT_EQ(world.Claims("login_streak"), 1u);
    EXPECT_EQ(world.Claims("days_active"), 0u);
}

TEST_F(DailyLoginRewardSceneTest, AFailedClaimCallLeavesTheCloseControl) {
    LogInWith({.loginStreakRewardTrack = 2, .eligibleLoginStreak = true});
    // The call itself fails here, unlike a refusal, which is a proper answer with a false status.
    // A refusal closes the dialog; a failed call leaves it open for the player to close.
    world.server.OnRpc("daily_login_reward_claim", [](const TestRpcCall&) { return TestRpcReply::Fail("down"); });
    auto& dialog = Daily();
    ASSERT_TRUE(Press(dialog));
    // Waits for the claim to end and for the close control, since a forced dialog starts without
    // one.
    ASSERT_TRUE(world.RunUntil([&] { return !dialog.IsClaiming() && Shown(dialog.closeButton); }));
    EXPECT_FALSE(Shown(dialog.claimButton));
    ASSERT_TRUE(world.TapIn(dialog, "CloseButton"));
    EXPECT_TRUE(world.RunUntil([&] { return world.Up<Popup_DailyLoginReward>() == nullptr; }));
}

TEST_F(DailyLoginRewardSceneTest, WithoutATableTheDialogAsksOnceThenOffersItsCloseControl) {
    // Counts the requests for the table. The handler holds a reference to it, so it must live as
    // long as that handler is installed.
    size_t asked = 0;
    world.server.OnRpc("daily_login_reward_config_get", [&asked](const TestRpcCall&) {
        ++asked;
        return TestRpcReply::Fail("no table today");
    });
    auto records = std::make_shared<DailyLoginRewardRecords>(DailyLoginRewardRecords{.LoginStreakRewardTrack = 2, .EligibleLoginStreak = true});
    // The records are put in place by hand, without a login, so that the client has records but no
    // table when the dialog opens.
    world.nakama->dailyLoginRewardRecords = records;
    OpenDailyLoginRewardDialog(records, true);
    ASSERT_TRUE(world.RunUntil([&] { return asked == 1; }));
    // Leaves time for a second request. The count must still be 1 afterwards, so the dialog does
    // not keep asking after a failure.
    world.Settle(100);
    auto& dialog = Daily();
    EXPECT_EQ(asked, 1u);
    EXPECT_FALSE(Shown(dialog.claimButton));
    EXPECT_TRUE(Shown(dialog.closeButton));
    // Day 2 is eligible in the records, yet no card may look active without a table to take its
    // rewards from.
    for (const auto& card : dialog.dailyLoginRewardPresenters) EXPECT_FALSE(card->IsActive());
    dialog.Close();
    world.Settle(5);

    // Before the first notice the free-rewards dialog opens it with no records: view only.
    world.server.OnRpc("daily_login_reward_config_get", nullptr);
    // The failing handler was taken away just before, and this puts the server's normal answers
    // back. The second opening can then fetch the table.
    world.daily.InstallRpcs();
    OpenDailyLoginRewardDialog(nullptr, false);
    // Null records do not stop the dialog from fetching the table it needs for its cards.
    ASSERT_TRUE(world.RunUntil([&] { return world.nakama->dailyLoginRewardData != nullptr; }));
    world.Settle(20);
    EXPECT_TRUE(Shown(Daily().closeButton));
    EXPECT_FALSE(Shown(Daily().claimButton));
}

TEST_F(DailyLoginRewardSceneTest, TheWelcomeBackDialogClaimsOnceAndClosesOnce) {
    // Created before the dialogs open, so that their sounds go through it and end up in the
    // driver's history.
    auto* audio = AudioManager::Create(world.driver.Catalogue());
    ASSERT_NE(audio, nullptr);
    LogInWith({.loginStreakRewardTrack = 1, .eligibleWelcomeBack = true});
    auto* dialog = world.Up<Popup_WelcomeBack>();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(world.Up<Popup_DailyLoginReward>(), nullptr);
    world.driver.Step(1);
    // Keeps the first claim open while the second tap lands, as in the test of the daily dialog;
    // the server must count one claim.
    world.server.Hold("rpc");
    ASSERT_TRUE(world.TapIn(*dialog, "ClaimButton"));
    ASSERT_TRUE(world.TapIn(*dialog, "ClaimButton"));
    world.server.Release("rpc");
    ASSERT_TRUE(RevealUp());
    EXPECT_EQ(world.Claims("welcome_back"), 1u);
    EXPECT_EQ(world.Up<Popup_Reward>()->virtualCurrencys, world.nakama->dailyLoginRewardData->WelcomeBackRewards);
    EXPECT_FALSE(world.nakama->dailyLoginRewardRecords->EligibleWelcomeBackReward);

    // Clears the sounds of opening and claiming, so that the count below covers the closing alone.
    world.driver.Audio().ClearHistory();
    dialog->Close();   // by its control
    CloseReveal();     // and by the reveal's close
    world.Settle(5);
    EXPECT_EQ(world.Up<Popup_WelcomeBack>(), nullptr);
    const auto& played = world.driver.Audio().History();
    // One "OUT" for the reveal, one for the dialog.
    EXPECT_EQ(std::count_if(played.begin(), played.end(), [](const auto& p) { return p.clip.find("OUT") != std::string::npos; }), 2);
}

TEST_F(DailyLoginRewardSceneTest, TwoNoticesWithTheWelcomeBackFlagOpenOneDialog) {
    LogInWith({.loginStreakRewardTrack = 1, .eligibleWelcomeBack = true});
    // Dated now, so that the client does not drop it as older than the first notice and really has
    // to handle the flag twice.
    world.Push({.loginStreakRewardTrack = 1, .eligibleWelcomeBack = true, .lastLoginDay = world.Today(),
                .calculationUnixDate = world.daily.Now()});
    world.Settle();
    const auto popups = world.driver.Coordinator().popupList();
    // The cast gives null for other kinds of popup, so just the welcome back dialogs are counted.
    EXPECT_EQ(std::count_if(popups.begin(), popups.end(), [](Popup* p) { return dynamic_cast<Popup_WelcomeBack*>(p); }), 1);
}

TEST_F(DailyLoginRewardSceneTest, AReturningPlayerGetsTheNoticeTheDialogAndTheRewards) {
    world.Login();  // a first login: day 1 of the streak, one active day
    ASSERT_NE(world.Up<Popup_DailyLoginReward>(), nullptr);
    EXPECT_EQ(world.Up<Popup_WelcomeBack>(), nullptr);
    ASSERT_TRUE(Press(Daily()));
    ASSERT_TRUE(RevealUp());
    CloseReveal();
    // Taken after the first claim, so the check on the welcome back coins does not depend on what
    // day 1 pays.
    const int afterFirstDay = Coins();

    // Three weeks without a login: long enough for the welcome back reward and for the streak to
    // break.
    world.daily.AdvanceDays(21);
    world.received.clear();
    world.Login();
    auto* welcome = world.Up<Popup_WelcomeBack>();
    ASSERT_NE(welcome, nullptr);
    EXPECT_TRUE(world.nakama->dailyLoginRewardRecords->EligibleWelcomeBackReward);
    EXPECT_EQ(world.nakama->dailyLoginRewardRecords->LoginStreakRewardTrack, 1) << "the streak starts again";
    // Active days count days with a login, not days gone by: one before the break and one now make
    // 2, though 21 days have passed.
    EXPECT_EQ(world.nakama->dailyLoginRewardRecords->DaysActiveRewardTrack, 2);
    ASSERT_TRUE(world.TapIn(*welcome, "ClaimButton"));
    ASSERT_TRUE(RevealUp());
    // Exactly the 1000 coins of the welcome back reward. The new day's streak has not been claimed
    // yet and must not be in the sum.
    EXPECT_EQ(Coins(), afterFirstDay + 1000);
    EXPECT_EQ(world.Wallet().value("gems", 0), 10 + 25);
    CloseReveal();
    EXPECT_TRUE(world.RunUntil([&] { return world.Up<Popup_WelcomeBack>() == nullptr; }));
    // The day's streak is still there to claim under it.
    EXPECT_NE(world.Up<Popup_DailyLoginReward>(), nullptr);
}

// The main screen's opening dialogs: held records that make a claim possible open the forced
// dialog on arrival.
TEST(DailyLoginRewardMainScreenTest, TheMainScreenOpensTheForcedDialogWhenAClaimIsPossible) {
    // The driver and the platform stand outside the inner block, so they outlive the main screen's
    // world that is built on them.
    SceneDriver driver{SceneDriver::Options{.render = false}};
    RecordingPlatform platform{driver.DataPath()};
    {
        MainScreenWorld world(driver);
        world.nakama->dailyLoginRewardData = std::make_shared<DailyLoginRewardData>();
        world.nakama->dailyLoginRewardRecords =
            std::make_shared<DailyLoginRewardRecords>(DailyLoginRewardRecords{.LoginStreakRewardTrack = 1});
        world.Open(PemtarClientState::Online);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_DailyLoginReward>()) << "nothing to claim";

        // Changes the held record in place. The screen reads it when it is opened again on the
        // next line, which is when the dialog appears.
        world.nakama->dailyLoginRewardRecords->EligibleLoginStreak = true;
        world.Open(PemtarClientState::Online);
        ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_DailyLoginReward>());
        const auto popups = driver.Coordinator().popupList();
        auto* dialog = dynamic_cast<Popup_DailyLoginReward*>(popups.back());
        ASSERT_NE(dialog, nullptr);
        EXPECT_TRUE(dialog->IsForced());
        // Compares pointers: the dialog works on the client's own record, so a flag cleared by a
        // claim is cleared for both.
        EXPECT_EQ(dialog->dailyLoginRewardRecords, world.nakama->dailyLoginRewardRecords);

        world.Open(PemtarClientState::Online);  // one dialog, however often the screen sets up
        const auto again = driver.Coordinator().popupList();
        EXPECT_EQ(std::count_if(again.begin(), again.end(), [](Popup* p) { return dynamic_cast<Popup_DailyLoginReward*>(p); }), 1);
    }
}

}  // namespace
