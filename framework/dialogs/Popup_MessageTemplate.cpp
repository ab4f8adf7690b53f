/*
 * Builds the message dialog with two message elements, one for the usual text and one for
 * SetupLegacy, and a single OK button. The texts start empty, since the set-ups fill them and
 * decide which buttons show. Debug builds check the stored references on creation.
 */
#include "engine/GameObject.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

void Popup_Message::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Message>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 680});
    dialog.title = card.title;
    // The card's close button is optional, and the field wants its object, not the button.
    if (auto* close = card.closeButton.Get()) dialog.closeButton = WeakRef(&close->GetGameObject());

    Ui content = card.Content();
    auto& message = content.Child("Message").Stretch().Label("", "Body", TextAnchor::MiddleCenter);
    message.persianDigits = true;
    dialog.messageRTL = WeakRef(&message);
    Ui legacy = content.Child("MessageLegacy").Stretch();
    dialog.messageLegacy = WeakRef(&legacy.Label("", "Body", TextAnchor::MiddleCenter));
    // Stays hidden until SetupLegacy swaps it with the usual message.
    legacy.Object().SetActive(false);

    auto& ok = GameButton::Build(card.Buttons(), "ButtonOK", ButtonKind::Primary, "تأیید");
    // Goes through OkButtonClick, so set-ups can replace okButton without rewiring the click.
    ok.button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        if (self) self->OkButtonClick();
    });
    dialog.ButtonOK = WeakRef(&ok.GetGameObject());
}

void Popup_Message::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"title", title.Get() != nullptr},
                                     {"messageRTL", messageRTL.Get() != nullptr},
                                     {"messageLegacy", messageLegacy.Get() != nullptr},
                                     {"closeButton", closeButton.Get() != nullptr},
                                     {"ButtonOK", ButtonOK.Get() != nullptr}});
#endif
}
