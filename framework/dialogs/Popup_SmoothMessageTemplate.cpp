/*
 * Builds the note's template: a bare card with one stretched, centred label, whose text stays
 * empty until Setup fills it.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_SmoothMessage.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"

void Popup_SmoothMessage::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SmoothMessage>();
    // A slim card without ribbon or buttons: the note is one line and goes by itself.
    auto& card = detail::BuildDialogRoot(root, dialog, {900, 300}, false);
    // The ribbon is found by its object name and switched off, not removed; a card without one is
    // left as it is.
    if (auto* ribbon = card.Card().Object().Find("Ribbon")) ribbon->SetActive(false);
    if (auto* buttons = card.buttons.Get()) buttons->SetActive(false);
    // The content is stretched with the same inset on all four sides.
    Ui(*card.content.Get()).Stretch({Ui::Space("l"), Ui::Space("l"), Ui::Space("l"), Ui::Space("l")});
    auto& label = card.Content().Child("Text").Stretch().Label("", "Body", TextAnchor::MiddleCenter);
    label.persianDigits = true;
    dialog.text = WeakRef(&label);
}

void Popup_SmoothMessage::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Setup skips an unset label silently, so this debug check covers the one field it needs.
    CheckEditorFields(kTemplateKey, {{"text", text.Get() != nullptr}});
#endif
}
