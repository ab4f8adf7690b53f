// The buy dialog and the pack offer in their placeholder form: each shows what it is about (the
// buy dialog with the cosmetic's preview) and closes; no purchase is made, so their success
// actions never run.
#include <string>

#include "economy/Popup_DynamicShopOffer.h"
#include "economy/Popup_ShopInventoryItem.h"
#include "engine/ui/Text.h"
#include "framework/CatalogueWidget.h"
#include "framework/CosmeticPreview.h"
#include "framework/DialogSound.h"
#include "framework/GameExtensionsEconomy.h"
#include "framework/GameExtensionsText.h"
#include "framework/TemplateBuilders.h"

namespace {

// The cost as amount and unit: 500 of Gem gives 500 as ToFixFarsi writes it, followed by " الماس".
// Every currency other than Gem gets " سکه". Without an item or a valid cost the text is empty.
std::string PriceText(const StoreItem* item) {
    auto cost = item ? GameExtensions::GetValidCurrencyData(item->Cost.Currencies) : std::nullopt;
    if (!cost) return "";
    const char* unit = cost->CurrencyType == CurrencyType::Gem ? " الماس" : " سکه";
    return GameExtensions::ToFixFarsi(std::to_string(cost->Amount)) + unit;
}

// Sets the popup's starting title and adds an empty message that Setup fills later. `top` is the
// inset above the text, to be raised when something sits over it.
Text& BuildMessage(DialogCard& card, Popup& popup, const char* title, float top = 20) {
    popup.SetTitle(title);
    Text& text = card.Content().Child("Message").Stretch({40, 40, top, 20}).Label("", "Body", TextAnchor::MiddleCenter);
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
    // An empty price still leaves the line break, so the coming-soon words stay on the second
    // line.
    if (auto* text = messageText.Get()) text->text = PriceText(storeItem.get()) + "\nبه‌زودی در فروشگاه";
    // The task gets its own reference to the item, so it does not depend on inventoryItem staying
    // the same while the preview loads.
    if (inventoryItem) StartTask([this, item = inventoryItem] { return ShowPreview(item); }).Forget();
}

// The cosmetic in its kind's look; its Persian name becomes the title.
Task<void> Popup_ShopInventoryItem::ShowPreview(std::shared_ptr<const InventoryItem> item) {
    auto* preview = inventoryContentController.Get();
    if (!preview) co_return;
    // The popup can be closed while the preview is loading, so it is tested again before its title
    // is set.
    auto self = WeakRef(this);
    auto showing = preview->SetupUi(std::move(item), InventoryContentOrigin::Popup_ShopInventoryItem);
    const std::string name = co_await std::move(showing);
    // An empty name or "None" leaves the title that BuildTemplate gave.
    if (self && !name.empty() && name != "None") SetTitle(name);
}

void Popup_ShopInventoryItem::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& popup = root.AddComponent<Popup_ShopInventoryItem>();
    auto& card = detail::BuildDialogRoot(root, popup, {900, 760});
    Ui preview = card.Content().Child("Preview").Anchor(Ui::kTop).Size(220, 220).Offset(0, -10);
    popup.inventoryContentController = WeakRef(InstantiateWidget<CosmeticPreview>(preview.Object()));
    // The preview starts 10 below the top and is 220 high, so it ends at 230; an inset of 250
    // leaves 20 between it and the message.
    popup.messageText = WeakRef(&BuildMessage(card, popup, "خرید آیتم", 250));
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
        // Without a pack the name line is empty and the rest of the message still shows.
        text->text = (pack ? GameExtensions::ToStringFarsiItemName(*pack) : std::string()) +
                     "\nموجودی کافی نیست. این بسته به‌زودی در فروشگاه";
    }
}

void Popup_DynamicShopOffer::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& popup = root.AddComponent<Popup_DynamicShopOffer>();
    // Nothing sits above this message, so it keeps the default inset of 20.
    popup.messageText = WeakRef(&BuildMessage(detail::BuildDialogRoot(root, popup, {900, 640}), popup, "پیشنهاد ویژه"));
}
