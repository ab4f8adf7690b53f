/*
 * Shows one cosmetic and offers the single action that fits it. Setup stores the item, its store
 * entry and three callbacks, then starts SetupAsync, which waits for the preview's name before it
 * picks the buttons and plays the opening animation. UpdateCosmeticState decides between equip,
 * buy and go to source by combining ownership with the card's state. Buying and equipping run as
 * coroutines that outlive a click, so each holds a weak reference to the dialog and tests it after
 * every wait before touching members. A failed connection leaves the dialog open with a message,
 * while a refused purchase closes it.
 */
#include "economy/Popup_ShopInventoryItem.h"

#include <algorithm>
#include <exception>

#include "economy/CosmeticLook.h"
#include "economy/CosmeticSourceDialogs.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/cosmetics/CosmeticPreview.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/BuyButtonController.h"
#include "framework/widgets/LoadingAnimation.h"
#include "server/NakamaManager.h"

namespace {

// The analytics' item type of every cosmetic purchase.
constexpr const char* kPurchaseItemType = "PurchaseCosmetic";

// Replaces the button's click listeners instead of adding to them, so setting the state twice does
// not make one click run two actions. An empty action leaves the button with no listener from
// here.
void Rebind(Button* button, std::function<void()> action) {
    if (!button) return;
    button->onClick.RemoveAllListeners();
    if (action) button->onClick.AddListener(std::move(action));
}

}  // namespace

// Both lookups may come back null, so the code below tests nakamaManager before it relies on it.
// Setup needs this to have run, because ownership is read through nakamaManager.
void Popup_ShopInventoryItem::OnCreated() {
    Popup::OnCreated();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void Popup_ShopInventoryItem::Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                    CosmeticAssetState state, std::function<void()> succeeded,
                                    std::function<void()> failure, std::function<void()> refreshInventory) {
    PlayDialogSound("POP");
    inventoryItem = std::move(item);
    storeItem = std::move(store);
    cosmeticState = state;
    succeededAction = std::move(succeeded);
    failureAction = std::move(failure);
    refreshInventoryAction = std::move(refreshInventory);
    ShowMessage("");
    // Started last because SetupAsync reads the members stored above. Nobody awaits the task, so
    // Setup returns before the title and the buttons are in place.
    StartTask([this] { return SetupAsync(); }).Forget();
}

// The canvas and the opening animation come after the wait for the name, so the dialog does not
// animate in with a stale title or the wrong button. Without a preview or an item the title keeps
// its earlier text and the rest still runs.
Task<void> Popup_ShopInventoryItem::SetupAsync() {
    auto self = WeakRef(this);
    if (auto* preview = inventoryContentController.Get(); preview && inventoryItem) {
        auto showing = preview->SetupUi(inventoryItem, InventoryContentOrigin::Popup_ShopInventoryItem);
        const std::string name = co_await std::move(showing);
        // The dialog can be destroyed while the preview loads; from here on members are touched,
        // so the coroutine ends instead.
        if (!self) co_return;
        SetTitle(GameExtensions::ToFixFarsi(name));
    }
    if (inventoryItem) SetRarity(static_cast<int>(inventoryItem->RarityType));
    UpdateCosmeticState();
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_ShopInventoryItem::SetRarity(int rarity) {
    CosmeticLook::ShowRarity(rarityText.Get(), rarityColors, rarity, "Popup_ShopInventoryItem");
}

// Ownership is looked up by ItemName in the manager's list, not taken from the state the card
// passed in. Without a manager or an item the answer is false, which sends UpdateCosmeticState to
// the purchase branches.
bool Popup_ShopInventoryItem::Owned() const {
    if (!nakamaManager || !inventoryItem) return false;
    const auto& owned = nakamaManager->ownedInventoryItemList;
    return std::find(owned.begin(), owned.end(), inventoryItem->ItemName) != owned.end();
}

// The card's state counts only for an owned item. For example, a card passing UnLocked for a name
// missing from the owned list skips the switch and ends in SetPurchasable or SetNotPurchasable. An
// owned item marked Locked leaves the switch by break and takes the same path. A null item goes to
// SetPurchasable.
void Popup_ShopInventoryItem::UpdateCosmeticState() {
    if (Owned()) {
        switch (cosmeticState) {
            case CosmeticAssetState::UnLocked: SetSelectable(); return;
            case CosmeticAssetState::Selected: SetSelected(); return;
            case CosmeticAssetState::UnLockedNotSelectable: SetSetUnLockedNotSelectable(); return;
            case CosmeticAssetState::Locked: break;
        }
    }
    if (inventoryItem && !inventoryItem->IsPurchasable()) {
        SetNotPurchasable();
    } else {
        SetPurchasable();
    }
}

// Equip and go-to-source share this one button, so each use sets the label, the listener and the
// interactable flag anew. Enabling it here undoes a lock left by SetNotPurchasable. The listener
// holds the dialog weakly, so a click after its destruction does nothing.
void Popup_ShopInventoryItem::BindSelect(std::string label, void (Popup_ShopInventoryItem::*action)()) {
    auto* select = selectButton.Get();
    if (!select) return;
    select->GetGameObject().SetActive(true);
    select->SetLabel(std::move(label));
    select->SetInteractable(true);
    auto self = WeakRef(this);
    Rebind(select->button.Get(), [self, action] {
        if (auto* dialog = self.Get()) (dialog->*action)();
    });
}

namespace {

void Hide(GameObject* object) {
    if (object) object->SetActive(false);
}

template <typename T>
void HideOf(const WeakRef<T>& component) {
    if (auto* c = component.Get()) Hide(&c->GetGameObject());
}

}  // namespace

// An equipped cosmetic leaves nothing to do, so both buttons go.
void Popup_ShopInventoryItem::SetSelected() {
    HideOf(buyButtonController);
    HideOf(selectButton);
}

// Owned but not equippable looks the same as equipped: no button is offered.
void Popup_ShopInventoryItem::SetSetUnLockedNotSelectable() { SetSelected(); }

void Popup_ShopInventoryItem::SetSelectable() {
    HideOf(buyButtonController);
    BindSelect("انتخاب", &Popup_ShopInventoryItem::SelectAction);
}

void Popup_ShopInventoryItem::SetPurchasable() {
    HideOf(selectButton);
    auto* buy = buyButtonController.Get();
    if (!buy) return;
    buy->GetGameObject().SetActive(true);
    const auto cost = CosmeticLook::Price(storeItem.get());
    buy->SwitchCurrencyUI(cost);
    // Written after SwitchCurrencyUI, so without a store entry this text is the one that stays.
    if (auto* text = buy->priceText.Get(); text && !storeItem) text->text = CosmeticLook::NoPriceText(inventoryItem && inventoryItem->IsFree);
    auto* button = buy->BuyButton();
    if (!storeItem) {
        // A free or unlisted cosmetic has nothing to buy: the button shows no price and waits.
        GlobalLogger::LogWarning("Popup_ShopInventoryItem :: " + (inventoryItem ? inventoryItem->ItemName : std::string()) +
                                 " has no store entry, its buy button is disabled");
        Rebind(button, nullptr);
        if (button) button->SetInteractable(false);
        return;
    }
    auto self = WeakRef(this);
    Rebind(button, [self] {
        if (auto* dialog = self.Get()) dialog->BuyAction();
    });
    // Needed when an earlier call without a store entry had disabled the same button.
    if (button) button->SetInteractable(true);
}

// The buy button loses its listener as well as its visibility, so a purchase bound earlier cannot
// be started from it.
void Popup_ShopInventoryItem::SetNotPurchasable() {
    if (auto* buy = buyButtonController.Get()) {
        Rebind(buy->BuyButton(), nullptr);
        buy->GetGameObject().SetActive(false);
    }
    BindSelect("مشاهده", &Popup_ShopInventoryItem::NotPurchasableAction);
    // A granting dialog this build does not hold keeps the button locked.
    const std::string source = inventoryItem && inventoryItem->PurchaseState ? inventoryItem->PurchaseState->SourcePanel : "";
    const bool known = source == CosmeticSourceDialogs::kReferral || source == CosmeticSourceDialogs::kProgression;
    // Must follow BindSelect, which makes the button interactable again. Availability is asked
    // just for the two sources NotPurchasableAction can open.
    if (auto* select = selectButton.Get(); select && known && !CosmeticSourceDialogs::Available(source)) {
        select->SetInteractable(false);
    }
}

void Popup_ShopInventoryItem::ShowLoading(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(shown);
}

void Popup_ShopInventoryItem::ShowMessage(const std::string& text) {
    if (auto* message = messageText.Get()) message->text = text;
}

// Checks on the client before any request is sent. A missing manager is treated like a purchase
// that cannot be afforded: the dialog closes and the failure callback runs.
void Popup_ShopInventoryItem::BuyAction() {
    PlayDialogSound("BUTTON");
    if (!storeItem) return;  // the button is disabled without an entry
    GlobalLogger::Log("BuyAction : " + storeItem->ItemName);
    if (!nakamaManager || !nakamaManager->CanBuyStoreItem(EconomyCategoryType::Inventory, storeItem->ItemName)) {
        ShowLoading(false);
        // Copied before Close, so the callback can still be called if closing destroys the dialog
        // and its members.
        auto failure = failureAction;
        Close();
        if (failure) failure();
        return;
    }
    ShowLoading(true);
    StartTask([this, name = storeItem->ItemName] { return Buy(name); }).Forget();
}

// Has three outcomes: an exception keeps the dialog open for another try, a refusal closes it and
// reports failure, and a success sends analytics, reports and closes. The name is taken by value
// and the manager is held in a local, so both survive the wait even if the dialog does not.
// BuyAction has already checked that the manager is not null.
Task<void> Popup_ShopInventoryItem::Buy(std::string entryName) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    StatusTriple status;
    bool failed = false;
    try {
        status = co_await nakama->BuyStoreItem(EconomyCategoryType::Inventory, entryName);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_ShopInventoryItem :: BuyAction failed: ") + error.what());
        failed = true;
    }
    if (!self) co_return;
    if (failed) {
        ShowLoading(false);
        ShowMessage(kConnectionMessage);
        co_return;
    }
    if (!status.success) {
        ShowLoading(false);
        auto failure = failureAction;
        Close();
        if (failure) failure();
        co_return;
    }
    // The facade's own work, not the dialog's: it goes on after the dialog has closed.
    FireAndForget(StartOwned(CancellationToken{}, [&nakama] { return nakama->GetInventoryWallet(); }));
    const int level = nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
    if (auto analytics = ServiceLocator::TryFind<BIManager>(); analytics && inventoryItem) {
        // A purchase sends two resource events. With a price of 500 coins, the first carries
        // false, Coin and 500, and the second carries true, the item's own currency type and an
        // amount of 1. A price in another currency skips the first event.
        if (auto price = CosmeticLook::Price(storeItem.get());
            price && (price->CurrencyType == CurrencyType::Coin || price->CurrencyType == CurrencyType::Gem)) {
            analytics->GameAnalyticsResource(false, price->CurrencyType, static_cast<int>(price->Amount), kPurchaseItemType,
                                             true, "");
        }
        analytics->GameAnalyticsResource(true, inventoryItem->CurrencyType, 1, kPurchaseItemType, false,
                                         inventoryItem->ItemName);
        analytics->GameAnalyticsDesign("Cosmetic Purchase", inventoryItem->ItemSet, MemberName(inventoryItem->RarityType),
                                       inventoryItem->ItemName, std::to_string(level));
    }
    // Called through a copy, since the callback may destroy the dialog that owns the original; for
    // the same reason self is tested again before Close.
    auto succeeded = succeededAction;
    if (succeeded) succeeded();
    if (self) Close();
}

void Popup_ShopInventoryItem::SelectAction() {
    PlayDialogSound("BUTTON");
    if (!inventoryItem || !nakamaManager) return;
    ShowLoading(true);
    GlobalLogger::Log("SelectAction : " + inventoryItem->ItemName);
    // The item travels as a shared pointer, so it stays alive for the request whatever happens to
    // the dialog.
    StartTask([this, item = inventoryItem] { return Select(item); }).Forget();
}

Task<void> Popup_ShopInventoryItem::Select(std::shared_ptr<InventoryItem> item) {
    auto self = WeakRef(this);
    auto nakama = nakamaManager;
    bool accepted = false, failed = false;
    try {
        accepted = co_await nakama->SetInventoryCurrentItem(std::shared_ptr<const InventoryItem>(item));
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_ShopInventoryItem :: SelectAction failed: ") + error.what());
        failed = true;
    }
    if (!self) co_return;
    // accepted stays false both for a refusal and for an exception. The failed flag separates
    // them: only the exception shows the connection message, and the dialog stays open in either
    // case.
    if (!accepted) {
        ShowLoading(false);
        GlobalLogger::Log("SelectAction : false");
        if (failed) ShowMessage(kConnectionMessage);
        co_return;
    }
    auto refresh = refreshInventoryAction;
    if (refresh) refresh();
    // The refresh callback can rebuild the inventory and take this dialog with it, so self is
    // tested once more.
    if (!self) co_return;
    ShowLoading(false);
    GlobalLogger::Log("SelectAction : true");
    Close();
}

// Compares the item's source with the two dialogs it knows. Other sources, or an item without
// PurchaseState, open nothing.
void Popup_ShopInventoryItem::NotPurchasableAction() {
    PlayDialogSound("BUTTON");
    if (!inventoryItem || !inventoryItem->PurchaseState) return;
    const std::string& source = inventoryItem->PurchaseState->SourcePanel;
    if (source == CosmeticSourceDialogs::kReferral) {
        CosmeticSourceDialogs::OpenReferral();
    } else if (source == CosmeticSourceDialogs::kProgression) {
        CosmeticSourceDialogs::OpenProgression();
    }
}

// The flag makes a second call return before the sounds and the base class, which matters when a
// callback has already closed the dialog. Closing runs none of the three callbacks, so a plain
// dismissal reports neither success nor failure.
void Popup_ShopInventoryItem::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
