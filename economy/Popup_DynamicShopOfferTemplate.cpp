// The pack offer's layout: the dialog card titled as an offer, the pack's picture on a glow, its
// name and amount, a line on why it is offered, and the green buy button with the price.
#include "economy/Popup_DynamicShopOffer.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"

void Popup_DynamicShopOffer::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_DynamicShopOffer>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 1080});
    dialog.SetTitle("پیشنهاد ویژه");
    Ui body = card.Content().Child("Body").Stretch().Column("s", {}, TextAnchor::UpperCenter);
    Ui picture = body.Child("Picture").Size(380, 380);
    picture.Child("Glow").Stretch({-40, -40, -40, -40}).Picture("UI/Glow");
    dialog.bundleImage = WeakRef(&picture.Child("Pack").Stretch({20, 20, 20, 20}).Picture("Coin"));
    auto& name = body.Child("Name").Size(820, 80).Label("", "Heading", TextAnchor::MiddleCenter);
    name.wrap = false;
    dialog.bundleNameText = WeakRef(&name);
    auto& amount = body.Child("Amount").Size(820, 70).Label("", "Amount", TextAnchor::MiddleCenter);
    amount.wrap = false;
    dialog.amountText = WeakRef(&amount);
    body.Child("Note").Size(820, 70).Label("موجودی‌ات برای این خرید کافی نیست.", "BodyMuted", TextAnchor::MiddleCenter)
        .wrap = false;

    auto& buy = GameButton::Build(card.Buttons(), "BuyButton", ButtonKind::Success, "", {520, 150});
    dialog.buyButton = WeakRef(&buy);
    dialog.buyPriceText = buy.label;
    auto self = WeakRef(&dialog);
    buy.button->onClick.AddPersistentListener([self] {
        if (self) self->BuyButton();
    });
}
