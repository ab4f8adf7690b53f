/*
 * Stands in for a phone store's payment screen and returns the player's choice to the billing
 * plugin. Open creates the sheet, Setup fills it from the shop list, and each button passes a
 * plugin method to Answer. The answered flag is shared by Answer and Close, so the plugin hears
 * from a sheet at most once. The plugin is held weakly, so an open sheet does not keep it alive
 * and an answer to a vanished plugin is dropped.
 */
#include "economy/Popup_StoreSheet.h"

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "server/NakamaManager.h"

namespace {

// The shop's pack sold under `productId`; none when the shop list does not have it.
std::shared_ptr<StoreItem> ShopPack(const std::string& productId) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) return nullptr;
    const auto list = nakama->economyDictionary.find(EconomyCategoryType::Shop);
    if (list == nakama->economyDictionary.end()) return nullptr;
    // A linear search by Sku, since the dictionary is keyed by another name. Null entries are
    // skipped and the first match wins.
    for (const auto& [name, item] : list->second) {
        if (item && item->Cost.Sku == productId) return item;
    }
    return nullptr;
}

// An unknown store name, or a plugin that is already gone, gets the general title.
std::string StoreTitle(const std::string& storeName) {
    if (storeName == "Bazaar") return "پرداخت در بازار";
    if (storeName == "Myket") return "پرداخت در مایکت";
    return "پرداخت در فروشگاه";
}

}  // namespace

void Popup_StoreSheet::Open(std::weak_ptr<DesktopBillingPlugin> billing, const std::string& productId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) {
        GlobalLogger::LogWarning("Store sheet: no screen to pay on");
        // The purchase is waiting for an answer, and with no sheet to give one it has to be failed
        // here.
        if (auto plugin = billing.lock()) plugin->Fail();
        return;
    }
    coordinator->OpenPopup<Popup_StoreSheet>(true)->Setup(std::move(billing), productId);
}

void Popup_StoreSheet::Setup(std::weak_ptr<DesktopBillingPlugin> plugin, const std::string& productId) {
    billing = std::move(plugin);
    InitCanvas("Popup");
    auto owner = billing.lock();
    if (storeText) storeText->text = StoreTitle(owner ? owner->StoreName() : "");
    const auto pack = ShopPack(productId);
    if (packText) {
        const std::string name = pack ? GameExtensions::ToStringFarsiItemName(*pack) : "";
        // A product missing from the shop list still shows something: its id.
        packText->text = name.empty() ? productId : name;
    }
    if (priceText) {
        // The digit test comes before std::stoll, which throws on plain letters and would read
        // "12,000" as 12. Such a price is left blank, while "12000" is formatted for display.
        priceText->text = pack && !pack->Cost.Price.empty() && pack->Cost.Price.find_first_not_of("0123456789") == std::string::npos
                              ? GameExtensions::GetDisplayPriceForShop(std::stoll(pack->Cost.Price))
                              : "";
    }
    if (packImage) {
        auto assets = ServiceLocator::TryFind<AssetLoader>();
        // Without a pack the coin picture is used.
        const auto icon = pack ? GameExtensions::ToShopCurrencyTypeEnum(*pack) : ShopCurrencyTypeEnum::Coin;
        if (assets) packImage->sprite = assets->GetShopIconSprite(icon);
    }
    PlayPopupAnimation();
}

// The flag is set before the plugin is called, so a second click is ignored and the Close below
// does not add a Cancel. After Pay, for example, Close finds answered true and just closes. The
// plugin's handlers may destroy the sheet, hence the test of self.
void Popup_StoreSheet::Answer(void (DesktopBillingPlugin::*answer)()) {
    if (answered) return;
    answered = true;
    auto self = WeakRef(this);
    if (auto plugin = billing.lock()) ((*plugin).*answer)();
    if (self) Close();
}

void Popup_StoreSheet::PayButton() {
    PlayDialogSound("BUTTON");
    Answer(&DesktopBillingPlugin::Pay);
}

void Popup_StoreSheet::CancelButton() {
    PlayDialogSound("BUTTON");
    Answer(&DesktopBillingPlugin::Cancel);
}

void Popup_StoreSheet::FailButton() {
    PlayDialogSound("BUTTON");
    Answer(&DesktopBillingPlugin::Fail);
}

void Popup_StoreSheet::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    // Reached with no answer given when the sheet is dismissed without its buttons; the waiting
    // purchase is then cancelled instead of being left open.
    if (!answered) {
        answered = true;
        if (auto plugin = billing.lock()) plugin->Cancel();
    }
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_StoreSheet::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Checks the references in debug builds; Setup tolerates each one being missing by skipping
    // that part.
    CheckEditorFields(kTemplateKey, {{"storeText", storeText.Get() != nullptr},
                                     {"packText", packText.Get() != nullptr},
                                     {"priceText", priceText.Get() != nullptr},
                                     {"packImage", packImage.Get() != nullptr}});
#endif
}
