// The cosmetic dialog and the cosmetic card against the local game server: the buttons for each
// state and relation, a purchase the wallet cannot cover, an accepted purchase with its analytics,
// an equip the server refuses, the ways to the granting dialogs, one close, and the card's look
// after a purchase and after a failed one.
#include <gtest/gtest.h>

#include "economy/CosmeticItemPresenter.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/Popup.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/BuyButtonController.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tests/economy/CosmeticsWorld.h"

namespace {

using S = CosmeticAssetState;

// Stands in for a granting dialog of a later feature, under its catalogue key.
class GrantingDialogStandIn final : public Popup {};

// Logs in once per test and counts how often the dialog runs each of the three actions it is
// given. The counters are never reset within a test, so a check after several dialogs sees the sum
// over all of them.
struct CosmeticDialog : CosmeticsWorld {
    CosmeticDialog() { Login(); }

    // Opens the dialog and hands it the item, its store entry, the claimed state and the three
    // counting actions. Without withEntry the entry is null, which stands for a cosmetic that is
    // not sold. The half second lets the opening finish before a test taps or reads anything.
    Popup_ShopInventoryItem& Open(const std::string& name, S state, bool withEntry = true) {
        auto& dialog = driver.OpenDialog<Popup_ShopInventoryItem>(true);
        dialog.Setup(Item(name), withEntry ? Entry(name) : nullptr, state, [this] { ++succeeded; }, [this] { ++failed; },
                     [this] { ++refreshed; });
        driver.Step(0.5);
        return dialog;
    }
    // A part that is not there counts as hidden, so a test can ask about a button without checking
    // the pointer first.
    static bool Shown(const Component* part) { return part && part->GetGameObject().ActiveSelf(); }
    // Puts an empty dialog under the given key. Both keys can share one class, because Dialogs()
    // reports the key a dialog was opened by and not its type.
    void RegisterStandIn(const char* key) {
        driver.Catalogue().RegisterTemplate(key, [](GameObject& root) {
            detail::BuildScreenRoot(root);
            detail::BuildDialogRoot(root, root.AddComponent<GrantingDialogStandIn>());
        });
    }
    // Counts the purchase requests that reached the server by looking for the rpc's name in the
    // recorded bodies. The count covers everything since the last ClearCalls().
    size_t BuyCalls() {
        size_t calls = 0;
        for (const auto& call : local.Server().Calls()) {
            if (call.kind == "rpc" && call.body.find("economy_buy_item") != std::string::npos) ++calls;
        }
        return calls;
    }

    int succeeded = 0, failed = 0, refreshed = 0;
};

TEST_F(CosmeticDialog, TheButtonsFollowTheGivenStateTheOwnedListAndThePurchaseState) {
    struct Case {
        const char* name;
        const char* item;
        S state;
        bool buy, select;
        int price;
    };
    // The state passed in does not settle the buttons alone. The love sticker is given as UnLocked
    // but is not in the owned list, so it gets the buy button with its price of 500; the sad one
    // is not owned either but has no price, so the select button appears, leading to its source.
    // The price column is read only in rows that expect a buy button.
    const std::vector<Case> cases{
        {"owned, to equip", "cosmetic_avatar_default", S::UnLocked, false, true, 0},
        {"owned and equipped", "cosmetic_avatar_default", S::Selected, false, false, 0},
        {"owned sticker", "cosmetic_sticker_default", S::UnLockedNotSelectable, false, false, 0},
        {"given as owned but not owned, sold", "cosmetic_sticker_love", S::UnLocked, true, false, 500},
        {"locked and sold", "cosmetic_avatar_opponent_boy", S::Locked, true, false, 30},
        {"locked, earned on the path", "cosmetic_sticker_wow", S::Locked, false, true, 0},
        {"given as owned but not owned, offer only", "cosmetic_sticker_sad", S::UnLocked, false, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& dialog = Open(c.item, c.state);
        EXPECT_EQ(Shown(dialog.buyButtonController.Get()), c.buy);
        EXPECT_EQ(Shown(dialog.selectButton.Get()), c.select);
        if (c.buy) {
            EXPECT_TRUE(dialog.buyButtonController->BuyButton()->Interactable());
            EXPECT_EQ(dialog.buyButtonController->priceText->text, GameExtensions::ToFixFarsi(std::to_string(c.price)));
        }
        EXPECT_FALSE(dialog.titleText->text.empty());
        EXPECT_FALSE(dialog.rarityText->text.empty());
        // The dialog has to be gone before the next row opens its own, or the rows would stack up
        // on each other.
        driver.Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(CosmeticDialog, WithoutAStoreEntryTheBuyButtonShowsNoPriceAndStaysDisabled) {
    auto& dialog = Open("cosmetic_sticker_love", S::Locked, false);
    ASSERT_TRUE(Shown(dialog.buyButtonController.Get()));
    EXPECT_FALSE(dialog.buyButtonController->BuyButton()->Interactable());
    EXPECT_EQ(dialog.buyButtonController->priceText->text, "ناموجود") << "not for sale";
    EXPECT_TRUE(console.Contains("has no store entry"));
    // Called directly, since the disabled button would not pass a tap on. The action itself must
    // stop without an entry: no request goes out and the dialog stays.
    dialog.BuyAction();
    driver.Step(0.5);
    EXPECT_EQ(BuyCalls(), 0u);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
}

TEST_F(CosmeticDialog, ABuyTheWalletCannotCoverClosesWithTheFailureActionAndNoCall) {
    nakama->Wallet->Coins = 10;
    auto& dialog = Open("cosmetic_sticker_love", S::Locked);
    // Clears what login and opening sent, so the zero below speaks for the buy alone.
    local.Server().ClearCalls();
    dialog.BuyAction();
    driver.Step(0.5);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(succeeded, 0);
    EXPECT_EQ(BuyCalls(), 0u);
    EXPECT_TRUE(Dialogs().empty());
}

TEST_F(CosmeticDialog, AnAcceptedBuySendsItsAnalyticsThenRunsTheSuccessActionAndCloses) {
    Open("cosmetic_sticker_love", S::Locked);
    ASSERT_TRUE(driver.Tap("BuyButton"));
    ASSERT_TRUE(RunUntil([&] { return succeeded == 1; }));
    driver.Step(0.5);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(failed, 0);
    // The success action runs before the owned list has come back from the server, so this needs a
    // wait of its own.
    ASSERT_TRUE(RunUntil([&] { return Owns("cosmetic_sticker_love"); })) << "the owned list is read again";

    std::vector<MemoryOutbox::Entry> resources;
    for (const auto& sent : platform.Sent("gameanalytics", "resource")) {
        // Other resource events may be in the outbox; only the purchase's pair counts. The coins
        // leave first as a sink of 500, then the cosmetic arrives as a source of 1.
        if (sent.fields["item_type"] == "PurchaseCosmetic") resources.push_back(sent);
    }
    ASSERT_EQ(resources.size(), 2u);
    EXPECT_EQ(resources[0].fields["flow"], "sink");
    EXPECT_EQ(resources[0].fields["amount"], 500);
    EXPECT_EQ(resources[1].fields["flow"], "source");
    EXPECT_EQ(resources[1].fields["item_id"], "cosmetic_sticker_love");
    EXPECT_EQ(resources[1].fields["amount"], 1);
    const auto level = std::to_string(nakama->selfNakamaUserData->Level);
    // The id joins kind, rarity, item and the player's level with colons, and it must be the last
    // design event sent.
    EXPECT_EQ(platform.DesignIds().back(), "Cosmetic Purchase:sticker:Rare:cosmetic_sticker_love:" + level);
}

TEST_F(CosmeticDialog, AnEquipTheServerRefusesKeepsTheDialogOpenAndUsable) {
    // Owned in the client's copy only: the server refuses to equip it.
    nakama->ownedInventoryItemList.push_back("cosmetic_avatar_opponent_boy");
    auto& dialog = Open("cosmetic_avatar_opponent_boy", S::UnLocked);
    ASSERT_TRUE(Shown(dialog.selectButton.Get()));
    ASSERT_TRUE(driver.Tap("SelectButton"));
    // A refusal changes nothing on screen that could be waited for, so the logged answer marks the
    // moment the reply has arrived.
    ASSERT_TRUE(RunUntil([&] { return console.Contains("SelectAction : false"); }));
    driver.Frames(2);
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
    EXPECT_EQ(refreshed, 0);

    // An owned one is equipped: the grid is told, and the dialog closes.
    auto& owned = Open("cosmetic_avatar_default", S::UnLocked);
    owned.SelectAction();
    ASSERT_TRUE(RunUntil([&] { return refreshed == 1; }));
    driver.Step(0.5);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
}

TEST_F(CosmeticDialog, TheSourceButtonLeadsToTheGrantingDialogOrOnlyPlaysItsSound) {
    // The build holds both granting dialogs now: the way is open.
    auto& open = Open("cosmetic_chat_thumb", S::Locked);
    EXPECT_TRUE(open.selectButton->Interactable());
    driver.Coordinator().CloseAllPopup();
    driver.Frames(2);

    RegisterStandIn("Popup_Referral");
    RegisterStandIn("Popup_Progression");
    Open("cosmetic_chat_thumb", S::Locked);
    ASSERT_TRUE(driver.Tap("SelectButton"));
    driver.Step(0.5);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_Referral"});
    driver.Coordinator().CloseAllPopup();
    driver.Frames(2);

    Open("cosmetic_sticker_wow", S::Locked);
    ASSERT_TRUE(driver.Tap("SelectButton"));
    driver.Step(0.5);
    EXPECT_TRUE(Dialogs().empty()) << "the path waits a second";
    // The two steps add up to 1.1 seconds, just past the one-second wait, while the first alone,
    // at 0.5, stays short of it.
    driver.Step(0.6);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_Progression"});
    driver.Coordinator().CloseAllPopup();
    driver.Frames(2);

    // An offer-only cosmetic names no dialog the client opens.
    auto& offer = Open("cosmetic_sticker_sad", S::Locked);
    ASSERT_TRUE(offer.selectButton->Interactable());
    ASSERT_TRUE(driver.Tap("SelectButton"));
    // Longer than the one-second wait of the path, so a dialog opened late would be seen as well.
    driver.Step(1.5);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
}

TEST_F(CosmeticDialog, ACallThatFailsLeavesTheDialogUsableWithTheConnectionMessage) {
    // Makes the rpc itself fail, unlike the refused equip above, where the server answers and says
    // no. Both calls get it, since the buy and the equip must recover in the same way.
    const auto fail = [](const TestRpcCall&) { return TestRpcReply::Fail("internal error"); };
    local.Server().OnRpc("economy_buy_item", fail);
    local.Server().OnRpc("inventory_set_current_cosmetic", fail);
    struct Case {
        const char* name;
        const char* item;
        S state;
        const char* button;
    };
    for (const auto& c : {Case{"buy", "cosmetic_sticker_love", S::Locked, "BuyButton"},
                          Case{"equip", "cosmetic_avatar_default", S::UnLocked, "SelectButton"}}) {
        SCOPED_TRACE(c.name);
        auto& dialog = Open(c.item, c.state);
        ASSERT_TRUE(driver.Tap(c.button));
        // The message starts out empty, so its first text marks the end of the failed call.
        ASSERT_TRUE(RunUntil([&] { return !dialog.messageText->text.empty(); }));
        EXPECT_EQ(dialog.messageText->text, Popup_ShopInventoryItem::kConnectionMessage);
        EXPECT_FALSE(dialog.loadingAnimation->IsShown());
        EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
        // Counters can't go below zero, so a sum of zero proves that none of the three actions
        // ran, in this row or the one before.
        EXPECT_EQ(succeeded + failed + refreshed, 0);
        driver.Coordinator().CloseAllPopup();
        driver.Frames(2);
    }
}

TEST_F(CosmeticDialog, ASecondCloseDoesNothing) {
    Open("cosmetic_avatar_default", S::Selected);
    auto& top = Open("cosmetic_sticker_love", S::Locked);
    top.Close();
    // The first close is still under way here. If the second one acted too, it could take the
    // dialog underneath, and the list below would be empty.
    top.Close();
    driver.Step(0.5);
    EXPECT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
}

// Adds the grid card to the dialog fixture, because a card opens that same dialog and reacts to
// its outcome. It records the two requests a card makes of its surroundings: to open the shop and
// to refresh one kind of cosmetic.
struct CosmeticCard : CosmeticDialog {
    // Builds a card from its catalogue template straight onto the stage. Setup is started without
    // waiting for it, so the 0.3 seconds of frames give it time to finish before the card is read.
    CosmeticItemPresenter& Card(const std::string& name, S state, bool withEntry = true) {
        auto* object = driver.Catalogue().Instantiate("CosmeticItemPresenter", &driver.Stage());
        auto* card = object->GetComponent<CosmeticItemPresenter>();
        FireAndForget(card->Setup(Item(name), withEntry ? Entry(name) : nullptr, state, [this] { ++shopOpened; },
                                  [this](InventoryItemType kind) { refreshedKinds.push_back(kind); }));
        driver.Step(0.3);
        return *card;
    }
    int shopOpened = 0;
    std::vector<InventoryItemType> refreshedKinds;
};

TEST_F(CosmeticCard, EachStateHasItsLook) {
    struct Case {
        const char* name;
        const char* item;
        S state;
        bool price, show, mark;
    };
    // Exactly one of price, show button and mark is visible in each row. The card differs from the
    // dialog for an owned sticker: it keeps its show button, where the dialog has no button at
    // all.
    const std::vector<Case> cases{
        {"locked and sold", "cosmetic_sticker_love", S::Locked, true, false, false},
        {"locked, earned", "cosmetic_sticker_wow", S::Locked, false, true, false},
        {"owned", "cosmetic_avatar_default", S::UnLocked, false, true, false},
        {"equipped", "cosmetic_avatar_default", S::Selected, false, false, true},
        {"owned sticker", "cosmetic_sticker_default", S::UnLockedNotSelectable, false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto& card = Card(c.item, c.state);
        EXPECT_EQ(Shown(card.buyButtonController.Get()), c.price);
        EXPECT_EQ(card.showButton->GetGameObject().ActiveSelf(), c.show);
        EXPECT_EQ(card.selectedMark->ActiveSelf(), c.mark);
        EXPECT_EQ(card.cosmeticState, c.state);
        EXPECT_FALSE(card.titleText->text.empty());
        card.GetGameObject().Destroy();
    }
}

TEST_F(CosmeticCard, ARarityTheGameDoesNotKnowTakesTheStandardLook) {
    // Works on a copy, so the odd rarity does not leak into the item that Item() hands out.
    auto odd = std::make_shared<InventoryItem>(*Item("cosmetic_sticker_love"));
    odd->RarityType = static_cast<InventoryRarityType>(7);
    auto& card = Card("cosmetic_sticker_love", S::Locked);
    // Sets up the same card a second time, now with no store entry and empty actions, so the look
    // must be replaced completely. Rarity 7 then falls back to the Standard text and the first
    // colour.
    FireAndForget(card.Setup(odd, nullptr, S::Locked, {}, {}));
    driver.Step(0.3);
    EXPECT_EQ(card.rarityText->text, GameExtensions::ToFixFarsi(GameExtensions::ToStringFarsi(InventoryRarityType::Standard)));
    EXPECT_EQ(card.rarityText->color, card.rarityColors[0]);
    EXPECT_TRUE(console.Contains("rarity 7 is unknown"));
}

TEST_F(CosmeticCard, APurchaseShowsTheUnLockedLookAtOnceAndAFailedOneOpensTheShop) {
    auto& card = Card("cosmetic_sticker_love", S::Locked);
    card.OpenPopupShopAvatarItem();
    driver.Step(0.5);
    ASSERT_EQ(Dialogs(), std::vector<std::string>{"Popup_ShopInventoryItem"});
    ASSERT_TRUE(driver.Tap("BuyButton"));
    // The refresh request arrives only after the server has accepted the purchase, so it serves as
    // the signal that the card may be checked.
    ASSERT_TRUE(RunUntil([&] { return !refreshedKinds.empty(); }));
    EXPECT_EQ(card.cosmeticState, S::UnLocked);
    EXPECT_TRUE(card.showButton->GetGameObject().ActiveSelf());
    // Only the bought item's own kind is asked for, and only once.
    EXPECT_EQ(refreshedKinds, std::vector<InventoryItemType>{InventoryItemType::Sticker});

    // Short of gems: every dialog closes and the shop is asked for.
    nakama->Wallet->Gems = 0;
    // An extra dialog below the card's own. With two open, an empty list after the failed purchase
    // shows that every dialog was closed and not just the top one.
    driver.OpenDialog<Popup_ShopInventoryItem>(true);
    auto& poor = Card("cosmetic_avatar_opponent_boy", S::Locked);
    poor.OpenPopupShopAvatarItem();
    driver.Step(0.5);
    ASSERT_EQ(Dialogs().size(), 2u);
    // The wallet is checked on the client, so no server reply has to be awaited and a fixed half
    // second is enough.
    ASSERT_TRUE(driver.Tap("BuyButton"));
    driver.Step(0.5);
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_EQ(shopOpened, 1);
}

}  // namespace
