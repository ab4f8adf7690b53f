// The cosmetic editor against the local game server: the sections and tabs by kind, the owned-only
// grid, the buy-new text and its single use, the redraw on the profile update and the listener
// that goes with the dialog.
#include <gtest/gtest.h>

#include "economy/InventorySectionUI.h"
#include "economy/Popup_InspectCosmetic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/core/MainScreenPanel.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"
#include "tests/economy/CosmeticsWorld.h"

namespace {

using T = InventoryItemType;

// Opens the cosmetic editor in a scene that draws nothing, after a sign-in to the local server,
// and reads the result from the dialog's own fields. Each test goes through Open with one item
// kind, which also gives the dialog virtual time to settle. From there a test taps a button, calls
// a tab's handler or raises the broker's profile event, then steps the clock again before it
// checks. The profile, owned list and catalogue all come from Login, so no dialog may open before
// it.
struct CosmeticEditor : CosmeticsWorld {
    CosmeticEditor() {
        Login();
        nakama->selfNakamaUserData->DisplayName = "سارا";
    }

    Popup_InspectCosmetic& Open(T kind) {
        auto& dialog = driver.OpenDialog<Popup_InspectCosmetic>(true);
        dialog.Setup(kind);
        // Loading runs on the virtual clock, so without this second the checks would meet a dialog
        // still loading.
        driver.Step(1.0);
        return dialog;
    }
    // Tests compare the whole list, so one card too many fails them as surely as a missing one.
    static std::vector<std::string> Cards(const Popup_InspectCosmetic& dialog) {
        std::vector<std::string> keys;
        for (const auto& [key, card] : dialog.inventorySectionUI->instantiatedCosmeticItem) keys.push_back(key);
        return keys;
    }
    // A missing node counts as hidden, so only a true answer proves that the node exists.
    static bool Shown(const WeakRef<GameObject>& node) { return node && node->ActiveSelf(); }
};

TEST_F(CosmeticEditor, OnABoardOnlyTheCosmeticSectionShowsAndTheButtonOffersANewBoard) {
    auto& dialog = Open(T::Board);
    EXPECT_FALSE(Shown(dialog.profileSection));
    EXPECT_TRUE(Shown(dialog.cosmeticSection));
    // The pen of the kind being edited is hidden while the other pens stay.
    EXPECT_FALSE(Shown(dialog.boardPen));
    EXPECT_TRUE(Shown(dialog.linePen));
    EXPECT_TRUE(Shown(dialog.badgePen));
    EXPECT_EQ(dialog.buyNewItemText->text, GameExtensions::ToFixFarsi(std::string("خرید ") + "بورد" + " جدید"));
    EXPECT_EQ(Cards(dialog), std::vector<std::string>{"cosmetic_board_default"});
    EXPECT_FALSE(dialog.boardText->text.empty());
    EXPECT_FALSE(dialog.loadingAnimation->IsShown());
    EXPECT_TRUE(console.Contains("Popup_InspectCosmetic Board"));
}

TEST_F(CosmeticEditor, OnAProfileKindItsTabIsWhiteTheOthersGreyAndTheGridHoldsOwnedItemsOnly) {
    auto& dialog = Open(T::Frame);
    EXPECT_TRUE(Shown(dialog.profileSection));
    EXPECT_FALSE(Shown(dialog.cosmeticSection));
    const Color grey(Popup_InspectCosmetic::kUnselectedGrey, Popup_InspectCosmetic::kUnselectedGrey,
                     Popup_InspectCosmetic::kUnselectedGrey, 1);
    EXPECT_EQ(dialog.frameSelectionImage->color, Color::White());
    // Index 1 of the "on" sprites belongs to the frame tab.
    EXPECT_EQ(dialog.frameSelectionImage->sprite, dialog.inventortyOnSprites[1]);
    for (const auto* tab : {&dialog.avatarSelectionImage, &dialog.bannerSelectionImage, &dialog.logoSelectionImage}) {
        EXPECT_EQ((*tab)->color, grey);
    }
    EXPECT_EQ(Cards(dialog), std::vector<std::string>{"cosmetic_frame_default"});

    // The avatar tab: the unowned avatar gets no card.
    dialog.OnEditAvatar();
    driver.Step(1.0);
    EXPECT_EQ(Cards(dialog), std::vector<std::string>{"cosmetic_avatar_default"});
    EXPECT_EQ(dialog.avatarSelectionImage->color, Color::White());
    EXPECT_EQ(dialog.frameSelectionImage->color, grey);
    EXPECT_FALSE(dialog.displayNameText->text.empty());
}

TEST_F(CosmeticEditor, AProfileUpdateRedrawsTheBadgeInFullWhiteUntilTheDialogGoes) {
    auto& dialog = Open(T::Badge);
    // Spoils colour, sprite and text first, so the checks below can pass only if the event redraws
    // them.
    for (auto& seat : dialog.badgeImageList) {
        seat->color = Color(0.2f, 0.2f, 0.2f, 1);
        seat->sprite = nullptr;
    }
    dialog.badgeText->text = "";
    broker->SelfNakamaUserDataUpdated.Raise();
    driver.Step(0.5);
    EXPECT_FALSE(dialog.badgeText->text.empty());
    for (auto& seat : dialog.badgeImageList) {
        EXPECT_EQ(seat->color, Color::White());
        EXPECT_NE(seat->sprite, nullptr);
    }

    dialog.Close();
    driver.Step(1.0);
    // Must hold before the second raise, which would otherwise reach a dialog that is still open.
    ASSERT_TRUE(Dialogs().empty());
    broker->SelfNakamaUserDataUpdated.Raise();  // heard by nobody now
    driver.Step(0.5);
    // The "::" keeps an opening line such as "Popup_InspectCosmetic Board" from matching.
    EXPECT_FALSE(console.Contains("Popup_InspectCosmetic ::"));
}

TEST_F(CosmeticEditor, BuyNewTappedTwiceSwitchesTheMainScreenOnce) {
    driver.Coordinator().SwitchClientState(PemtarClientState::Online);
    auto& screen = driver.OpenScreen<MainScreenPanel>();
    auto& dialog = Open(T::Line);
    ASSERT_TRUE(driver.Tap("BuyNewItemButton"));
    // One frame only: the dialog must still be up to take the second tap.
    driver.Frames(1);
    auto* tabs = screen.GetGameObject().Find("TabButtons");
    auto* bar = tabs ? tabs->GetComponent<TabManager>() : nullptr;
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->CurrentIndex(), static_cast<int>(MainScreenTab::Inventory));
    EXPECT_TRUE(dialog.loadingAnimation->IsShown());
    // Moving to Home makes a second switch visible, since the index would go back to Inventory.
    screen.LandOn(MainScreenTab::Home);  // the player leaves the tab before the dialog is gone
    ASSERT_TRUE(driver.Tap("BuyNewItemButton"));
    driver.Step(0.5);
    EXPECT_EQ(bar->CurrentIndex(), static_cast<int>(MainScreenTab::Home)) << "the second tap switched nothing";
    EXPECT_TRUE(Dialogs().empty());
    EXPECT_TRUE(console.Contains("OnEditLine Clicked"));
}

}  // namespace
