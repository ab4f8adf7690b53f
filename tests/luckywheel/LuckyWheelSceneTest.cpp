// The wheel screen and its home button against the test server on the virtual clock: which
// spin is offered, what starts a spin, a late or missing answer, the shortage of coins, and the
// button's looks and opening level.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AdCountdown.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/world/ParticleSystem.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/widgets/TemplateBuilders.h"
#include "luckywheel/LuckyWheelButton.h"
#include "luckywheel/Panel_LuckyWheel.h"
#include "luckywheel/WheelBoard.h"
#include "tests/luckywheel/LuckyWheelWorld.h"

namespace {

// The main screen as the coordinator opens it: it remembers the tabs it was landed on.
class RecordingMainScreen final : public MainScreenPanel {
public:
    // Static, because the coordinator makes the screen from its template and the test holds no
    // pointer to it. The list therefore outlives a world and has to be emptied for each test.
    static inline std::vector<MainScreenTab> landed;
    Task<void> Setup() override { co_return; }
    Task<void> SetupOffline() override { co_return; }
    void LandOn(MainScreenTab tab) override { landed.push_back(tab); }
    void InventorySwitchTabs(InventoryItemType) override {}
    void BackButton() override {}
};

struct WheelTest : LuckyWheelWorld {
    explicit WheelTest(LuckyWheelServerOptions options = {}) : LuckyWheelWorld(std::move(options)) {
        RecordingMainScreen::landed.clear();
        // Registered under the main screen's own key, so that a trip to the shop opens this
        // recorder in place of the real screen.
        driver.Catalogue().RegisterTemplate(MainScreenPanel::kTemplateKey, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            root.AddComponent<RecordingMainScreen>();
        });
    }
    // The screen as its openers open it, its set-up run to its end and its segments placed.
    WeakRef<Panel_LuckyWheel> Open() {
        // A weak reference, as several tests outlive the screen: it turns false when the screen is
        // destroyed, and they check just that.
        auto screen = WeakRef(&driver.OpenScreen<Panel_LuckyWheel>());
        Await(screen->Setup([this] { ++closeActions; }));
        driver.Step(1.0);
        return screen;
    }
    // Start is the state that loops while the answer is awaited. A closed screen or a missing
    // board counts as not turning, so this may be asked after the wheel has gone.
    bool Turning(const WeakRef<Panel_LuckyWheel>& screen) {
        return screen && screen->wheelBoard && screen->wheelBoard->animator->IsInState("Start");
    }
    // The assertion needs a function returning void, and its failure leaves this helper and not
    // the test that called it.
    void TapSpin(const WeakRef<Panel_LuckyWheel>& screen) { ASSERT_TRUE(TapIn(*screen, "SpinButton")); }
    int closeActions = 0;
};

}  // namespace

TEST(LuckyWheelSceneTest, TheOfferFollowsTheFreeSpinAndTheSegmentsSitOnTheirAnchors) {
    {
        // Each world lives in its own block, so the first is torn down before the second registers
        // its services.
        WheelTest world;
        auto screen = world.Open();
        EXPECT_EQ(screen->luckyWheelType, LuckyWheelType::Free);
        EXPECT_TRUE(screen->freeSpinLabel->ActiveSelf());
        EXPECT_FALSE(screen->paidCostGroup->ActiveSelf());
        EXPECT_TRUE(screen->isOnboarding) << "no onboarding prize given yet";
        // Maps a segment's name to the number of its anchor, from 0 to 7. A landing looks the
        // prize up here.
        ASSERT_EQ(screen->lcukyWheelPackageAnchorsDictionary.size(), 8u);
        EXPECT_EQ(screen->lcukyWheelPackageAnchorsDictionary.at("coins_100"), 0);
        EXPECT_EQ(screen->lcukyWheelPackageAnchorsDictionary.at("coins_300"), 7);
        EXPECT_TRUE(world.Designed("LuckyWheel:Open:OnBoarding:5"));
    }
    {
        WheelTest world;
        // A claim an hour old uses up the free spin, which turns the offer into a paid one with a
        // countdown beside it.
        world.ClaimedAgo(3600);
        auto screen = world.Open();
        EXPECT_EQ(screen->luckyWheelType, LuckyWheelType::Paid);
        EXPECT_TRUE(screen->paidCostGroup->ActiveSelf());
        EXPECT_EQ(screen->costText->text, Panel_LuckyWheel::kCostPrefix + GameExtensions::ToFixFarsi("500") + Panel_LuckyWheel::kCostSuffix);
        EXPECT_TRUE(screen->timerGroup->ActiveSelf());
        const auto shown = screen->timerText->text;
        // The countdown may have ticked once while the screen opened, so 23:00:00 and 22:59:59 are
        // both right.
        EXPECT_TRUE(shown == AdCountdown::Text(std::chrono::seconds(LuckyWheelServer::kDay - 3600)) ||
                    shown == AdCountdown::Text(std::chrono::seconds(LuckyWheelServer::kDay - 3600 - 1)))
            << "23 hours to go, without the day";
    }
}

TEST(LuckyWheelSceneTest, AConfigurationWithoutACoolDownShowsTheWheelUnavailable) {
    auto config = TestServerLuckyWheel::DefaultConfig();
    config["common_lw"].erase("duration_seconds");
    WheelTest world({.config = config});
    // With a stored claim but no duration there is no moment at which the wait would end. The
    // screen has to say so and take the spin button away.
    world.ClaimedAgo(3600);
    auto screen = world.Open();
    EXPECT_TRUE(screen->unavailableGroup->ActiveSelf());
    EXPECT_EQ(screen->unavailableText->text, Panel_LuckyWheel::kUnavailableMessage);
    EXPECT_FALSE(screen->spinButton->GetGameObject().ActiveSelf());
    EXPECT_FALSE(screen->timerGroup->ActiveSelf()) << "no countdown that never ends";
}

TEST(LuckyWheelSceneTest, APaidSpinNeedsACoinPriceAndTheWholeCost) {
    struct Case {
        const char* name;
        int costType;
        int64_t coins;
        bool spins;
        bool toShop;
    };
    // With a gem price even 5000 coins buy nothing, and the player is not sent to the shop either.
    // With a coin price of 500, exactly 500 coins spin and 499 lead to the shop.
    const std::vector<Case> cases = {
        {"priced in gems", 2, 5000, false, false},
        {"exactly the cost", 1, 500, true, false},
        {"a coin short", 1, 499, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto config = TestServerLuckyWheel::DefaultConfig();
        // The amount stays at 500; the kind of currency is all that changes.
        config["common_lw"]["cost"]["type"] = c.costType;
        WheelTest world({.config = config});
        world.ClaimedAgo(3600);
        world.SetCoins(c.coins);
        auto screen = world.Open();
        ASSERT_EQ(screen->luckyWheelType, LuckyWheelType::Paid);
        world.TapSpin(screen);
        world.Settle();
        // Counted at the server, so a refusal on the screen's side shows up as a request that was
        // never sent. The wheel may turn just when one was.
        EXPECT_EQ(world.Procedures("lucky_wheel_spin"), c.spins ? 1u : 0u);
        EXPECT_EQ(world.Turning(screen), c.spins);
        if (c.toShop) {
            // The shop is reached after the wheel has closed, which takes more frames, so the
            // landing is waited for before the rest is checked.
            EXPECT_TRUE(world.RunUntil([&] { return !RecordingMainScreen::landed.empty(); }));
            EXPECT_EQ(RecordingMainScreen::landed, std::vector<MainScreenTab>{MainScreenTab::Shop});
            EXPECT_FALSE(screen) << "the wheel closed first";
            EXPECT_EQ(world.closeActions, 1);
            EXPECT_TRUE(world.Designed("LuckyWheel:Spin_Failed_NoCoin:OnBoarding:5"));
        } else {
            // Nothing else happens in the other two cases: the wheel stays open and no tab is
            // visited.
            EXPECT_TRUE(screen);
            EXPECT_TRUE(RecordingMainScreen::landed.empty());
        }
    }
}

TEST(LuckyWheelSceneTest, AFreeSpinStartsOnlyAfterTheAdRewardsThePlayer) {
    WheelTest world;
    auto screen = world.Open();
    world.TapSpin(screen);
    world.Settle();
    ASSERT_EQ(world.tapsell->shownResponses.size(), 1u);
    // Opened and closed with no reward in between, as when the player leaves the ad early.
    world.tapsell->Open();
    world.tapsell->Close();
    world.Settle();
    EXPECT_EQ(world.Procedures("lucky_wheel_spin"), 0u) << "an ad closed early starts nothing";
    EXPECT_FALSE(world.Turning(screen));

    // The second tap also shows that the abandoned ad has left the button usable. This time the ad
    // is watched to its reward, one spin is asked for, and the button locks while the wheel turns.
    world.TapSpin(screen);
    world.Settle();
    world.WatchAd(AdType::LuckyWheel);
    EXPECT_TRUE(world.RunUntil([&] { return world.Procedures("lucky_wheel_spin") == 1; }));
    EXPECT_TRUE(world.Turning(screen));
    EXPECT_FALSE(screen->spinButton->Interactable());
}

TEST(LuckyWheelSceneTest, ALateAnswerKeepsTheWheelTurningThenLandsAndShowsThePrize) {
    WheelTest world;
    world.ClaimedAgo(3600);
    auto screen = world.Open();
    // The server takes the request but keeps its answer back until `ReleaseSpins`.
    world.wheel.HoldSpins();
    world.TapSpin(screen);
    // Eight loops, 4.8 seconds, lie past the fourth loop, where a prize could already land, and
    // before the eleventh, where the screen gives up.
    world.driver.Step(8 * 0.6);  // eight loops without an answer
    EXPECT_TRUE(world.Turning(screen));
    EXPECT_FALSE(world.Up<Popup_Message>());
    world.wheel.ReleaseSpins();
    // The prize is stored when the answer comes, well before the dialog: the wheel must first
    // finish its loop and land.
    ASSERT_TRUE(world.RunUntil([&] { return screen->selectedLuckyWheelRewardData.has_value(); }));
    EXPECT_EQ(screen->selectedLuckyWheelRewardData->Name, "coins_1000");
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }));
    // The prize coins_1000 sits on anchor 6, and the number of the finishing state is that of the
    // anchor.
    EXPECT_TRUE(screen->wheelBoard->animator->IsInState("Finish6")) << "landed on the prize's anchor";
    EXPECT_EQ(world.Coins(), 2000 - 500 + 1000);
    EXPECT_TRUE(world.Designed("LuckyWheel:Spin:Paid:coins_1000"));
    // Closing the prize dialog makes the screen ready for the next spin: the prize is forgotten,
    // the wheel is back at zero and the button works again.
    world.Up<Popup_Reward>()->Close();
    world.Settle();
    EXPECT_FALSE(screen->selectedLuckyWheelRewardData);
    EXPECT_EQ(screen->wheel->LocalEulerAngles().z, 0.0f);
    EXPECT_TRUE(screen->spinButton->Interactable());
}

TEST(LuckyWheelSceneTest, NoAnswerByTheEleventhLoopSaysTheConnectionIsWeak) {
    WheelTest world;
    world.ClaimedAgo(3600);
    auto screen = world.Open();
    // The answer is never released here, so the loops run out.
    world.wheel.HoldSpins();
    world.TapSpin(screen);
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Message>() != nullptr; }));
    EXPECT_EQ(world.Up<Popup_Message>()->messageRTL->text, Panel_LuckyWheel::kWeakInternetMessage);
    // The count is back at zero, so another try turns its full four loops before landing. The
    // button is free at once, while the board needs its reset delay, stepped over below.
    EXPECT_EQ(screen->loops.Counter(), 0);
    EXPECT_TRUE(screen->spinButton->Interactable());
    world.driver.Step(WheelBoard::kResetDelay + 0.1);
    EXPECT_TRUE(screen->wheelBoard->animator->IsInState("Pause")) << "the board is reset";
    EXPECT_EQ(screen->wheel->LocalEulerAngles().z, 0.0f);
}

TEST(LuckyWheelSceneTest, APrizeThatIsNotOnTheWheelIsShownWithoutALanding) {
    WheelTest world;
    world.ClaimedAgo(3600);
    auto screen = world.Open();
    // The segments the screen shows lose the prize's name: the server's answer has no anchor.
    screen->lcukyWheelPackageAnchorsDictionary.erase("coins_1000");
    world.TapSpin(screen);
    ASSERT_TRUE(world.RunUntil([&] { return world.Up<Popup_Reward>() != nullptr; }));
    // Without an anchor there is no finishing state to play, but the player has won the prize and
    // must still see it. The mismatch goes to the log.
    EXPECT_FALSE(screen->wheelBoard->animator->CurrentStateName().starts_with("Finish"));
    EXPECT_TRUE(world.console.Contains("is not on the wheel"));
}

TEST(LuckyWheelSceneTest, ClosingWithinTheEffectsDelayLeavesItsOpacity) {
    WheelTest world;
    world.ClaimedAgo(3600);
    auto screen = world.Open();
    // Kept apart from the screen, because `screen` can no longer be followed once it is closed.
    auto effect = screen->particle;
    world.TapSpin(screen);
    world.driver.Frames(2);
    // A marker value: if the delayed effect still wrote its opacity after the closing, 0.25 would
    // be gone.
    effect->startColor.a = 0.25f;
    screen->Close();
    world.driver.Step(Panel_LuckyWheel::kEffectSeconds + 0.5);
    // The effect may have been destroyed along with the screen, and that is as good as unchanged.
    EXPECT_TRUE(!effect || effect->startColor.a == 0.25f);
    EXPECT_EQ(world.closeActions, 1);
}

TEST(LuckyWheelSceneTest, TheHomeButtonOpensTheWheelFromLevelFour) {
    struct Case {
        int level;
        bool opens;
    };
    // The limit is tested from both sides: 3 is refused with a message, while 4 and 5 open the
    // wheel.
    for (const Case c : {Case{3, false}, Case{4, true}, Case{5, true}}) {
        SCOPED_TRACE(c.level);
        WheelTest world({.level = c.level});
        auto& button = LuckyWheelButton::Build(Ui(world.driver.Stage()));
        world.Settle();
        // Calls the button's handler directly, so the level check inside it is tested apart from
        // the look of the button.
        button.OpenPanelLuckyWheel();
        world.Settle();
        EXPECT_EQ(world.driver.Coordinator().PanelIsUp<Panel_LuckyWheel>(), c.opens);
        auto* note = world.Up<Popup_SmoothMessage>();
        // Either the panel or the message, never both and never neither: a refused tap has to tell
        // the player why.
        EXPECT_EQ(note != nullptr, !c.opens);
        if (note) {
            EXPECT_EQ(note->text->text, GameExtensions::ToFixFarsi(LuckyWheelButton::kLevelMessage));
        }
    }
}

TEST(LuckyWheelSceneTest, TheButtonsCountdownEndAsksTheServerAndShowsReadyOnlyWhenConfirmed) {
    WheelTest world;
    world.ClaimedAgo(LuckyWheelServer::kDay - 3);  // three seconds to go
    auto& button = LuckyWheelButton::Build(Ui(world.driver.Stage()));
    ASSERT_TRUE(world.RunUntil([&] { return button.timerText->GetGameObject().ActiveSelf(); }));
    EXPECT_FALSE(button.isEligible);
    // Start-up has asked for the time already; with the log cleared, the next time_unix belongs to
    // the end of the countdown.
    world.server.ClearCalls();
    // The screen's clock passes the end by half a second. At the server the claim is still three
    // seconds short of a day, so its answer has to be no.
    world.driver.Step(3.5);  // the countdown ends; the server's clock has not moved
    ASSERT_TRUE(world.RunUntil([&] { return world.Procedures("time_unix") >= 1; }));
    world.Settle();
    EXPECT_FALSE(button.isEligible) << "the server does not confirm";
    EXPECT_TRUE(button.timerText->GetGameObject().ActiveSelf());

    // Ten more seconds make the claim a day and seven seconds old, which is strictly past the
    // cool-down.
    world.wheel.Advance(10);
    world.server.ClearCalls();
    ASSERT_TRUE(world.RunUntil([&] {
        // Each try runs 30 frames more, which gives the button time to ask again and receive the
        // answer.
        world.driver.Frames(30);
        return button.isEligible;
    }));
    EXPECT_TRUE(button.readyText->GetGameObject().ActiveSelf());
    EXPECT_TRUE(button.rewardAnimator->GetBool("Active"));
    // The animator's flag is cleared while the button is hidden, so it can be true again just
    // because the button restores it on being shown. No frame runs in between, so no new answer
    // from the server can help.
    button.GetGameObject().SetActive(false);
    button.rewardAnimator->SetBool("Active", false);
    button.GetGameObject().SetActive(true);
    EXPECT_TRUE(button.rewardAnimator->GetBool("Active")) << "shown again, the last look at once";
}
