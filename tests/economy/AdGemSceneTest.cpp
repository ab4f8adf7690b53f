// The free-gem dialog and the home button against the test server on the virtual clock: what
// they show, the one ad per dialog, and what a rewarded ad leads to.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "economy/AdCountdown.h"
#include "economy/AdGemButton.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/ui/Ui.h"
#include "tests/economy/AdGemWorld.h"

namespace {

// Which parts of the dialog are visible, gathered so that a test can check a whole state at once.
struct Layout {
    bool invitation, letsGo, cantWatch, ok, timer;
};

// A reference that is not set counts as hidden. The invitation is a text component, so its
// visibility is read from its game object; the others are game objects already.
Layout LayoutOf(const Popup_AdGem& dialog) {
    return {dialog.textWatchAdText && dialog.textWatchAdText->GetGameObject().ActiveSelf(), AdGemWorld::Shown(dialog.textLetsGo),
            AdGemWorld::Shown(dialog.textCantWatchAd), AdGemWorld::Shown(dialog.textOK), AdGemWorld::Shown(dialog.timerBG)};
}

// The two states share no part: the invitation and its button label on one side, the refusal, the
// OK label and the timer on the other. Checking all five catches a part left over from the other
// state.
void ExpectEligibleLayout(const Popup_AdGem& dialog, bool eligible) {
    const Layout layout = LayoutOf(dialog);
    EXPECT_EQ(layout.invitation, eligible);
    EXPECT_EQ(layout.letsGo, eligible);
    EXPECT_EQ(layout.cantWatch, !eligible);
    EXPECT_EQ(layout.ok, !eligible);
    EXPECT_EQ(layout.timer, !eligible);
}

}  // namespace

TEST(AdGemSceneTest, ModesFillTheirTextsAndPictures) {
    AdGemWorld world;
    auto& gem = world.OpenGem();
    EXPECT_EQ(gem.titleText->text, GameExtensions::ToFixFarsi(Popup_AdGem::kGemTitle, false, true));
    EXPECT_EQ(gem.textWatchAdText->text, "تبلیغ ببین و  الماس جایزه بگیر");
    EXPECT_TRUE(AdGemWorld::Shown(gem.gemImage));
    EXPECT_FALSE(AdGemWorld::Shown(gem.coinImage));
    gem.SetUI(AdType::LuckyWheel);
    EXPECT_EQ(gem.textWatchAdText->text, "تبلیغ ببین و  الماس جایزه بگیر") << "another mode changes nothing";
    gem.Close();
    world.Settle(4);

    // Zero lies far before the server's clock, so the daily coins are due and the dialog must show
    // its eligible layout straight after the setup, with no frames run in between.
    world.nakama->DailyRewardNextTimeUnix = 0;
    auto& coin = world.driver.OpenDialog<Popup_AdGem>();
    coin.SetupDailyCoin({});
    EXPECT_EQ(coin.titleText->text, GameExtensions::ToFixFarsi(Popup_AdGem::kCoinTitle, false, true));
    EXPECT_EQ(coin.textWatchAdText->text, "تبلیغ ببین و  سکه جایزه بگیر");
    EXPECT_TRUE(AdGemWorld::Shown(coin.coinImage));
    EXPECT_FALSE(AdGemWorld::Shown(coin.gemImage));
    ExpectEligibleLayout(coin, true);
}

// OpenGem lets frames pass before it returns, so a time request sent a little late would be
// counted too.
TEST(AdGemSceneTest, NeverClaimedOpensEligibleWithoutAskingTheTime) {
    AdGemWorld world;
    auto& dialog = world.OpenGem();
    ExpectEligibleLayout(dialog, true);
    EXPECT_EQ(world.Procedures("time_unix"), 0u);
}

// The countdown shows hours, minutes and seconds only. Of the 93780 seconds left, the full day is
// dropped and 02:03:00 remains, held as seconds, minutes, hours: {0, 3, 2}.
TEST(AdGemSceneTest, WaitingDialogCountsDownFromTheHoursWithinTheDay) {
    AdGemWorld world;
    // 1 day, 2 hours and 3 minutes left of the hour's wait: claimed that long in the future.
    const int64_t left = 86400 + 2 * 3600 + 3 * 60;
    // The argument is -90180, a claim that far in the future; adding the hour's wait gives the
    // 93780 seconds.
    world.ClaimedAgo(3600 - left);
    EXPECT_EQ(AdCountdown::PartsOf(std::chrono::seconds(left)), (AdCountdown::Parts{0, 3, 2}));
    auto& dialog = world.OpenGem();
    ExpectEligibleLayout(dialog, false);
    EXPECT_EQ(world.Procedures("time_unix"), 1u);
    EXPECT_EQ(dialog.timerText->text, AdCountdown::Text(AdCountdown::Parts{0, 3, 2}));
    EXPECT_EQ(AdCountdown::Text(AdCountdown::Parts{0, 3, 2}), GameExtensions::ToFixFarsi("02:03:00", false, true));
    world.driver.Step(1.05);
    EXPECT_EQ(dialog.timerText->text, AdCountdown::Text(AdCountdown::Parts{59, 2, 2}));
}

// The claim is two hours old and the wait one hour, so the ad is allowed, but only after asking
// the server for the time. That request leaves a gap in which a second tap could start another
// check.
TEST(AdGemSceneTest, TwoTapsMakeOneCheckAndAtMostOneAd) {
    AdGemWorld world;
    world.ClaimedAgo(2 * 3600);
    auto& dialog = world.OpenGem();
    // Drops the check made on opening, so the count below covers the taps alone.
    world.server.ClearCalls();
    ASSERT_TRUE(world.TapIn(dialog, "ActionButton"));
    // The dialog is looked up again because the first tap may already have closed it.
    if (auto* still = world.Up<Popup_AdGem>()) still->PlayAdButton();
    ASSERT_TRUE(world.RunUntil([&] { return !world.Up<Popup_AdGem>(); }));
    world.Settle();
    EXPECT_EQ(world.Procedures("time_unix"), 1u);
    EXPECT_EQ(world.tapsell->shownResponses.size(), 1u);
}

TEST(AdGemSceneTest, DailyCoinAdRunsTheOpenersClaimOnlyWhenThereIsOne) {
    struct Case {
        const char* name;
        bool withClaim;
    };
    for (const Case& c : {Case{"no claim action", false}, Case{"a claim action", true}}) {
        SCOPED_TRACE(c.name);
        AdGemWorld world;
        // Ten seconds before the server's now, so the daily coins are due.
        world.nakama->DailyRewardNextTimeUnix = AdGemWorld::kStartMs / 1000 - 10;
        int claims = 0;
        auto& dialog = world.driver.OpenDialog<Popup_AdGem>();
        dialog.SetupDailyCoin(c.withClaim ? std::function<void()>([&claims] { ++claims; }) : std::function<void()>());
        ASSERT_TRUE(world.TapIn(dialog, "ActionButton"));
        EXPECT_FALSE(world.Up<Popup_AdGem>()) << "the dialog is gone before the ad starts";
        ASSERT_EQ(world.tapsell->shownResponses.size(), 1u);
        EXPECT_EQ(world.tapsell->requestedZones.front(), TapsellAdHandler::idDictionary.at(AdType::Gem));
        // Played by hand, as WatchTapsellAd would report the reward under the gem ad's id instead
        // of the daily coin's.
        world.tapsell->Open();
        world.tapsell->Reward(TapsellAdHandler::idDictionary.at(AdType::DailyCoin));
        world.tapsell->Close();
        world.Settle();
        EXPECT_EQ(claims, c.withClaim ? 1 : 0);
        EXPECT_EQ(world.Procedures("ad_claim_reward"), 0u) << "the daily coins are the opener's to claim";
        EXPECT_FALSE(world.Up<Popup_Reward>());
    }
}

// The server knows of a claim ten seconds ago while the facade has none, so the dialog opens
// eligible and the ad plays in full. Only the claim afterwards is refused, with 429, and then no
// reveal, reminder or gem may follow.
TEST(AdGemSceneTest, RewardedAdTheServerRefusesRevealsNothing) {
    AdGemWorld world;
    world.ads.SetClaimedAt(world.me, AdGemWorld::kStartMs / 1000 - 10);  // the facade still thinks never
    auto& dialog = world.OpenGem();
    ASSERT_TRUE(world.TapIn(dialog, "ActionButton"));
    ASSERT_TRUE(world.RunUntil([&] { return !world.tapsell->shownResponses.empty(); }));
    world.WatchTapsellAd();
    ASSERT_TRUE(world.RunUntil([&] { return world.Procedures("ad_claim_reward") == 1; }));
    // The claim has only just reached the server; these frames give a wrong reveal or reminder the
    // time to appear before its absence is checked.
    world.Settle();
    EXPECT_FALSE(world.Up<Popup_Reward>());
    EXPECT_TRUE(world.AdReminders().empty());
    EXPECT_EQ(world.Gems(), 10);
    EXPECT_TRUE(world.console.Contains("OnClaimReward called ClaimADReward : (False, 429"));
}

// Follows one ad from the home button to the reveal and back to the button's countdown. The
// account starts with 10 gems and the configured reward is 2, so the server must hold 12.
TEST(AdGemSceneTest, HomeButtonAdClaimsRevealsRemindsAndCountsAgain) {
    AdGemWorld world;
    auto& button = AdGemButton::Build(Ui(world.driver.Stage()));
    ASSERT_TRUE(world.RunUntil([&] { return button.isEligible; }));
    EXPECT_TRUE(button.readyText->GetGameObject().ActiveSelf());
    EXPECT_FALSE(button.timerText->GetGameObject().ActiveSelf());

    ASSERT_TRUE(world.driver.Tap("AdGemButton"));
    auto* dialog = world.Up<Popup_AdGem>();
    ASSERT_TRUE(dialog);
    world.Settle();
    ASSERT_TRUE(world.TapIn(*dialog, "ActionButton"));
    ASSERT_TRUE(world.RunUntil([&] { return !world.tapsell->shownResponses.empty(); }));
    world.WatchTapsellAd();
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }));
    EXPECT_EQ(world.Gems(), 12) << "the server credited the configured 2 gems";
    auto* reveal = world.Up<Popup_Reward>();
    ASSERT_EQ(reveal->virtualCurrencys.size(), 1u);
    EXPECT_EQ(reveal->virtualCurrencys.front(), VirtualCurrency(CurrencyType::Gem, 2));
    EXPECT_EQ(world.nakama->ADClaimedTimeUnix, AdGemWorld::kStartMs / 1000) << "the claim time was read again";

    const auto reminders = world.AdReminders();
    ASSERT_EQ(reminders.size(), 1u);
    // Reminders run on the system clock, not on the server's fixed test time, so the expected
    // moment is taken from there, with a minute's tolerance for the time the test itself takes.
    const auto expected = std::chrono::system_clock::now() + std::chrono::seconds(3600);
    EXPECT_LT(std::chrono::abs(reminders.front().fireTime - expected), std::chrono::seconds(60));

    reveal->Close();
    ASSERT_TRUE(world.RunUntil([&] { return !button.isEligible && button.timerText->GetGameObject().ActiveSelf(); }));
    EXPECT_FALSE(button.readyText->GetGameObject().ActiveSelf());
    // The server's clock has not moved since the claim, so the button starts from the full hour.
    EXPECT_EQ(button.timerText->text, AdCountdown::Text(std::chrono::seconds(3600)));
    ASSERT_TRUE(world.RunUntil([&] { return world.nakama->Wallet->Gems == 12; })) << "the wallet was refreshed";
}

TEST(AdGemSceneTest, OfflineButtonNeitherChecksNorOpens) {
    AdGemWorld world;
    // A recent claim is what would make an online check ask for the time; without it the zero
    // count below would prove nothing about being offline.
    world.ClaimedAgo(10);
    // The world comes up online, so this has to be set before the button is built.
    world.driver.Coordinator().clientState = PemtarClientState::Offline;
    (void)AdGemButton::Build(Ui(world.driver.Stage()));
    world.Settle();
    EXPECT_EQ(world.Procedures("time_unix"), 0u);
    // The tap does reach the button; it is the button that opens nothing.
    EXPECT_TRUE(world.driver.Tap("AdGemButton"));
    EXPECT_FALSE(world.Up<Popup_AdGem>());
}

// Only the reward is removed, so the wait and the server's acceptance stay as usual. The claim
// succeeds, but there is nothing to reveal, and the flow must still finish: a plain message
// appears and the opener's recheck runs exactly once.
TEST(AdGemSceneTest, AcceptedClaimWithoutAConfiguredRewardEndsInAPlainMessage) {
    auto config = TestServerAds::DefaultConfig();
    config.erase("reward");
    AdGemWorld world(config);
    int rechecks = 0;
    auto& dialog = world.OpenGem([&rechecks] { ++rechecks; });
    ASSERT_TRUE(world.TapIn(dialog, "ActionButton"));
    ASSERT_TRUE(world.RunUntil([&] { return !world.tapsell->shownResponses.empty(); }));
    world.WatchTapsellAd();
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Message>() != nullptr; }));
    EXPECT_FALSE(world.Up<Popup_Reward>());
    EXPECT_EQ(world.ads.ClaimsAccepted(), 1);
    world.Settle();
    EXPECT_EQ(rechecks, 1);
    EXPECT_FALSE(world.console.Contains("OnClaimReward GetSelfNakamaUserData failed"));
    EXPECT_TRUE(world.console.Contains("OnClaimReward called Popup_Reward close GetSelfNakamaUserData"));
}
