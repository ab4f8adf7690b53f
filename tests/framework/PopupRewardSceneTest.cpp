// The reward reveal as a player meets it: taps on the dialog, time on the virtual clock, the
// balance read off the coin and gem cards.
#include <gtest/gtest.h>

#include "engine/ui/LayoutGroup.h"
#include "framework/assets/AssetLoader.h"
#include "framework/rewards/ChestItemPresenter.h"
#include "framework/rewards/ChestItems.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/rewards/RewardItem.h"
#include "framework/rewards/RewardItemPresenters.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "tests/support/SceneDriver.h"

namespace {

using State = Popup_Reward::StateChest;

// Sets up the services the reward dialog reads from and opens it with a counting close action. The
// starting wallet of 5000 coins and 300 gems is what the expected balances below are worked out
// from.
class PopupRewardSceneTest : public ::testing::Test {
protected:
    PopupRewardSceneTest() {
        // Comes before the registrations, and the asset loader is made before the cosmetic loader
        // that takes it. The driver is a member, so its catalogue is ready by the time this body
        // runs.
        ServiceLocator::Init();
        nakama = std::make_shared<NakamaManager>();
        nakama->Wallet->Coins = 5000;
        nakama->Wallet->Gems = 300;
        ServiceLocator::Register(nakama);
        auto assets = std::make_shared<AssetLoader>();
        ServiceLocator::Register(assets);
        auto data = driver.Catalogue().LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
        ServiceLocator::Register(std::make_shared<CosmeticLoader>(assets, data));
    }
    // Runs before the members are destroyed, so the locator is emptied while the driver and its
    // scene still exist.
    ~PopupRewardSceneTest() override { ServiceLocator::Clear(); }

    // walletUpdated tells the dialog whether the wallet already includes the rewards, which
    // decides where the balance count starts.
    Popup_Reward& Open(std::vector<VirtualCurrency> rewards, bool walletUpdated = false) {
        auto& dialog = driver.OpenDialog<Popup_Reward>();
        dialog.Setup(std::move(rewards), [this] { ++closeActions; }, walletUpdated);
        return dialog;
    }
    bool Up() { return driver.Coordinator().PopupIsUp<Popup_Reward>(); }
    bool Tap() { return driver.Tap("Backdrop"); }
    ChestItemPresenter* Card(Popup_Reward& dialog) { return dialog.currentRewardItem.Get(); }
    // Counts only children that carry the presenter, by adding the true or false of each test as 1
    // or 0. Other children of the grid are passed over.
    size_t GridItems(Popup_Reward& dialog) {
        size_t count = 0;
        auto& grid = *dialog.contentBottom.Get();
        for (size_t i = 0; i < grid.ChildCount(); ++i) count += grid.GetChild(i)->GetComponent<RewardItemPresenters>() != nullptr;
        return count;
    }
    // The balances a card shows, frame by frame, until it has finished.
    std::vector<long long> WatchBalance(ChestItemPresenter& card) {
        std::vector<long long> seen;
        for (int frame = 0; frame < 600 && !card.finished; ++frame) {
            driver.Frames(1);
            if (auto shown = card.ShownBalance(); shown && (seen.empty() || seen.back() != *shown)) seen.push_back(*shown);
        }
        return seen;
    }

    SceneDriver driver{SceneDriver::Options{.render = false}};
    std::shared_ptr<NakamaManager> nakama;
    int closeActions = 0;
};

TEST_F(PopupRewardSceneTest, NRewardsTakeNTapsAndOneMoreToCloseAndTheFirstTwoSecondsTakeNone) {
    auto& dialog = Open({{CurrencyType::Coin, 100}, {CurrencyType::Gem, 5}, {CurrencyType::XP, 40}});
    driver.Step(1);
    // One second in, the taps still land on the backdrop, so Tap succeeds, but the dialog ignores
    // them.
    ASSERT_TRUE(Tap());
    ASSERT_TRUE(Tap());
    EXPECT_EQ(dialog.CurrentState, State::None);
    EXPECT_EQ(dialog.rewardSpawnCount, 0u) << "taps in the first two seconds do nothing";

    driver.Step(1.1);  // the timer deals the first card by itself
    EXPECT_EQ(dialog.rewardSpawnCount, 1u);
    // Three rewards less the one just dealt leaves two, shown in Persian digits.
    EXPECT_EQ(dialog.chestItems->countRewardText->text, "۲");
    int taps = 0;
    // With three rewards, the first tap deals the second card, the second deals the third, and the
    // third turns to the grid. The limit of 10 ends the loop if that state is not reached.
    while (dialog.CurrentState != State::FinishAnimation && taps < 10) {
        driver.Step(3);  // every card plays to its end
        ASSERT_TRUE(Card(dialog) && Card(dialog)->finished);
        ASSERT_TRUE(Tap());
        ++taps;
    }
    EXPECT_EQ(taps, 3);
    // Gives the grid time to fill, as its items do not all appear at the tap.
    driver.Step(1);
    EXPECT_EQ(GridItems(dialog), 3u);
    EXPECT_EQ(Card(dialog), nullptr) << "the last card makes way for the grid";
    EXPECT_EQ(closeActions, 0) << "the close action waits for the dialog to close";
    EXPECT_FALSE(dialog.chestItems->cardLabel->ActiveSelf());

    ASSERT_TRUE(Tap());
    EXPECT_EQ(closeActions, 1);
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(PopupRewardSceneTest, ATapOnAPlayingCardOnlySkipsItAndOneRewardUsesTheOneRewardChest) {
    auto& dialog = Open({{CurrencyType::Avatar, std::string("cosmetic_avatar_opponent_boy")}});
    // Just past the two-second mark, so the card has been dealt but has had no time to finish.
    driver.Step(2.05);
    auto* chest = dialog.chestItems.Get();
    ASSERT_NE(chest, nullptr);
    EXPECT_TRUE(chest->oneReward);
    driver.Frames(1);
    EXPECT_EQ(chest->animatorChest->CurrentStateName(), "OpenChestOneReward");
    ASSERT_NE(Card(dialog), nullptr);
    EXPECT_FALSE(Card(dialog)->finished);

    ASSERT_TRUE(Tap());  // skips
    // The tap ends the card at once and does nothing more: the grid is still empty, and it takes
    // another tap to fill it.
    EXPECT_TRUE(Card(dialog)->finished);
    EXPECT_EQ(dialog.CurrentState, State::StopAnimationCard);
    EXPECT_EQ(GridItems(dialog), 0u);
    driver.Frames(3);
    EXPECT_EQ(Card(dialog)->packageNameText->text, "آواتار پسر حریف") << "a skipped card still shows its reward";

    ASSERT_TRUE(Tap());  // the grid of one
    driver.Step(0.5);
    EXPECT_EQ(GridItems(dialog), 1u);
    ASSERT_TRUE(Tap());
    EXPECT_EQ(closeActions, 1);
}

TEST_F(PopupRewardSceneTest, TheBalanceClimbsInTenthsFromTheBalanceBeforeTheReward) {
    struct Case {
        const char* name;
        bool walletUpdated;
        std::vector<long long> seen;
    };
    // The reward is 1000, so each step is 100. If the wallet's 5000 already includes it, the count
    // runs from 5000 - 1000 = 4000 up to 5000; if not, it runs from 5000 to 6000.
    const Case cases[] = {
        {"wallet holds the reward", true, {4000, 4100, 4200, 4300, 4400, 4500, 4600, 4700, 4800, 4900, 5000}},
        {"wallet without it", false, {5000, 5100, 5200, 5300, 5400, 5500, 5600, 5700, 5800, 5900, 6000}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& dialog = Open({{CurrencyType::Coin, 1000}}, c.walletUpdated);
        driver.Step(2.05);
        ASSERT_NE(Card(dialog), nullptr);
        EXPECT_EQ(WatchBalance(*Card(dialog)), c.seen);
        EXPECT_TRUE(Card(dialog)->finished) << "the count ends by itself";
        EXPECT_EQ(Card(dialog)->countLabel->text, "میزان سکه شما :");
        // Closes this case's dialog and lets it go, so the next case opens its own.
        dialog.Close();
        driver.Frames(2);
    }
}

TEST_F(PopupRewardSceneTest, AZeroOrNegativeCoinRewardEndsItsCountWithoutATap) {
    for (int amount : {0, -50}) {
        SCOPED_TRACE(amount);
        // The amount under test is on the first card, and the coin reward behind it gives the
        // later tap something to deal.
        auto& dialog = Open({{CurrencyType::Gem, amount}, {CurrencyType::Coin, 10}});
        driver.Step(2.05);
        ASSERT_NE(Card(dialog), nullptr);
        const auto seen = WatchBalance(*Card(dialog));
        EXPECT_TRUE(Card(dialog)->finished);
        ASSERT_FALSE(seen.empty());
        // The wallet does not include the reward here, so the count ends at 300 + 0 = 300 or 300 -
        // 50 = 250.
        EXPECT_EQ(seen.back(), 300 + amount);
        // A finished card: the next tap deals the next one.
        ASSERT_TRUE(Tap());
        // Had the card still been playing, the tap would have skipped it and the count would have
        // stayed at 1.
        EXPECT_EQ(dialog.rewardSpawnCount, 2u);
        dialog.Close();
        driver.Frames(2);
    }
}

TEST_F(PopupRewardSceneTest, TheGridTakesItsCellsFromTheRewardCount) {
    struct Case {
        size_t count;
        Vector2 cell;
        Vector2 spacing;
    };
    // The width does not simply shrink as the count grows: four items get 220, five and six get
    // 250.5, and seven and eight go back to 230. The values are exact in binary, so plain equality
    // works below.
    const Case cases[] = {
        {1, {230, 300}, {0, 0}}, {2, {250, 300}, {0, 0}}, {3, {250, 300}, {0, 0}}, {4, {220, 300}, {0, 0}},
        {5, {250.5f, 300}, {0, 0}}, {6, {250.5f, 300}, {0, 0}}, {7, {230, 300}, {0, 0}}, {8, {230, 300}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        auto& dialog = Open(std::vector<VirtualCurrency>(c.count, VirtualCurrency(CurrencyType::XP, 5)));
        // Jumps over the dealing: with every card counted as dealt and the state set by hand, one
        // call of DoBasedState goes on to the grid. Both fields must be set before that call.
        dialog.rewardSpawnCount = c.count;  // every card dealt
        dialog.CurrentState = State::StopAnimationCard;
        dialog.DoBasedState();
        // Allows a tenth of a second for each item and half a second on top. Eight items take 1.3
        // seconds, still short of the two-second timer that deals the first card.
        driver.Step(0.1 * static_cast<double>(c.count) + 0.5);
        EXPECT_EQ(GridItems(dialog), c.count);
        const auto& grid = *dialog.contentBottomGrid.Get();
        EXPECT_EQ(grid.cellSize.x, c.cell.x);
        EXPECT_EQ(grid.cellSize.y, c.cell.y);
        EXPECT_EQ(grid.spacing.x, c.spacing.x);
        EXPECT_FLOAT_EQ(dialog.contentBottom->GetChild(0)->LocalScale().x, 0.7f);
        dialog.Close();
        driver.Frames(2);
    }
}

TEST_F(PopupRewardSceneTest, AnEmptyListGoesStraightToAnEmptyGridAndTheFirstTapCloses) {
    // With nothing to deal, the timer itself moves the dialog to its last state, so no tap is
    // needed before the closing one.
    auto& dialog = Open({});
    driver.Step(2.1);
    EXPECT_EQ(dialog.CurrentState, State::FinishAnimation);
    EXPECT_EQ(GridItems(dialog), 0u);
    ASSERT_TRUE(Tap());
    EXPECT_EQ(closeActions, 1);
    driver.Frames(2);
    EXPECT_FALSE(Up());
}

TEST_F(PopupRewardSceneTest, GridItemsShowTheirKinds) {
    auto& dialog = Open({{CurrencyType::Gem, 25}, {CurrencyType::CRC, 40}, {CurrencyType::Frame, std::string("x")}});
    // The same jump to the grid as in the cell test, here with three rewards.
    dialog.rewardSpawnCount = 3;
    dialog.CurrentState = State::StopAnimationCard;
    dialog.DoBasedState();
    driver.Step(0.6);
    // Finds an item by its child index, which follows the order of the rewards. It expects the
    // grid to be filled already, so the step above has to come first.
    auto item = [&](size_t i) { return dialog.contentBottom->GetChild(i)->GetComponent<RewardItemPresenters>(); };
    EXPECT_EQ(item(0)->packageNameText->text, "الماس");
    EXPECT_EQ(item(0)->amount->text, "x ۲۵");
    EXPECT_TRUE(item(0)->itemBlock->ActiveSelf());
    EXPECT_FALSE(item(1)->itemBlock->ActiveSelf()) << "the tournament currency keeps the template's look";
    EXPECT_EQ(item(2)->packageNameText->text, "قاب") << "a name outside the build shows the kind's first";
    EXPECT_TRUE(item(2)->avatarDefault->ActiveSelf());
}

TEST_F(PopupRewardSceneTest, TheTournamentCardShowsItsCurrencyAndIsRefilledInPlace) {
    // Builds the card straight from its template on the stage, with no dialog around it.
    auto* object = driver.Catalogue().Instantiate(RewardItem::kTemplateKey, &driver.Stage());
    ASSERT_NE(object, nullptr);
    auto& card = *object->GetComponent<RewardItem>();
    card.Setup({CurrencyType::CRC, 40});
    card.SetupReward();
    EXPECT_EQ(card.amount->text, "x ۴۰");
    // The sprite comes from a loader other than the registered one, so the comparison needs both
    // to give the same sprite for a currency.
    EXPECT_EQ(card.icon->sprite, AssetLoader().GetCRC());
    // Only the field changes, without a second Setup. SetupReward must therefore read it afresh
    // and replace both the amount and the icon.
    card.virtualCurrency = {CurrencyType::Gem, 7};
    card.SetupReward();
    EXPECT_EQ(card.amount->text, "x ۷");
    EXPECT_EQ(card.icon->sprite, AssetLoader().GetGem());
    EXPECT_FALSE(card.effects[2]->ActiveSelf());
}

}  // namespace
