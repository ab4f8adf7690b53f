/*
 * Builds the settings dialog's object tree: the dialog card, two switch rows in its content column
 * and the leave button in its button area. References to the parts go into Popup_Setting's fields,
 * through which the dialog later hides or repaints them. Click handlers hold the dialog weakly and
 * do nothing once it is gone.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/Popup_Setting.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

namespace {

// One switch: its name at the right and its round button at the left.
GameButton& SwitchRow(Ui parent, std::string name, std::string text) {
    Ui row = parent.Child(name + "Row").Size(720, 140).Row("m", {}, TextAnchor::MiddleCenter);
    row.Child("Label").Size(500, 120).Label(std::move(text), "Heading");
    // The "on" picture is only a start; ShowAudioStates replaces it with the stored state during
    // Setup.
    return GameButton::BuildIcon(row, name + "Button", "UI/Icon_SoundOn", 124);
}

}  // namespace

void Popup_Setting::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Setting>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 840});
    dialog.SetTitle("تنظیمات");
    auto self = WeakRef(&dialog);

    Ui content = card.Content().Column("m", {}, TextAnchor::UpperCenter);
    auto& music = SwitchRow(content, "Music", "موسیقی");
    music.button->onClick.AddPersistentListener([self] { if (self) self->MusicButton(); });
    dialog.musicButton = WeakRef(&music);
    auto& sfx = SwitchRow(content, "Sfx", "صداها");
    sfx.button->onClick.AddPersistentListener([self] { if (self) self->SfxButton(); });
    dialog.sfxButton = WeakRef(&sfx);

    // Setup switches this wrapper on and off, and the button inside goes with it.
    Ui leave = card.Buttons().Child("LeaveMatch").Size(520, 150);
    dialog.leaveMatchGameObject = WeakRef(&leave.Object());
    GameButton::Build(leave, "LeaveMatchButton", ButtonKind::Danger, "خروج از بازی", {520, 150})
        .button->onClick.AddPersistentListener([self] { if (self) self->LeaveMatchButton(); });
}
