// The sticker and quick-chat pickers on a fixture catalogue: which entries they list and how,
// what a tap on each does by wallet, and the close action that gives the board its input back.
#include <gtest/gtest.h>

#include "economy/InventoryContentController.h"
#include "economy/Popup_DynamicShopOffer.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/settings/PlayerPrefsData.h"
#include "home/Panel_Main.h"
#include "match/Popup_ChooseChat.h"
#include "match/Popup_ChooseSticker.h"
#include "tests/match/result/PickerWorld.h"

namespace {

// Both callbacks write to one log, so a test can check their order as well as how often each ran.
struct Calls {
    std::vector<std::string> log;  // "chat:<name>" and "close", in order
};

template <typename Picker>
Picker& Open(PickerWorld& world, Calls& calls, bool inGame = true) {
    // This flag decides where a purchase the wallet cannot cover leads: in a game an offer opens
    // over the picker, outside one the player is taken to the shop.
    world.driver.Coordinator().IsPanelGameUp = inGame;
    auto& picker = world.driver.OpenDialog<Picker>();
    // A chosen entry is logged as "pick:" and its name, for chat and stickers alike. The lambdas
    // hold `calls` by reference, so it must still exist whenever the picker runs them.
    picker.SetupOnlineGame([&calls](const std::string& name) { calls.log.push_back("pick:" + name); },
                           [&calls] { calls.log.push_back("close"); });
    world.driver.Frames(3);
    return picker;
}

// Throws on a missing or destroyed entry, so the test fails with the entry's name rather than on a
// null reference.
PickerItemPresenter& Entry(CosmeticPicker& picker, const std::map<std::string, WeakRef<PickerItemPresenter>>& list,
                             const std::string& name) {
    (void)picker;
    auto found = list.find(name);
    if (found == list.end() || !found->second) throw std::runtime_error("no entry " + name);
    return *found->second.Get();
}

// Compares each entry's state with the fixture's data: owned ones open, the others locked, and a
// price only where a store entry exists.
TEST(PickersTest, ListTheSetsOwnedEntriesOpenAndTheOthersLockedWithTheirPrice) {
    PickerWorld world;
    Calls calls;
    auto& chat = Open<Popup_ChooseChat>(world, calls);
    const auto& entries = chat.chatItemPresenterDictionary;
    // The catalogue's phrases in its order, less the one the build does not carry.
    std::vector<std::string> names;
    // The dictionary is a std::map, so the names come out alphabetically: clock leads although the
    // fixture adds it last.
    for (const auto& [name, entry] : entries) names.push_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"cosmetic_chat_clock", "cosmetic_chat_default", "cosmetic_chat_heart", "cosmetic_chat_thumb"}));
    // The log line is part of the rule: an owned phrase that the build lacks is left out, but not
    // silently.
    EXPECT_TRUE(world.console.Contains("InventoryItem.key = cosmetic_chat_missing , InventoryItem.value = cosmetic_chat_missing is not valid !"));

    struct Case {
        const char* name;
        CosmeticAssetState state;
        bool storeItem;
        bool lockShown;
        std::string price;  // empty: no price shown
    };
    // heart and thumb have store entries, priced 50 and 300 and shown in Persian digits. clock has
    // none, so it is locked with no price even though it is marked free.
    for (const Case& c : std::vector<Case>{{"cosmetic_chat_default", CosmeticAssetState::UnLocked, false, false, ""},
                                           {"cosmetic_chat_heart", CosmeticAssetState::Locked, true, true, "۵۰"},
                                           {"cosmetic_chat_thumb", CosmeticAssetState::Locked, true, true, "۳۰۰"},
                                           {"cosmetic_chat_clock", CosmeticAssetState::Locked, false, true, ""}}) {
        SCOPED_TRACE(c.name);
        auto& entry = Entry(chat, entries, c.name);
        EXPECT_EQ(entry.cosmeticState, c.state);
        EXPECT_EQ(entry.storeItem != nullptr, c.storeItem);
        EXPECT_EQ(entry.lockGameObject->ActiveSelf(), c.lockShown);
        EXPECT_EQ(entry.priceGameObject->ActiveSelf(), !c.price.empty());
        if (!c.price.empty()) {
            EXPECT_EQ(entry.priceText->text, c.price);
        }
        // The background follows the lock: the entry's own lock colour when locked, plain white
        // when open.
        EXPECT_EQ(entry.backgroundImage->color, c.lockShown ? entry.lockColor : Color(1, 1, 1, 1));
    }
}

TEST(PickersTest, StickersNotSoldAreLockedWithoutPriceAndOfferOnlyOnesAreLeftOut) {
    PickerWorld world;
    Calls calls;
    auto& stickers = Open<Popup_ChooseSticker>(world, calls);
    const auto& entries = stickers.stickerItemPresenterDictionary;
    // The fixture has four stickers, and the offer-only one is the one that drops out.
    EXPECT_EQ(entries.size(), 3u);
    EXPECT_FALSE(entries.contains("cosmetic_sticker_sad"));
    auto& notSold = Entry(stickers, entries, "cosmetic_sticker_wow");
    EXPECT_EQ(notSold.cosmeticState, CosmeticAssetState::Locked);
    // There is no price to show because this sticker has no entry in the store's inventory
    // category.
    EXPECT_EQ(notSold.storeItem, nullptr);
    EXPECT_FALSE(notSold.priceGameObject->ActiveSelf());
    // The preview is a still copy of the sticker under the entry.
    EXPECT_EQ(Entry(stickers, entries, "cosmetic_sticker_default").GetGameObject().GetComponentsInChildren<Image>(true).size() > 1, true);

    // Tapping the unsellable sticker only logs: nothing opens.
    stickers.OnStickerItemButton(notSold.inventoryItem);
    EXPECT_TRUE(world.console.Contains("locked , inventoryItem : cosmetic_sticker_wow"));
    EXPECT_FALSE(world.driver.Coordinator().PopupIsUp<Popup_ShopInventoryItem>());
    EXPECT_TRUE(calls.log.empty());
}

// Runs the same check for both pickers, each in a world of its own, so neither starts with the
// other's calls or dialogs.
TEST(PickersTest, AnOwnedEntrySendsItsNameThenClosesOnce) {
    for (bool sticker : {false, true}) {
        SCOPED_TRACE(sticker ? "sticker" : "chat");
        PickerWorld world;
        Calls calls;
        CosmeticPicker* picker = nullptr;
        std::string owned;
        if (sticker) {
            auto& p = Open<Popup_ChooseSticker>(world, calls);
            // The sticker goes straight to the handler, while the chat case goes through the
            // entry's button, which also checks that the button is wired to the handler.
            p.OnStickerItemButton(Entry(p, p.stickerItemPresenterDictionary, "cosmetic_sticker_default").inventoryItem);
            picker = &p;
            owned = "cosmetic_sticker_default";
        } else {
            auto& p = Open<Popup_ChooseChat>(world, calls);
            // Through the entry's own button, as the player taps it.
            Entry(p, p.chatItemPresenterDictionary, "cosmetic_chat_default").button->onClick.Invoke();
            picker = &p;
            owned = "cosmetic_chat_default";
        }
        (void)picker;
        world.driver.Frames(2);
        // Comparing the whole log catches a wrong order as well as a second close, which could
        // come from both the pick and the dialog's own closing.
        EXPECT_EQ(calls.log, (std::vector<std::string>{"pick:" + owned, "close"}));
        EXPECT_EQ(world.driver.Coordinator().PopupIsUp<Popup_ChooseChat>(), false);
        EXPECT_EQ(world.driver.Coordinator().PopupIsUp<Popup_ChooseSticker>(), false);
    }
}

// Taps a locked entry with different wallets and checks which dialog ends up on top. A wallet that
// covers the price leads to the buy dialog, one that falls short leads to a pack offer, and an
// entry without a price opens nothing.
TEST(PickersTest, ALockedEntryLeadsToItsPurchaseByWallet) {
    struct Case {
        const char* name;
        const char* item;
        int32_t coins, gems;
        bool inGame;
        const char* opens;         // the dialog on top afterwards ("" none)
        const char* offeredPack;   // the pack offered, when the offer opens
        const char* title = "";    // the buy dialog's: the phrase's Persian name
    };
    // heart costs 50 gems: exactly 50 buys it, while 49 brings the offer of gem_1 with 60, and the
    // 5000 coins do not help. thumb costs 300 coins: with 299, coin_1 gives only 200 and coin_2
    // gives 1000, so coin_3 with 500 is the closest that covers the price.
    const std::vector<Case> cases{
        {"gems: exactly the price", "cosmetic_chat_heart", 0, 50, true, "Popup_ShopInventoryItem", "", "دوستت دارم"},
        {"gems: one short, in a game", "cosmetic_chat_heart", 5000, 49, true, "Popup_DynamicShopOffer", "gem_1"},
        {"coins: enough", "cosmetic_chat_thumb", 300, 0, true, "Popup_ShopInventoryItem", "", "آفرین"},
        {"coins: short, the closest pack above the price", "cosmetic_chat_thumb", 299, 500, true, "Popup_DynamicShopOffer",
         "coin_3"},
        {"free but not owned: no store entry", "cosmetic_chat_clock", 0, 0, true, "Popup_ChooseChat", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PickerWorld world;
        // Replaces the fixture's full wallet, which would cover the price of everything on sale.
        world.SetWallet(c.coins, c.gems);
        Calls calls;
        auto& chat = Open<Popup_ChooseChat>(world, calls, c.inGame);
        auto& entry = Entry(chat, chat.chatItemPresenterDictionary, c.item);
        chat.OnChatItemButton(entry.inventoryItem);
        world.driver.Frames(2);
        // For the free phrase nothing opens, so the picker itself is still the top dialog and the
        // pointer is not null there either.
        auto* top = world.driver.Coordinator().currentPopup();
        ASSERT_NE(top, nullptr);
        const std::string opens = c.opens;
        EXPECT_TRUE((opens == "Popup_ShopInventoryItem" && dynamic_cast<Popup_ShopInventoryItem*>(top)) ||
                    (opens == "Popup_DynamicShopOffer" && dynamic_cast<Popup_DynamicShopOffer*>(top)) ||
                    (opens == "Popup_ChooseChat" && dynamic_cast<Popup_ChooseChat*>(top)));
        // The picker stays under what opened, and nothing was sent.
        EXPECT_TRUE(world.driver.Coordinator().PopupIsUp<Popup_ChooseChat>());
        EXPECT_TRUE(calls.log.empty());
        EXPECT_TRUE(world.console.Contains(std::string("locked , inventoryItem : ") + c.item));
        if (auto* buy = dynamic_cast<Popup_ShopInventoryItem*>(top)) {
            // The phrase's preview, its Persian name the title.
            auto* preview = dynamic_cast<InventoryContentController*>(buy->inventoryContentController.Get());
            ASSERT_NE(preview, nullptr);
            EXPECT_TRUE(preview->chatContent->ActiveSelf());
            EXPECT_EQ(preview->origin, InventoryContentOrigin::Popup_ShopInventoryItem);
            EXPECT_EQ(buy->titleText->text, c.title);
            // The dialog must hold the same objects as the entry, not equal copies.
            EXPECT_EQ(buy->inventoryItem, entry.inventoryItem);
            EXPECT_EQ(buy->storeItem, entry.storeItem);
            // A bought cosmetic shows open at once; the dialog stays.
            ASSERT_TRUE(buy->succeededAction);
            // Runs the success step directly, with no real purchase, to see that the entry behind
            // the dialog is unlocked. The assertion before it keeps an unset action from being
            // called.
            buy->succeededAction();
            EXPECT_EQ(entry.cosmeticState, CosmeticAssetState::UnLocked);
            EXPECT_FALSE(entry.lockGameObject->ActiveSelf());
        }
        if (auto* offer = dynamic_cast<Popup_DynamicShopOffer*>(top)) {
            ASSERT_NE(offer->storeItem, nullptr);
            EXPECT_EQ(offer->storeItem->ItemName, c.offeredPack);
        }
        // Being short of money during a game must not take the player away to the main screen.
        EXPECT_FALSE(world.driver.Coordinator().PanelIsUp<Panel_Main>());
    }
}

// The same shortage as in a game, but from a direct chat: 10 gems against a price of 80. Here the
// dialogs make way for the shop tab.
TEST(PickersTest, FromAChatTooFewGemsLeaveForTheShopWithoutTheCloseAction) {
    PickerWorld world;
    PlayerPrefsData::SetHasSeenEnterEmail(true);  // the main screen it lands on opens no suggestion
    world.SetWallet(0, 10);
    Calls calls;
    auto& stickers = world.driver.OpenDialog<Popup_ChooseSticker>();
    // Set after the dialog opens but before the tap, which is when the shortage is handled.
    world.driver.Coordinator().IsPanelGameUp = false;
    // A direct chat passes no close action, so the picker has to close without one.
    stickers.SetupDirectChat([&calls](const std::string& name) { calls.log.push_back("pick:" + name); }, nullptr);
    world.driver.Frames(3);
    stickers.OnStickerItemButton(Entry(stickers, stickers.stickerItemPresenterDictionary, "cosmetic_sticker_love").inventoryItem);
    world.driver.Frames(5);
    // Zero means that the picker has gone too, not just that no offer was opened over it.
    EXPECT_EQ(world.driver.Coordinator().PopupStackCount(), 0);
    auto [up, main] = world.driver.Coordinator().GetIfPanelIsUp<Panel_Main>(1);
    ASSERT_TRUE(up);
    EXPECT_EQ(main->CurrentTab(), Panel_Main::kShopTab);
    EXPECT_TRUE(calls.log.empty());
}

// Covers two cases with nothing to offer: a picker whose set has no items, and a price that no
// pack can cover.
TEST(PickersTest, AnEmptySetStillRunsTheCloseActionOnceAndNoPackLeavesANote) {
    PickerWorld world;
    // Only the set is changed and the item type stays Chat, so the empty list shows that entries
    // are chosen by set.
    for (auto& [name, item] : world.nakama->inventoryItemDictionary) item->ItemSet = "avatar";
    Calls calls;
    auto& chat = Open<Popup_ChooseChat>(world, calls);
    EXPECT_TRUE(chat.chatItemPresenterDictionary.empty());
    chat.Close();
    // The second call must do nothing; the log below would otherwise hold "close" twice.
    chat.Close();
    EXPECT_EQ(calls.log, (std::vector<std::string>{"close"}));

    // A price above every pack of its currency: the player is told, no empty offer opens.
    PickerWorld poor;
    poor.SetWallet(0, 0);
    // Replaces the fixture's price of 80 before the picker opens, so the entry is built with the
    // new one. The only gem pack gives 60, far below 5000.
    poor.nakama->economyDictionary[EconomyCategoryType::Inventory].Set(
        "cosmetic_sticker_love", PickerWorld::Priced("cosmetic_sticker_love", CurrencyType::Gem, 5000));
    Calls more;
    auto& stickers = Open<Popup_ChooseSticker>(poor, more);
    stickers.OnStickerItemButton(Entry(stickers, stickers.stickerItemPresenterDictionary, "cosmetic_sticker_love").inventoryItem);
    poor.driver.Frames(2);
    EXPECT_FALSE(poor.driver.Coordinator().PopupIsUp<Popup_DynamicShopOffer>());
    EXPECT_TRUE(poor.console.Contains("no pack of the currency covers 5000"));
}

}  // namespace
