/*
 * Fills one picker entry and keeps its lock, tint and price in step with the cosmetic's state.
 * Setup stores the item and its store offer, applies the state, wires the tap and then hands over
 * to the derived class for the picture. A later state change goes through SetCosmeticState alone,
 * which works the price out again from the stored offer.
 */
#include "match/PickerItemPresenter.h"

#include <string>

#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/CurrencyBadge.h"
#include "engine/assets/AssetCatalogue.h"
#include "server/NakamaManager.h"

void PickerItemPresenter::OnCreated() { nakamaManager = ServiceLocator::TryFind<NakamaManager>(); }

Task<void> PickerItemPresenter::Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                        CosmeticAssetState state, ClickAction onClick) {
    // Both fields are set before SetCosmeticState, because the price it shows is read from
    // storeItem.
    inventoryItem = std::move(item);
    storeItem = std::move(store);
    SetCosmeticState(state);
    if (auto* tap = button.Get()) {
        // Clears the listeners of an earlier Setup; otherwise one tap on a reused entry would call
        // the picker twice. The item is read at tap time, so the tap hands over the one held then.
        tap->onClick.RemoveAllListeners();
        tap->onClick.AddListener([self = WeakRef(this), onClick = std::move(onClick)] {
            if (self && onClick) onClick(self->inventoryItem);
        });
    }
    if (!inventoryItem) return CompletedTask();
    return ShowPicture(inventoryItem->ItemName);
}

void PickerItemPresenter::SetCosmeticState(CosmeticAssetState state) {
    cosmeticState = state;
    const bool locked = state == CosmeticAssetState::Locked;
    if (auto* lock = lockGameObject.Get()) lock->SetActive(locked);
    if (auto* background = backgroundImage.Get()) background->color = locked ? lockColor : Color(1, 1, 1, 1);
    ShowPrice();
}

// A locked entry the store sells shows what it costs; owned, free and unsellable ones show none.
void PickerItemPresenter::ShowPrice() {
    auto* price = priceGameObject.Get();
    if (!price) return;
    std::optional<CurrencyData> cost;
    if (cosmeticState == CosmeticAssetState::Locked && storeItem) {
        cost = GameExtensions::GetValidCurrencyData(storeItem->Cost.Currencies);
    }
    // A locked entry costing 50 gems shows 50 with the gem badge. An empty cost, or a currency
    // other than coins and gems, hides the price, as there is a badge here for those two alone.
    const bool shown = cost && (cost->CurrencyType == CurrencyType::Coin || cost->CurrencyType == CurrencyType::Gem);
    price->SetActive(shown);
    if (!shown) return;
    if (auto* text = priceText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(cost->Amount));
    if (auto* icon = priceIcon.Get(); icon && AssetCatalogue::Current()) {
        icon->sprite = AssetCatalogue::Current()->LoadSprite(
            CurrencyBadge::SpriteKey(cost->CurrencyType == CurrencyType::Coin ? CurrencyKind::Coin : CurrencyKind::Gem));
    }
}
