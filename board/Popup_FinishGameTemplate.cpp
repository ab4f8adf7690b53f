/*
 * Builds the end-of-game card with its trophy, result line and OK button. The line starts empty
 * and is handed to the dialog, whose Setup writes the winner into it later.
 */
#include "board/Popup_FinishGame.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

void Popup_FinishGame::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_FinishGame>();
    // No close button: OK is the way back to the main screen.
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 760}, false);
    dialog.SetTitle("پایان بازی");

    Ui content = card.Content().Column("l", {}, TextAnchor::MiddleCenter);
    content.Child("Trophy").Size(220, 220).Picture("UI/Icon_Trophy");
    auto& line = content.Child("Text").Size(800, 140).Label("", "Heading", TextAnchor::MiddleCenter);
    dialog.text = WeakRef(&line);

    // The listener holds the dialog weakly, so a tap after its destruction does nothing.
    GameButton::Build(card.Buttons(), "OkButton", ButtonKind::Primary, "تأیید")
        .button->onClick.AddPersistentListener([self = WeakRef(&dialog)] {
            if (self) self->OnOkButtonClick();
        });
}
