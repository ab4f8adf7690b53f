/*
 * Builds the sheet as one column of store name, picture, pack name and price, with pay, cancel and
 * error buttons below. The texts start empty and Setup fills them through the references stored
 * here.
 */
#include "economy/Popup_StoreSheet.h"
#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"

void Popup_StoreSheet::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_StoreSheet>();
    auto& card = detail::BuildDialogRoot(root, dialog, {960, 1000});
    dialog.SetTitle("خرید بسته");
    Ui body = card.Content().Child("Body").Stretch().Column("m", {}, TextAnchor::UpperCenter);
    dialog.storeText = WeakRef(&body.Child("Store").Size(860, 90).Label("", "BodyMuted", TextAnchor::MiddleCenter));
    // The coin is a first picture; Setup replaces it when an asset loader is found.
    dialog.packImage = WeakRef(&body.Child("PackImage").Size(300, 300).Picture("Coin_01"));
    dialog.packText = WeakRef(&body.Child("Pack").Size(860, 90).Label("", "Heading", TextAnchor::MiddleCenter));
    auto& price = body.Child("Price").Size(860, 80).Label("", "Body", TextAnchor::MiddleCenter);
    price.persianDigits = true;
    dialog.priceText = WeakRef(&price);

    // The button listeners hold the dialog weakly, so a click that arrives after its destruction
    // is ignored.
    auto self = WeakRef(&dialog);
    // Three buttons of 250 take 750 of the card's 960 width, leaving 210 for gaps and margins; a
    // fourth of this size would not fit.
    GameButton::Build(card.Buttons(), "PayButton", ButtonKind::Primary, "پرداخت", {250, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->PayButton(); });
    GameButton::Build(card.Buttons(), "CancelButton", ButtonKind::Secondary, "انصراف", {250, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->CancelButton(); });
    GameButton::Build(card.Buttons(), "FailButton", ButtonKind::Danger, "خطا", {250, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->FailButton(); });
}
