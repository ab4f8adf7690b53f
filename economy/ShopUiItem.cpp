/*
 * Shows one pack as a card and passes taps on its button to the action it was given. Setup stores
 * the pack and action, then fills the labels from the pack's ShopPackLook. The page that owns the
 * action switches the purchasing state through SetPurchasing, and PurchaseButton obeys it.
 */
#include "economy/ShopUiItem.h"

#include "economy/ShopPackLook.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/FitText.h"
#include "framework/ui/GameButton.h"

namespace {

// Bounds handed to FitTextToWidth for the name and the price, which vary in length from pack to
// pack.
constexpr float kNameLargest = 46, kNameSmallest = 30;
constexpr float kPriceLargest = 40, kPriceSmallest = 26;

}  // namespace

void ShopUiItem::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"bundleNameText", bundleNameText.Get() != nullptr},
                                     {"bundleImage", bundleImage.Get() != nullptr},
                                     {"normalAmountGO", normalAmountGO.Get() != nullptr},
                                     {"normalAmountText", normalAmountText.Get() != nullptr},
                                     {"buyPriceText", buyPriceText.Get() != nullptr},
                                     {"buyButton", buyButton.Get() != nullptr}});
#endif
}

void ShopUiItem::Setup(std::shared_ptr<const ShopStoreItem> pack, BuyAction action) {
    shopStoreItem = std::move(pack);
    TryPurchase = std::move(action);
    const auto look = shopStoreItem ? ShopPackLook::Of(*shopStoreItem) : std::nullopt;
    // Without a look the labels keep what they had, though the pack and action are already stored.
    if (!look) return;
    if (auto* text = bundleNameText.Get()) {
        text->text = look->NameText();
        FitTextToWidth(*text, kNameLargest, kNameSmallest);
    }
    if (auto* image = bundleImage.Get()) {
        if (auto assets = ServiceLocator::TryFind<AssetLoader>()) image->sprite = assets->GetShopIconSprite(look->icon);
    }
    if (auto* amount = normalAmountGO.Get()) amount->SetActive(true);
    if (auto* text = normalAmountText.Get()) {
        text->text = look->AmountText();
        // Any currency but Coin takes the gem colour; the look holds only these two.
        text->color = look->currency == CurrencyType::Coin ? amountColorForCoin : amountColorForGem;
    }
    if (auto* text = buyPriceText.Get()) {
        text->text = look->PriceText();
        FitTextToWidth(*text, kPriceLargest, kPriceSmallest);
    }
}

void ShopUiItem::PurchaseButton() {
    // Tested here too, so a call that does not come through the disabled button also starts
    // nothing.
    if (purchasing) return;
    PlayDialogSound("BUTTON");
    if (TryPurchase && shopStoreItem) TryPurchase(shopStoreItem);
}

void ShopUiItem::SetPurchasing(bool value) {
    // The flag is set even when the button reference is empty, so PurchaseButton still refuses.
    purchasing = value;
    if (auto* button = buyButton.Get()) button->SetInteractable(!value);
}
