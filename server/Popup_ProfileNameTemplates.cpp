/*
 * Builds the widget trees of the two name dialogs in code. Each BuildTemplate adds the dialog
 * component to the root, lays out a field, an error line and a submit button on a card, and stores
 * weak references to them in the dialog. Its listeners pass input on to the dialog's own methods,
 * and OnCreated checks in debug builds that the stored references resolve. A widget added here
 * that the dialog uses needs both its field assignment and its entry in that check.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "server/DisplayNameRule.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_SetFreeProfileName.h"

void Popup_ChangeProfileName::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_ChangeProfileName>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 700});
    if (auto* title = card.title.Get()) title->text = "تغییر نام";
    Ui content = card.Content();
    content.Column("m", {0, 0, 40, 0}, TextAnchor::UpperCenter);
    auto& field = TextField::Build(content, "ProfileTextIF", "نام جدید");
    dialog.profileTextIF = field.input;
    if (auto* input = field.input.Get()) {
        // The listener holds the dialog weakly, so a text change that arrives after the dialog is
        // gone does nothing.
        input->onValueChanged.AddPersistentListener([self = WeakRef(&dialog)](const std::string&) {
            if (self) self->OnValueChanged();
        });
    }
    dialog.errorMsgText =
        WeakRef(&content.Child("ErrorMsgText").Size(760, 64).Label("", "Caption", TextAnchor::MiddleCenter));

    // One confirm button; its face shows the free or the paid look.
    Ui foot = card.Buttons();
    auto& submit = GameButton::Build(foot, "SubmitButton", ButtonKind::Success, "تغییر نام", {520, 140});
    dialog.submitButton = submit.button;
    // The free tag is a child of the submit button, so its corner anchor is measured from that
    // button and not from the card.
    Ui freeLook = Ui(submit.GetGameObject()).Child("FreeButton").Anchor(Ui::kTopRight).Size(150, 56).Offset(-20, -6);
    freeLook.Fill("primary", "pill");
    freeLook.Child("Label").Stretch().Label("رایگان", "ButtonSmall", TextAnchor::MiddleCenter);
    dialog.freeButton = WeakRef(&freeLook.Object());
    // The price comes from the rule's constant, so a changed price needs no edit here.
    submit.SetPrice("Currency/Coin", DisplayNameRule::kPaidPrice);
    dialog.paidButton = submit.priceSlot;
}

void Popup_ChangeProfileName::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Each pair gives a field's name and whether its reference resolves; with NDEBUG defined only
    // the base step remains.
    CheckEditorFields(kTemplateKey, {{"profileTextIF", profileTextIF.Get() != nullptr},
                                     {"errorMsgText", errorMsgText.Get() != nullptr},
                                     {"submitButton", submitButton.Get() != nullptr},
                                     {"freeButton", freeButton.Get() != nullptr},
                                     {"paidButton", paidButton.Get() != nullptr}});
#endif
}

void Popup_SetFreeProfileName::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SetFreeProfileName>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 640});
    if (auto* title = card.title.Get()) title->text = "انتخاب نام";
    // The close button starts hidden, and Setup shows it again when called with true. Its game
    // object is kept instead of the button because Setup switches it with SetActive.
    if (auto* close = card.closeButton.Get()) {
        dialog.closeButton = WeakRef(&close->GetGameObject());
        close->GetGameObject().SetActive(false);
    }
    Ui content = card.Content();
    content.Column("m", {0, 0, 40, 0}, TextAnchor::UpperCenter);
    dialog.profileNameInput = TextField::Build(content, "ProfileNameInput", "نام نمایشی").input;
    if (auto* input = dialog.profileNameInput.Get()) {
        // The new text is ignored here since OnValueChanged reads the field itself.
        input->onValueChanged.AddPersistentListener([self = WeakRef(&dialog)](const std::string&) {
            if (self) self->OnValueChanged();
        });
    }
    // Starts empty; SetProfileName clears it before a send, and a refused name fills it.
    dialog.profileNameInputErrorText =
        WeakRef(&content.Child("ProfileNameInputErrorText").Size(760, 64).Label("", "Caption", TextAnchor::MiddleCenter));
    auto& submit = GameButton::Build(card.Buttons(), "SubmitNameButton", ButtonKind::Primary, "ثبت", {440, 140});
    submit.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->SetProfileName();
    });
    dialog.submitNameButton = submit.button;
}

void Popup_SetFreeProfileName::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"profileNameInput", profileNameInput.Get() != nullptr},
                                     {"profileNameInputErrorText", profileNameInputErrorText.Get() != nullptr},
                                     {"submitNameButton", submitNameButton.Get() != nullptr},
                                     {"closeButton", closeButton.Get() != nullptr}});
#endif
}
