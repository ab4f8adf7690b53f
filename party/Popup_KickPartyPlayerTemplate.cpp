/*
 * Builds the confirmation card, with a title, a wrapped message and two buttons wired to the
 * dialog's answers.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "party/Popup_KickPartyPlayer.h"

void Popup_KickPartyPlayer::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_KickPartyPlayer>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 620});
    dialog.SetTitle("بیرون کردن بازیکن");
    card.Content()
        .Child("Message")
        .Stretch()
        .Label("این بازیکن از اتاق بازی بیرون شود؟", "Body", TextAnchor::MiddleCenter)
        .wrap = true;

    // Both handlers hold the dialog weakly, so a press after it is gone does nothing.
    auto self = WeakRef(&dialog);
    // Refusing has the primary style and removing the danger style; both buttons have the same
    // size.
    GameButton::Build(card.Buttons(), "NoButton", ButtonKind::Primary, "نه", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->NoButton(); });
    GameButton::Build(card.Buttons(), "YesButton", ButtonKind::Danger, "بله، بیرون شود", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->YesButton(); });
}
