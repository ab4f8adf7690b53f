// The inventory tab and its grids against the local game server: opening on a kind selects its
// inner tab and sub-tab and ends with that kind's cards only, None changes no tab, the cosmetic
// tab's overlay stays half a second after its fill, the layouts by kind, and a refresh after an
// equip.
#include <gtest/gtest.h>

#include "economy/CosmeticItemPresenter.h"
#include "economy/InventoryPage.h"
#include "economy/InventorySectionUI.h"
#include "economy/InventoryTabController.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"
#include "tests/economy/CosmeticsWorld.h"

namespace {

using T = InventoryItemType;
using S = CosmeticAssetState;

// The page and its two controllers belong to the scene; these are plain pointers to them and stay
// null if the template lacks the component.
struct InventoryTab : CosmeticsWorld {
    InventoryTab() {
        // The order counts: log in, wear the default avatar, read the profile back, and only then
        // open the page, whose first fill shows what the profile says.
        Login();
        // The default avatar worn; the other kinds as the server left them.
        EXPECT_TRUE(Await(nakama->SetInventoryCurrentItem(Item("cosmetic_avatar_default"))));
        (void)Await(nakama->GetSelfNakamaUserData());
        auto* object = driver.Catalogue().Instantiate(InventoryPage::kTemplateKey, &driver.Stage());
        page = object->GetComponent<InventoryPage>();
        profile = object->GetComponentInChildren<ProfileInventoryController>(true);
        cosmetic = object->GetComponentInChildren<CosmeticInventoryController>(true);
        // Lets the fill that starts on opening finish, so each test begins with the avatar cards
        // in place.
        driver.Step(1.0);
    }
    // The grid's cards by key, with their states once set up.
    static std::map<std::string, S> Cards(const InventorySectionUI& grid) {
        std::map<std::string, S> cards;
        for (const auto& [key, card] : grid.instantiatedCosmeticItem) {
            // A key may be held without a card, so null pointers are skipped instead of being read
            // for a state.
            if (card) cards[key] = card->cosmeticState;
        }
        return cards;
    }
    // The cards under the grid's content, destroyed ones gone.
    static size_t CardObjects(const InventorySectionUI& grid) {
        // Counts objects in the scene and not keys in the map: a second card for the same key
        // would be invisible in the map but shows up here.
        return grid.gridContent->GetComponentsInChildren<CosmeticItemPresenter>(true).size();
    }

    InventoryPage* page = nullptr;
    ProfileInventoryController* profile = nullptr;
    CosmeticInventoryController* cosmetic = nullptr;
};

TEST_F(InventoryTab, OpeningOnAKindSelectsItsTabsAndEndsWithThatKindsCardsOnly) {
    ASSERT_TRUE(page && profile && cosmetic);
    // No tab has been switched yet, so these cards come from the page's own opening on avatars.
    EXPECT_EQ(Cards(*profile->inventorySectionUI),
              (std::map<std::string, S>{{"cosmetic_avatar_default", S::Selected}, {"cosmetic_avatar_opponent_boy", S::Locked}}));

    // Chat: the cosmetic tab's own fill, its bar's fill and the switch overlap on one grid.
    page->SwitchTabs(T::Chat);
    // Checked before any frame is run: the tabs change within the call, and only the cards need
    // time. Inner tab 0 is the profile side and 1 the cosmetic side.
    EXPECT_EQ(page->innerTabManager->CurrentIndex(), 1);
    EXPECT_EQ(page->cosmeticTabManager->CurrentIndex(), 4);
    driver.Step(1.5);
    auto& grid = *cosmetic->inventorySectionUI;
    EXPECT_EQ(Cards(grid), (std::map<std::string, S>{{"cosmetic_chat_default", S::UnLockedNotSelectable},
                                                     {"cosmetic_chat_heart", S::Locked},
                                                     {"cosmetic_chat_thumb", S::Locked},
                                                     {"cosmetic_chat_clock", S::Locked}}));
    // Four keys and four objects together show that the overlapping fills left no duplicates.
    EXPECT_EQ(CardObjects(grid), 4u);
    EXPECT_TRUE(grid.gridContent->ActiveSelf());
    EXPECT_EQ(grid.instantiatedCosmeticItem.at("cosmetic_chat_heart")->storeItem, Entry("cosmetic_chat_heart"));

    page->SwitchTabs(T::Logo);
    EXPECT_EQ(page->innerTabManager->CurrentIndex(), 0);
    EXPECT_EQ(page->profileTabManager->CurrentIndex(), 3);
    driver.Step(1.0);
    EXPECT_EQ(Cards(*profile->inventorySectionUI), (std::map<std::string, S>{{"cosmetic_logo_default", S::Selected}}));
    EXPECT_TRUE(console.Contains("ProfileInventoryController OnTabSwitch = Logo"));

    page->SwitchTabs(T::None);
    // The same indices as after Logo, so None has neither moved a tab nor left the page's overlay
    // up.
    EXPECT_EQ(page->innerTabManager->CurrentIndex(), 0);
    EXPECT_EQ(page->profileTabManager->CurrentIndex(), 3);
    EXPECT_FALSE(page->loadingAnimation->IsShown());
}

TEST_F(InventoryTab, OnlyACosmeticSwitchKeepsItsOverlayHalfASecondAfterTheFill) {
    page->SwitchTabs(T::Sticker);
    // Long enough for the fill to end and shorter than the half second that the overlay is held
    // afterwards.
    driver.Step(0.3);
    EXPECT_EQ(CardObjects(*cosmetic->inventorySectionUI), 4u) << "the fill has ended";
    EXPECT_TRUE(cosmetic->loadingAnimation->IsShown());
    // Now 0.7 seconds after the switch. With a hold of 0.5, the overlay is gone only if the fill
    // ended within about the first 0.2.
    driver.Step(0.4);
    EXPECT_FALSE(cosmetic->loadingAnimation->IsShown());

    page->SwitchTabs(T::Frame);
    driver.Step(0.2);
    EXPECT_EQ(CardObjects(*profile->inventorySectionUI), 1u);
    // At 0.2 seconds a half-second hold could not have run out, so the profile side must hide its
    // overlay as soon as its fill ends.
    EXPECT_FALSE(profile->loadingAnimation->IsShown());
}

TEST_F(InventoryTab, BoardsTakeTheTwoColumnLayoutAndTheOtherKindsThree) {
    page->SwitchTabs(T::Board);
    driver.Step(1.0);
    auto& grid = *cosmetic->inventorySectionUI;
    EXPECT_EQ(grid.gridLayout->constraintCount, 2);
    EXPECT_EQ(grid.gridLayout->cellSize, grid.twoColumnLayout.cellSize);
    // Custom spacing is on at this point, so the gap is the grid's own value and not one checked
    // against the two-column layout.
    EXPECT_EQ(grid.gridLayout->spacing, (Vector2{25, 25}));
    // The same grid goes from boards to badges, so the count and the cell size have to be set back
    // and not only set once.
    page->SwitchTabs(T::Badge);
    driver.Step(1.0);
    EXPECT_EQ(grid.gridLayout->constraintCount, 3);
    EXPECT_EQ(grid.gridLayout->cellSize, grid.threeColumnLayout.cellSize);

    // With the switch off, the spacing comes from the chosen layout instead.
    grid.useCustomSpacing = false;
    grid.ResetGridLayout(T::Line);
    EXPECT_EQ(grid.gridLayout->spacing, grid.threeColumnLayout.spacing);
    // The spacing already has this value from the call before, so the check shows that None does
    // not disturb it.
    grid.ResetGridLayout(T::None);
    EXPECT_EQ(grid.gridLayout->spacing, grid.threeColumnLayout.spacing);
}

TEST_F(InventoryTab, AnEquipRefillsTheGridFromTheServersProfile) {
    auto& grid = *profile->inventorySectionUI;
    // Bought before it is worn, so that the refill finds the item both owned and equipped.
    ASSERT_TRUE(Await(nakama->BuyStoreItem(EconomyCategoryType::Inventory, "cosmetic_avatar_opponent_boy")).success);
    ASSERT_TRUE(Await(nakama->SetInventoryCurrentItem(Item("cosmetic_avatar_opponent_boy"))));
    // The test does not read the profile again after the equip, unlike the constructor; the
    // refresh has to fetch it to learn of the change.
    grid.RefreshInventory(T::Avatar);
    // No frame has run since the call, so the old cards leave the map at once and their states
    // cannot be mistaken for new ones.
    EXPECT_TRUE(grid.instantiatedCosmeticItem.empty()) << "cleared at once";
    // The request takes an unknown number of frames, so the wait is for the log line; the second
    // after it leaves time for the cards to be set up.
    ASSERT_TRUE(RunUntil([&] { return console.Contains("after RefreshInventory nakamaManager.ownedInventoryItemList"); }));
    driver.Step(1.0);
    // The states move together: the default avatar stays owned but drops to UnLocked as the new
    // one becomes Selected.
    EXPECT_EQ(Cards(grid), (std::map<std::string, S>{{"cosmetic_avatar_default", S::UnLocked},
                                                     {"cosmetic_avatar_opponent_boy", S::Selected}}));
}

TEST_F(InventoryTab, ASecondFillWithoutAClearMakesNoDuplicateAndAFailedSwitchHidesItsOverlay) {
    auto& grid = *profile->inventorySectionUI;
    // Avatars are already in the grid from opening, and false asks for no clearing, so this fill
    // meets keys that have cards. The task is started without waiting, and the step below drives
    // it.
    FireAndForget(grid.SetupInventorySection(T::Avatar, false));
    driver.Step(0.5);
    EXPECT_EQ(CardObjects(grid), 2u);

    // A sub-tab without a kind ends its switch with the error, the overlay hidden.
    profile->profileInventoryItemTypes[2] = T::None;
    // The slot for this sub-tab was just overwritten, so the switch reads None as its kind and
    // fails after it has started.
    profile->InnerTabSwitch(2);
    driver.Step(0.5);
    EXPECT_TRUE(console.Contains("InventoryItemType is None so Invalid!"));
    // The overlay has to come down on the error path too, or the tab would stay covered.
    EXPECT_FALSE(profile->loadingAnimation->IsShown());
    // The two avatar cards are gone as well: the grid is cleared even though no new fill follows.
    EXPECT_TRUE(grid.instantiatedCosmeticItem.empty());
}

}  // namespace
