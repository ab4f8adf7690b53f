/*
 * Builds a picker's entries and decides what a tap on one leads to. Open stores the caller's
 * actions and starts InitItems, which filters the inventory and gives each entry a click action
 * that ends in OnItemButton. From there an owned cosmetic goes to the caller, an affordable one to
 * the buy dialog, and one that costs too much to OfferMore. OnCreated must run before Open,
 * because it finds the two services without which no entry is built.
 */
#include "match/CosmeticPicker.h"

#include <algorithm>
#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/core/GlobalLogger.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ShopDialogs.h"
#include "server/NakamaManager.h"

namespace {

constexpr double kNoteSeconds = 2;

// Searches the live list on each call, so a purchase made while the picker is open counts at the
// next tap.
bool Owns(const NakamaManager& nakama, const std::string& name) {
    const auto& owned = nakama.ownedInventoryItemList;
    return std::find(owned.begin(), owned.end(), name) != owned.end();
}

// Null both when there is no Inventory category and when the category lacks the name.
std::shared_ptr<StoreItem> InventoryListEntry(const NakamaManager& nakama, const std::string& name) {
    auto list = nakama.economyDictionary.find(EconomyCategoryType::Inventory);
    if (list == nakama.economyDictionary.end()) return nullptr;
    const auto* item = list->second.Find(name);
    return item ? *item : nullptr;
}

// An item without a PurchaseState is neither offer-only nor non-purchasable, so it is treated as
// one that can be bought.
bool OfferOnly(const InventoryItem& item) {
    return item.PurchaseState && item.PurchaseState->PurchaseState == CosmeticPurchaseStateEnumType::OfferOnly;
}

bool NonPurchasable(const InventoryItem& item) {
    return item.PurchaseState && item.PurchaseState->PurchaseState == CosmeticPurchaseStateEnumType::NonPurchasable;
}

// The main screen on its shop tab, in place of every dialog.
Task<void> OpenShop(WeakRef<ClientCoordinator> coordinator) {
    if (!coordinator) co_return;
    coordinator->CloseAllPopup();
    auto opening = coordinator->OpenMainScreen({.landOn = MainScreenTab::Shop});
    (void)co_await std::move(opening);
}

}  // namespace

void CosmeticPicker::OnCreated() {
    Popup::OnCreated();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>();
}

void CosmeticPicker::Open(std::function<void(const std::string&)> onSelected, std::function<void()> onClose) {
    // Stored before the task starts, since an entry can be tapped while later ones are still
    // loading.
    OnSelected = std::move(onSelected);
    OnClose = std::move(onClose);
    if (auto* loading = loadingAnimation.Get()) loading->EnableLoadingAnimation();
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    StartTask([this]() -> Task<void> {
        co_await InitItems();
        // Reached also when InitItems stopped early for want of a service or a prefab, so the
        // indicator does not stay on.
        if (auto* loading = loadingAnimation.Get()) loading->DisableLoadingAnimation();
    }).Forget();
}

Task<void> CosmeticPicker::InitItems() {
    if (!nakamaManager || !cosmeticLoader) co_return;
    auto* catalogue = AssetCatalogue::Current();
    // A copy: the catalogue may be read again while the entries load.
    const auto items = nakamaManager->inventoryItemDictionary;
    for (const auto& [name, item] : items) {
        // Skipping names that already have an entry lets a second run add just the new ones.
        if (!item || item->ItemSet != kind.itemSet || itemPresenterDictionary.contains(name)) continue;
        GlobalLogger::Log("InventoryItem.key = " + name + " , InventoryItem.value = " + item->ItemName + " !");
        if (!((*cosmeticLoader).*kind.included)(name)) {
            GlobalLogger::Log("InventoryItem.key = " + name + " , InventoryItem.value = " + item->ItemName +
                              " is not valid !");
            continue;
        }
        const bool owned = Owns(*nakamaManager, name);
        // An offer-only cosmetic is bought from its offer, never from here: not listed.
        if (!owned && OfferOnly(*item)) continue;
        std::shared_ptr<StoreItem> storeItem;
        // A price is looked up only where one is needed. Owned, free and non-purchasable cosmetics
        // are listed with a null storeItem.
        if (!owned && !item->IsFree && !NonPurchasable(*item)) {
            storeItem = InventoryListEntry(*nakamaManager, name);
            if (!storeItem) {
                // Without its price the entry could never be bought; it stays out of the list.
                GlobalLogger::LogWarning("InventoryItem.key = " + name + " has no store item !");
                continue;
            }
        }
        GameObject* copy = catalogue && itemParent ? catalogue->Instantiate(itemPrefab, itemParent.Get()) : nullptr;
        auto* presenter = copy ? copy->GetComponent<PickerItemPresenter>() : nullptr;
        // Ends the whole build, not just this entry: the rest would use the same prefab and
        // parent.
        if (!presenter) co_return;
        // Registered before the set-up is awaited, so the entry can be found if it is tapped
        // during the wait.
        itemPresenterDictionary[name] = WeakRef(presenter);
        auto self = WeakRef(this);
        // Named first: g++ 12 destroys a lambda made inside a co_await expression twice.
        PickerItemPresenter::ClickAction onClick = [self](std::shared_ptr<InventoryItem> tapped) {
            if (self && tapped) self->OnItemButton(tapped);
        };
        auto setup = presenter->Setup(item, storeItem, owned ? CosmeticAssetState::UnLocked : CosmeticAssetState::Locked,
                                      std::move(onClick));
        co_await std::move(setup);
        // The dialog can be destroyed during the wait; the next round would read its members, so
        // the weak reference is checked first.
        if (!self) co_return;
    }
}

void CosmeticPicker::OnItemButton(const std::shared_ptr<InventoryItem>& inventoryItem) {
    PlayDialogSound("BUTTON");
    if (!nakamaManager) return;
    // A copy, still good for the log after Close. Entries are stored under the inventory's key, so
    // ItemName must equal that key for the lookup below to find the entry.
    const std::string name = inventoryItem->ItemName;
    if (Owns(*nakamaManager, name)) {
        // The caller gets the name before Close runs its OnClose action. Should the action itself
        // close the picker, IsCloseCalled makes the second Close harmless.
        if (OnSelected) OnSelected(name);
        Close();
        GlobalLogger::Log("unlocked , inventoryItem : " + name);
        return;
    }
    auto storeItem = InventoryListEntry(*nakamaManager, name);
    auto cost = storeItem ? GameExtensions::GetValidCurrencyData(storeItem->Cost.Currencies) : std::nullopt;
    // A cosmetic with no valid price, or priced in another currency, leads nowhere: the tap is
    // only logged.
    if (cost && (cost->CurrencyType == CurrencyType::Gem || cost->CurrencyType == CurrencyType::Coin)) {
        const bool enough = cost->CurrencyType == CurrencyType::Gem ? nakamaManager->HasEnoughGems(cost->Amount)
                                                                    : nakamaManager->HasEnoughCoins(cost->Amount);
        auto* coordinator = ClientCoordinator::Instance();
        if (enough && coordinator) {
            if (auto* buy = coordinator->OpenPopup<ShopInventoryItemDialog>(true)) {
                // A weak copy, because the purchase may finish after the picker and its entries
                // are gone.
                auto entry = itemPresenterDictionary[name];
                buy->Setup(inventoryItem, storeItem, CosmeticAssetState::Locked,
                           [entry] {
                               if (entry) entry->SetCosmeticState(CosmeticAssetState::UnLocked);
                           },
                           nullptr, nullptr);
            }
        } else if (!enough) {
            OfferMore(cost->Amount, cost->CurrencyType);
        }
    }
    GlobalLogger::Log("locked , inventoryItem : " + name);
}

void CosmeticPicker::OfferMore(int32_t amount, CurrencyType currency) {
    GlobalLogger::Log("can not purchase open dynamic shop");
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    if (!coordinator->IsPanelGameUp) {
        // Owned by the coordinator: this dialog goes with the others.
        coordinator->StartTask([ref = WeakRef(coordinator)] { return OpenShop(ref); }).Forget();
        return;
    }
    // The amount is the full price, not the shortfall: with 300 coins in the wallet and a price of
    // 500, a pack for 500 is sought.
    auto pack = GameExtensions::GetStoreItemToPurchaseThisAmount(amount, currency);
    if (!pack) {
        // No pack covers the price, so there is nothing to offer; the player is told so.
        GlobalLogger::LogWarning("no pack of the currency covers " + std::to_string(amount));
        if (auto* note = coordinator->OpenPopup<Popup_Message>(true)) {
            note->Setup("Popup", kNoteSeconds, "", "بسته‌ای به این اندازه در فروشگاه نیست.");
        }
        return;
    }
    if (auto* offer = coordinator->OpenPopup<DynamicShopOfferDialog>(true)) offer->Setup(pack, nullptr, nullptr);
}

void CosmeticPicker::Close() {
    if (IsCloseCalled) return;
    // Set before the action runs, so an action that calls Close again returns at once.
    IsCloseCalled = true;
    // Moved into a local first, so the action outlives any change to OnClose during the call. A
    // moved-from std::function has no defined content, hence the explicit reset after it.
    if (auto close = std::move(OnClose)) close();
    OnClose = nullptr;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
