/*
 * Setup stores the item, its store entry, the state and the grid's two actions, waits for the
 * preview, then applies the state's look and binds the card's tap. Each look decides which of the
 * price button, show button and selected mark is visible, and rebinds the buttons it shows. Taps
 * open the cosmetic's dialog, whose callbacks come back here to update the card and refresh the
 * grid. Callbacks hold the card weakly, because a popup or a wait can outlast it.
 */
#include "economy/CosmeticItemPresenter.h"

#include "economy/CosmeticLook.h"
#include "economy/CosmeticSourceDialogs.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ShopDialogs.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/widgets/BuyButtonController.h"

namespace {

void Show(GameObject* object, bool shown) {
    if (object) object->SetActive(shown);
}

// The button's earlier listeners go; `action` comes when given.
void Bind(Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

}  // namespace

Task<void> CosmeticItemPresenter::Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                        CosmeticAssetState state, std::function<void()> openShop,
                                        RefreshAction refresh) {
    inventoryItem = std::move(item);
    storeItem = std::move(store);
    cosmeticState = state;
    openShopPanelMainAction = std::move(openShop);
    refreshInventoryAction = std::move(refresh);
    auto self = WeakRef(this);
    auto* preview = inventoryContentController.Get();
    if (preview && inventoryItem) {
        auto showing = preview->SetupUi(inventoryItem, InventoryContentOrigin::CosmeticItemPresenter);
        const std::string name = co_await std::move(showing);
        // The card may have been destroyed during the wait, so no member is touched before this
        // check.
        if (!self) co_return;
        SetTitle(GameExtensions::ToFixFarsi(name));
    }
    if (inventoryItem) SetRarity(static_cast<int>(inventoryItem->RarityType));
    // Reads the member rather than the parameter, so a state set during the wait is the one shown.
    ApplyState(cosmeticState);
    // BuildCard leaves the preview hidden; it is revealed only once the title and look are in
    // place.
    if (auto* shown = inventoryContentController.Get()) shown->GetGameObject().SetActive(true);
    BindItemButton();
}

void CosmeticItemPresenter::SetRarity(int rarity) {
    CosmeticLook::ShowRarity(rarityText.Get(), rarityColors, rarity, "CosmeticItemPresenter");
}

void CosmeticItemPresenter::SetTitle(const std::string& title) {
    if (auto* text = titleText.Get()) text->text = title;
}

void CosmeticItemPresenter::ApplyState(CosmeticAssetState state) {
    switch (state) {
        case CosmeticAssetState::Selected: SetSelectedItem(); break;
        case CosmeticAssetState::UnLocked: SetUnLockedItem(); break;
        case CosmeticAssetState::UnLockedNotSelectable: SetUnLockedNotSelectable(); break;
        case CosmeticAssetState::Locked: SetLockedItem(); break;
    }
}

void CosmeticItemPresenter::BindItemButton() {
    auto self = WeakRef(this);
    Bind(itemButton.Get(), [self] {
        if (auto* card = self.Get()) card->OpenPopupShopAvatarItem();
    });
}

// Hides both foot buttons. The tap on the card itself stays bound, so the dialog can still be
// opened.
void CosmeticItemPresenter::SetSelectedItem() {
    cosmeticState = CosmeticAssetState::Selected;
    if (auto* price = buyButtonController.Get()) Show(&price->GetGameObject(), false);
    if (auto* show = showButton.Get()) Show(&show->GetGameObject(), false);
    Show(selectedMark.Get(), true);
}

// An owned card shows the button that opens its dialog.
void CosmeticItemPresenter::SetUnLockedNotSelectable() {
    if (auto* price = buyButtonController.Get()) Show(&price->GetGameObject(), false);
    Show(selectedMark.Get(), false);
    auto* show = showButton.Get();
    if (!show) return;
    Show(&show->GetGameObject(), true);
    show->SetInteractable(true);
    auto self = WeakRef(this);
    Bind(show, [self] {
        if (auto* card = self.Get()) card->OpenPopupShopAvatarItem();
    });
}

// Looks the same as the not-selectable state. The difference is the stored state, which is later
// passed to the dialog; SetUnLockedNotSelectable leaves that field alone.
void CosmeticItemPresenter::SetUnLockedItem() {
    cosmeticState = CosmeticAssetState::UnLocked;
    SetUnLockedNotSelectable();
}

// Takes one of two routes. An item that is not purchasable hides the price and offers the
// progression path; otherwise, also when there is no item, the price button is shown. The unused
// button loses its listeners, so none from an earlier look remain.
void CosmeticItemPresenter::SetLockedItem() {
    cosmeticState = CosmeticAssetState::Locked;
    Show(selectedMark.Get(), false);
    auto self = WeakRef(this);
    auto* price = buyButtonController.Get();
    auto* show = showButton.Get();
    if (inventoryItem && !inventoryItem->IsPurchasable()) {
        if (price) {
            Bind(price->BuyButton(), nullptr);
            Show(&price->GetGameObject(), false);
        }
        if (!show) return;
        Show(&show->GetGameObject(), true);
        // Locked while the build has no progression path to show.
        show->SetInteractable(CosmeticSourceDialogs::Available(CosmeticSourceDialogs::kProgression));
        Bind(show, [self] {
            if (auto* card = self.Get()) card->OpenPopupProgression();
        });
        return;
    }
    if (show) {
        Bind(show, nullptr);
        Show(&show->GetGameObject(), false);
    }
    if (!price) return;
    Show(&price->GetGameObject(), true);
    const auto cost = CosmeticLook::Price(storeItem.get());
    price->SwitchCurrencyUI(cost);
    // Without a valid price the label says free or not available, depending on the item. The
    // button still opens the dialog.
    if (auto* text = price->priceText.Get(); text && !cost) text->text = CosmeticLook::NoPriceText(inventoryItem && inventoryItem->IsFree);
    Bind(price->BuyButton(), [self] {
        if (auto* card = self.Get()) card->OpenPopupShopAvatarItem();
    });
}

void CosmeticItemPresenter::OpenPopupShopAvatarItem() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator || !inventoryItem) return;
    auto* dialog = coordinator->OpenPopup<ShopInventoryItemDialog>(true);
    if (!dialog) return;
    auto self = WeakRef(this);
    // Copied now so that the refresh names the kind the dialog was opened for, even if the card is
    // set up with another item meanwhile.
    const InventoryItemType kind = inventoryItem->ItemType;
    auto refresh = [self, kind] {
        if (auto* card = self.Get(); card && card->refreshInventoryAction) card->refreshInventoryAction(kind);
    };
    dialog->Setup(
        inventoryItem, storeItem, cosmeticState,
        [self, refresh] {
            // The card turns to its owned look before the grid is told, so it is already right
            // while the grid refreshes.
            if (auto* card = self.Get()) card->SetUnLockedItem();
            refresh();
        },
        [self] {
            if (auto* card = self.Get()) card->ProccessFail();
        },
        refresh);
}

void CosmeticItemPresenter::ProccessFail() {
    // Copied before the popups close, so nothing of the card is read afterwards and the shop still
    // opens if the card goes away.
    auto openShop = openShopPanelMainAction;
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CloseAllPopup();
    if (openShop) openShop();
}

void CosmeticItemPresenter::OpenPopupProgression() {
    PlayDialogSound("BUTTON");
    CosmeticSourceDialogs::OpenProgression();
}
