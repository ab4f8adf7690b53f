// The pack offer against the local game server: its texts as a shop card's, a purchase through
// the desktop's store sheet with its one-second messages and the close after either result, one
// payment however often the buy button is tapped, a result after the player closed it, and the
// special-offer slot that never stays on the screen.
#include <gtest/gtest.h>

#include "economy/Popup_DynamicShopOffer.h"
#include "economy/SpecialOfferButton.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/ui/GameButton.h"
#include "tests/economy/ShopWorld.h"

namespace {

// Every test starts signed in, because Open takes its packs from the shop list that the login
// brings.
struct ShopOffer : ShopWorld {
    ShopOffer() {
        Login();
        driver.Coordinator().IsPanelGameUp = true;
    }
    // Opens the offer for a pack of the signed-in shop and lets half a second pass before the test
    // touches it. An unknown product throws, since a function that returns a reference cannot use
    // a fatal assertion.
    Popup_DynamicShopOffer& Open(const std::string& product) {
        auto* entry = nakama->economyDictionary[EconomyCategoryType::Shop].Find(product);
        if (!entry) throw std::runtime_error("no pack " + product);
        auto& offer = driver.OpenDialog<Popup_DynamicShopOffer>(true);
        offer.Setup(*entry, [this] { actions.push_back("succeeded"); }, [this] { actions.push_back("failed"); });
        driver.Step(0.5);
        return offer;
    }
    // Which of the two callbacks ran, in order. Open does not empty it, so a test that opens
    // several offers clears it itself.
    std::vector<std::string> actions;
};

// Amounts and prices are both in Persian digits, but only the price is grouped: the coin pack
// shows ۵۰۰۰ beside ۱۲۵,۰۰۰ تومان.
TEST_F(ShopOffer, ShowsThePackAsTheShopDoes) {
    auto assets = ServiceLocator::Find<AssetLoader>();
    struct Case {
        const char* name;
        const char* product;
        std::string shown, amount, price;
        ShopCurrencyTypeEnum picture;
    };
    for (const Case& c : std::vector<Case>{
             {"coins", "com.vorlane.pemtar.coin5", "بسته سکه ۵", "۵۰۰۰", "۱۲۵,۰۰۰ تومان", ShopCurrencyTypeEnum::Coin_05},
             {"gems", "com.vorlane.pemtar.gem2", "بسته الماس ۲", "۴۰", "۶۰,۰۰۰ تومان", ShopCurrencyTypeEnum::Gem_02}}) {
        SCOPED_TRACE(c.name);
        auto& offer = Open(c.product);
        EXPECT_EQ(offer.bundleNameText->text, c.shown);
        EXPECT_EQ(offer.amountText->text, c.amount);
        EXPECT_EQ(offer.buyPriceText->text, c.price);
        EXPECT_EQ(offer.bundleImage->sprite, assets->GetShopIconSprite(c.picture));
        // The offer is closed and given two frames to go, so the next round looks at its own
        // dialog.
        offer.Close();
        driver.Frames(2);
    }
}

TEST_F(ShopOffer, EachResultShowsItsOneSecondMessageRunsItsActionAndCloses) {
    struct Case {
        const char* answer;
        std::pair<std::string, std::string> message;
        const char* action;
        // Counted over the whole test, as the server is the same for all rows: the first row pays
        // for 1, and the two failures leave it at 1.
        size_t credited;
    };
    const std::vector<Case> cases{{"PayButton", {"خرید موفق", "از خریدت ممنون هستیم"}, "succeeded", 1},
                                  {"FailButton", {"خطا", "از اتصال اینترنتت مطمئن شو!!"}, "failed", 1},
                                  {"CancelButton", {"خطا", "از اتصال اینترنتت مطمئن شو!!"}, "failed", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer);
        actions.clear();
        // The weak reference can still be asked after the dialog is destroyed, when a plain
        // reference would dangle.
        auto offer = WeakRef(&Open("com.vorlane.pemtar.gem1"));
        ASSERT_TRUE(driver.Tap("BuyButton"));
        ASSERT_TRUE(AnswerSheet(c.answer));
        ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
        EXPECT_EQ(MessageTexts(), c.message);
        // The action has already run, and run once, by the time the message is up.
        EXPECT_EQ(actions, std::vector<std::string>{c.action});
        EXPECT_NEAR(MessageSeconds(), 1.0, 0.1);
        driver.Frames(2);
        EXPECT_FALSE(offer);
        EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_DynamicShopOffer>());
        EXPECT_EQ(local.Purchases().Credited().size(), c.credited);
    }
}

// Two taps and a direct call of TryPurchase, which goes past the button, must together lead to one
// payment.
TEST_F(ShopOffer, TapsWhilePayingMakeOnePurchaseWithTheButtonShownBusy) {
    auto& offer = Open("com.vorlane.pemtar.coin2");
    offer.BuyButton();
    offer.BuyButton();
    offer.TryPurchase(offer.storeItem);
    EXPECT_FALSE(offer.buyButton->Interactable());
    // An empty queue shows that the extra attempts were dropped; had they been queued, a second
    // sheet would open after the first was paid.
    EXPECT_TRUE(purchases->purchaseQueue.empty());
    const int32_t before = nakama->Wallet->Coins;
    ASSERT_TRUE(AnswerSheet("PayButton"));
    ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
    // Leaves time for a second sheet or crediting to turn up before both are ruled out.
    driver.Step(2.0);
    EXPECT_EQ(local.Purchases().Credited().size(), 1u);
    EXPECT_FALSE(driver.Coordinator().PopupIsUp<Popup_StoreSheet>());
    // The wallet may follow later than the message, so the test waits for the 2000 coins of this
    // pack.
    EXPECT_TRUE(RunUntil([&] { return nakama->Wallet->Coins == before + 2000; }));
}

TEST_F(ShopOffer, AResultAfterThePlayerClosedTheOfferShowsItsMessageOnly) {
    auto offer = WeakRef(&Open("com.vorlane.pemtar.gem1"));
    offer->BuyButton();
    // The sheet must be open before the offer closes, so that the purchase is truly under way when
    // its dialog goes.
    ASSERT_TRUE(RunUntil([&] { return driver.Coordinator().PopupIsUp<Popup_StoreSheet>(); }));
    offer->Close();
    driver.Frames(2);
    EXPECT_FALSE(offer);
    ASSERT_TRUE(AnswerSheet("FailButton"));
    ASSERT_TRUE(RunUntil([&] { return Message() != nullptr; }));
    EXPECT_EQ(MessageTexts().second, "از اتصال اینترنتت مطمئن شو!!");
    // Neither callback of a closed offer may run, since what they act on may have gone with it.
    EXPECT_TRUE(actions.empty());
}

// The button is visible for kHideSeconds and then hides itself. This must hold after the build,
// after being activated again and after ReSetupButton, so no path leaves it on the screen.
TEST_F(ShopOffer, TheSpecialOfferButtonNeverStaysVisible) {
    auto& button = SpecialOfferButton::Build(Ui(driver.Stage()));
    auto& object = button.GetGameObject();
    for (const char* when : {"made", "shown again", "set up again"}) {
        SCOPED_TRACE(when);
        // The first round takes the button as Build left it; the later ones wake it from the
        // hidden state of the round before.
        if (std::string(when) != "made") object.SetActive(true);
        if (std::string(when) == "set up again") button.ReSetupButton();
        EXPECT_TRUE(object.ActiveSelf());
        // The small margin carries the clock past the moment of hiding.
        driver.Step(SpecialOfferButton::kHideSeconds + 0.05);
        EXPECT_FALSE(object.ActiveSelf());
        EXPECT_FLOAT_EQ(object.LocalScale().x, 0);
    }
    // Opening the special offer must put up no popup.
    button.OpenSpecialOffer();
    EXPECT_TRUE(driver.Coordinator().popupList().empty());
}

}  // namespace
