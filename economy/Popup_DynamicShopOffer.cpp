/*
 * Presents one store pack as an offer and carries its purchase through to a message and the
 * opener's callback. Setup must come first, as it stores the pack and both callbacks. A press goes
 * through BuyButton to TryPurchase, which hands the matching shop entry to the purchase manager.
 * The result returns to PurchaseCallBack while the dialog is open; after it has closed, only the
 * notice is shown. The purchasing flag keeps a second purchase from starting in between.
 */
#include "economy/Popup_DynamicShopOffer.h"

#include "economy/IAPManager.h"
#include "economy/ShopPackLook.h"
#include "economy/ShopPage.h"
#include "economy/ShopPurchaseNotice.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "server/NakamaManager.h"

namespace {

// The shop list's entry of `pack`, by its product id; the offered pack itself when the list has
// no such entry.
std::shared_ptr<const ShopStoreItem> ShopListEntry(const std::shared_ptr<StoreItem>& pack) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (nakama) {
        if (const auto list = nakama->economyDictionary.find(EconomyCategoryType::Shop);
            list != nakama->economyDictionary.end()) {
            // The list's own entry is preferred over the offered object, matched by ItemName.
            if (const auto* entry = list->second.Find(pack->ItemName)) return ShopPage::AsShopStoreItem(*entry);
        }
    }
    GlobalLogger::LogWarning("Popup_DynamicShopOffer: the shop list has no " + pack->ItemName + "; the offered pack is bought");
    return ShopPage::AsShopStoreItem(pack);
}

}  // namespace

void Popup_DynamicShopOffer::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"bundleNameText", bundleNameText.Get() != nullptr},
                                     {"bundleImage", bundleImage.Get() != nullptr},
                                     {"amountText", amountText.Get() != nullptr},
                                     {"buyPriceText", buyPriceText.Get() != nullptr},
                                     {"buyButton", buyButton.Get() != nullptr}});
#endif
}

void Popup_DynamicShopOffer::Setup(std::shared_ptr<StoreItem> pack, std::function<void()> succeeded,
                                   std::function<void()> failed) {
    PlayDialogSound("POP");
    storeItem = std::move(pack);
    succeededAction = std::move(succeeded);
    failureAction = std::move(failed);
    // Empty when there is no pack or when the pack cannot be drawn as a card; both cases end in
    // the warning below, and the dialog opens all the same.
    const auto look = storeItem ? ShopPackLook::Of(*storeItem) : std::nullopt;
    if (look) {
        if (auto* text = bundleNameText.Get()) text->text = look->NameText();
        if (auto* image = bundleImage.Get()) {
            if (auto assets = ServiceLocator::TryFind<AssetLoader>()) image->sprite = assets->GetShopIconSprite(look->icon);
        }
        if (auto* text = amountText.Get()) text->text = look->AmountText();
        if (auto* text = buyPriceText.Get()) text->text = look->PriceText();
    } else {
        GlobalLogger::LogWarning("Popup_DynamicShopOffer: the pack cannot be shown: " +
                                 (storeItem ? ShopPackLook::WhyNotACard(*storeItem) : std::string("there is none")));
    }
    // Depends on having a pack, not on its look. Without a pack there is nothing to buy, and
    // BuyButton refuses as well.
    if (auto* button = buyButton.Get()) button->SetInteractable(storeItem != nullptr);
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_DynamicShopOffer::BuyButton() {
    // TryPurchase repeats this test, but making it here also keeps the button sound from playing
    // for an ignored press.
    if (purchasing || !storeItem) return;
    PlayDialogSound("BUTTON");
    TryPurchase(storeItem);
}

void Popup_DynamicShopOffer::TryPurchase(const std::shared_ptr<StoreItem>& pack) {
    if (!pack || purchasing) return;
    auto manager = ServiceLocator::TryFind<IAPManager>();
    if (!manager) {
        GlobalLogger::LogError("Popup_DynamicShopOffer: no purchase manager to buy " + pack->ItemName);
        // Takes the ordinary failure route, so the player sees the error message, the opener's
        // failure callback runs and the dialog closes.
        PurchaseCallBack(false, PurchaseFailReason::PurchaseFailedHandler, nullptr);
        return;
    }
    // Set before the manager is called, so a result delivered inside that call still finds the
    // flag set and clears it last.
    purchasing = true;
    if (auto* button = buyButton.Get()) button->SetInteractable(false);
    auto self = WeakRef(this);
    manager->TryPurchase(ShopListEntry(pack), kLocation,
                         [self](bool success, PurchaseFailReason reason, std::shared_ptr<const ShopStoreItem> paid) {
                             // The result can arrive after the dialog was closed or destroyed. Its
                             // callbacks are then skipped, but the player still gets the message
                             // and the wallet refresh.
                             if (auto* offer = self.Get(); offer && !offer->IsCloseCalled) {
                                 offer->PurchaseCallBack(success, reason, std::move(paid));
                             } else {
                                 Announce(success);
                             }
                         });
}

void Popup_DynamicShopOffer::PurchaseCallBack(bool success, PurchaseFailReason reason,
                                              std::shared_ptr<const ShopStoreItem> pack) {
    (void)reason;  // every failure reads the same
    (void)pack;
    purchasing = false;
    Announce(success);
    // The opener's callback may destroy this dialog, so a weak reference is taken first and tested
    // before Close.
    auto self = WeakRef(this);
    // The chosen callback is copied into a local, which keeps it alive while it runs even if the
    // dialog goes away. An empty one is skipped.
    if (auto action = success ? succeededAction : failureAction) action();
    if (self) Close();
}

// Uses no dialog state, which lets the purchase callback call it after the dialog has gone. The
// wallet is refreshed on failure as well as on success.
void Popup_DynamicShopOffer::Announce(bool success) {
    ShopPurchaseNotice::RefreshWallet();
    if (success) {
        ShopPurchaseNotice::ShowMessage(kMessageSeconds, "خرید موفق", "از خریدت ممنون هستیم");
    } else {
        ShopPurchaseNotice::ShowMessage(kMessageSeconds, "خطا", "از اتصال اینترنتت مطمئن شو!!");
    }
}

void Popup_DynamicShopOffer::Close() {
    if (IsCloseCalled) return;
    // Marks the dialog closed before the base class runs. The purchase callback reads the same
    // flag to decide whether the dialog may still be used.
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
