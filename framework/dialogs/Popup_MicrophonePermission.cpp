/*
 * Asks for the microphone and delivers one answer to the callback kept in `answer`. The buttons go
 * through Answer, which replies and then closes; a close by other means replies Denied itself.
 * AskThroughDialog connects this to the desktop permissions, whose question then opens the dialog
 * and passes its reply callback to Setup.
 */
#include "framework/dialogs/Popup_MicrophonePermission.h"

#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

void Popup_MicrophonePermission::Setup(std::function<void(PermissionAnswer)> onAnswer) {
    answer = std::move(onAnswer);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_MicrophonePermission::Answer(PermissionAnswer given) {
    // Once: the first answer is the player's, the close that follows adds none.
    if (auto reply = std::move(answer)) {
        // A moved-from std::function is left in an unspecified state, so it is emptied explicitly.
        // This happens before the reply, so a reply that closes the dialog finds no callback to
        // call again.
        answer = nullptr;
        reply(given);
    }
    Close();
}

void Popup_MicrophonePermission::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    // Still set only when no button has answered; after Answer it is empty and no second reply is
    // sent.
    if (auto reply = std::move(answer)) {
        answer = nullptr;
        reply(PermissionAnswer::Denied);
    }
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_MicrophonePermission::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_MicrophonePermission>();
    auto& card = detail::BuildDialogRoot(root, dialog, {980, 900});
    dialog.SetTitle("میکروفون");
    Ui content = card.Content().Column("m", {40, 40, 10, 10}, TextAnchor::MiddleCenter);
    content.Child("Icon").Size(180, 180).Picture("UI/Icon_Mic");
    Text& message = content.Child("Message").Size(860, 250).Label(
        "برای گفت‌وگوی صوتی با هم‌بازی‌ها، بازی به میکروفون نیاز دارد. فقط وقتی دکمه‌ی صحبت را نگه داری صدایت فرستاده می‌شود.",
        "Body", TextAnchor::MiddleCenter);
    message.wrap = true;
    // Captures the dialog by reference, as the helper is used only within this function; the
    // listeners it adds outlive it and so hold the dialog weakly.
    const auto bind = [&dialog](GameButton& button, PermissionAnswer given) {
        button.button->onClick.AddPersistentListener([self = WeakRef(&dialog), given] {
            if (self) self->Answer(given);
        });
    };
    Ui buttons = card.Buttons().Row("m", {}, TextAnchor::MiddleCenter);
    bind(GameButton::Build(buttons, "AllowButton", ButtonKind::Primary, "اجازه می‌دهم", {330, 130}),
         PermissionAnswer::Granted);
    bind(GameButton::Build(buttons, "DenyButton", ButtonKind::Secondary, "الان نه", {240, 130}), PermissionAnswer::Denied);
    bind(GameButton::Build(buttons, "NeverButton", ButtonKind::Danger, "هرگز نپرس", {290, 130}),
         PermissionAnswer::DeniedAndDontAskAgain);
}

void Popup_MicrophonePermission::AskThroughDialog(DesktopPermissions& permissions) {
    // The coordinator is looked up when the question is asked, not when this is installed, so the
    // order of start-up does not matter here.
    permissions.askPlayer = [](const std::string&, std::function<void(PermissionAnswer)> reply) {
        auto* coordinator = ClientCoordinator::Instance();
        auto* dialog = coordinator ? coordinator->OpenPopup<Popup_MicrophonePermission>(true) : nullptr;
        if (!dialog) {
            // Nobody to ask: the microphone stays off.
            reply(PermissionAnswer::Denied);
            return;
        }
        dialog->Setup(std::move(reply));
    };
}
