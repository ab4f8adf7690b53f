// The shop tab against the local game server's shop list: the cards' cascade on the virtual
// clock, what each card shows and which packs make none, the coming-soon view, and purchases
// through the desktop's store sheet with their messages, the wallet after them and the guard
// against a second payment.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "economy/ShopPage.h"
#include "economy/ShopUiItem.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/ui/GameButton.h"
#include "tests/economy/ShopWorld.h"

namespace {

using Json = nlohmann::ordered_json;

// Wraps the entries as the server's shop list. Their order matters, as the tab gives out its
// cascade turns in it.
Json ShopList(std::vector<Json> entries) { return Json{{"category", "shop"}, {"store_items", std::move(entries)}}; }

// A whole client with a shop of the test's choosing; without a list, ShopWorld decides what is
// sold. It is built as a local variable because each test needs its own list at construction,
// which a fixture made by the framework could not be given.
struct ShopTab : ShopWorld {
    explicit ShopTab(const std::optional<Json>& shop = std::nullopt) : ShopWorld(shop) {}
    // Made inside a test of its own shop list, not run as a fixture.
    void TestBody() override {}

    // Signs in and shows the tab; the cascade starts at once.
    ShopPage& Show(bool signIn = true) {
        // A test that has signed in already, in order to change the list in memory, passes false.
        if (signIn) Login();
        auto* object = driver.Catalogue().Instantiate(ShopPage::kTemplateKey, &driver.Stage());
        page = object->GetComponent<ShopPage>();
        return *page;
    }
    // Needs Show first, as page is null until then. Entries that are empty or carry no card are
    // left out.
    std::vector<ShopUiItem*> Cards() const {
        std::vector<ShopUiItem*> cards;
        for (const auto& bundle : page->spawnedbundles) {
            if (auto* card = bundle ? bundle->GetComponent<ShopUiItem>() : nullptr) cards.push_back(card);
        }
        return cards;
    }
    // Throws for a missing card, which tests also use to prove that a pack has none.
    ShopUiItem& Card(const std::string& product) {
        for (auto* card : Cards()) {
            if (card->shopStoreItem->ItemName == product) return *card;
        }
        throw std::runtime_error("no card of " + product);
    }
    // Buys `product` from its card with the store sheet's `answer`.
    void Buy(const std::string& product, const char* answer) {
        // Runs the button's listeners directly, so a card counts as tapped wherever it lies on the
        // screen.
        Card(product).buyButton->button->onClick.Invoke();
        ASSERT_TRUE(AnswerSheet(answer));
    }

    // Set by Show and not owned here: it dangles once the tab is destroyed.
    ShopPage* page = nullptr;
};

// A card's turn comes 0.1 seconds after the one before, and a coin card waits one second more
// after its turn. The first coin pack is third in the list, so it is due at 2 × 0.1 + 1 = 1.2, and
// the last one at 4 × 0.1 + 1 = 1.4.
TEST(ShopTabSceneTest, GemCardsComeAtOnceAndEachCoinCardASecondAfterItsTurn) {
    ShopTab world(ShopList({ShopEntry("com.vorlane.pemtar.gem1", "30000", "gems", 20),
                            ShopEntry("com.vorlane.pemtar.gem2", "60000", "gems", 40),
                            ShopEntry("com.vorlane.pemtar.coin1", "25000", "coins", 1000),
                            ShopEntry("com.vorlane.pemtar.coin2", "50000", "coins", 2000),
                            ShopEntry("com.vorlane.pemtar.coin3", "75000", "coins", 3000)}));
    auto& page = world.Show();
    const double start = world.driver.Loop().UnscaledTime();
    std::vector<double> made;
    // Runs on past the last expected card at 1.4, so that a surplus one would be seen.
    while (world.driver.Loop().UnscaledTime() - start < 2.0) {
        // Looks before the first frame is run, so a card made while the tab was being shown gets
        // the time 0. Several cards of one frame get the same time.
        for (size_t i = made.size(); i < page.spawnedbundles.size(); ++i) made.push_back(world.driver.Loop().UnscaledTime() - start);
        world.driver.Frames(1);
    }
    const std::vector<double> expected{0, 0.1, 1.2, 1.3, 1.4};
    // Fatal, because the loop below indexes both lists by the length of one.
    ASSERT_EQ(made.size(), expected.size());
    for (size_t i = 0; i < made.size(); ++i) {
        SCOPED_TRACE(i);
        // A card is only noticed between two frames, hence the tolerance.
        EXPECT_NEAR(made[i], expected[i], 0.02);
    }
    // Each in its section, in the list's order, popped in to full size.
    std::vector<std::string> gems, coins;
    for (auto* card : world.Cards()) {
        // The section is told by the card's parent object, not by its name or currency.
        const bool inGems = card->GetGameObject().Parent() == page.gemsContent.Get();
        (inGems ? gems : coins).push_back(card->shopStoreItem->ItemName);
        EXPECT_FLOAT_EQ(card->GetGameObject().LocalScale().x, 1);
    }
    EXPECT_EQ(gems, (std::vector<std::string>{"com.vorlane.pemtar.gem1", "com.vorlane.pemtar.gem2"}));
    EXPECT_EQ(coins, (std::vector<std::string>{"com.vorlane.pemtar.coin1", "com.vorlane.pemtar.coin2",
                                               "com.vorlane.pemtar.coin3"}));
    EXPECT_TRUE(page.gemsContent->ActiveSelf());
    EXPECT_TRUE(page.coinsContent->ActiveSelf());
    EXPECT_TRUE(page.normalView->ActiveSelf());
    EXPECT_FALSE(page.comingSoonView->ActiveSelf());
    // The banners widened in after the tab's entrance.
    EXPECT_FLOAT_EQ(page.gemBanner->LocalScale().x, 1);
    EXPECT_FLOAT_EQ(page.coinBanner->LocalScale().x, 1);
    const auto designs = world.platform.DesignIds();
    // Counted before the tab is shown again below, so this is the one event of the first showing.
    EXPECT_EQ(std::count(designs.begin(), designs.end(), "Shop:Step_1_ShopOpen:ShopPage"), 1);

    // Shown again, and again before its coin cards are due: the cards of the earlier showings go
    // and none of theirs comes late, the list is laid out anew.
    for (int showing = 0; showing < 2; ++showing) {
        page.GetGameObject().SetActive(false);
        page.GetGameObject().SetActive(true);
        // Half a second is after both gem cards but before the first coin card at 1.2, so the
        // second round hides the tab while coin cards are still pending.
        world.driver.Step(0.5);
    }
    world.driver.Step(2.0);
    EXPECT_EQ(world.Cards().size(), 5u);
    // The children are counted as well as the list, because a card dropped from the list but left
    // in its section would show only here.
    EXPECT_EQ(page.gemsContent->ChildCount() + page.coinsContent->ChildCount(), 5u);
}

// Of the eight packs, five get a card. The three others have a cosmetic as reward, an amount of 0
// and a price that is no whole number, and each leaves a line in the console instead.
TEST(ShopTabSceneTest, ACardShowsItsPacksNamePictureAmountAndPriceAndUnshowablePacksAreSkipped) {
    ShopTab world(ShopList({ShopEntry("com.vorlane.pemtar.gem4", "120000", "gems", 80),
                            ShopEntry("com.vorlane.pemtar.coin3", "75000", "coins", 3000),
                            ShopEntry("com.other.pack", "5000", "coins", 100),
                            ShopEntry("", "9000", "gems", 5),
                            ShopEntry("cosmetic-first", "1000", "gems", 1),
                            ShopEntry("zero-amount", "1000", "gems", 0),
                            ShopEntry("half-price", "12.5", "coins", 10),
                            ShopEntry("com.vorlane.pemtar.gem1", "30000", "gems", 20)}));
    // The list has to be in memory before it can be changed, so the login comes ahead of Show.
    world.Login();
    // A cosmetic as the first reward: the server's currencies cannot say it, the list in memory can.
    auto& shop = world.nakama->economyDictionary[EconomyCategoryType::Shop];
    (*shop.Find("cosmetic-first"))->Reward.Currencies.front().CurrencyType = CurrencyType::Sticker;
    // Shown without another login, so the tab works from the list just changed.
    auto& page = world.Show(false);
    // With five cards the last turn is at 0.4, so even a coin card there would be up by 1.4.
    world.driver.Step(2.0);
    (void)page;

    auto assets = ServiceLocator::Find<AssetLoader>();
    // The picture follows the product id and the colour the currency: the pack without an id gives
    // gems and has their colour, yet it shows the general coin picture.
    struct Case {
        const char* name;
        const char* product;
        std::string shown, amount, price;
        ShopCurrencyTypeEnum picture;
        const char* colour;
    };
    const std::vector<Case> cases{
        {"a gem pack", "com.vorlane.pemtar.gem4", "بسته الماس ۴", "۸۰", "۱۲۰,۰۰۰ تومان", ShopCurrencyTypeEnum::Gem_04, "gem"},
        {"a coin pack", "com.vorlane.pemtar.coin3", "بسته سکه ۳", "۳۰۰۰", "۷۵,۰۰۰ تومان", ShopCurrencyTypeEnum::Coin_03, "coin"},
        {"an unknown product", "com.other.pack", "", "۱۰۰", "۵,۰۰۰ تومان", ShopCurrencyTypeEnum::Coin, "coin"},
        {"no product id", "", "خالی", "۵", "۹,۰۰۰ تومان", ShopCurrencyTypeEnum::Coin, "gem"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& card = world.Card(c.product);
        EXPECT_EQ(card.bundleNameText->text, c.shown);
        EXPECT_EQ(card.normalAmountText->text, c.amount);
        EXPECT_EQ(card.buyPriceText->text, c.price);
        EXPECT_EQ(card.bundleImage->sprite, assets->GetShopIconSprite(c.picture));
        EXPECT_EQ(card.normalAmountText->color, Ui::Theme().Colour(c.colour));
        EXPECT_TRUE(card.normalAmountGO->ActiveSelf());
    }
    // The fifth card is the gem1 pack at the end of the list, which shows that the skipped packs
    // before it do not stop the cascade.
    EXPECT_EQ(world.Cards().size(), 5u);
    for (const char* skipped : {"cosmetic-first", "zero-amount", "half-price"}) {
        SCOPED_TRACE(skipped);
        EXPECT_TRUE(world.console.Contains(std::string("ShopPage: the pack ") + skipped + " is not shown"));
        // Card throws when no card carries the product, so the exception is the proof of absence.
        EXPECT_THROW(world.Card(skipped), std::runtime_error);
    }
}

TEST(ShopTabSceneTest, SkippedPacksTakeNoTurnOfTheCascade) {
    ShopTab world(ShopList({ShopEntry("com.vorlane.pemtar.gem1", "30000", "gems", 20),
                            ShopEntry("zero-1", "1000", "gems", 0), ShopEntry("zero-2", "1000", "gems", 0),
                            ShopEntry("bad-price", "free", "gems", 10),
                            ShopEntry("com.vorlane.pemtar.gem2", "60000", "gems", 40)}));
    auto& page = world.Show();
    // One frame brings the first card alone, which shows that the second one still waits for its
    // turn.
    world.driver.Frames(1);
    EXPECT_EQ(page.spawnedbundles.size(), 1u);
    world.driver.Step(0.1);
    EXPECT_EQ(page.spawnedbundles.size(), 2u);  // the next good pack, one turn later
}

// With purchasing off, the tab shows neither cards nor banners, and the two seconds are longer
// than a cascade of the usual list's first cards would need to appear.
TEST(ShopTabSceneTest, WithoutPurchasingOnlyTheComingSoonViewShows) {
    ShopTab world;
    // Must be set before Show, because the tab picks its view and starts its cascade there.
    world.driver.Coordinator().hasPurchase = false;
    auto& page = world.Show();
    world.driver.Step(2.0);
    EXPECT_TRUE(page.comingSoonView->ActiveSelf());
    EXPECT_FALSE(page.normalView->ActiveSelf());
    EXPECT_FALSE(page.gemBanner->ActiveSelf());
    EXPECT_FALSE(page.coinBanner->ActiveSelf());
    EXPECT_TRUE(page.spawnedbundles.empty());
}

// Follows one paid pack from the tap to the wallet: the message, the logged claim, the 40 gems and
// a single crediting on the server.
TEST(ShopTabSceneTest, APaidPackIsCreditedAndTheWalletReadAgainWithATwoSecondMessage) {
    ShopTab world;
    world.Show();
    world.driver.Step(2.0);
    // Read before the purchase, so the check below does not depend on what the account starts
    // with.
    const int32_t before = world.Gems();
    world.Buy("com.vorlane.pemtar.gem2", "PayButton");
    ASSERT_TRUE(world.RunUntil([&] { return world.Message() != nullptr; }));
    EXPECT_EQ(world.MessageTexts(), (std::pair<std::string, std::string>{"خرید", "خرید با موفقیت صورت گرفت!"}));
    EXPECT_TRUE(world.console.Contains(" TO Call rpc to claim rewards of shopStoreItem {\"Active\":true,\"ItemName\":\"com.vorlane.pemtar.gem2\""));
    EXPECT_NEAR(world.MessageSeconds(), 2.0, 0.1);
    // The message does not wait for the wallet to be read again, so the new balance is waited for
    // separately.
    EXPECT_TRUE(world.RunUntil([&] { return world.Gems() == before + 40; }));
    EXPECT_EQ(world.local.Purchases().Credited().size(), 1u);
}

// Cancelling and failing at the store must look the same to the player: same text, same second,
// nothing credited and a button that can be tapped again.
TEST(ShopTabSceneTest, AFailedPurchaseShowsItsOneSecondMessageWhateverTheReason) {
    for (const char* answer : {"CancelButton", "FailButton"}) {
        SCOPED_TRACE(answer);
        // A new world for each answer, so the second round starts with its own server and no
        // message left from the first.
        ShopTab world;
        world.Show();
        world.driver.Step(2.0);
        world.Buy("com.vorlane.pemtar.coin1", answer);
        ASSERT_TRUE(world.RunUntil([&] { return world.Message() != nullptr; }));
        EXPECT_EQ(world.MessageTexts(), (std::pair<std::string, std::string>{"خطا", "خرید ناموفق بود!"}));
        EXPECT_NEAR(world.MessageSeconds(), 1.0, 0.1);
        EXPECT_TRUE(world.local.Purchases().Credited().empty());
        EXPECT_TRUE(world.Card("com.vorlane.pemtar.coin1").buyButton->Interactable());
    }
}

// The guard is per pack. More attempts at the pack being paid for are dropped, while a different
// pack is queued and gets its sheet after the first result.
TEST(ShopTabSceneTest, ASecondTapWhilePayingQueuesNothingAndTheCardShowsItBusyUntilTheResult) {
    ShopTab world;
    world.Show();
    world.driver.Step(2.0);
    auto& card = world.Card("com.vorlane.pemtar.gem1");
    card.buyButton->button->onClick.Invoke();
    card.buyButton->button->onClick.Invoke();
    world.page->TryPurchase(card.shopStoreItem);  // a tap that gets past the card
    EXPECT_FALSE(card.buyButton->Interactable());
    // The purchase being paid is not in the queue, so empty means that both extra attempts were
    // dropped.
    EXPECT_TRUE(world.purchases->purchaseQueue.empty());
    // Another pack may still be bought meanwhile: it waits its turn.
    world.Card("com.vorlane.pemtar.gem2").buyButton->button->onClick.Invoke();
    // One entry, the gem2 pack, waits behind the open sheet.
    EXPECT_EQ(world.purchases->purchaseQueue.size(), 1u);

    ASSERT_TRUE(world.AnswerSheet("PayButton"));
    ASSERT_TRUE(world.RunUntil([&] { return world.Message() != nullptr; }));
    // The result frees this card's button although the queued purchase is still to come.
    EXPECT_TRUE(card.buyButton->Interactable());
    // This is the sheet of the gem2 pack, opened once the first purchase had ended. Cancelling it
    // leaves the crediting of gem1 as the only one.
    ASSERT_TRUE(world.AnswerSheet("CancelButton"));
    // Time for the cancelled purchase to end and for any further one to appear before the final
    // counts.
    world.driver.Step(3.0);
    EXPECT_EQ(world.local.Purchases().Credited().size(), 1u);
    EXPECT_TRUE(world.purchases->purchaseQueue.empty());
}

// The player may leave the shop while the store sheet is open. The payment's result must still be
// told, whether the tab is inactive or destroyed by then.
TEST(ShopTabSceneTest, AResultWhileTheTabIsHiddenOrGoneStillShowsItsMessage) {
    for (bool destroyed : {false, true}) {
        SCOPED_TRACE(destroyed ? "the tab gone" : "the tab hidden");
        ShopTab world;
        world.Show();
        world.driver.Step(2.0);
        // Tapped directly instead of through Buy, which also answers the sheet: here the tab has
        // to go between the tap and the answer.
        world.Card("com.vorlane.pemtar.gem1").buyButton->button->onClick.Invoke();
        auto& tab = world.page->GetGameObject();
        if (destroyed) {
            // From here on page and the cards must not be used, so the checks below look at the
            // message alone.
            Component::Destroy(&tab);
        } else {
            tab.SetActive(false);
        }
        ASSERT_TRUE(world.AnswerSheet("PayButton"));
        ASSERT_TRUE(world.RunUntil([&] { return world.Message() != nullptr; }));
        EXPECT_EQ(world.MessageTexts().second, "خرید با موفقیت صورت گرفت!");
    }
}

}  // namespace
