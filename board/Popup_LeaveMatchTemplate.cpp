/*
 * Builds both leave dialogs from one function template, so they share layout, texts and button
 * wiring and differ only in the component added to the root.
 */
#include "board/Popup_LeaveMatch.h"
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

namespace {

// T must be Popup_LeaveMatch or derive from it, because the listeners below refer to the dialog
// through that type.
template <typename T>
void BuildLeaveDialog(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<T>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 680}, false);
    dialog.SetTitle("ترک بازی");
    Ui content = card.Content().Column("m", {}, TextAnchor::MiddleCenter);
    content.Child("Icon").Size(150, 150).Picture("UI/Icon_Warning");
    content.Child("Message").Size(800, 160).Label("مطمئنی که می‌خواهی از این بازی بیرون بروی؟", "Body",
                                                  TextAnchor::MiddleCenter);

    // Captured weakly by both buttons: once the dialog is destroyed their taps do nothing.
    auto self = WeakRef<Popup_LeaveMatch>(&dialog);
    GameButton::Build(card.Buttons(), "ContinueButton", ButtonKind::Primary, "ادامه بازی", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->ContinueButton(); });
    GameButton::Build(card.Buttons(), "LeaveButton", ButtonKind::Danger, "خروج", {380, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->LeaveButton(); });
}

}  // namespace

void Popup_LeaveMatch::BuildTemplate(GameObject& root) { BuildLeaveDialog<Popup_LeaveMatch>(root); }

void Popup_LooserMatch::BuildTemplate(GameObject& root) { BuildLeaveDialog<Popup_LooserMatch>(root); }
