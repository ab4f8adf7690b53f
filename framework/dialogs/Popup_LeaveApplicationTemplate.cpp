/*
 * Builds the leave dialog with its fixed title, question and two buttons. Both buttons are wired
 * here rather than in Setup, since what they do never depends on the set-up.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/dialogs/Popup_LeaveApplication.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

void Popup_LeaveApplication::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_LeaveApplication>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 620});
    dialog.SetTitle("خروج از بازی");
    card.Content().Child("Message").Stretch().Label("می‌خواهید از بازی بیرون بروید؟", "Body", TextAnchor::MiddleCenter);

    // Each listener copies this weak reference, so a click after the dialog is released does
    // nothing.
    auto self = WeakRef(&dialog);
    GameButton::Build(card.Buttons(), "ContinueButton", ButtonKind::Primary, "ادامه", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->ContinueButton(); });
    GameButton::Build(card.Buttons(), "LeaveButton", ButtonKind::Danger, "خروج", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->LeaveButton(); });
}
