// The tournament's chest dialog against the test server on the virtual clock: the row of chests
// (opened, current, locked), the keys toward the current chest, the claim accepted and refused,
// the last chest, and the countdowns that close the chest dialog and the upcoming notice.
#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/world/ParticleSystem.h"
#include "framework/widgets/LoadingAnimation.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/rewards/RewardItem.h"
#include "tests/tournament/TournamentWorld.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/CashRewardText.h"
#include "tournament/Popup_CashRewardChest.h"
#include "tournament/Popup_CashRewardUpcoming.h"

namespace {

using json = nlohmann::ordered_json;

// An empty reference counts as not shown, so places without an object can be checked like the
// others. Only the object's own switch is read, not whether its parents are on.
bool Shown(const WeakRef<GameObject>& object) { return object && object->ActiveSelf(); }
// The same for a component, through the object it sits on. For a reference to a GameObject the
// plain function above wins over this template.
template <typename T>
bool Shown(const WeakRef<T>& component) {
    return component && component->GetGameObject().ActiveSelf();
}

// Three chests of 3, 5 and 8 keys paying 10/20/30, 40/50/60 and 70/80/90 by stage.
json ThreeChests() {
    // Starts from the default configuration and replaces only the chests, so the other settings
    // stay as the server normally sends them.
    auto config = TestServerTournament::DefaultChestConfigJson();
    config["quest_chests"] = json::array({json{{"crc", {10, 20, 30}}, {"key", 3}}, json{{"crc", {40, 50, 60}}, {"key", 5}},
                                          json{{"crc", {70, 80, 90}}, {"key", 8}}});
    return config;
}

// Each test sets the player on the server, logs in so that the client loads that state, and opens
// the dialog from what the client holds. The server and the open dialog can therefore disagree,
// which the refused claim makes use of.
struct CashRewardChest : ::testing::Test {
    TournamentWorld world;
    // How often the dialog has called the function handed to its Setup.
    int callbacks = 0;

    // "me" at `stage` with these keys and chests opened, then the login's loads.
    void Player(int32_t stage, int32_t keys, int32_t claimedChests) {
        // The player must be on the server before the login, because the login is what loads it
        // into the client.
        TestTournamentPlayer player;
        player.joined = true;
        player.stage = stage;
        player.keys = keys;
        player.claimedChests = claimedChests;
        world.tournament.SetPlayer(world.me, std::move(player));
        world.Login();
    }
    // The dialog on the chest the held state is earning, as the tournament screen opens it.
    // Empty once the dialog has closed itself and gone.
    WeakRef<Popup_CashRewardChest> OpenWeak() {
        // The number of chests opened is also the index of the next one, held to the last: with
        // five chests, 5 opened gives index 4. The list must not be empty, since the clamp needs
        // an upper bound of at least 0. The result is weak because Setup may close the dialog at
        // once.
        auto dialog = WeakRef(&world.driver.OpenDialog<Popup_CashRewardChest>());
        const auto& state = *world.nakama->PalyerCashRewardData;
        const auto& chests = *world.nakama->cRRewardConfig->QuestChests;
        const int32_t index = std::clamp(state.ClaimedChests, 0, static_cast<int32_t>(chests.size()) - 1);
        dialog->Setup(index, state, chests, {}, [this] { ++callbacks; });
        world.driver.Frames(2);
        return dialog;
    }
    // For tests that expect the dialog to stay. It throws if the dialog has gone, which ends the
    // test as failed before an empty reference is used.
    Popup_CashRewardChest& Open() {
        auto dialog = OpenWeak();
        if (!dialog) throw std::runtime_error("the chest dialog closed itself");
        return *dialog;
    }
    // Searching backwards from position 0 can match only at the very start, so this counts the ids
    // that begin with `prefix` whatever follows.
    [[nodiscard]] size_t DesignsStartingWith(const std::string& prefix) const {
        size_t count = 0;
        for (const auto& id : world.platform.DesignIds()) count += id.rfind(prefix, 0) == 0;
        return count;
    }
};

// One chest opened makes index 1 the current one. The opened chest is shown by its tick alone,
// while the fourth place has no chest and shows nothing.
TEST_F(CashRewardChest, RowShowsOpenedChestsTickedTheCurrentLitAndLaterOnesLocked) {
    world.tournament.SetChestConfig(ThreeChests());
    Player(2, 1, 1);
    auto& dialog = Open();
    struct Case {
        const char* name;
        size_t chest;
        bool shown, effect, lock, tick;
    };
    const Case cases[] = {
        {"opened", 0, false, false, false, true},
        {"current", 1, true, true, false, false},
        {"locked", 2, true, false, true, false},
        {"a place no chest fills", 3, false, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Shown(dialog.availableChests.at(c.chest)), c.shown);
        EXPECT_EQ(Shown(dialog.chestNumberParticles.at(c.chest)), c.effect);
        EXPECT_EQ(Shown(dialog.chestLocks.at(c.chest)), c.lock);
        EXPECT_EQ(Shown(dialog.chestCheckmark.at(c.chest)), c.tick);
    }
    auto& current = *dialog.availableChests[1];
    EXPECT_TRUE(Shown(current.particleParents));
    EXPECT_EQ(current.chestImage->sprite, current.chestSprites[1]);
    EXPECT_EQ(current.shineParticle->startColor, current.shineColors[1]);
    auto& locked = *dialog.availableChests[2];
    EXPECT_FALSE(Shown(locked.particleParents));
    ASSERT_TRUE(locked.crcItem);
    // Prizes are picked by stage, counted from 1: stage 2 takes the second number, 80 from
    // 70/80/90 here and 50 from 40/50/60 for the current chest below.
    EXPECT_EQ(locked.crcItem->virtualCurrency.Amount, 80) << "the stage's prize";
    EXPECT_EQ(dialog.currentChestCRC, 50);
    EXPECT_EQ(dialog.progressChest->crcItem->virtualCurrency.Amount, 50);
}

// Keys outside the range 0 to 5 are brought to its nearest end, so 9 shows as 5 and -3 as 0. The
// claim opens at exactly 5 and replaces the progress section.
TEST_F(CashRewardChest, KeysAreHeldWithinTheChestsNeed) {
    // Chest 1 needs 5 keys.
    struct Case {
        const char* name;
        int32_t keys;
        int32_t shown;
        bool claim;
    };
    const Case cases[] = {
        {"more than needed", 9, 5, true},
        {"just enough", 5, 5, true},
        {"one fewer", 4, 4, false},
        {"negative", -3, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Player(1, 0, 1);
        // The keys are changed in a copy handed straight to Setup. This allows values such as -3
        // without sending them through the server.
        auto state = *world.nakama->PalyerCashRewardData;
        state.Keys = c.keys;
        auto& dialog = world.driver.OpenDialog<Popup_CashRewardChest>();
        dialog.Setup(1, state, *world.nakama->cRRewardConfig->QuestChests, {}, {});
        world.driver.Step(0.3);
        EXPECT_EQ(dialog.progressText->text, CashRewardText::Fraction(5, c.shown));
        EXPECT_FLOAT_EQ(dialog.progressSlider->Value(), static_cast<float>(c.shown));
        EXPECT_EQ(Shown(dialog.completedChestSection), c.claim);
        EXPECT_EQ(Shown(dialog.progressChestSection), !c.claim);
        EXPECT_EQ(dialog.claimButton->Interactable(), c.claim);
        dialog.Close();
        world.driver.Frames(2);
    }
}

// Of 6 keys the chest takes 5, and the one left shows as 1 of the 8 that chest 2 needs. The checks
// run in two stages: while the prize is on show, and again after 1.5 seconds when the dialog has
// moved on.
TEST_F(CashRewardChest, AnAcceptedClaimPlaysThePrizeSendsItsAnalyticsAndMovesOn) {
    Player(1, 6, 1);  // chest 1 needs 5 keys and pays 40 at stage 1
    auto& dialog = Open();
    // Tells whether the dialog still exists after the long step, before the plain reference is
    // read again.
    WeakRef<Popup_CashRewardChest> alive(&dialog);
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    // Waits only until the prize appears, because it is hidden again by the time of the later
    // checks.
    ASSERT_TRUE(world.RunUntil([&] { return Shown(dialog.completedChestCRC); }));
    EXPECT_EQ(world.tournament.PlayerOf(world.me).claimedChests, 2);
    EXPECT_EQ(dialog.completedChestCRCCount->text, CashRewardText::Times(40));
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(DesignsStartingWith("CRT:ChestUnlock:Stage1:ChestNumber1"), 1u);
    EXPECT_EQ(DesignsStartingWith("CRT:CRC:Stage1:ChestNumber1:Chest"), 1u);
    const auto resources = world.platform.Sent(GameAnalyticsStandin::kService, "resource");
    ASSERT_EQ(resources.size(), 1u);
    EXPECT_EQ(resources[0].fields["amount"], 40);
    world.driver.Step(1.5);
    ASSERT_TRUE(alive);
    EXPECT_FALSE(Shown(dialog.completedChestCRC));
    EXPECT_EQ(dialog.chestNumber, 2);
    EXPECT_EQ(dialog.progressText->text, CashRewardText::Fraction(8, 1)) << "the key left over counts toward chest 2";
    EXPECT_TRUE(Shown(dialog.chestCheckmark[1]));
    EXPECT_TRUE(Shown(dialog.availableChests[2]));
}

TEST_F(CashRewardChest, ARefusedClaimShowsAMessageAndTheSameChest) {
    Player(1, 6, 1);
    auto& dialog = Open();
    // Another device has spent the keys since: the server refuses.
    auto spent = world.tournament.PlayerOf(world.me);
    // Only the keys on the server change; the dialog keeps the 6 it was opened with and so still
    // offers the claim.
    spent.keys = 0;
    world.tournament.SetPlayer(world.me, spent);
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    // Waits for both the end of the claim and the message, so the checks do not run halfway
    // through the refusal.
    ASSERT_TRUE(world.RunUntil([&] { return !dialog.IsClaiming() && world.driver.Coordinator().PopupIsUp<Popup_Message>(); }));
    // The same time after which an accepted claim has moved on, so a dialog that wrongly advanced
    // would show it here.
    world.driver.Step(1.5);
    EXPECT_FALSE(Shown(dialog.completedChestCRC));
    EXPECT_EQ(DesignsStartingWith("CRT:ChestUnlock"), 0u);
    EXPECT_EQ(DesignsStartingWith("CRT:CRC"), 0u);
    EXPECT_TRUE(world.platform.Sent(GameAnalyticsStandin::kService, "resource").empty());
    EXPECT_EQ(dialog.chestNumber, 1);
    EXPECT_FALSE(dialog.loadingAnimation->IsShown()) << "the overlay is hidden after a refusal too";
    EXPECT_TRUE(dialog.claimButton->Interactable()) << "the held state still has the keys: another try";
}

// The server's count goes from 4 to 5, but there is no chest with index 5, so the dialog's number
// stays at 4.
TEST_F(CashRewardChest, AfterTheLastChestTheDialogStaysOnIt) {
    Player(3, 20, 4);  // the last chest of the last stage
    auto& dialog = Open();
    ASSERT_TRUE(world.driver.Tap("ClaimButton"));
    ASSERT_TRUE(world.RunUntil([&] { return world.tournament.PlayerOf(world.me).claimedChests == 5; }));
    world.driver.Step(2);
    EXPECT_EQ(dialog.chestNumber, 4);
    EXPECT_TRUE(Shown(dialog.progressChestSection)) << "no keys left for another claim";
}

TEST_F(CashRewardChest, CountdownsBegunAtOrBelowZeroCloseTheirDialogAtOnce) {
    Player(1, 0, 0);
    world.tournament.SetQuestRefreshTime("2020-01-01T00:00:00Z");
    // A second login, because the one inside Player() loaded the state before the refresh time was
    // set to a past date.
    world.Login();
    {
        auto dialog = OpenWeak();
        world.driver.Frames(2);
        // The dialog may be gone or only closing, and both count as closed. The empty reference is
        // tested first so that it is never read through.
        EXPECT_TRUE(!dialog || dialog->IsCloseCalled) << "the chest dialog";
    }
    for (int64_t start : {int64_t{0}, int64_t{-5}}) {
        SCOPED_TRACE(start);
        auto notice = WeakRef(&world.driver.OpenDialog<Popup_CashRewardUpcoming>());
        notice->Setup(start);  // closes at once: the reference is not read after this
        world.driver.Frames(2);
        EXPECT_TRUE(!notice || notice->IsCloseCalled) << "the upcoming notice";
    }
}

TEST_F(CashRewardChest, TheUpcomingNoticeCountsDownAndClosesAtTheStart) {
    Player(1, 0, 0);
    auto notice = WeakRef(&world.driver.OpenDialog<Popup_CashRewardUpcoming>());
    notice->Setup(3);
    world.driver.Frames(1);
    EXPECT_EQ(notice->timerText->text, CashRewardText::Countdown(3));
    world.driver.Step(1.2);
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->timerText->text, CashRewardText::Countdown(2));
    EXPECT_FALSE(notice->IsCloseCalled);
    world.driver.Step(2.5);
    EXPECT_TRUE(!notice || notice->IsCloseCalled);
}

}  // namespace
