/*
 * Builds the leave dialog with both messages in the same place and two buttons wired to staying
 * and leaving.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "party/Popup_PartyExit.h"

void Popup_PartyExit::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_PartyExit>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 640});
    dialog.SetTitle("خروج از اتاق بازی");
    // Both messages stretch over the whole content and would overlap if shown together; Setup
    // activates one and hides the other.
    auto leader = card.Content().Child("LeaderMessage").Stretch();
    leader.Label("اگر بیرون بروی، اتاق بازی برای همه‌ی دوستانت بسته می‌شود. بیرون می‌روی؟", "Body",
                 TextAnchor::MiddleCenter)
        .wrap = true;
    auto member = card.Content().Child("MemberMessage").Stretch();
    member.Label("از اتاق بازی بیرون می‌روی؟ دوستانت بدون تو می‌مانند.", "Body", TextAnchor::MiddleCenter).wrap =
        true;
    // Setup reaches the messages through these references, so they must be set before it runs.
    dialog.leaderMessage = WeakRef(&leader.Object());
    dialog.memberMessage = WeakRef(&member.Object());

    // Shared by both buttons; being weak, it lets a press after the dialog is gone do nothing.
    auto self = WeakRef(&dialog);
    GameButton::Build(card.Buttons(), "ContinueButton", ButtonKind::Primary, "می‌مانم", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->ContinueButton(); });
    GameButton::Build(card.Buttons(), "LeavePartyButton", ButtonKind::Danger, "بیرون می‌روم", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->LeavePartyButton(); });
}
