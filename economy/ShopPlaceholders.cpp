// The buy dialog and the pack offer in their placeholder form: each shows what it is about and
// closes; no purchase is made, so their success actions never run.
#include <string>

#include "economy/Popup_DynamicShopOffer.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/ui/Text.h"
#include "framework/DialogSound.h"
#include "framework/GameExtensionsEconomy.h"
#include "framework/GameExtensionsText.h"
#include "framework/TemplateBuilders.h"

namespace {

std::string PriceText(const StoreItem* item) {
    auto cost = item ? GameExtensions::GetValidCurrencyData(item->Cost.Currencies) : std::nullopt;
    if (!cost) return "";
    const char* unit = cost->CurrencyType == CurrencyType::Gem ? " الماس" : " سکه";
    return GameExtensions::ToFixFarsi(std::to_string(cost->Amount)) + unit;
}

Text& BuildMessage(GameObject& root, Popup& popup, Vector2 size, const char* title) {
    auto& card = detail::BuildDialogRoot(root, popup, size);
    popup.SetTitle(title);
    Text& text = card.Content().Child("Message").Stretch({40, 40, 20, 20}).Label("", "Body", TextAnchor::MiddleCenter);
    text.wrap = true;
    return text;
}

}  // namespace

void Popup_ShopInventoryItem::Setup(std::shared_ptr<InventoryItem> item, std::shared_ptr<StoreItem> store,
                                    CosmeticAssetState state, std::function<void()> success,
                                    std::function<void()> fail, std::function<void()> refresh) {
    inventoryItem = std::move(item);
    storeItem = std::move(store);
    cosmeticAssetState = state;
    onSuccess = std::move(success);
    onFail = std::move(fail);
    onRefresh = std::move(refresh);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* text = messageText.Get()) {
        text->text = "خرید " + (inventoryItem ? inventoryItem->ItemName : std::string()) + "\n" +
                     PriceText(storeItem.get()) + "\nبه‌زودی در فروشگاه";
    }
}

void Popup_ShopInventoryItem::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& popup = root.AddComponent<Popup_ShopInventoryItem>();
    popup.messageText = WeakRef(&BuildMessage(root, popup, {900, 640}, "خرید آیتم"));
}

void Popup_DynamicShopOffer::Setup(std::shared_ptr<StoreItem> offered, std::function<void()> success,
                                   std::function<void()> fail) {
    pack = std::move(offered);
    onSuccess = std::move(success);
    onFail = std::move(fail);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    if (auto* text = messageText.Get()) {
        text->text = (pack ? GameExtensions::ToStringFarsiItemName(*pack) : std::string()) +
                     "\nموجودی کافی نیست. این بسته به‌زودی در فروشگاه";
    }
}

void Popup_DynamicShopOffer::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& popup = root.AddComponent<Popup_DynamicShopOffer>();
    popup.messageText = WeakRef(&BuildMessage(root, popup, {900, 640}, "پیشنهاد ویژه"));
}
