// The free-rewards dialog and its home button against the test server on the virtual clock:
// the order and places of the cards, each card's look, the entries that open other dialogs, and
// when the button glows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "economy/AdCountdown.h"
#include "economy/Popup_AdGem.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/Ui.h"
#include "luckywheel/FreeDailyRewardButton.h"
#include "luckywheel/FreeDailyRewardOneTimeItemPresenter.h"
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"
#include "luckywheel/LuckyWheelButton.h"
#include "luckywheel/Popup_FreeDailyReward.h"
#include "rewards/PoorPeopleButton.h"
#include "rewards/Popup_DailyLoginReward.h"
#include "tests/luckywheel/LuckyWheelWorld.h"

namespace {

using Look = FreeDailyRewardTimeBasedItemPresenter::Look;
using Type = FreeDailyRewardType;

// Opens the free-rewards dialog in a simulated world and reads its cards back from the dialog's
// two maps: one-time entries and time-based cards, both keyed by type. A test first sets what is
// due, through the facade's times, the player's level or a stored claim, then opens the dialog and
// lets the clock run until the cards settle. Due times are written as offsets from `Now()`, so a
// negative offset means due already. The last test builds the home button alone, from the same
// facade state.
int64_t Now() { return DateTime::UtcNow().ToUnixSeconds(); }

struct HubTest : LuckyWheelWorld {
    explicit HubTest(LuckyWheelServerOptions options = {}) : LuckyWheelWorld(std::move(options)) {
        // The daily coins start an hour away, so they are not due unless a test moves this time
        // into the past.
        nakama->DailyRewardNextTimeUnix = Now() + 3600;
    }
    Popup_FreeDailyReward& Open() {
        auto& dialog = driver.OpenDialog<Popup_FreeDailyReward>();
        dialog.Setup();
        return dialog;
    }
    static FreeDailyRewardTimeBasedItemPresenter& Card(Popup_FreeDailyReward& dialog, Type type) {
        return *dialog.freeDailyRewardTimeBasedItemPresenter.at(type);
    }
    // For looks that come with a later tick or answer: the clock runs until the card has the look,
    // and false means it never came within the limit.
    bool Settled(Popup_FreeDailyReward& dialog, Type type, Look look) {
        return RunUntil([&] { return Card(dialog, type).look == look; });
    }
};

}  // namespace

TEST(FreeDailyRewardSceneTest, TheReferralEntryComesAtOnceAndTheOthersAFrameApartInTheirPlaces) {
    HubTest world;
    auto& dialog = world.driver.OpenDialog<Popup_FreeDailyReward>();
    dialog.Setup();
    EXPECT_EQ(dialog.freeDailyRewardOneTimeItemPresenter.size(), 1u);
    EXPECT_TRUE(dialog.freeDailyRewardOneTimeItemPresenter.count(Type::Reffered));
    EXPECT_EQ(dialog.freeDailyRewardTimeBasedItemPresenter.size(), 3u) << "the top row at once";
    // One frame at a time, because the middle count exists for a single frame: 1 entry after
    // `Setup`, 2 after this frame, 3 after the next.
    world.driver.Frames(1);
    EXPECT_EQ(dialog.freeDailyRewardOneTimeItemPresenter.size(), 2u);
    world.driver.Frames(1);
    ASSERT_EQ(dialog.freeDailyRewardOneTimeItemPresenter.size(), 3u);
    // Places 1, 2 and 5 are not consecutive, so appending in order of creation would not do: the
    // last entry has to be put past other children of its parent.
    for (const auto& [type, position] : std::vector<std::pair<Type, size_t>>{{Type::Reffered, 1}, {Type::GiftCode, 2}, {Type::DailyRewardsPopup, 5}}) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_EQ(dialog.freeDailyRewardOneTimeItemPresenter.at(type)->GetGameObject().SiblingIndex(), position);
    }
    // The map's own order says nothing about the screen, so the row is rebuilt from the children,
    // left to right, by matching each child's address with a card's object. Children that are no
    // card are passed over.
    std::vector<Type> row;
    for (size_t i = 0; i < dialog.timeBasedRow->ChildCount(); ++i) {
        for (const auto& [type, card] : dialog.freeDailyRewardTimeBasedItemPresenter) {
            if (card && &card->GetGameObject() == dialog.timeBasedRow->GetChild(i)) row.push_back(type);
        }
    }
    EXPECT_EQ(row, (std::vector<Type>{Type::Luckywheel, Type::Daily, Type::Adgem}));
}

TEST(FreeDailyRewardSceneTest, EntriesWhoseDialogsTheGameLacksAreLockedAndTheDailyLoginOpens) {
    HubTest world;
    auto& dialog = world.Open();
    world.Settle();
    const auto& entries = dialog.freeDailyRewardOneTimeItemPresenter;
    // The expected value is taken from the catalogue, so the test holds whether or not a dialog's
    // template is registered: missing means locked, present means open.
    EXPECT_EQ(entries.at(Type::Reffered)->IsLocked(), !world.driver.Catalogue().HasTemplate(Popup_FreeDailyReward::kReferralDialog));
    EXPECT_EQ(entries.at(Type::GiftCode)->IsLocked(), !world.driver.Catalogue().HasTemplate(Popup_FreeDailyReward::kGiftCodeDialog));
    ASSERT_FALSE(entries.at(Type::DailyRewardsPopup)->IsLocked());
    ASSERT_TRUE(world.TapIn(*entries.at(Type::DailyRewardsPopup), "GoButton"));
    world.Settle();
    EXPECT_TRUE(world.Up<Popup_DailyLoginReward>());
    EXPECT_TRUE(world.Up<Popup_FreeDailyReward>()) << "opened over the free rewards";
}

TEST(FreeDailyRewardSceneTest, TheWheelCardByLevelAndFreeSpin) {
    struct Case {
        const char* name;
        int level;
        std::optional<int64_t> claimedAgo;
        Look look;
    };
    // The level is judged before the spin: at level 3 the card is locked although the spin was
    // never used. From level 4 the free spin decides, and a claim 3600 seconds old is still inside
    // the cool-down.
    const std::vector<Case> cases = {
        {"level 3", 3, std::nullopt, Look::Locked},
        {"level 4, never spun", 4, std::nullopt, Look::Ready},
        {"level 5, spun an hour ago", 5, 3600, Look::Waiting},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The level is fixed when the world is built and a claim stays in its server, so each case
        // gets its own world.
        HubTest world({.level = c.level});
        if (c.claimedAgo) world.ClaimedAgo(*c.claimedAgo);
        auto& dialog = world.Open();
        world.Settle();
        auto& card = HubTest::Card(dialog, Type::Luckywheel);
        EXPECT_EQ(card.look, c.look);
        // Each comparison works both ways: the message must show when the card is locked and must
        // be hidden in the two other looks. The background and the timer below are checked in the
        // same way.
        EXPECT_EQ(card.messageLuckyWheelText->GetGameObject().ActiveSelf(), c.look == Look::Locked);
        if (c.look == Look::Locked) {
            EXPECT_EQ(card.messageLuckyWheelText->text, GameExtensions::ToFixFarsi(LuckyWheelButton::kLevelMessage));
        }
        EXPECT_EQ(card.BG->sprite, c.look == Look::Ready ? card.activeBG : card.grayBG);
        EXPECT_EQ(card.timertext->GetGameObject().ActiveSelf(), c.look == Look::Waiting);
    }
}

TEST(FreeDailyRewardSceneTest, ACoolDownOfThirtyHoursShowsSixHours) {
    auto config = TestServerLuckyWheel::DefaultConfig();
    // With a claim at this moment the whole 30 hours remain. The card's clock drops full days, so
    // 30 - 24 leaves 06:00:00.
    config["common_lw"]["duration_seconds"] = 30 * 3600;
    HubTest world({.config = config});
    world.ClaimedAgo(0);
    auto& dialog = world.Open();
    ASSERT_TRUE(world.Settled(dialog, Type::Luckywheel, Look::Waiting));
    EXPECT_EQ(HubTest::Card(dialog, Type::Luckywheel).timertext->text, GameExtensions::ToFixFarsi("06:00:00", false, true));
}

TEST(FreeDailyRewardSceneTest, TheDailyCoinCardWaitsFromItsClaimUntilTheAnswer) {
    HubTest world;
    // The daily coins' own button, as the dialog makes it from its key: the claim runs through it.
    if (!world.driver.Catalogue().HasTemplate(Popup_FreeDailyReward::kPoorPeopleButton)) {
        // Registered just when the catalogue has none, so that a button the game brings itself is
        // the one under test.
        world.driver.Catalogue().RegisterTemplate(Popup_FreeDailyReward::kPoorPeopleButton,
                                                  [](GameObject& root) { PoorPeopleButton::Build(Ui(root)); });
    }
    // A minute past due, and set before the dialog opens, so the card comes up ready.
    world.nakama->DailyRewardNextTimeUnix = Now() - 60;
    auto& dialog = world.Open();
    world.Settle();
    auto& card = HubTest::Card(dialog, Type::Daily);
    ASSERT_EQ(card.look, Look::Ready);
    ASSERT_TRUE(world.TapIn(card, "BG"));
    EXPECT_TRUE(world.Up<Popup_AdGem>()) << "the ad dialog in daily-coin mode, as the button's own tap";
    EXPECT_TRUE(world.Up<Popup_FreeDailyReward>()) << "under it, holding the button whose claim follows the ad";
    EXPECT_EQ(card.look, Look::Pending) << "not ready again before the claim's answer";
    // The due time is still in the past here, which would make the card ready again if it went by
    // the time alone. It has to stay pending until the facade's next time changes.
    world.Settle();
    EXPECT_EQ(card.look, Look::Pending);
    world.nakama->DailyRewardNextTimeUnix = Now() + 12 * 3600;  // the claim's answer
    // The card picks the new time up on a later tick, so the look is waited for and not read at
    // once.
    ASSERT_TRUE(world.Settled(dialog, Type::Daily, Look::Waiting));
    EXPECT_TRUE(card.timertext->GetGameObject().ActiveSelf());
}

TEST(FreeDailyRewardSceneTest, WithoutItsClaimingButtonTheDueDailyCoinCardIsLocked) {
    HubTest world;
    // The case is about a catalogue without the button, so there is nothing to test where one is
    // registered.
    if (world.driver.Catalogue().HasTemplate(Popup_FreeDailyReward::kPoorPeopleButton)) GTEST_SKIP() << "the game holds the button";
    world.nakama->DailyRewardNextTimeUnix = Now() - 60;
    auto& dialog = world.Open();
    world.Settle();
    auto& card = HubTest::Card(dialog, Type::Daily);
    // The same due time, a minute ago, makes the card ready in the test above. The missing
    // template alone turns it into a locked one.
    EXPECT_EQ(card.look, Look::Locked);
    // The tap itself must land, otherwise the missing ad dialog below would prove nothing about
    // the card.
    ASSERT_TRUE(world.TapIn(card, "BG"));
    world.Settle();
    EXPECT_FALSE(world.Up<Popup_AdGem>()) << "no dead tap, and nothing half done";
}

TEST(FreeDailyRewardSceneTest, TheHomeButtonGlowsForFreeGemsOrFreeCoinsNotForTheWheelAlone) {
    struct Case {
        const char* name;
        bool gemsDue;
        bool coinsDue;
        bool glows;
    };
    const std::vector<Case> cases = {
        {"free gems", true, false, true},
        {"free coins", false, true, true},
        {"only the wheel", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HubTest world;  // never spun: the wheel is due in every case
        // The claim of a minute ago goes into both the facade and the ad server, so that an answer
        // from the server cannot make the gems due again. `kStartMs` is in milliseconds, hence the
        // division.
        if (!c.gemsDue) world.nakama->ADClaimedTimeUnix = LuckyWheelServer::kStartMs / 1000 - 60;
        if (!c.gemsDue) world.ads.SetClaimedAt(world.me, LuckyWheelServer::kStartMs / 1000 - 60);
        world.nakama->DailyRewardNextTimeUnix = Now() + (c.coinsDue ? -60 : 3600);
        auto& button = FreeDailyRewardButton::Build(Ui(world.driver.Stage()));
        // For a glowing case this waits for the glow. For the dark case it may be met at once, so
        // the settling that follows gives the button time to light up wrongly before the final
        // check.
        world.RunUntil([&] { return button.animator->GetBool("Active") == c.glows; }, 4000);
        world.Settle(100);
        EXPECT_EQ(button.animator->GetBool("Active"), c.glows);
        // The glow is the one thing that varies; the button's face shows in all three cases.
        EXPECT_TRUE(button.face->ActiveSelf());
    }
}
